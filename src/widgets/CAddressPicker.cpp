/*
 * Lets a page pick an element of the document's address table through type, group and name boxes,
 * writing the choice through the pointers of the current binding, m_b. A new type leads to the
 * first group of its width, a new group to its first element, and a name picked while the list is
 * closed goes through Commit. The PickerStrategy settles what differs between pages, above all
 * whether the name box keeps the whole group or collapses to one name. Group names are cached by
 * group index, so Invalidate must follow a change of the table.
 */
#include "widgets/CAddressPicker.h"

#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CComboBox.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PickerStrategies.h"

#include <QLineEdit>

#include <algorithm>

namespace {


// The type-ahead's step: selects `row` and, with `open`, opens the list (before or after the
// selection), keeping the text typed and the caret at the end of the edit's selection.
void TypeAheadSelect(CTemplateDialog* dlg, CComboBox* combo, int row, bool open, bool selectBeforeOpening)
{
    QLineEdit* edit = combo->lineEdit();
    const QString text = edit ? edit->text() : QString();
    // Selecting a row replaces the edit's text and moves its caret, so both are read first. With a
    // selection the caret goes to its end, and without an edit the position is unused.
    const int end = !edit ? 0 : edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    auto select = [&] {
        CTemplateDialog::FillingGuard filling(dlg);
        combo->setCurrentIndex(row);
    };
    // A full list already holds the row. A collapsed list has one name, so row 7 would have
    // nothing to point at until the list has been opened; then the selection comes second.
    if (selectBeforeOpening)
        select();
    if (open)
        combo->ShowPopupWhileTyping();
    if (!selectBeforeOpening)
        select();
    if (edit) {
        CTemplateDialog::FillingGuard filling(dlg);
        // Puts back what the user typed, under the guard, so that the next keystroke continues
        // that text and not the selected row's.
        if (edit->text() != text)
            edit->setText(text);
        edit->setCursorPosition(end);
    }
}

}  // namespace

// Keeps the table's order, so the first name belongs to the first group of that width;
// ChooseGroupsOfWidth relies on this.
QStringList GroupNamesOfWidth(const CKelmTextDoc& doc, int width)
{
    QStringList names;
    for (const AddrGroup& g : doc.Content().m_addrGroups)
        if (g.width == width)
            names << FromGbk(g.name);
    return names;
}

// An unknown group gives an empty list, as does a group without items.
QStringList GroupElementNames(const CKelmTextDoc& doc, const QString& group)
{
    QStringList names;
    const int at = doc.FindGroupIndex(ToGbk(group));
    if (at >= 0)
        for (const AddrItem& item : doc.Content().m_addrGroups[size_t(at)].items)
            names << FromGbk(item.name);
    return names;
}

namespace {

bool HoldsAddress(const AddrGroup& g, int address)
{
    return std::any_of(g.items.begin(), g.items.end(), [address](const AddrItem& i) { return i.address == address; });
}

}  // namespace

// The next register must be in the same group, at exactly one address higher: an element at 40
// needs some item at 41, wherever it stands in the list. An unknown group or element gives false.
bool HasNextRegister(const CKelmTextDoc& doc, const std::string& group, const std::string& name, const BoundAddress& at)
{
    const int gi = doc.FindGroupIndex(group);
    const int own = gi < 0 ? -1 : doc.Content().m_addrGroups.FindElementIndex(group, name, at);
    if (own < 0)
        return false;
    const AddrGroup& g = doc.Content().m_addrGroups[size_t(gi)];
    return HoldsAddress(g, g.items[size_t(own)].address + 1);
}

CAddressPicker::CAddressPicker(CTemplateDialog* page, CKelmTextDoc* doc, const PickerControls& controls,
                               std::unique_ptr<PickerStrategy> strategy)
    : QObject(page), m_page(page), m_pDoc(doc), m_ids(controls), m_s(std::move(strategy)), m_ta(m_ownTypeAhead)
{
    Connect();
}

// Works on the caller's type-ahead state instead of its own. Only a reference is kept, so that
// state must outlive the picker.
CAddressPicker::CAddressPicker(CTemplateDialog* page, CKelmTextDoc* doc, const PickerControls& controls,
                               std::unique_ptr<PickerStrategy> strategy, TypeAhead& typeAhead)
    : QObject(page), m_page(page), m_pDoc(doc), m_ids(controls), m_s(std::move(strategy)), m_ta(typeAhead)
{
    Connect();
}

void CAddressPicker::Connect()
{
    m_name = m_page->Item<CComboBox>(m_ids.nameId);
    // The binding consists of pointers, so it is dropped before the element it was made for goes
    // away.
    if (m_pDoc)
        connect(&m_pDoc->Events(), &CDocumentEvents::elementAboutToBeDeleted, this, [this](CElement* e) {
            if (e && e == m_boundElement)
                Unbind();
        });
    if (m_ids.typeId)
        m_page->OnSelChange(m_ids.typeId, [this] { OnSelchangeType(); });
    if (m_ids.groupId)
        m_page->OnSelChange(m_ids.groupId, [this] { OnSelchangeGroup(); });
    // A page without a name box still gets its type and group handlers; the handlers below need
    // the box.
    if (!m_name)
        return;
    m_page->OnSelChange(m_ids.nameId, [this] { OnSelchangeElementName(); });
    // The page's context: these end before the page is taken apart.
    QObject* context = m_page->HandlerContext();
    connect(m_name, &CComboBox::dropDown, context, [this] { m_page->RunGuarded([this] { OnDropdownElementName(); }); });
    connect(m_name, &CComboBox::closeUp, context, [this] { m_page->RunGuarded([this] { OnCloseupElementName(); }); });
    // Filling the list also moves its highlight. Without the check such a change would count as
    // the user's and overwrite the text typed.
    connect(m_name, &QComboBox::highlighted, context, [this](int row) {
        if (!m_page->IsFilling())
            m_page->RunGuarded([this, row] { OnHighlighted(row); });
    });
    if (QLineEdit* edit = m_name->lineEdit())
        connect(edit, &QLineEdit::textEdited, context, [this](const QString& text) {
            if (!m_page->IsFilling())
                m_page->RunGuarded([this, &text] { OnEditchangeElementName(text); });
        });
}

CAddressPicker::~CAddressPicker() = default;

// ItemNames reads a group once and then answers from the cache. After groups or items change, old
// names and row numbers would stay in use until this is called.
void CAddressPicker::Invalidate()
{
    m_names.clear();
}

int CAddressPicker::WidthOfType(const std::string& typeText)
{
    if (typeText == LoadStrGbk(kStrBitType))
        return 0;
    if (typeText == LoadStrGbk(kStrWord16Type))
        return 16;
    // Every other text, an empty one included, counts as 32 bits wide.
    return 32;
}

const AddrGroup* CAddressPicker::FindGroup(const std::string& name) const
{
    const int gi = m_pDoc->FindGroupIndex(name);
    return gi < 0 ? nullptr : &m_pDoc->Content().m_addrGroups[size_t(gi)];
}

// Found by pointer distance, so `g` must point into this document's own group table; a copy of a
// group would give a meaningless index. Null gives -1.
int CAddressPicker::GroupIndex(const AddrGroup* g) const
{
    return g ? int(g - &m_pDoc->Content().m_addrGroups[0]) : -1;
}

// Row n of the result is item n of the group, which lets callers use a list row as an index into
// the items. The reference points into the cache and ends with Invalidate.
const QStringList& CAddressPicker::ItemNames(const AddrGroup* g)
{
    static const QStringList none;
    if (!g)
        return none;
    auto [it, added] = m_names.try_emplace(GroupIndex(g));
    if (added) {
        it->second.reserve(qsizetype(g->items.size()));
        for (const AddrItem& item : g->items)
            it->second.append(FromGbk(item.name));
    }
    return it->second;
}

// Gives the first row of that name, so a later element with the same name can't be reached this
// way; BoundRow and TypedRow exist for that.
int CAddressPicker::RowOf(const AddrGroup* g, const QString& name)
{
    return int(ItemNames(g).indexOf(name));
}

// The bound name is looked up through its binding first. With the names A, B, A and the third one
// bound, typing A can stay on row 2, where RowOf alone would give row 0.
int CAddressPicker::TypedRow(const AddrGroup* g, const QString& text)
{
    if (m_b && m_b->name && text == FromGbk(*m_b->name)) {
        if (const int row = BoundRow(g); row >= 0)
            return row;
    }
    return RowOf(g, text);
}

int CAddressPicker::BoundRow(const AddrGroup* g)
{
    if (!g || !m_b)
        return -1;
    // A binding without a stored address and bit has only its name to go by, so the first element
    // of that name is taken.
    if (!m_b->boundAt)
        return RowOf(g, FromGbk(*m_b->name));
    return m_pDoc->Content().m_addrGroups.FindElementIndex(g->name, *m_b->name, *m_b->boundAt);
}

// Stores the address and bit of the row beside the name, to tell elements of the same name apart.
// A row outside the group resets them, so no old address stays with a new name.
void CAddressPicker::KeepAt(const AddrGroup* g, int row)
{
    if (!m_b || !m_b->boundAt)
        return;
    if (g && row >= 0 && size_t(row) < g->items.size())
        *m_b->boundAt = {g->items[size_t(row)].address, g->items[size_t(row)].bit};
    else
        *m_b->boundAt = {};
}

bool CAddressPicker::CountAllows(const AddrGroup* g, int row) const
{
    // Only a register count of 2 restricts the choice: a row at address 100 is then allowed only
    // if the group also holds 101.
    if (!m_b || !m_b->regCount || *m_b->regCount != 2)
        return true;
    return g && row >= 0 && size_t(row) < g->items.size() && HoldsAddress(*g, g->items[size_t(row)].address + 1);
}

bool CAddressPicker::HasNextRegister() const
{
    return m_b && ::HasNextRegister(*m_pDoc, *m_b->group, *m_b->name, m_b->boundAt ? *m_b->boundAt : BoundAddress{});
}

// Needs a binding. Returns false and leaves it unchanged when the row is outside the bound group
// or the register count forbids it; name and address are both written before nameCommitted is
// emitted.
bool CAddressPicker::Commit(int row)
{
    const AddrGroup* g = FindGroup(*m_b->group);
    if (!g || row < 0 || size_t(row) >= g->items.size())
        return false;
    if (!CountAllows(g, row)) {
        // The box may already show the refused name, so the bound one is shown again.
        Collapse(FromGbk(*m_b->name));
        return false;
    }
    *m_b->name = g->items[size_t(row)].name;
    KeepAt(g, row);
    m_s->Stage(*m_b->name);
    emit nameCommitted();
    return true;
}

void CAddressPicker::SetNameList(const QStringList& names, int selected)
{
    if (!m_name)
        return;
    // Each call takes a new number, immediate ones too, so a fill still waiting in the queue is
    // dropped once a later one has been asked for.
    const unsigned fill = ++m_fills;
    if (!m_deferFill) {
        FillNameList(names, selected);
        return;
    }
    QMetaObject::invokeMethod(
        m_page->HandlerContext(),
        [this, fill, names, selected] {
            // Runs after the current event. If the user has opened the list again by then,
            // replacing its rows would pull them away under the pointer.
            if (fill == m_fills && !m_name->IsDroppedDown())
                FillNameList(names, selected);
        },
        Qt::QueuedConnection);
}

void CAddressPicker::FillNameList(const QStringList& names, int selected)
{
    CTemplateDialog::FillingGuard filling(m_page);
    const QSignalBlocker block(m_name);
    m_name->clear();
    m_name->addItems(names);
    // Adding items to an empty combo box selects the first one, so -1 has to be set explicitly as
    // well.
    m_name->setCurrentIndex(selected);
    if (selected < 0 && m_name->isEditable())
        m_name->setEditText(QString());
}

void CAddressPicker::ShowOnlyName(const QString& name)
{
    if (name.isEmpty())
        SetNameList({}, -1);
    else
        Collapse(name);
}

void CAddressPicker::Collapse(const QString& text)
{
    // A collapsed list is one row with the name, whether or not the table holds it. A full list
    // only moves its selection, and a name it lacks leaves no row selected.
    if (!m_s->KeepsFullList()) {
        SetNameList(QStringList{text}, 0);
        return;
    }
    if (m_name) {
        CTemplateDialog::FillingGuard filling(m_page);
        m_name->setCurrentIndex(m_name->findText(text));
    }
}

void CAddressPicker::OpenNameList(int selected)
{
    // Read before the fill, which empties the edit when no row is selected; the text is put back
    // below.
    const QString text = m_name->currentText();
    SetNameList(ItemNames(BoundGroup()), selected);
    if (m_name->isEditable() && m_name->currentIndex() < 0) {
        CTemplateDialog::FillingGuard filling(m_page);
        m_name->setEditText(text);
    }
}

void CAddressPicker::ShowBoundNameText()
{
    CTemplateDialog::FillingGuard filling(m_page);
    m_name->setEditText(FromGbk(*m_b->name));
}

// Returns false without a binding or without a group of this width. With `clearMissing` false, a
// name that can't be replaced stays in the binding.
bool CAddressPicker::ChooseGroupsOfWidth(int width, bool clearMissing)
{
    if (!m_b)
        return false;
    CTemplateDialog::FillingGuard filling(m_page);
    const QStringList names = GroupNamesOfWidth(*m_pDoc, width);
    m_page->ComboSetStrings(m_ids.groupId, names);
    SetNameList({}, -1);
    if (names.isEmpty()) {
        if (clearMissing) {
            m_b->group->clear();
            m_b->name->clear();
            KeepAt(nullptr, -1);
        }
        m_s->Stage(*m_b->name);
        return false;
    }
    m_page->Combo(m_ids.groupId)->setCurrentIndex(0);
    *m_b->group = ToGbk(names.front());
    const AddrGroup* first = m_pDoc->Content().m_addrGroups.FirstGroupOfWidth(width);
    if (first && !first->items.empty()) {
        *m_b->name = first->items.front().name;
        KeepAt(first, 0);
    } else if (clearMissing) {
        m_b->name->clear();
        KeepAt(nullptr, -1);
    }
    m_s->Stage(*m_b->name);
    // Comes after the name is written, because a collapsed box shows the binding's name.
    ShowGroupNames(first, true);
    return true;
}

// With items or not, a collapsing box shows the bound name, unless `emptyWithoutItems` asks for an
// empty box when the group has none.
void CAddressPicker::ShowGroupNames(const AddrGroup* g, bool emptyWithoutItems)
{
    const bool items = g && !g->items.empty();
    if (m_s->KeepsFullList())
        SetNameList(ItemNames(g), items ? 0 : -1);
    else if (!items && emptyWithoutItems)
        SetNameList({}, -1);
    else
        Collapse(FromGbk(*m_b->name));
}

// Selects the first type and group without looking at the binding; ReloadAddressCombos then moves
// the selections to the bound values.
void CAddressPicker::FillTypeAndGroupCombos(int width)
{
    CTemplateDialog::FillingGuard filling(m_page);
    m_page->ComboSetStrings(m_ids.typeId, m_s->TypeTexts(width));
    if (QComboBox* type = m_page->Combo(m_ids.typeId))
        type->setCurrentIndex(0);
    const QStringList groups = GroupNamesOfWidth(*m_pDoc, width);
    m_page->ComboSetStrings(m_ids.groupId, groups);
    SetNameList({}, -1);
    if (!groups.isEmpty()) {
        m_page->Combo(m_ids.groupId)->setCurrentIndex(0);
        const QStringList names = m_s->FirstNames(FindGroup(ToGbk(groups.front())));
        SetNameList(names, names.isEmpty() ? -1 : 0);
    }
    if (m_b)
        m_s->ListsFilled(*this, groups);
}

// Shows the binding in the boxes and returns true if it had to fill in a missing group or name.
// `complete` allows an empty group to be replaced by the first one in the list.
bool CAddressPicker::ReloadAddressCombos(bool complete)
{
    if (!m_b)
        return false;
    FillTypeAndGroupCombos(*m_b->width);
    CTemplateDialog::FillingGuard filling(m_page);
    bool completed = false;
    if (QComboBox* type = m_page->Combo(m_ids.typeId))
        type->setCurrentIndex(type->findText(FromGbk(*m_b->type)));
    QComboBox* groups = m_page->Combo(m_ids.groupId);
    const AddrGroup* g = FindGroup(*m_b->group);
    const int at = groups ? groups->findText(FromGbk(*m_b->group)) : -1;
    if (at >= 0 && !m_b->group->empty()) {
        groups->setCurrentIndex(at);
    } else if (!complete || !m_b->group->empty()) {
        // The lists show the element's binding, which the table does not hold (or which is
        // only shown): no group, and the element's own name.
        if (groups)
            groups->setCurrentIndex(-1);
        if (m_b->name->empty())
            SetNameList({}, -1);
        else
            Collapse(FromGbk(*m_b->name));
        m_page->UpdateData(false);
        return false;
    } else {
        if (groups)
            groups->setCurrentIndex(groups->count() > 0 ? 0 : -1);
        if (groups && groups->count() > 0) {
            *m_b->group = ToGbk(groups->itemText(0));
            completed = true;
        }
        g = m_pDoc->Content().m_addrGroups.FirstGroupOfWidth(*m_b->width);
    }
    if (g && !g->items.empty()) {
        // Only an empty name is filled in. Without a group box the group may still be empty here,
        // and then the strategy decides whether a name may stand without one.
        if (m_b->name->empty() && (m_s->CompletesNameWithoutGroup() || !m_b->group->empty())) {
            *m_b->name = g->items.front().name;
            KeepAt(g, 0);
            completed = true;
        }
        Collapse(FromGbk(*m_b->name));
    }
    m_page->UpdateData(false);
    return completed;
}

void CAddressPicker::OnSelchangeType()
{
    if (!m_b)
        return;
    QComboBox* type = m_page->Combo(m_ids.typeId);
    const std::string text = ToGbk(type->currentText());
    const int width = WidthOfType(text);
    // The signals have a fixed order: typeChosen comes before anything is written, typeChanged
    // when type and width are new but group and name are still the old ones, and typeDone last in
    // both cases.
    emit typeChosen(width);
    if (text == *m_b->type) {
        emit typeKept();
        emit typeDone();
        return;
    }
    *m_b->type = text;
    *m_b->width = width;
    emit typeChanged(width);
    ChooseGroupsOfWidth(width, true);
    m_page->UpdateData(false);
    emit typeDone();
}

void CAddressPicker::OnSelchangeGroup()
{
    if (!m_b)
        return;
    const std::string chosen = ToGbk(m_page->Combo(m_ids.groupId)->currentText());
    const AddrGroup* g = FindGroup(chosen);
    if (m_s->WarnsNf5() && m_pDoc->Content().m_strDllName == "NF5-232.dll" && (chosen == "N" || chosen == "S"))
        ShowMessage(kMsgNf5);
    // Choosing the same group again normally keeps the element; a strategy that restarts goes back
    // to the group's first one.
    if (chosen != *m_b->group || m_s->RestartsOnSameGroup()) {
        if (g && !g->items.empty()) {
            *m_b->name = g->items.front().name;
            KeepAt(g, 0);
        } else {
            if (!m_s->KeepsNameWithoutItems())
                m_b->name->clear();
            KeepAt(nullptr, -1);
        }
        ShowGroupNames(g, m_s->EmptiesBoxWithoutItems());
        if (m_s->ResetsAddress() && m_b->addr)
            *m_b->addr = "0";
        m_s->Stage(*m_b->name);
        // The name is already new here, but the binding's group is written only below. A handler
        // that needs both must wait for groupDone.
        emit groupChanged();
    }
    *m_b->group = chosen;
    emit groupDone();
}

void CAddressPicker::OnDropdownElementName()
{
    if (!m_b || !m_name)
        return;
    m_s->Opening(*this);
}

void CAddressPicker::OnHighlighted(int row)
{
    if (!m_b || !m_name || !m_name->IsDroppedDown() || row < 0)
        return;
    // Remembers the highlighted name as if it had been typed, so that a later lookup of the typed
    // text finds this row.
    m_ta.typed = m_name->itemText(row);
    emit nameHighlighted();
}

void CAddressPicker::OnEditchangeElementName(const QString& text)
{
    if (!m_b || !m_name)
        return;
    // Kept even when nothing matches, since OnSelchangeElementName looks it up when no row is
    // selected. Only a complete name matches, not its beginning.
    m_ta.typed = text;
    const AddrGroup* g = FindGroup(*m_b->group);
    const int row = TypedRow(g, text);
    if (row < 0 || !m_s->Typed(*this, g, row))
        return;
    const bool open = !m_name->IsDroppedDown();
    m_s->TypedOpen(m_ta, open);
    TypeAheadSelect(m_page, m_name, row, open, m_s->KeepsFullList());
}

void CAddressPicker::OnCloseupElementName()
{
    if (!m_b || !m_name)
        return;
    // When a pick closes the list, fills are put off until the event is over, so the picked row
    // isn't replaced while it is still being handled. The guard object clears the flag on every
    // way out.
    m_deferFill = m_name->IsClosingOnPick();
    const struct EndDefer {
        bool& flag;
        ~EndDefer() { flag = false; }
    } endDefer{m_deferFill};
    const int row = m_name->currentIndex();
    if (row < 0 && !m_s->ClosesUpWithoutRow(m_ta))
        return;
    const int take = m_s->RowTaken(*this, row);
    if (m_s->CloseUp(*this, take))
        emit nameTaken();
    emit nameCloseUp();
    if (m_s->EndsTypedOpen(row, take))
        m_ta.open = 0;
    m_s->Stage(*m_b->name);
}

void CAddressPicker::OnSelchangeElementName()
{
    if (!m_b || !m_name)
        return;
    const int row = m_name->currentIndex();
    const AddrGroup* g = FindGroup(*m_b->group);
    if (row < 0) {
        // With no row selected the typed text decides. If it names no element, the bound name is
        // shown again, provided the group holds it.
        const int pending = TypedRow(g, m_ta.typed);
        if (pending >= 0) {
            if (Commit(pending)) {
                Collapse(FromGbk(*m_b->name));
                emit nameTaken();
            }
        } else if (RowOf(g, FromGbk(*m_b->name)) >= 0) {
            Collapse(FromGbk(*m_b->name));
        }
        emit nameSelChange();
        return;
    }
    // While the list is open a row is only noted, not committed; the close-up handler takes it.
    if (m_name->IsDroppedDown()) {
        m_ta.typed = m_name->itemText(row);
        emit nameSelChange();
        return;
    }
    // A row chosen while the list is closed: the list holds the group's names (the row is the
    // element's) or the one name (the bound element's where it is the bound name).
    const QString text = m_name->itemText(row);
    const QStringList& names = ItemNames(g);
    // With the names P, Q, P and row 2 chosen from the full list, the row itself identifies the
    // element, where a search by name would find row 0.
    const bool wholeGroup = m_name->count() == names.size() && row < names.size() && names[row] == text;
    const int item = wholeGroup ? row : text == FromGbk(*m_b->name) ? BoundRow(g) : RowOf(g, text);
    // Must come before Commit: a refused row makes Commit put the bound name back, and collapsing
    // afterwards would show the refused one again.
    Collapse(text);
    if (item >= 0 && Commit(item))
        emit nameTaken();
    emit nameSelChange();
}
