#include "pages/CFuncKeyPropDlg.h"

#include "model/BindingRules.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CRegisterElement.h"
#include "model/PanelKeys.h"
#include "model/PanelGeometry.h"
#include "pages/KeyFunctionControls.h"
#include "pages/StationEdit.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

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

CAddressPicker::Options FuncKeyPicker()
{
    CAddressPicker::Options o;
    o.typeId = 1088;
    o.groupId = kGroup;
    o.nameId = 1211;
    o.types = CAddressPicker::Types::ByWidth;
    o.pseudo = CAddressPicker::Pseudo::BothFirst;
    o.warnNf5 = true;
    o.resetAddrOnGroup = true;
    return o;
}

}  // namespace

CFuncKeyPropDlg::CFuncKeyPropDlg(CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(133, doc, parent), m_picker(new CAddressPicker(this, doc, FuncKeyPicker()))
{
    m_picker->onTypeChanged = [this](int width) { OnTypeChanged(width); };
    m_picker->onTypeKept = [this] { FitValuesToRange(false); };
    m_picker->onGroupChanged = [this] { OnGroupChanged(); };

    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnClicked(kDouble, [this] { OnDoubleSize(); });
    OnClicked(kReverse, [this] { OnReverse(); });
    OnClicked(kHand, [this] { OnHand(); });
    OnClicked(kInvisible, [this] { OnInvisible(); });
    OnClicked(kEncrypt, [this] { OnEncrypt(); });
    OnSelChange(kKey, [this] { OnSelchangeKey(); });
    OnSelChange(kLevel, [this] { OnSelchangeLevel(); });
    for (int i = 0; i < kKeyFunctionCount; ++i) {
        OnClicked(kFunctionRadios[i], [this, i] { OnFunction(i); });
        OnClicked(kCoilRadios[i], [this, i] { OnCoilAction(CoilAction(i)); });
    }
    OnEditChange(kTarget, [this] { OnChangeTarget(); });
    OnEditChange(kStation, [this] { OnChangeStation(); });
    OnEditChange(kCount, [this] { OnChangeRegisterCount(); });
    OnEditChange(kValue, [this] { OnChangeValue(KeyValue::Parameter); });
    OnEditChange(kStep, [this] { OnChangeValue(KeyValue::Step); });
    OnEditChange(kLimit, [this] { OnChangeValue(KeyValue::Limit); });
    OnSelChange(kFormat, [this] { OnSelchangeFormat(); });
    const std::pair<int, KeyValue> ownSpins[] = {{1012, KeyValue::Parameter}, {1208, KeyValue::Step}, {1031, KeyValue::Limit}};
    for (const auto& [id, which] : ownSpins)
        OnSpinPress(id, [this, which = which](int delta) { OnSpinValue(which, delta); });
}

// --- protocol ---------------------------------------------------------------------------

bool CFuncKeyPropDlg::OnInitDialog()
{
    const std::pair<int, std::pair<int, int>> ranges[] = {
        {1009, {0, kPanelWidth}}, {1010, {0, kPanelHeight}}, {kStationSpin, {0, 255}}, {kCountSpin, {1, 2}}, {1037, {1, ScreenRecord::kMaxNumber}}};
    for (const auto& [id, range] : ranges)
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(range.first, range.second);
    for (int id : {kStep, kLimit})
        if (QLineEdit* e = Edit(id))
            e->setMaxLength(11);
    FillingGuard filling(this);
    QStringList keys;
    for (int code : kKeys)
        keys << KeyText(code);
    ComboSetStrings(kKey, keys);
    Combo(kKey)->setCurrentIndex(1);
    m_nFunction = 1;
    FillPasswordLevels(kLevel, 0);
    ShowKindControls(KeyFunction::SetCoil);
    Combo(kFormat)->setCurrentIndex(0);
    UpdateData(false);
    return true;
}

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

void CFuncKeyPropDlg::ReloadAddressCombos()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    if (key != m_picker->BoundElement())
        m_picker->BindElement(key);
    m_picker->ReloadAddressCombos(!ShowingOnly());
}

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
    for (int id : {kHand, kDouble, kReverse}) {
        if (invisible)
            CheckDlgButton(id, false);
        EnableDlgItem(id, !invisible);
    }
    CheckDlgButton(kInvisible, invisible);

    const ValueFormat format = Format();
    const bool wide = Wide();
    m_strValue = TextOfStored(key->m_nValue, format, wide);
    m_strStep = TextOfStored(key->m_nStep, format, wide);
    m_strLimit = TextOfStored(key->m_nLimit, format, wide);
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

void CFuncKeyPropDlg::OnPasswordLevels(int maxLevel, CElement* selected, int selectedKind)
{
    if (FillPasswordLevels(kLevel, maxLevel))
        SelectListRow(kLevel, 0);
    if (!selected || selectedKind != ELEM_FUNCKEY)
        return;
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

int CFuncKeyPropDlg::KeyCodeOfText(const QString& text)
{
    for (int code : kKeys)
        if (KeyText(code) == text)
            return code;
    return -1;
}

void CFuncKeyPropDlg::FillKeyCombo()
{
    CFuncKeyElement* key = Key();
    std::vector<int> codes(std::begin(kKeys), std::end(kKeys));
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
        if (!doc->m_alarmBlocks.empty())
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
    UpdateData(false);
    RefreshCanvas();
}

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
    const int level = Combo(kLevel)->currentIndex();
    if (level >= 0 && level != key->m_nPwdLevel) {
        key->m_nPwdLevel = level;
    }
}

// --- function, action, target -----------------------------------------------------------

void CFuncKeyPropDlg::OnFunction(int index)
{
    CFuncKeyElement* key = Key();
    const std::optional<KeyFunction> chosen = FunctionOfRadio(index);
    if (!key || !chosen)
        return;
    const KeyFunction kind = *chosen;
    const std::optional<KeyFunction> was = key->GetFunction();
    m_nFunction = index;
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
            const AddrGroup* g = Doc()->m_addrGroups.FirstGroupOfWidth(BindingWidthOf(kind));
            if (g)
                key->m_strGroup = g->name;
            key->m_strName = g && !g->items.empty() ? g->items.front().name : "0";
            ReloadAddressCombos();
        }
        key->m_nRegCount = 1;
        m_strRegCount = QStringLiteral("1");
        if (was != kind && Doc()->m_nAddressMode == 1) {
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
        ResetStepAndLimit(kind == KeyFunction::Increment);
        break;
    }
}

void CFuncKeyPropDlg::BindRegisterKind(bool stepKind)
{
    CFuncKeyElement* key = Key();
    const ValueFormat from = Format();
    key->m_nFormat = int(ValueFormat::Unsigned);
    {
        FillingGuard filling(this);
        Combo(kFormat)->setCurrentIndex(key->m_nFormat);
    }
    // The texts follow the format, so that they show what the key holds.
    if (from != ValueFormat::Unsigned)
        ConvertValues(from, ValueFormat::Unsigned);
    m_strRegCount = QStringLiteral("1");
    key->m_nRegCount = 1;
    key->SetStation(1);
    m_nStation = 1;
    key->m_strType = LoadStrGbk(kStrWord16Type);
    key->m_nWidth = 16;
    const AddrGroup* g = Doc()->m_addrGroups.FirstGroupOfWidth(BindingWidthOf(KeyFunction::SetRegister));
    if (g)
        key->m_strGroup = g->name;
    else if (stepKind)
        key->m_strGroup = "TN-A";
    key->m_strName = g && !g->items.empty() ? g->items.front().name : "0";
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

void CFuncKeyPropDlg::OnChangeTarget()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const int previous = m_nTarget;
    if (!UpdateData(true)) {
        m_nTarget = previous;
    } else if (m_nTarget < 1 || m_nTarget > ScreenRecord::kMaxNumber) {
        m_nTarget = previous;
        ShowMessage(kMsgTarget);
    } else {
        key->m_nTargetScreen = m_nTarget;
    }
    UpdateData(false);
}

// --- binding ----------------------------------------------------------------------------

void CFuncKeyPropDlg::OnChangeStation()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const bool zero =
        AllowsStationZero(key->GetFunction(), key->GetAction()) && Doc()->GetGroupCoilFlag(key->m_strGroup) == 1;
    if (TakeStation(*this, m_nStation, zero))
        key->SetStation(m_nStation);
}

void CFuncKeyPropDlg::OnChangeRegisterCount()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const QString previous = m_strRegCount;
    if (!UpdateData(true)) {
        m_strRegCount = previous;
        UpdateData(false);
        return;
    }
    qsizetype start = 0;
    while (start < m_strRegCount.size() && m_strRegCount[start].isSpace())
        ++start;
    const QString text = m_strRegCount.mid(start);
    bool digits = !text.isEmpty();
    for (QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int value = digits && text.size() <= 9 ? text.toInt() : 0;
    // A second register needs the element at the next address of the key's own element.
    const bool accepted = RegisterCountAccepted(value, key->m_nWidth, value == 2 && m_picker->HasNextRegister());
    if (accepted) {
        m_strRegCount = text;
        key->m_nRegCount = value;
    } else {
        m_strRegCount = previous;
    }
    FitValuesToRange(true);
}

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
    if (Doc()->GetGroupCoilFlag(chosen) == 0 && key->GetStation() == 0) {
        key->SetStation(1);
        m_nStation = 1;
    }
    key->m_nRegCount = 1;
    m_strRegCount = QStringLiteral("1");
    UpdateData(false);
    OnChangeRegisterCount();
}

// --- values -----------------------------------------------------------------------------

bool CFuncKeyPropDlg::Wide() const
{
    const CFuncKeyElement* key = Key();
    return !key || IsWideValue(key->m_nWidth, key->m_nRegCount);
}

ValueFormat CFuncKeyPropDlg::Format() const
{
    const CFuncKeyElement* key = Key();
    return ValueFormatOf(key ? key->m_nFormat : 0);
}

bool CFuncKeyPropDlg::CheckNumberText(const QString& previous, const QString& text) const
{
    Q_UNUSED(previous);
    const QComboBox* format = Combo(kFormat);
    return IsValueText(text, ValueFormatOf(format ? format->currentIndex() : 0), Wide(), kFuncKeyTextMode);
}

void CFuncKeyPropDlg::SetDefaultLimit()
{
    CFuncKeyElement* key = Key();
    key->m_nLimit = DefaultLimitOf(key->GetFunction(), Format(), Wide());
    m_strLimit = TextOfStored(key->m_nLimit, Format(), Wide());
}

void CFuncKeyPropDlg::ConvertValues(ValueFormat from, ValueFormat to)
{
    CFuncKeyElement* key = Key();
    const bool wide = Wide();
    KeyValues v{key->m_nValue, key->m_nStep, key->m_nLimit};
    // HEX values are read from their texts.
    if (from == ValueFormat::Hex)
        v = {StoredOfText(m_strValue, ValueFormat::Hex), StoredOfText(m_strStep, ValueFormat::Hex), v.limit};
    v = KeyValuesInFormat(v, from, to, wide, key->GetFunction());
    key->m_nValue = v.value;
    key->m_nStep = v.step;
    key->m_nLimit = v.limit;
    m_strValue = TextOfStored(v.value, to, wide);
    m_strStep = TextOfStored(v.step, to, wide);
    m_strLimit = TextOfStored(v.limit, to, wide);
}

void CFuncKeyPropDlg::FitValuesToRange(bool afterCount)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const ValueFormat format = Format();
    const bool wide = Wide();
    if (FitValueText(m_strValue, format, wide, true))
        key->m_nValue = StoredOfText(m_strValue, format);
    // The page raises a step below the range only after a register-count edit, as it always has.
    if (FitValueText(m_strStep, format, wide, afterCount))
        key->m_nStep = StoredOfText(m_strStep, format);
    SetDefaultLimit();
    UpdateData(false);
}

void CFuncKeyPropDlg::ResetStepAndLimit(bool increment)
{
    CFuncKeyElement* key = Key();
    const ValueFormat format = Format();
    key->m_nLimit = StepKindLimitOf(increment, format, Wide());
    m_strLimit = TextOfStored(key->m_nLimit, format, Wide());
    key->m_nStep = std::int32_t(kMinStep);
    m_strStep = TextOfNumber(kMinStep, format);
    UpdateData(false);
}

void CFuncKeyPropDlg::CaretToEnd(int id)
{
    if (QLineEdit* e = Edit(id))
        e->setCursorPosition(int(e->text().size()));
}

void CFuncKeyPropDlg::OnChangeValue(KeyValue which)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    QString& text = which == KeyValue::Parameter ? m_strValue : which == KeyValue::Step ? m_strStep : m_strLimit;
    std::int32_t& stored = which == KeyValue::Parameter ? key->m_nValue : which == KeyValue::Step ? key->m_nStep : key->m_nLimit;
    const int id = which == KeyValue::Parameter ? kValue : which == KeyValue::Step ? kStep : kLimit;
    const QString previous = text;
    if (!UpdateData(true)) {
        text = previous;
        UpdateData(false);
        CaretToEnd(id);
        return;
    }
    bool accepted = CheckNumberText(previous, text);
    if (accepted && which == KeyValue::Step)
        accepted = StepTextAccepted(text, Format());
    text = text.toUpper();
    if (accepted) {
        stored = StoredOfText(text, Format());
    } else {
        text = previous;
        UpdateData(false);
        CaretToEnd(id);
    }
}

void CFuncKeyPropDlg::OnSpinValue(KeyValue which, int delta)
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    QString& text = which == KeyValue::Parameter ? m_strValue : which == KeyValue::Step ? m_strStep : m_strLimit;
    const int id = which == KeyValue::Parameter ? kValue : which == KeyValue::Step ? kStep : kLimit;
    if (SpinValueText(text, GetDlgItemText(id), delta, which, Format(), Wide()))
        UpdateData(false);
    OnChangeValue(which);
}

void CFuncKeyPropDlg::OnSelchangeFormat()
{
    CFuncKeyElement* key = Key();
    if (!key)
        return;
    const int chosen = Combo(kFormat)->currentIndex();
    if (chosen < 0 || chosen > 2)
        return;
    if (chosen != key->m_nFormat) {
        const ValueFormat from = Format();
        key->m_nFormat = chosen;
        ConvertValues(from, ValueFormatOf(chosen));
    }
    UpdateData(false);
}
