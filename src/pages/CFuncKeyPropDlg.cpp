/*
 * Edits the function key bound to the page and writes most changes into that key at once, as each
 * control's handler runs. Loading copies the key into the page's fields and controls, and
 * UpdateData then moves the fields to or from the controls. The address picker handles type, group
 * and address, while the key function editor handles the value, step, limit, target, station and
 * count through pointers to the page's fields and a set of hooks. Both report back through
 * handlers here, which reset dependent settings and fit the values again. Handlers do nothing
 * while no function key is bound.
 */
#include "pages/CFuncKeyPropDlg.h"

#include "model/BindingRules.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CRegisterElement.h"
#include "model/PanelKeys.h"
#include "model/PanelGeometry.h"
#include "pages/KeyFunctionControls.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/PickerStrategies.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Control ids of the page's dialog template, so a change here has to go together with the
// template.
constexpr int kX = 1029, kY = 1030, kDouble = 1033, kReverse = 1034, kKey = 1021, kHand = 1038, kInvisible = 1039,
              kEncrypt = 1024, kLevel = 1207, kStation = 1002, kStationSpin = 1011,
              kTarget = 1003, kCount = 1070, kCountSpin = 1076, kFormat = 1092, kValue = 1000, kStep = 1206,
              kLimit = 1005, kGroup = 1089;
using keyfunctionui::kCoilRadios;
using keyfunctionui::kFunctionRadios;


// The key list in its order, 'SET' last: a key may be put on it, and the screen's settable
// registers take it away again.
constexpr int kKeys[kPanelKeyCount] = {
    0,  1,  3,  2,                // arrows
    8,  9,  10, 11, 12,           // '0'..'4'
    13, 14, 15, 16, 17,           // '5'..'9'
    20, 21, 22, 23, 24,           // F1..F5
    19, 18, 6,  4,  7,            // CLR +/- ENT ESC ALM
    panelkey::kSet,
};

}  // namespace

// The picker exists before the signals are connected, and the editor is built last because it
// takes the finished hooks. The editor also receives the addresses of page fields, so what it
// changes there reaches the controls at the next UpdateData(false).
CFuncKeyPropDlg::CFuncKeyPropDlg(CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(133, doc, parent), m_picker(new CAddressPicker(this, doc, {1088, kGroup, 1211}, PagePicker::FunctionKey()))
{
    connect(m_picker, &CAddressPicker::typeChanged, HandlerContext(), [this](int width) { OnTypeChanged(width); });
    connect(m_picker, &CAddressPicker::typeKept, HandlerContext(), [this] { FitValuesToRange(false); });
    connect(m_picker, &CAddressPicker::groupChanged, HandlerContext(), [this] { OnGroupChanged(); });

    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnClicked(kDouble, [this] { OnDoubleSize(); });
    OnClicked(kReverse, [this] { OnReverse(); });
    OnClicked(kHand, [this] { OnHand(); });
    OnClicked(kInvisible, [this] { OnInvisible(); });
    OnClicked(kEncrypt, [this] { OnEncrypt(); });
    OnSelChange(kKey, [this] { OnSelchangeKey(); });
    OnSelChange(kLevel, [this] { OnSelchangeLevel(); });

    CKeyFunctionEditor::Hooks h;
    // The hooks look the key up on each call instead of capturing it, because the page is bound to
    // different elements over its life.
    h.record = [this]() -> std::optional<KeyBindingFields> {
        if (CFuncKeyElement* key = Key())
            return KeyBindingFields::Of(*key);
        return std::nullopt;
    };
    h.function = [this] { return Key() ? Key()->GetFunction() : std::nullopt; };
    h.textFormat = [this] { return Format(); };
    h.wide = [this] { return Wide(); };
    // This hook and the next use the key without a test, so the editor may call them only while a
    // key is bound.
    h.formatIndex = [this] { return Key()->m_nFormat; };
    h.setFormatIndex = [this](int format) { Key()->m_nFormat = format; };
    // Station 0 needs two agreements: the function with its action must allow it, and the key's
    // group must carry the coil flag 1.
    h.stationZeroAllowed = [this] {
        const CFuncKeyElement* key = Key();
        return AllowsStationZero(key->GetFunction(), key->GetAction()) && Doc()->GetGroupCoilFlag(key->m_strGroup) == 1;
    };
    h.width = [this] { return Key()->m_nWidth; };
    h.hasNextRegister = [this] { return m_picker->HasNextRegister(); };
    h.onFunction = [this](KeyFunction f) { OnFunction(f); };
    h.onCoilAction = [this](CoilAction a) { OnCoilAction(a); };
    m_keyEditor = new CKeyFunctionEditor(
        *this, CKeyFunctionEditor::Options::FunctionKey(), {{&m_strValue, &m_strStep, &m_strLimit}, &m_nTarget, &m_nStation, &m_strRegCount}, std::move(h));
}

// --- protocol ---------------------------------------------------------------------------

bool CFuncKeyPropDlg::OnInitDialog()
{
    // Pairs a spin control's id with its lowest and highest value. An id without a spin control is
    // skipped in the loop.
    const std::pair<int, std::pair<int, int>> ranges[] = {
        {1009, {0, kPanelWidth}}, {1010, {0, kPanelHeight}}, {kStationSpin, {0, 255}}, {kCountSpin, {1, 2}}, {1037, {1, ScreenRecord::kMaxNumber}}};
    for (const auto& [id, range] : ranges)
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(range.first, range.second);
    for (int id : {kStep, kLimit})
        if (QLineEdit* e = Edit(id))
            e->setMaxLength(11);
    // The selections made from here on are the page's own and not a user's choice, so they run
    // under the guard.
    FillingGuard filling(this);
    QStringList keys;
    for (int code : kKeys)
        keys << KeyText(code);
    ComboSetStrings(kKey, keys);
    Combo(kKey)->setCurrentIndex(1);
    // The page starts in the set-coil state before any key is bound: the radio index, the visible
    // controls and the format row are preset here, and the final UpdateData(false) puts the fields
    // on screen.
    m_nFunction = 1;
    FillPasswordLevels(kLevel, 0);
    ShowKindControls(KeyFunction::SetCoil);
    Combo(kFormat)->setCurrentIndex(0);
    UpdateData(false);
    return true;
}

// UpdateData runs this in both directions, true reading the controls into the fields and false
// writing them out. A radio field holds the index counted from the first button of its group. The
// limit of 11 characters for step and limit equals the length set on their edits in OnInitDialog,
// and the two should change together.
void CFuncKeyPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    dx.Radio(kFunctionRadios[0], m_nFunction);
    dx.Int(kStation, m_nStation);
    dx.Radio(kCoilRadios[0], m_nAction);
    dx.Int(kTarget, m_nTarget);
    dx.Text(kValue, m_strValue);
    dx.Text(kCount, m_strRegCount);
    dx.Text(kStep, m_strStep, 11);
    dx.Text(kLimit, m_strLimit, 11);
}

CFuncKeyElement* CFuncKeyPropDlg::Key() const
{
    return Element<CFuncKeyElement>();
}

void CFuncKeyPropDlg::FillTypeAndGroupCombos(int width)
{
    m_picker->FillTypeAndGroupCombos(width);
}

// Binds the picker first if it still holds another element, since the reload would otherwise work
// on that one. The argument tells the picker whether the page does more than just show the key.
void CFuncKeyPropDlg::ReloadAddressCombos()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    if (key != m_picker->BoundElement())
        m_picker->BindElement(key);
    m_picker->ReloadAddressCombos(!ShowingOnly());
}

// The picker has to drop what it knows of the old table before the combos are filled again.
// Without a key there is no binding to follow, so the lists are filled for width 0.
void CFuncKeyPropDlg::OnAddressTableChanged()
{
    m_picker->Invalidate();
    if (Key())
        ReloadAddressCombos();
    else
        FillTypeAndGroupCombos(0);
}

void CFuncKeyPropDlg::RefreshPosition()
{
    ShowPosition(m_nX, m_nY);
}

// Fills the fields first and shows them with one UpdateData(false) near the end, so a field set
// after that call would not appear. The function also changes the key in some cases, such as a
// hand on an invisible key or a panel key that is already taken, but not while the page is only
// showing.
void CFuncKeyPropDlg::LoadFromElement()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    m_picker->BindElement(key);
    FillingGuard filling(this);
    CheckDlgButton(kDouble, key->IsDoubleSize());
    CheckDlgButton(kReverse, key->IsReverse());
    CheckDlgButton(kHand, key->IsHandShape());
    const bool invisible = key->IsInvisible();
    if (invisible && key->IsHandShape() && !ShowingOnly()) {
        // An invisible key has no hand: what is saved changes.
        key->SetHandShape(0);
        key->SetSize(16, 16);
    }
    // An invisible key offers none of these three looks: their boxes are cleared and disabled, and
    // they become available again when a visible key is loaded.
    for (int id : {kHand, kDouble, kReverse}) {
        if (invisible)
            CheckDlgButton(id, false);
        EnableDlgItem(id, !invisible);
    }
    CheckDlgButton(kInvisible, invisible);

    // The stored numbers are turned into text in the key's own format, so the format must be read
    // from the same key.
    m_keyEditor->ShowValues({key->m_nValue, key->m_nStep, key->m_nLimit}, Format());
    LoadEncryptState();
    EnableDlgItem(kStation, true);
    EnableDlgItem(kStationSpin, true);
    m_nStation = key->GetStation();
    FillKeyCombo();
    LoadFunctionKind();
    // A number outside the actions shows the last radio.
    const std::optional<CoilAction> action = key->GetAction();
    m_nAction = RadioOf(action.value_or(CoilAction::MomentaryOff));
    m_nTarget = key->m_nTargetScreen;
    // The format list has rows 0 to 2. A stored number outside them, such as 3, selects no row and
    // stays unchanged in the key.
    Combo(kFormat)->setCurrentIndex(key->m_nFormat >= 0 && key->m_nFormat <= 2 ? key->m_nFormat : -1);
    RefreshPosition();
    ReloadAddressCombos();
    m_strAddr = key->m_strAddr;
    m_strRegCount = QString::number(key->m_nRegCount);
    UpdateData(false);
    SelectPasswordLevel();
}

void CFuncKeyPropDlg::LoadEncryptState()
{
    if (CFuncKeyElement* key = Key()) {
        CheckDlgButton(kEncrypt, key->IsEncrypted());
        EnableDlgItem(kLevel, key->IsEncrypted());
    }
}

void CFuncKeyPropDlg::SelectPasswordLevel()
{
    if (CFuncKeyElement* key = Key())
        SelectListRow(kLevel, key->m_nPwdLevel);
}

// Rebuilds the level list for a new highest level. The rest applies only if the selected element
// is a function key, because the page then binds to it.
void CFuncKeyPropDlg::OnPasswordLevels(int maxLevel, CElement* selected, int selectedKind)
{
    if (FillPasswordLevels(kLevel, maxLevel))
        SelectListRow(kLevel, 0);
    if (!selected || selectedKind != ELEM_FUNCKEY)
        return;
    // The element is set before Key() is called, so that the picker and the two loaders below work
    // on the new key.
    m_pElement = selected;
    m_picker->BindElement(Key());
    LoadEncryptState();
    SelectPasswordLevel();
    UpdateData(false);
}

QString CFuncKeyPropDlg::KeyText(int keyCode)
{
    const int name = KeyNameString(keyCode);
    return name ? LoadStr(name) : QString();
}

// Searches by the shown text, so it finds a code only while the names in the key list differ from
// each other.
int CFuncKeyPropDlg::KeyCodeOfText(const QString& text)
{
    for (int code : kKeys)
        if (KeyText(code) == text)
            return code;
    return -1;
}

// Starts from the full key list and removes what the screen already uses, so a row number in the
// combo is not an index into kKeys. If code 0 is taken, for example, code 3 moves from row 2 to
// row 1.
void CFuncKeyPropDlg::FillKeyCombo()
{
    CFuncKeyElement* key = Key();
    std::vector<int> codes(std::begin(kKeys), std::end(kKeys));
    // Removing a code that is already gone does nothing, so two keys with the same code or several
    // settable registers do no harm.
    auto drop = [&codes](int code) { codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end()); };
    if (CKelmTextDoc* doc = Doc()) {
        // The keys and registers of the key's own screen, whichever screen is current.
        for (const ElementRef& r : doc->ScreenElementsOf(key)) {
            if (!r.element || r.element == key)
                continue;
            if (r.kind == ELEM_FUNCKEY)
                drop(static_cast<const CFuncKeyElement*>(r.element)->GetKeyCode());
            else if (r.kind == ELEM_REGISTER && static_cast<const CRegisterElement*>(r.element)->IsSettable())
                drop(panelkey::kSet);
        }
        // Any alarm block in the document takes the alarm key away on every screen, not just on
        // the one that holds this key.
        if (!doc->Content().m_alarmBlocks.empty())
            drop(panelkey::kAlm);
    }
    QStringList texts;
    for (int code : codes)
        texts << KeyText(code);
    FillingGuard filling(this);
    ComboSetStrings(kKey, texts);
    if (!key)
        return;
    const auto own = std::find(codes.begin(), codes.end(), key->GetKeyCode());
    if (own != codes.end()) {
        Combo(kKey)->setCurrentIndex(int(own - codes.begin()));
    } else if (!codes.empty() && !ShowingOnly()) {
        // The key's own key is taken (or not offered): it moves to the first free one, which is saved.
        Combo(kKey)->setCurrentIndex(0);
        key->SetKeyCode(codes.front());
    } else {
        Combo(kKey)->setCurrentIndex(-1);
    }
}

// A function number that matches no kind gives index -1, which selects no radio, and the controls
// of the previous kind stay visible.
void CFuncKeyPropDlg::LoadFunctionKind()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const std::optional<KeyFunction> f = key->GetFunction();
    m_nFunction = f ? RadioOf(*f) : -1;
    if (f)
        ShowKindControls(*f);
}

void CFuncKeyPropDlg::ShowKindControls(KeyFunction f)
{
    keyfunctionui::ShowFunctionControls(*this, f);
    ShowDlgItem(kLevel, false);
}

// --- position and look ------------------------------------------------------------------

void CFuncKeyPropDlg::OnChangePosition(bool horizontal)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    if (AcceptPosition(m_nX, m_nY, horizontal)) {
        key->SetPos(m_nX, m_nY);
    }
    // The fields go back to the edits whether or not the position was accepted.
    UpdateData(false);
    RefreshCanvas();
}

// Doubling scales the current size and unticking halves the width again, with a fixed height of
// 16, so the box and the stored size must stay in step. A key of width 16 that starts 20 dots
// before the right edge would reach 12 dots past it when doubled, so it moves left to 32 dots
// before the edge. Unticking does not move it back.
void CFuncKeyPropDlg::OnDoubleSize()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const int w = key->GetSize().width(), h = key->GetSize().height();
    if (IsDlgButtonChecked(kDouble)) {
        key->SetSize(2 * w, 2 * h);
        int x = key->GetPos().x(), y = key->GetPos().y();
        if (x + 2 * w > kPanelWidth)
            x = kPanelWidth - 2 * w;
        if (y + 32 > kPanelHeight)
            y = 32;
        if (QPoint(x, y) != key->GetPos()) {
            key->SetPos(x, y);
            RefreshPosition();
        }
        key->SetDoubleSize(1);
    } else {
        key->SetSize(w / 2, 16);
        key->SetDoubleSize(0);
    }
    RefreshCanvas();
}

void CFuncKeyPropDlg::OnReverse()
{
    if (CFuncKeyElement* key = Key()) {
        key->SetReverse(IsDlgButtonChecked(kReverse));
        RefreshCanvas();
    }
}

// The hand doubles the width and leaves the height alone. A key that would then pass the right
// edge is moved left until it ends there, and removing the hand keeps that new position.
void CFuncKeyPropDlg::OnHand()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const int w = key->GetSize().width(), h = key->GetSize().height();
    if (IsDlgButtonChecked(kHand)) {
        key->SetHandShape(1);
        key->SetSize(2 * w, h);
        if (key->GetPos().x() + 2 * w > kPanelWidth) {
            key->SetPos(kPanelWidth - 2 * w, key->GetPos().y());
            RefreshPosition();
        }
    } else {
        key->SetHandShape(0);
        key->SetSize(w / 2, h);
    }
    RefreshCanvas();
}

// Hiding a key strips its hand, double size and reverse look. A double key with a hand of 64 by 32
// first becomes 32 by 32 without the hand, and then 16 by 16 when the double size is removed.
// Unticking only makes the three boxes available again; the earlier look is not restored.
void CFuncKeyPropDlg::OnInvisible()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    if (IsDlgButtonChecked(kInvisible)) {
        if (key->IsHandShape()) {
            key->SetHandShape(0);
            const int side = key->IsDoubleSize() ? 32 : 16;
            key->SetSize(side, side);
        }
        CheckDlgButton(kHand, false);
        EnableDlgItem(kHand, false);
        CheckDlgButton(kDouble, false);
        if (key->IsDoubleSize()) {
            key->SetSize(key->GetSize().width() / 2, 16);
            key->SetDoubleSize(0);
        }
        EnableDlgItem(kDouble, false);
        CheckDlgButton(kReverse, false);
        key->SetReverse(0);
        EnableDlgItem(kReverse, false);
        key->SetInvisible(1);
    } else {
        for (int id : {kHand, kDouble, kReverse})
            EnableDlgItem(id, true);
        key->SetInvisible(0);
    }
    RefreshCanvas();
}

void CFuncKeyPropDlg::OnEncrypt()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    if (IsDlgButtonChecked(kEncrypt)) {
        key->SetEncrypted(1);
    } else {
        // Turning encryption off also returns the level to 0, in the list and in the key. An empty
        // list gets -1, as it has no row to select.
        key->SetEncrypted(0);
        EnableDlgItem(kLevel, false);
        FillingGuard filling(this);
        Combo(kLevel)->setCurrentIndex(Combo(kLevel)->count() > 0 ? 0 : -1);
        key->m_nPwdLevel = 0;
    }
}

void CFuncKeyPropDlg::OnSelchangeKey()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    // The code is found through the text because the list holds only the free keys. A text that
    // matches no key leaves the bound key as it is.
    const int code = KeyCodeOfText(Combo(kKey)->currentText());
    if (code < 0)
        return;
    if (code != key->GetKeyCode()) {
        key->SetKeyCode(code);
    }
    RefreshCanvas();
}

void CFuncKeyPropDlg::OnSelchangeLevel()
{
    CFuncKeyElement* key = Key();
    if (!key || !UpdateData(true))
        return;
    // The row number is itself the level. The value -1, for no selection, is never stored.
    const int level = Combo(kLevel)->currentIndex();
    if (level >= 0 && level != key->m_nPwdLevel) {
        key->m_nPwdLevel = level;
    }
}

// --- function, action, target -----------------------------------------------------------

void CFuncKeyPropDlg::OnFunction(KeyFunction kind)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    // The old kind is read before SetFunction replaces it. Choosing the same kind again therefore
    // keeps the binding, while a real change gives the key a new default binding or station.
    const std::optional<KeyFunction> was = key->GetFunction();
    m_nFunction = RadioOf(kind);
    ShowKindControls(kind);
    // The defaults below depend on the new kind.
    key->SetFunction(kind);
    switch (kind) {
    case KeyFunction::ScreenJump:
        if (was != kind) {
            key->SetStation(1);
            m_nStation = 1;
        }
        UpdateData(false);
        break;
    case KeyFunction::SetCoil:
        if (was != kind) {
            key->m_strType = LoadStrGbk(kStrBitType);
            key->m_nWidth = 0;
            key->SetStation(1);
            m_nStation = 1;
            const AddrGroup* g = Doc()->Content().m_addrGroups.FirstGroupOfWidth(BindingWidthOf(kind));
            if (g)
                key->m_strGroup = g->name;
            // The first item of the first matching group becomes the binding. With no group or an
            // empty one the name is "0".
            key->m_strName = g && !g->items.empty() ? g->items.front().name : "0";
            key->m_boundAt = {};
            ReloadAddressCombos();
        }
        key->m_nRegCount = 1;
        m_strRegCount = QStringLiteral("1");
        // In address mode 1 the plain address restarts at "0", in the key and in the page's copy
        // alike, so that the two agree.
        if (was != kind && Doc()->Content().m_nAddressMode == 1) {
            key->m_strAddr.assign(1, '0');
            m_strAddr.assign(1, '0');
        }
        UpdateData(false);
        break;
    case KeyFunction::SetRegister:
        if (was != kind)
            BindRegisterKind(false);
        UpdateData(false);
        break;
    case KeyFunction::Increment:
    case KeyFunction::Decrement:
        if (was != kind)
            BindRegisterKind(true);
        m_keyEditor->ResetStepAndLimit(kind == KeyFunction::Increment);
        UpdateData(false);
        break;
    }
}

// Gives the key the defaults of a 16-bit binding: unsigned format, one register and station 1. The
// values are fitted last, because their range depends on the format, width and count set before.
void CFuncKeyPropDlg::BindRegisterKind(bool stepKind)
{
    CFuncKeyElement* key = Key();
    // The old format must be read before the next line overwrites it, as the conversion of the
    // texts needs both.
    const ValueFormat from = Format();
    key->m_nFormat = int(ValueFormat::Unsigned);
    {
        FillingGuard filling(this);
        Combo(kFormat)->setCurrentIndex(key->m_nFormat);
    }
    // The texts follow the format, so that they show what the key holds.
    if (from != ValueFormat::Unsigned)
        m_keyEditor->ConvertValues(from, ValueFormat::Unsigned);
    m_strRegCount = QStringLiteral("1");
    key->m_nRegCount = 1;
    key->SetStation(1);
    m_nStation = 1;
    key->m_strType = LoadStrGbk(kStrWord16Type);
    key->m_nWidth = 16;
    const AddrGroup* g = Doc()->Content().m_addrGroups.FirstGroupOfWidth(BindingWidthOf(KeyFunction::SetRegister));
    if (g)
        key->m_strGroup = g->name;
    else if (stepKind)
        key->m_strGroup = "TN-A";
    key->m_strName = g && !g->items.empty() ? g->items.front().name : "0";
    key->m_boundAt = {};
    ReloadAddressCombos();
    FitValuesToRange(false);
}

void CFuncKeyPropDlg::OnCoilAction(CoilAction action)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    m_nAction = RadioOf(action);
    key->SetAction(action);
    if (action == CoilAction::Toggle)
        UpdateData(false);
}

// --- binding ----------------------------------------------------------------------------

void CFuncKeyPropDlg::OnTypeChanged(int width)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    if (width == 16) {
        if (CSpinButtonCtrl* s = Spin(kCountSpin))
            s->SetRange(1, 2);
    } else {
        m_strRegCount = QStringLiteral("1");
        key->m_nRegCount = 1;
    }
    FitValuesToRange(false);
}

void CFuncKeyPropDlg::OnGroupChanged()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    m_strAddr.assign(1, '0');
    const std::string chosen = ToGbk(Combo(kGroup)->currentText());
    // A group with coil flag 0 does not go with station 0, so such a key moves to station 1. The
    // group is taken from the combo's text, which already holds the new choice.
    if (Doc()->GetGroupCoilFlag(chosen) == 0 && key->GetStation() == 0) {
        key->SetStation(1);
        m_nStation = 1;
    }
    key->m_nRegCount = 1;
    m_strRegCount = QStringLiteral("1");
    // The edit has to show the count of 1 before the editor handles the count change.
    UpdateData(false);
    m_keyEditor->OnChangeRegisterCount();
}

// --- values -----------------------------------------------------------------------------

bool CFuncKeyPropDlg::Wide() const
{
    const CFuncKeyElement* key = Key();
    // Without a key the value counts as wide.
    return !key || IsWideValue(key->m_nWidth, key->m_nRegCount);
}

ValueFormat CFuncKeyPropDlg::Format() const
{
    const CFuncKeyElement* key = Key();
    // Without a key, format index 0 is used.
    return ValueFormatOf(key ? key->m_nFormat : 0);
}
