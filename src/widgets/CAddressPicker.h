#pragma once
// The binding picker: type list, element-group list and element-name box over a binding record
// (type text and width, group name, element name, register count, address text). The core here
// keeps the lists, the lookups, the count rule and the binding; what differs between families of
// places is a PickerStrategy (widgets/PickerStrategies.h). Station and register count stay with
// their owners, which hear of the picker's steps through its signals.
#include "model/CElement.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>
#include <unordered_map>

class CComboBox;
class CElement;
class CKelmTextDoc;
class CTemplateDialog;
class PickerStrategy;
struct AddrGroup;

// The names of the groups of width `width`, and the element names of the first group named
// `group` (of any width), in table order.
QStringList GroupNamesOfWidth(const CKelmTextDoc& doc, int width);
QStringList GroupElementNames(const CKelmTextDoc& doc, const QString& group);
// The count rule of a two-register binding: the group holds, beside the element of `name` (the
// one at `at` among those of the name), one at the next address (its second register). False
// when the group does not hold the name.
bool HasNextRegister(const CKelmTextDoc& doc, const std::string& group, const std::string& name, const BoundAddress& at = {});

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
    BoundAddress* boundAt = nullptr;  // which element of the name; null where the place keeps none

    template <class E> static PickerBinding Of(E& e)
    {
        PickerBinding b{&e.m_strType, &e.m_nWidth, &e.m_strGroup, &e.m_strName, &e.m_strAddr, nullptr, &e.m_boundAt};
        if constexpr (requires { e.m_nRegCount; })
            b.regCount = &e.m_nRegCount;
        return b;
    }
};

// The type-ahead's state: the name last typed, or looked at in the open list, and whether typing
// opened the list. Two boxes of one dialog may share one (given to both pickers).
struct TypeAhead {
    QString typed;
    int open = 0;
};

// The controls of a place by number; 0 where it has none.
struct PickerControls {
    int typeId = 0, groupId = 0, nameId = 0;
};

class CAddressPicker : public QObject {
    Q_OBJECT
public:
    CAddressPicker(CTemplateDialog* page, CKelmTextDoc* doc, const PickerControls& controls,
                   std::unique_ptr<PickerStrategy> strategy);
    CAddressPicker(CTemplateDialog* page, CKelmTextDoc* doc, const PickerControls& controls,
                   std::unique_ptr<PickerStrategy> strategy, TypeAhead& typeAhead);
    ~CAddressPicker() override;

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
    TypeAhead& TypeAheadState() const { return m_ta; }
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

    // The handlers, as the controls call them.
    void OnSelchangeType();
    void OnSelchangeGroup();
    void OnDropdownElementName();
    void OnCloseupElementName();
    void OnEditchangeElementName(const QString& text);
    void OnSelchangeElementName();
    void OnHighlighted(int row);

    // The steps the strategies are made of. Only called while the picker is bound.
    const PickerBinding& Bound() const { return *m_b; }
    CComboBox* NameBox() const { return m_name; }
    CTemplateDialog* Page() const { return m_page; }
    const PickerControls& Controls() const { return m_ids; }
    const AddrGroup* FindGroup(const std::string& name) const;
    const AddrGroup* BoundGroup() const { return FindGroup(*m_b->group); }
    const QStringList& ItemNames(const AddrGroup* g);
    // Row of `name` in the group, -1 when none.
    int RowOf(const AddrGroup* g, const QString& name);
    // The row a typed name picks: the bound element when it is the bound name (the second of
    // its name too), else the first of the name.
    int TypedRow(const AddrGroup* g, const QString& text);
    // Row of the bound element in `g`: of the elements of its name, the one the binding keeps.
    int BoundRow(const AddrGroup* g);
    // The binding keeps the element of row `row` of `g` (none: the first of its name).
    void KeepAt(const AddrGroup* g, int row);
    // The count rule: with two registers the element at the next address must exist.
    bool CountAllows(const AddrGroup* g, int row) const;
    // Stores the name of row `row` of the element's group (count rule). False when refused.
    bool Commit(int row);
    // The name box holds only `text`, selected (or, keeping the whole list, `text` selected).
    void Collapse(const QString& text);
    // The name box holds the bound group's names, on row `selected`; a text typed that names
    // none stays in the edit.
    void OpenNameList(int selected);
    // The edit shows the bound name, withholding the handlers.
    void ShowBoundNameText();

signals:
    // A type was chosen, with its width (first, whatever it is), the element's type was chosen
    // again, the type changed to another width (the page resets its register count), and the
    // choice was handled (last).
    void typeChosen(int width);
    void typeKept();
    void typeChanged(int width);
    void typeDone();
    // Another group (or, where a group restarts, any) was chosen, before the group name is
    // stored; and last whenever a group was chosen.
    void groupChanged();
    void groupDone();
    // A name was committed (also by typing an exact name).
    void nameCommitted();
    // The close-up or a selection change took a name (not by typing alone).
    void nameTaken();
    // Last in the name box's close-up (when it acted) and selection change; a row looked at in
    // the open list.
    void nameCloseUp();
    void nameSelChange();
    void nameHighlighted();

private:
    void Connect();
    int GroupIndex(const AddrGroup* g) const;
    void SetNameList(const QStringList& names, int selected);
    void FillNameList(const QStringList& names, int selected);
    // The box after the bound group changed to `g`: its names (full list), or the bound name
    // (none, with `emptyWithoutItems`, when `g` has no elements).
    void ShowGroupNames(const AddrGroup* g, bool emptyWithoutItems);

    CTemplateDialog* m_page;
    CKelmTextDoc* m_pDoc;
    PickerControls m_ids;
    std::unique_ptr<PickerStrategy> m_s;
    TypeAhead m_ownTypeAhead;
    TypeAhead& m_ta;
    const PickerBinding* m_b = nullptr;
    PickerBinding m_own;
    const CElement* m_boundElement = nullptr;
    CComboBox* m_name = nullptr;
    std::unordered_map<int, QStringList> m_names;  // item names by group index
    // While the close-up of a pick runs, the name box is refilled only after Qt has applied
    // the row; a fill made since then supersedes the one that waits.
    bool m_deferFill = false;
    unsigned m_fills = 0;
};
