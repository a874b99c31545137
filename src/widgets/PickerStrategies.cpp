/*
 * Implements the steps at which a CAddressPicker behaves differently from place to place. The base
 * class holds the shared rules: a typed row is committed at once, and on close-up RowTaken decides
 * which row counts and CloseUp acts on it. The subclasses replace single steps, by flags set in
 * factory functions or by overrides. They keep little state of their own and work on the picker's:
 * the bound record reached through Bound(), and the type-ahead's typed text and open flag, which
 * Opening and TypedOpen prepare for the later close-up.
 */
#include "widgets/PickerStrategies.h"

#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CComboBox.h"
#include "widgets/CTemplateDialog.h"

namespace {

// The panel's own memory: "TN-B", and with `tnaToo` "TN-A", whose one element is "0".
bool IsPseudoGroup(const std::string& name, bool tnaToo)
{
    return name == "TN-B" || (tnaToo && name == "TN-A");
}

// Yields one name at most; a null group or one without items gives an empty list, so callers need
// no check of their own.
QStringList FirstItem(const AddrGroup* first)
{
    if (first && !first->items.empty())
        return {FromGbk(first->items.front().name)};
    return {};
}

}  // namespace

// --- the shared rules -------------------------------------------------------------------------

QStringList PickerStrategy::TypeTexts(int width) const
{
    // Width 0 stands for bits; any other width offers both word types.
    if (width == 0)
        return {LoadStr(kStrBitType)};
    return {LoadStr(kStrWord16Type), LoadStr(kStrWord32Type)};
}

QStringList PickerStrategy::FirstNames(const AddrGroup* first) const
{
    return FirstItem(first);
}

void PickerStrategy::Opening(CAddressPicker& p)
{
    p.OpenNameList(p.BoundRow(p.BoundGroup()));
}

bool PickerStrategy::Typed(CAddressPicker& p, const AddrGroup*, int row)
{
    if (p.Commit(row))
        return true;
    // Refused by the count rule: the box shows the element's name again, open or not.
    CTemplateDialog::FillingGuard filling(p.Page());
    // The index is set before the text, because selecting a row in an editable combo box
    // overwrites the edit text with that row's.
    p.NameBox()->setCurrentIndex(0);
    p.NameBox()->setEditText(FromGbk(*p.Bound().name));
    return false;
}

// Typing into a list that is already open leaves the flag as it was.
void PickerStrategy::TypedOpen(TypeAhead& ta, bool opened) const
{
    if (opened)
        ta.open = 1;
}

// The row counts only if its name equals the typed text exactly: with "AB" typed and the row "ABC"
// selected, the result is -1. The range check also covers a row of -1.
int PickerStrategy::RowTaken(CAddressPicker& p, int row)
{
    const QStringList& names = p.ItemNames(p.BoundGroup());
    return row >= 0 && row < names.size() && names[row] == p.TypeAheadState().typed ? row : -1;
}

// Only a list opened by typing (open is 1) can commit here; otherwise Untyped decides what the box
// shows, and a negative take goes to RefusedText.
bool PickerStrategy::CloseUp(CAddressPicker& p, int take)
{
    if (p.TypeAheadState().open != 1) {
        Untyped(p);
        return false;
    }
    if (take < 0) {
        RefusedText(p);
        return false;
    }
    const bool taken = p.Commit(take);
    // The name is read after Commit, so the box collapses to whatever is bound by then, whether
    // the row was taken or not.
    p.Collapse(FromGbk(*p.Bound().name));
    return taken;
}

void PickerStrategy::RefusedText(CAddressPicker& p)
{
    p.ShowBoundNameText();
}

// --- the pages --------------------------------------------------------------------------------

std::unique_ptr<PickerStrategy> PagePicker::FunctionKey()
{
    auto s = std::make_unique<PagePicker>();
    s->m_functionKey = true;
    return s;
}

std::unique_ptr<PickerStrategy> PagePicker::Register()
{
    auto s = std::make_unique<PagePicker>();
    s->m_types = TypeList::WordsOnly;
    return s;
}

std::unique_ptr<PickerStrategy> PagePicker::DynamicText()
{
    auto s = std::make_unique<PagePicker>();
    s->m_types = TypeList::BitAnd16;
    s->m_completesName = true;
    s->m_keepsText = true;
    return s;
}

std::unique_ptr<PickerStrategy> PagePicker::Preset()
{
    auto s = std::make_unique<PagePicker>();
    s->m_preset = true;
    return s;
}

QStringList PagePicker::TypeTexts(int width) const
{
    switch (m_types) {
    case TypeList::WordsOnly: return {LoadStr(kStrWord16Type), LoadStr(kStrWord32Type)};
    case TypeList::BitAnd16: return {LoadStr(kStrBitType), LoadStr(kStrWord16Type)};
    case TypeList::ByWidth: break;
    }
    // Only ByWidth gets here; the other two lists ignore the width.
    return PickerStrategy::TypeTexts(width);
}

QStringList PagePicker::FirstNames(const AddrGroup* first) const
{
    QStringList names;
    // The "0" goes in front: "TN-B" with a first item "X" gives "0", "X", where the lamp gives
    // "X", "0".
    if (m_functionKey && first && IsPseudoGroup(first->name, true))
        names << QStringLiteral("0");
    return names + FirstItem(first);
}

void PagePicker::RefusedText(CAddressPicker& p)
{
    if (!m_keepsText)
        PickerStrategy::RefusedText(p);
}

// --- the lamp ---------------------------------------------------------------------------------

QStringList LampPicker::TypeTexts(int) const
{
    return {LoadStr(kStrBitType)};
}

QStringList LampPicker::FirstNames(const AddrGroup* first) const
{
    QStringList names = FirstItem(first);
    if (first && IsPseudoGroup(first->name, false))
        names << QStringLiteral("0");
    return names;
}

// Writes the name directly instead of going through Commit, so nothing can refuse it. The row
// indexes the items unchecked and must be valid for g.
bool LampPicker::Typed(CAddressPicker& p, const AddrGroup* g, int row)
{
    *p.Bound().name = g->items[size_t(row)].name;
    p.KeepAt(g, row);
    return true;
}

// Clearing the flag costs the lamp nothing, since its CloseUp does not read it.
void LampPicker::TypedOpen(TypeAhead& ta, bool opened) const
{
    if (opened)
        ta.open = 0;
}

// Unlike the base version it goes by take alone. A take of 0 or more is used unchecked as an index
// into the bound group's items.
bool LampPicker::CloseUp(CAddressPicker& p, int take)
{
    if (take < 0) {
        RefusedText(p);
        return false;
    }
    *p.Bound().name = p.BoundGroup()->items[size_t(take)].name;
    p.KeepAt(p.BoundGroup(), take);
    p.Collapse(FromGbk(*p.Bound().name));
    return true;
}

// --- the register copies ----------------------------------------------------------------------

std::unique_ptr<PickerStrategy> CopyRegisterPicker::Source()
{
    // The arguments are keepsName, selectsName and restoresText: here a refused text is
    // overwritten with the committed name, but no row is selected.
    return std::unique_ptr<PickerStrategy>(new CopyRegisterPicker(false, false, true));
}

std::unique_ptr<PickerStrategy> CopyRegisterPicker::Target()
{
    return std::unique_ptr<PickerStrategy>(new CopyRegisterPicker(true, true, false));
}

std::unique_ptr<PickerStrategy> CopyRegisterPicker::TargetDialog()
{
    return std::unique_ptr<PickerStrategy>(new CopyRegisterPicker(false, true, true));
}

// Seeds the typed text from the selected row, which is what RowTaken compares against later; with
// no selection the earlier typed text stays.
void CopyRegisterPicker::Opening(CAddressPicker& p)
{
    // The list holds the group's names already.
    if (const CComboBox* box = p.NameBox(); box->currentIndex() >= 0)
        p.TypeAheadState().typed = box->itemText(box->currentIndex());
}

// If the selected row does not match, a typed text equal to the bound name is looked up in the
// group instead, so it can be taken even with row -1.
int CopyRegisterPicker::RowTaken(CAddressPicker& p, int row)
{
    const int take = PickerStrategy::RowTaken(p, row);
    const QString& typed = p.TypeAheadState().typed;
    if (take < 0 && typed == FromGbk(*p.Bound().name))
        return p.TypedRow(p.BoundGroup(), typed);
    return take;
}

void CopyRegisterPicker::RefusedText(CAddressPicker& p)
{
    CTemplateDialog::FillingGuard filling(p.Page());
    CComboBox* box = p.NameBox();
    // A name missing from the box makes findText return -1, which clears the selection. The text
    // is restored afterwards because changing the index alters it.
    if (m_selectsName)
        box->setCurrentIndex(box->findText(FromGbk(*p.Bound().name)));
    if (m_restoresText)
        box->setEditText(FromGbk(*p.Bound().name));
}

// --- the staged name --------------------------------------------------------------------------

void StagedNamePicker::Opening(CAddressPicker& p)
{
    // While a typed name waits, the list opens on it.
    const AddrGroup* g = p.BoundGroup();
    p.OpenNameList(p.TypeAheadState().open ? p.TypedRow(g, FromGbk(m_staged)) : p.BoundRow(g));
}

bool StagedNamePicker::Typed(CAddressPicker& p, const AddrGroup* g, int row)
{
    // When the count rule says no, the earlier staged name stays, and true is still returned, so
    // the caller sees no refusal.
    if (p.CountAllows(g, row))
        m_staged = g->items[size_t(row)].name;
    return true;
}

// Writes what the rebuilt lists show back into the binding. Group and staged name are cleared
// first, so that without groups both end up empty. The first item goes only into the staged name;
// the bound name is not touched here.
void GlobalButtonPicker::ListsFilled(CAddressPicker& p, const QStringList& groups)
{
    const PickerBinding& b = p.Bound();
    if (QComboBox* type = p.Page()->Combo(p.Controls().typeId); type && b.type)
        *b.type = ToGbk(type->currentText());
    b.group->clear();
    m_staged.clear();
    if (groups.isEmpty())
        return;
    *b.group = ToGbk(groups.front());
    if (const AddrGroup* first = p.FindGroup(*b.group); first && !first->items.empty())
        m_staged = first->items.front().name;
}

void GlobalButtonPicker::Opening(CAddressPicker& p)
{
    const AddrGroup* g = p.BoundGroup();
    int selected = p.TypeAheadState().open ? p.TypedRow(g, FromGbk(m_staged)) : p.BoundRow(g);
    // Row 0 is the fallback only if the group has names; an empty group opens with -1.
    if (selected < 0 && !p.ItemNames(g).isEmpty())
        selected = 0;
    p.OpenNameList(selected);
}

// With the flag at 1 even for a list opened by hand, the inherited CloseUp goes on to commit the
// typed row instead of calling Untyped.
void GlobalButtonPicker::TypedOpen(TypeAhead& ta, bool) const
{
    ta.open = 1;
}

int GlobalButtonPicker::RowTaken(CAddressPicker& p, int row)
{
    const int take = PickerStrategy::RowTaken(p, row);
    const QString& typed = p.TypeAheadState().typed;
    // The staged name plays the part that the bound name has in CopyRegisterPicker::RowTaken.
    if (take < 0 && typed == FromGbk(m_staged))
        return p.TypedRow(p.BoundGroup(), typed);
    return take;
}

void GlobalButtonPicker::Untyped(CAddressPicker& p)
{
    p.ShowBoundNameText();
}

void SystemSettingsPicker::Opening(CAddressPicker& p)
{
    if (const CComboBox* box = p.NameBox(); box->currentIndex() >= 0) {
        const QString text = box->itemText(box->currentIndex());
        // An unchanged name is left alone; a different one is stored and its row kept before the
        // base Opening runs, so that BoundRow there already looks up the new name.
        if (text != FromGbk(*p.Bound().name)) {
            *p.Bound().name = ToGbk(text);
            p.KeepAt(p.BoundGroup(), p.RowOf(p.BoundGroup(), text));
        }
    }
    StagedNamePicker::Opening(p);
}

bool SystemSettingsPicker::ClosesUpWithoutRow(const TypeAhead& ta) const
{
    return ta.open == 1;
}
