#pragma once
// The project in memory: screens and their elements, the device and its address table,
// serial and system settings, alarms, global buttons, passwords, register copies, presets.
#include "model/CAddrGroupTable.h"
#include "model/Records.h"

#include <string>
#include <vector>

class IDocumentUi;

class CKelmTextDoc {
public:
    CKelmTextDoc();
    virtual ~CKelmTextDoc();
    CKelmTextDoc(const CKelmTextDoc&) = delete;
    CKelmTextDoc& operator=(const CKelmTextDoc&) = delete;

    // The interface the document reports through; may be null.
    void SetUi(IDocumentUi* ui) { m_pUi = ui; }
    IDocumentUi* Ui() const { return m_pUi; }

    std::vector<ScreenRecord>& GetScreens() { return m_screens; }
    std::vector<ElementRef>& GetCurrentElements() { return m_curElements; }
    // Replaces the working list by a copy of `list` (objects shared).
    void SetCurrentElements(std::vector<ElementRef> list);
    // Write-back with clean-up: clears selection flags, removes and deletes empty static
    // texts, then copies the working list into the current screen's record.
    void StoreCurrentElements();
    // Empties the tables a new project or a new device starts without: alarm
    // segments and blocks, global buttons, register copies and passwords.
    void ClearProjectTables();
    // Plain write-back: the current screen's record gets a copy of the working list.
    void WriteBackCurrentElements();
    // The record of screen `number`, null when there is none.
    ScreenRecord* FindScreen(int number);
    // Last step of every element record reader: appends the pair to the working list and
    // makes it the element list of screen nScreen (index); throws std::out_of_range
    // ("invalid vector<T> subscript") when nScreen is not an index of the screen vector.
    void RegisterReadElement(const ElementRef& ref, int nScreen);

    bool IsModified() const { return m_bModified != 0; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified ? 1 : 0; }
    int OnNewDocument() { return 1; }
    // The project file is not written through an archive.
    void Serialize() {}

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
    int GetElementAddress(const std::string& group, const std::string& element) const { return m_addrGroups.GetElementAddress(group, element); }
    int GetElementBit(const std::string& group, const std::string& element) const { return m_addrGroups.GetElementBit(group, element); }
    std::string GetElementName(int address, int groupIndex, int bit, int mode) const { return m_addrGroups.GetElementName(address, groupIndex, bit, mode); }
    int GetElementBitAt(const std::string& group, int index) const { return m_addrGroups.GetElementBitAt(group, index); }
    bool IsAddressInTable(int address, bool words) const { return m_addrGroups.IsAddressInTable(address, words); }
    int GetGroupCoilFlag(const std::string& group) const { return m_addrGroups.GetGroupCoilFlag(group); }
    int FindGroupIndex(const std::string& group) const { return m_addrGroups.FindGroupIndex(group); }

    // Screens and the screen being edited.
    std::vector<ScreenRecord> m_screens;
    int m_nCurScreen = 1;
    std::vector<ElementRef> m_curElements;
    int m_nScreenPrefixId = 61366;

    // Device and address table.
    std::string m_strDevice;
    std::string m_strDllName;
    int m_nCanEdit = 1;
    int m_nCommBuffLen = 30;
    int m_nHighFront = 0;
    CAddrGroupTable m_addrGroups;
    std::vector<AddrGroup> m_editAddrGroups;
    std::vector<std::string> m_deviceNames;
    int m_nDeviceIndex = 0;
    int m_bDeviceSet = 0;
    int m_bDeviceChanged = 0;

    // Serial links of the panel to the PLC, and the download port.
    int m_nBaud485 = 19200, m_nParity485 = 0, m_nDataBits485 = 8, m_nStopBits485 = 1;
    int m_nBaud232 = 19200, m_nParity232 = 0, m_nDataBits232 = 8, m_nStopBits232 = 1;
    int m_nDefaultPort = 0;
    int m_nComPort = 1;
    std::string m_strComPort = "COM1";

    // System settings of the panel.
    int m_nStation = 1;
    int m_nStartScreen = 1;
    int m_nSaverTime = 0;
    int m_nSaverAction = 1;
    int m_nSaverScreen = 1;
    int m_bAutoChange = 0;
    int m_bReportScreen = 0;
    int m_bClearAfterChange = 0;
    int m_nAutoPort = 0;
    std::string m_strCtrlGroup;
    std::string m_strCtrlElement;
    int m_bEncrypt = 0;
    int m_nProjPassword = 0;
    int m_nCommTimeout = 300;

    // Alarms, global buttons, passwords, register copies, presets.
    std::vector<AlarmSegment> m_alarmSegments;
    int m_nAlarmSegSel = 0;
    std::vector<AlarmBlock> m_alarmBlocks;
    std::vector<GlobalButton> m_globalButtons;
    int m_nGlobalBtnByte = 0;
    std::vector<PasswordEntry> m_passwords;
    int m_nMaxPwdLevel = 0;
    std::vector<CopyRegGroup> m_copyRegGroups;
    std::vector<PreSetDTextRecord> m_presetDTexts;
    std::vector<PreSetRegRecord> m_presetRegs;

    // File and modification state.
    std::string m_strProjPath;
    int m_nFileVersion = 0;
    int m_bProjModified = 0;
    int m_bSaveCancelled = 0;

    // Kept here for other parts of the program.
    std::vector<PollBinding> m_readItems;
    std::vector<PollGroup> m_readBlocks;
    std::vector<int> m_selRows;
    int m_nAddrTab = 0;
    int m_bScrollDown = 0;
    int m_bScrollUp = 0;

protected:
    // Whether the clean-up removes this pair: a static text with an empty text.
    virtual bool IsEmptyStaticText(const ElementRef& ref) const;

private:
    void Message(int stringId) const;

    IDocumentUi* m_pUi = nullptr;
    int m_bModified = 0;  // the framework's flag; nothing sets it
};

// Description of a new screen: string m_nScreenPrefixId and the number in decimal.
std::string DefaultScreenDescription(int prefixId, int number);
