#pragma once
// The binding picker: type list, element-group list and element-name box over a binding record
// (type text and width, group name, element name, register count, address text). The property
// pages bind it to their element; the table editors to the names of the record they edit. The
// places differ in a few rules, given by Options; station and register count stay with their
// owners, which hear of the picker's changes through its callbacks.
#include <QObject>
#include <QStringList>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CComboBox;
class CElement;
class CKelmTextDoc;
class CTemplateDialog;
struct AddrGroup;

// The names of the groups of width `width`, and the element names of the first group named
// `group` (of any width), in table order.
QStringList GroupNamesOfWidth(const CKelmTextDoc& doc, int width);
QStringList GroupElementNames(const CKelmTextDoc& doc, const QString& group);
// The count rule of a two-register binding: the group holds, beside the element of `name`, one
// at the next address (its second register). False when the group does not hold the name.
bool HasNextRegister(const CKelmTextDoc& doc, const std::string& group, const std::string& name);

// The binding record: where the fields the picker reads and writes are. Only the group and
// the name are needed; the others are null where the place has none (the table editors keep no
// type text, and only a few places a register count).
struct PickerBinding {
    std::string* type = nullptr;
    int* width = nullptr;
    std::string* group = nullptr;
    std::string* name = nullptr;
    std::string* addr = nullptr;   // the plain address text; null when the element has none
    int* regCount = nullptr;       // null when the element has no register count

    template <class E> static PickerBinding Of(E& e)
    {
        PickerBinding b{&e.m_strType, &e.m_nWidth, &e.m_strGroup, &e.m_strName, &e.m_strAddr, nullptr};
        if constexpr (requires { e.m_nRegCount; })
            b.regCount = &e.m_nRegCount;
        return b;
    }
};

class CAddressPicker : public QObject {
    Q_OBJECT
public:
    enum class Types { ByWidth, BitOnly, WordsOnly, BitAnd16 };
    // The panel's own memory ("TN-A", "TN-B", with the one element "0"): none, both with "0"
    // first (function key), "TN-B" with "0" after the first element (lamp).
    enum class Pseudo { None, BothFirst, TnbAfter };

    struct Options {
        int typeId = 0, groupId = 0, nameId = 0;
        Types types = Types::ByWidth;
        Pseudo pseudo = Pseudo::None;
        bool warnNf5 = false;               // 61405 for "N" and "S" with "NF5-232.dll"
        bool keepNameWithoutItems = false;  // a group change to a group without elements keeps the name
        bool resetAddrOnGroup = false;      // a group change sets the address text to "0"
        bool completeNameAlways = false;    // an empty name is completed even without a group
        bool lampNameRules = false;         // the lamp's edit change and close-up rules
        bool closeUpRestoresText = true;    // a typed text that names nothing is put back at the close-up
        // The table editors' element boxes (their type lists are their own):
        bool emptyBoxWithoutItems = false;  // a group without elements empties the box (presets)
        bool fullList = false;              // the box always holds the group's names (register copies):
                                            // choosing selects a row, opening refills nothing
        bool selectBeforeOpening = false;   // the type-ahead selects its row before it opens the list
        bool acceptTypedName = false;       // the close-up also takes a typed text that is the committed name
        bool closeUpSelectsName = false;    // a typed text the close-up does not take: the name's row is selected
        bool sameGroupRestarts = false;     // a group chosen again starts over at its first element
        bool highlightIsSelChange = false;  // a row looked at in the open list reports a selection change
        // For the global buttons and the system settings:
        bool stageTypedName = false;        // an exact typed name waits for the close-up or a selection
                                            // change (acceptTypedName then compares with it)
        bool dropDownSelectsFirst = false;  // opening selects the first row when the name is not listed
        bool typingAlwaysFlagsOpen = false; // a typed name sets the open flag even when the list was open
        bool closeUpRestoresUntyped = false;// the close-up puts the committed name back in the text also
                                            // when typing did not open the list
        bool fillTakesShownNames = false;   // FillTypeAndGroupCombos sets the bound type and group and the
                                            // staged name to what the lists show (cleared where empty)
        // The system settings' close-up and opening:
        bool closeUpWithoutRow = false;     // the close-up after typing acts also with no row selected
        bool closeUpKeepsFlag = false;      // a close-up that takes nothing with a row selected keeps the
                                            // typed-open flag
        bool dropDownTakesShownName = false;// opening first takes the selected row's text as the name
    };

    CAddressPicker(CTemplateDialog* page, CKelmTextDoc* doc, const Options& options);

    // Binds the picker to the binding fields of `element` (null unbinds); `regCount` stands in for
    // the element's own register count when given. The binding is dropped when the document is
    // about to free the element.
    template <class E> void BindElement(E* element, int* regCount = nullptr)
    {
        if (!element) {
            Unbind();
            return;
        }
        m_own = PickerBinding::Of(*element);
        if (regCount)
            m_own.regCount = regCount;
        m_b = &m_own;
        m_boundElement = element;
    }
    // Binds the picker to a plain record of the table editors.
    void Bind(const PickerBinding& record)
    {
        m_own = record;
        m_b = &m_own;
        m_boundElement = nullptr;
    }
    void Unbind()
    {
        m_b = nullptr;
        m_boundElement = nullptr;
    }
    const CElement* BoundElement() const { return m_boundElement; }
    // The staged name (stageTypedName) is kept in `staged` instead of the picker's own field.
    void ShareStagedName(std::string* staged) { m_staged = staged ? staged : &m_stagedOwn; }
    // The name box holds only `name`, selected; nothing for an empty name.
    void ShowOnlyName(const QString& name);
    // Rebuilds the three lists for `width`; the element is not touched.
    void FillTypeAndGroupCombos(int width);
    // Rebuilds the lists for the bound element and sets them to its binding; with `complete`
    // an empty one is completed with the first group of its width and that group's first
    // element. True when it completed something.
    bool ReloadAddressCombos(bool complete = true);
    // The group list holds the groups of `width`; the first becomes the bound group and its
    // first element the bound name. Where there is no such group or element, `clearMissing`
    // empties the name (and the group), else they stay as they were. False without a group.
    bool ChooseGroupsOfWidth(int width, bool clearMissing);
    // The address table changed: the cached name lists are dropped.
    void Invalidate();

    // Whether the element's group holds, beside the element of its name, one at the next
    // address: the second register of a two-register binding. False when the group does not
    // hold the name.
    bool HasNextRegister() const;

    // Width of a type text: "位元件" 0, "16位字元件" 16, any other 32.
    static int WidthOfType(const std::string& typeText);

    // Called after the type changed to another width (the page resets its register count).
    std::function<void(int width)> onTypeChanged;
    // Called when the type list's choice equals the element's type.
    std::function<void()> onTypeKept;
    // Called after the group changed (before the group name is stored).
    std::function<void()> onGroupChanged;
    // Called after a name was committed (also by typing an exact name).
    std::function<void()> onNameCommitted;
    // Called after the close-up or a selection change took a name (not by typing alone).
    std::function<void()> onNameTaken;
    // Called first whenever a type is chosen, with its width, and last when the choice is handled.
    std::function<void(int width)> onTypeChosen;
    std::function<void()> onTypeDone;
    // Called last whenever a group is chosen.
    std::function<void()> onGroupDone;
    // Called last by the element-name box's close-up (with a row selected, or after typing with
    // closeUpWithoutRow) and selection change.
    std::function<void()> onNameCloseUp;
    std::function<void()> onNameSelChange;

    // The type-ahead's state: the name last typed, or looked at in the open list, and whether
    // typing opened the list. Two boxes of one dialog may share it (ShareTypeAhead).
    QString m_strPendingName;
    int m_bNameEditPending = 0;
    void ShareTypeAhead(QString* typed, int* typedOpen)
    {
        m_typed = typed;
        m_typedOpen = typedOpen;
    }

    // The handlers, as the controls call them.
    void OnSelchangeType();
    void OnSelchangeGroup();
    void OnDropdownElementName();
    void OnCloseupElementName();
    void OnEditchangeElementName(const QString& text);
    void OnSelchangeElementName();
    void OnHighlighted(int row);

private:
    void Taken()
    {
        if (onNameTaken)
            onNameTaken();
    }

    const AddrGroup* FindGroup(const std::string& name) const;
    int GroupIndex(const AddrGroup* g) const;
    const QStringList& ItemNames(const AddrGroup* g);
    // Row of `name` in the group, -1 when none.
    int RowOf(const AddrGroup* g, const QString& name);
    // The count rule: with two registers the element at the next address must exist.
    bool CountAllows(const AddrGroup* g, int row) const;
    // Stores the name of row `row` of the element's group (count rule). False when refused.
    bool Commit(int row);
    // The name box holds only `text`, selected.
    void Collapse(const QString& text);
    void SetNameList(const QStringList& names, int selected);
    void FillNameList(const QStringList& names, int selected);
    // The box after the bound group changed to `g`: its names (full list), or the bound name
    // (none, with `emptyWithoutItems`, when `g` has no elements).
    void ShowGroupNames(const AddrGroup* g, bool emptyWithoutItems);
    QStringList TypeTexts(int width) const;

    CTemplateDialog* m_page;
    CKelmTextDoc* m_pDoc;
    Options m_opt;
    const PickerBinding* m_b = nullptr;
    PickerBinding m_own;
    const CElement* m_boundElement = nullptr;
    CComboBox* m_name = nullptr;
    std::string m_stagedOwn;
    std::string* m_staged = &m_stagedOwn;  // the name typed while it waits (stageTypedName)
    QString* m_typed = &m_strPendingName;
    int* m_typedOpen = &m_bNameEditPending;
    std::unordered_map<int, QStringList> m_names;  // item names by group index
    // While the close-up of a pick runs, the name box is refilled only after Qt has applied
    // the row; a fill made since then supersedes the one that waits.
    bool m_deferFill = false;
    unsigned m_fills = 0;
};
