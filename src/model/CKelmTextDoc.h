#pragma once
// The project in memory: screens and their elements, the device and its address table,
// serial and system settings, alarms, global buttons, passwords, register copies, presets.
#include "model/DocumentEvents.h"
#include "model/ProjectContent.h"
#include "res/StringTable.h"

#include <functional>
#include <string>
#include <vector>

class IDocumentUi;
struct ProjectAccess;

// The content (ProjectContent) is read through Content(); it changes only through the calls
// below, ApplyEdit taking the edits of settings and tables.
class CKelmTextDoc : private ProjectContent {
public:
    CKelmTextDoc();
    virtual ~CKelmTextDoc();
    CKelmTextDoc(const CKelmTextDoc&) = delete;
    CKelmTextDoc& operator=(const CKelmTextDoc&) = delete;

    // The interface the document reports through; may be null.
    void SetUi(IDocumentUi* ui) { m_pUi = ui; }
    IDocumentUi* Ui() const { return m_pUi; }

    // What changed, for the tree, the canvas, the view and the pages.
    CDocumentEvents& Events() { return m_events; }

    // --- reading: the structure is changed only through the editing calls below ---------------
    const ProjectContent& Content() const { return *this; }
    const std::vector<ScreenRecord>& GetScreens() const { return m_screens; }
    // The same after the plain write-back: the current screen's record holds the working list.
    const std::vector<ScreenRecord>& GetWholeScreens();
    // The working list: the elements of the current screen as they are being edited.
    const std::vector<ElementRef>& GetCurrentElements() const { return m_curElements; }
    int GetCurrentScreen() const { return m_nCurScreen; }
    // Whether the project holds what its file does not.
    bool IsModified() const { return m_bProjModified != 0; }
    // The element list of the screen that holds `element`: the working list when it is there,
    // else the record that holds it (the working list when none does).
    const std::vector<ElementRef>& ScreenElementsOf(const CElement* element) const;
    // The record of screen `number`, null when there is none.
    const ScreenRecord* FindScreen(int number) const;
    // How many screens have a smaller number: the screen's place in number order.
    int ScreenPosition(int number) const;

    // --- editing: the one place where the project's structure changes ----------------------
    // Each call that changes what the project file would hold marks the project modified and
    // reports the change; switching screens is no edit.

    // Replaces the working list by `list` (objects shared with the records).
    void SetCurrentElements(std::vector<ElementRef> list);
    // Write-back with clean-up: clears selection flags, removes and frees empty static
    // texts, then copies the working list into the current screen's record.
    void StoreCurrentElements();
    // Plain write-back: the current screen's record gets a copy of the working list. The
    // calls and readers below that need the screens whole do it themselves.
    void WriteBackCurrentElements();
    // The moments outside the model that run the clean-up: the Save command before it asks
    // for a path (the selection is cleared too, with its signal), the Open command before
    // its save question, the download once its protocol library is loaded.
    void BeginSave();
    void BeginOpen() { StoreCurrentElements(); }
    void BeginDownload() { StoreCurrentElements(); }
    // Clears every element's selection flag in the working list.
    void ClearSelection();
    // Selects the pair at `index` of the working list and moves it to the end (drawn topmost);
    // marked when that changes the order.
    void SelectElement(size_t index);
    // Selects the pair at `index` where it is (the download's error selection).
    void SelectElementInPlace(size_t index);

    // Makes screen `number` current: plain write-back, selection cleared, its elements become
    // the working list. False (nothing changed) when there is no such screen.
    bool SwitchScreen(int number);
    // Adds `rec` to the ring of up-key and down-key targets between its neighbours in number
    // order and appends it. The caller checked that the number is free and the project not full.
    ScreenRecord& InsertScreen(ScreenRecord rec);
    // The new-screen command after its dialog: write-back, a new empty screen `number` with
    // `description`, made current.
    void AddNewScreen(int number, const std::string& description);
    // Changes what the screen-attributes dialog edits (marked only when something changed);
    // a port other than 0 or 1 leaves the port as it is.
    void SetScreenAttributes(int number, int upScreen, int downScreen, const std::string& description, int port);
    // One field of it each, as the screen page edits them (marked only on a change).
    void SetScreenDescription(int number, const std::string& description);
    void SetScreenTargets(int number, int upScreen, int downScreen);
    void SetScreenPort(int number, int port);
    // The first screen of the project the program starts with takes the default port; nothing
    // of the user's is in it yet, so the project stays unmarked.
    void SetFirstProjectPort(int port);
    // Every screen's port (the device dialog's default port; marked only when one changed).
    void SetAllScreenPorts(int port);
    // Deletes the current screen with its elements and closes the ring of targets around it;
    // the screen after it in number order (the one before, when it was the last) becomes
    // current. The last screen is kept and becomes an empty screen 1. Returns the screen now current.
    int DeleteCurrentScreen();

    // Frees the element objects of screen `number` and gives it `list` and `description` instead.
    void ReplaceScreen(int number, std::vector<ElementRef> list, const std::string& description);

    // Appends a new element to the working list; the document owns it from then on. False,
    // with nothing changed and the element still the caller's, when the screen already holds
    // as many elements as the file can keep for one screen.
    bool AddElement(const ElementRef& ref);
    // Whether the working list holds as many elements as a screen of the file can.
    bool IsScreenFull() const;
    // Removes the objects from the working list, writes it back and frees them.
    void DeleteElements(const std::vector<CElement*>& objects);
    // The same for the selected elements of the working list; false when none is selected.
    bool DeleteSelectedElements();
    // An element's properties changed; `saved` when what the file holds changed with them.
    void ElementChanged(CElement* element, bool saved = false);
    // Moves an element of the working list (marked when it lands elsewhere).
    void MoveElement(CElement* element, int x, int y);

    // New: frees every element, keeps the last screen record as screen 1 named `description`,
    // empties the tables and resets the panel settings and the path.
    void ResetForNew(const std::string& description);
    // An opened project: exchanges the content with `loaded` (read into a scratch document)
    // and frees the elements of the project that was here.
    void AdoptLoaded(CKelmTextDoc& loaded);

    // Empties the tables a new project or a new device starts without: alarm
    // segments and blocks, global buttons, register copies and passwords.
    void ClearProjectTables();
    // The device or its address table changed; `deviceChanged` when the project now has
    // another device and its bindings were reset.
    void AddressTableChanged(bool deviceChanged = false) { emit m_events.addressTableChanged(deviceChanged); }

    // The project's modified flag and its signal: set by the editing calls, the property
    // pages' comparison of what is saved and ApplyEdit, cleared by Save and Open.
    void SetProjModified(bool modified = true);

    // How ApplyEdit decides that an edit changed the project.
    enum class ChangeRule {
        FileBytes,  // what the project file would hold differs after it
        Changed,    // the caller's `changed` (a table the file has no place for, a dialog's own comparison)
        Unmarked,   // as Changed, but not marked here (the command that runs the dialog compares around it)
    };
    // The write path of settings and tables (the device has the calls below): when `changed`
    // (the edit differs from what the document holds), `apply` puts it into the document. Then, when the rule finds a change, the
    // project is marked and `part` reported once (settingsChanged or tablesChanged). Returns
    // whether it found a change. A project that does not fit the format has no bytes to compare:
    // it counts as changed.
    bool ApplyEdit(CDocumentEvents::Part part, bool changed, ChangeRule rule, const std::function<void(ProjectContent&)>& apply);
    // Runs `apply` and marks the project when what its file would hold differs after it (a project
    // that does not fit the format counts as changed). Reports nothing: the edits inside report
    // their own parts.
    bool MarkIfFileChanges(const std::function<void()>& apply);
    // The address-table editor's OK: takes `groups`, marked and reported (AddressTable) when they
    // differ from the table held. Alarm segments follow their start elements (renamed or moved),
    // after an unchanged table too, unmarked; one that lost its start element keeps its alarms on
    // its address.
    bool SetAddressTable(const std::vector<AddrGroup>& groups);
    // --- the device, as the device dialogs change it; they mark nothing themselves: the commands
    // that run them compare what the file holds around them ---
    // What the device dialog puts back when it is cancelled after a failed OK.
    struct DeviceState {
        std::string device, dllName;
        int canEdit = 1, commBuffLen = 30, highFront = 0;
        std::vector<AddrGroup> groups;
    };
    DeviceState CurrentDevice() const;
    void RestoreDevice(const DeviceState& state);
    // `name` becomes the device, bound by names, and its device file (none for an empty name)
    // and preset files are read. False when the device file cannot be read: its messages were
    // shown and what was read stays until RestoreDevice.
    bool SelectDevice(const std::string& name);
    // The new-device dialog: device `name` with an empty table and the given header.
    void StartNewDevice(const std::string& name, const std::string& dllName, int commBuffLen, int highFront);
    // Another device: the settings that name its addresses go back to their defaults and the
    // tables it cannot keep are emptied.
    void ResetForOtherDevice();
    // The alarm segments follow the address table held (one read again after an edit).
    void AlarmsFollowAddressTable();
    // The default port chosen in the device dialog (0 or 1); neither marked nor reported.
    void SetDefaultPort(int port) { m_nDefaultPort = port; }
    // The download port's number, as the port dialog's command takes it. The file keeps the
    // port's name (the port dialog's edit): neither marked nor reported.
    void SetComPortNumber(int number) { m_nComPort = number; }

    // Commands that mark whatever they did: the system settings' OK, the grid switch.
    void MarkModifiedUnconditionally() { SetProjModified(true); }

    // --- reading a project file into a scratch document (the loader's steps) -----------------
    // The screen at `index` of the file: index 0 takes the place of the screen a document
    // starts with, every other one is appended. It becomes current with an empty working list.
    void ReadScreenHeader(size_t index, ScreenRecord header);
    // Last step of every element record reader: appends the pair to the working list and
    // makes it the element list of screen nScreen (index); throws std::out_of_range
    // ("invalid vector<T> subscript") when nScreen is not an index of the screen vector.
    void RegisterReadElement(const ElementRef& ref, int nScreen);
    // The file's current screen becomes current, its elements the working list; false when
    // the file has no such screen.
    bool MakeReadScreenCurrent(int number);

    // Number codes of the settings (download image).
    int GetSaverSeconds() const;
    int GetBaudCode(int set) const;
    int GetFormatCode(int set) const;

    // Device file. Both show their messages through the UI and return false on failure.
    bool ReadAddressTable(const std::string& path);
    bool WriteAddressTable(const std::string& path);
    // What both loaders do with a device file: the header keys, then the address section.
    bool LoadDeviceFile(const std::string& path);
    // Reads the device's two preset files into m_presetDTexts and m_presetRegs.
    void ReadPresetFiles(const std::string& device);

    // Address lookups over m_addrGroups.
    int GetElementAddress(const std::string& group, const std::string& element, const BoundAddress& at = {}) const { return m_addrGroups.GetElementAddress(group, element, at); }
    int GetElementBit(const std::string& group, const std::string& element, const BoundAddress& at = {}) const { return m_addrGroups.GetElementBit(group, element, at); }
    std::string GetElementName(int address, int groupIndex, int bit, int mode) const { return m_addrGroups.GetElementName(address, groupIndex, bit, mode); }
    int GetElementBitAt(const std::string& group, int index) const { return m_addrGroups.GetElementBitAt(group, index); }
    bool IsAddressInTable(int address, bool words) const { return m_addrGroups.IsAddressInTable(address, words); }
    int GetGroupCoilFlag(const std::string& group) const { return m_addrGroups.GetGroupCoilFlag(group); }
    int FindGroupIndex(const std::string& group) const { return m_addrGroups.FindGroupIndex(group); }

    // What the device dialogs share while one opens another: the device names listed, the
    // chosen index, the address-table editor's working groups and its page. Not saved.
    struct DeviceDialogState {
        std::vector<AddrGroup> editAddrGroups;
        std::vector<std::string> deviceNames;
        int deviceIndex = 0;
        int addrTab = 0;
    };
    DeviceDialogState& DeviceDialogs() { return m_deviceDialogs; }
    const DeviceDialogState& DeviceDialogs() const { return m_deviceDialogs; }

    // Whether the device dialog has just set the device (the view's New and Open clear it).
    bool IsDeviceSet() const { return m_bDeviceSet != 0; }
    void SetDeviceSet(bool set) { m_bDeviceSet = set ? 1 : 0; }
    int ScreenPrefixId() const { return m_nScreenPrefixId; }

    // Register copies: a table the project file has no place for (New, Open and another device
    // empty it).
    const std::vector<CopyRegGroup>& CopyRegGroups() const { return m_copyRegGroups; }
    // Takes `groups` when `changed` (the dialog's comparison), marking and reporting RegisterCopies.
    bool SetCopyRegGroups(const std::vector<CopyRegGroup>& groups, bool changed);

    // The file the project was opened from or saved to; whether the last save was cancelled.
    const std::string& ProjectPath() const { return m_strProjPath; }
    void SetProjectPath(std::string path) { m_strProjPath = std::move(path); }
    bool IsSaveCancelled() const { return m_bSaveCancelled != 0; }
    void SetSaveCancelled(bool cancelled) { m_bSaveCancelled = cancelled ? 1 : 0; }

    // The poll groups of the last compiled image.
    const std::vector<PollGroup>& ReadBlocks() const { return m_readBlocks; }
    void SetReadBlocks(std::vector<PollGroup> blocks) { m_readBlocks = std::move(blocks); }

protected:
    // Whether the clean-up removes this pair: a static text with an empty text.
    virtual bool IsEmptyStaticText(const ElementRef& ref) const;

private:
    friend struct ProjectAccess;

    ScreenRecord* EditScreen(int number);
    void Message(int stringId) const;
    // The address section of a device file's bytes into m_addrGroups (61250 when damaged).
    bool ParseAddressTable(const std::string& bytes);
    // Tells everyone, then frees each object once.
    void FreeElementObjects(std::vector<CElement*> objects);
    // Every element object of the working list and the records.
    std::vector<CElement*> AllElementObjects() const;

    CDocumentEvents m_events;

    DeviceDialogState m_deviceDialogs;
    int m_bDeviceSet = 0;
    int m_nScreenPrefixId = kStrScreenPrefix;
    std::vector<CopyRegGroup> m_copyRegGroups;
    std::string m_strProjPath;
    int m_bSaveCancelled = 0;
    std::vector<PollGroup> m_readBlocks;

    // The structure: the screens, the one being edited and its working list.
    std::vector<ScreenRecord> m_screens;
    int m_nCurScreen = 1;
    std::vector<ElementRef> m_curElements;
    int m_bProjModified = 0;

    IDocumentUi* m_pUi = nullptr;
};

// Description of a new screen: string m_nScreenPrefixId and the number in decimal.
std::string DefaultScreenDescription(int prefixId, int number);
