#include "tables/CGlobalButtonDlg.h"

#include "model/BindingRules.h"
#include "model/CKelmTextDoc.h"
#include "pages/KeyFunctionControls.h"
#include "pages/StationEdit.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "tables/CGlobalKeyDlg.h"
#include "tables/TableEditors.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

constexpr int kKey = 1021, kType = 1088, kGroup = 1089, kElement = 1211, kFormat = 1092, kLevel = 1207,
              kEncrypt = 1024, kParameter = 1000, kStep = 1206, kLimit = 1005, kStation = 1002,
              kStationSpin = 1011, kTarget = 1003, kTargetSpin = 1037, kCount = 1070, kCountSpin = 1076, kAdd = 1142,
              kDelete = 1143, kRs485 = 1223, kCom1 = 1222;
using keyfunctionui::kCoilRadios;
using keyfunctionui::kFunctionRadios;


// What a chosen button enables and no button disables.
constexpr int kButtonControls[] = {1002, 1011, 1047, 1088, 1062, 1089, 1017, 1018, 1019, 1020, 1022, 1211,
                                   1063, 1223, 1222, 1025, 1026, 1027, 1044, 1045, 1024, 1229, 1207, 1048};

auto Fields(const GlobalButton& b)
{
    return std::tie(b.flags, b.options, b.reserved[0], b.reserved[1], b.station, b.registerCount, b.targetScreen,
                    b.groupName, b.elementName, b.typeText, b.width, b.passwordLevel, b.parameter, b.step, b.limit,
                    b.numberFormat, b.keyCode, b.port);
}

bool SameButtons(const std::vector<GlobalButton>& a, const std::vector<GlobalButton>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const GlobalButton& x, const GlobalButton& y) { return Fields(x) == Fields(y); });
}

// The record a new button starts from, and the values shown while there is none.
// `defaultPort` is the document's (0 RS232, 1 RS485); a button numbers its ports the other way
// round (0 RS485, 1 COM1), so a new button starts on the project's default port.
GlobalButton DefaultButton(int defaultPort)
{
    const int port = defaultPort == 1 ? 0 : 1;
    GlobalButton b;
    b.SetFunction(KeyFunction::SetCoil);
    b.SetAction(CoilAction::On);
    b.options = 0;
    b.station = 1;
    b.registerCount = 1;
    b.targetScreen = 1;
    b.width = 0;
    b.passwordLevel = 0;
    b.parameter = 0xFFFF;
    b.step = 0;
    b.limit = 0;
    b.numberFormat = 1;
    b.port = port;
    return b;
}

}  // namespace

CGlobalButtonDlg::CGlobalButtonDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(221, parent), m_pDoc(doc)
{
    OnSelChange(kKey, [this] { OnSelchangeKey(); });
    for (int i = 0; i < kKeyFunctionCount; ++i) {
        OnClicked(kFunctionRadios[i], [this, i] { OnFunction(KeyFunction(i)); });
        OnClicked(kCoilRadios[i], [this, i] { OnCoilAction(CoilAction(i)); });
    }
    OnClicked(kRs485, [this] { OnPort(0); });
    OnClicked(kCom1, [this] { OnPort(1); });
    OnClicked(kEncrypt, [this] { OnEncrypt(); });
    OnSelChange(kLevel, [this] { OnSelchangePasswordLevel(); });
    OnEditChange(kStation, [this] { OnChangeStation(); });
    OnEditChange(kTarget, [this] { OnChangeTargetScreen(); });
    OnEditChange(kCount, [this] { OnChangeRegisterCount(); });
    OnEditChange(kParameter, [this] { OnChangeValue(KeyValue::Parameter); });
    OnEditChange(kStep, [this] { OnChangeValue(KeyValue::Step); });
    OnEditChange(kLimit, [this] { OnChangeValue(KeyValue::Limit); });
    OnSelChange(kFormat, [this] { OnSelchangeFormat(); });
    const std::pair<int, KeyValue> ownSpins[] = {{1012, KeyValue::Parameter}, {1208, KeyValue::Step}, {1031, KeyValue::Limit}};
    for (const auto& [id, which] : ownSpins)
        OnSpinPress(id, [this, which = which](int delta) { OnSpinValue(which, delta); });
    if (!m_pDoc)
        return;
    CAddressPicker::Options o;
    o.typeId = kType;
    o.groupId = kGroup;
    o.nameId = kElement;
    o.warnNf5 = true;
    o.emptyBoxWithoutItems = true;
    o.stageTypedName = true;
    o.acceptTypedName = true;
    o.dropDownSelectsFirst = true;
    o.typingAlwaysFlagsOpen = true;
    o.closeUpRestoresUntyped = true;
    o.fillTakesShownNames = true;
    m_picker = new CAddressPicker(this, m_pDoc, o);
    m_picker->ShareTypeAhead(&m_strTyped, &m_bTypedOpen);
    m_picker->ShareStagedName(&m_strElement);
    // The picker is bound only while there is a button.
    m_picker->onTypeChosen = [this](int width) {
        GlobalButton* b = Current();
        b->typeText = ToGbk(Combo(kType)->currentText());
        b->width = width;
        m_nWidth = width;
        m_bTypeChanged = false;
    };
    m_picker->onTypeChanged = [this](int) {
        // The second register belonged to the element of the other type.
        Current()->registerCount = 1;
        m_strRegCount = QStringLiteral("1");
        m_bTypeChanged = true;
    };
    m_picker->onTypeDone = [this] {
        if (std::exchange(m_bTypeChanged, false)) {
            Current()->groupName = m_strGroup;
            FitStationToGroup();
            UpdateData(false);
        }
        ResetRange();
    };
    m_picker->onGroupChanged = [this] {
        Current()->groupName = ToGbk(Combo(kGroup)->currentText());
        m_strRegCount = QStringLiteral("1");
        FitStationToGroup();
        UpdateData(false);
    };
    m_picker->onGroupDone = [this] { OnChangeRegisterCount(); };
}

void CGlobalButtonDlg::BindPicker()
{
    if (!m_picker)
        return;
    if (GlobalButton* b = Current())
        m_picker->Bind({&m_strType, &m_nWidth, &m_strGroup, &b->elementName, nullptr, &b->registerCount});
    else
        m_picker->Unbind();
}


// --- opening and closing ----------------------------------------------------------------

bool CGlobalButtonDlg::OnInitDialog()
{
    if (m_pDoc)
        m_buttons = m_pDoc->m_globalButtons;
    const std::pair<int, std::pair<int, int>> ranges[] = {{kStationSpin, {0, 255}}, {kTargetSpin, {1, ScreenRecord::kMaxNumber}}, {kCountSpin, {1, 2}}};
    for (const auto& [id, range] : ranges)
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(range.first, range.second);
    for (int id : {kParameter, kStep, kLimit})
        if (QLineEdit* e = Edit(id))
            e->setMaxLength(11);
    FillingGuard filling(this);
    QStringList keys;
    for (const GlobalButton& b : m_buttons)
        keys << CGlobalKeyDlg::KeyName(KeyIndex(b));
    ComboSetStrings(kKey, keys);
    Combo(kKey)->setCurrentIndex(keys.isEmpty() ? -1 : 0);
    m_nCur = keys.isEmpty() ? -1 : 0;
    LoadFromRecord();
    m_bInitialised = true;
    return true;
}

void CGlobalButtonDlg::OnOK()
{
    if (m_pDoc)
        ConfirmWorkingCopy(*m_pDoc, !SameButtons(m_buttons, m_pDoc->m_globalButtons), true,
                           [this] { m_pDoc->m_globalButtons = m_buttons; });
    EndDialog(IDOK);
}

void CGlobalButtonDlg::OnCommand(int id)
{
    if (id == kAdd)
        OnAdd();
    else if (id == kDelete)
        OnDelete();
}

void CGlobalButtonDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Radio(kFunctionRadios[0], m_nFunction);
    dx.Radio(kCoilRadios[0], m_nCoilAction);
    dx.Int(kStation, m_nStation);
    dx.Int(kTarget, m_nTargetScreen);
    dx.Text(kParameter, m_strParameter);
    dx.Text(kCount, m_strRegCount);
    dx.Text(kStep, m_strStep);
    dx.Text(kLimit, m_strLimit);
    dx.Radio(kRs485, m_nPort);
}

// --- helpers ----------------------------------------------------------------------------

GlobalButton* CGlobalButtonDlg::Current()
{
    return m_nCur >= 0 && size_t(m_nCur) < m_buttons.size() ? &m_buttons[size_t(m_nCur)] : nullptr;
}

int CGlobalButtonDlg::FormatIndex(const GlobalButton& b) { return std::clamp(int(b.numberFormat), 0, 2); }
int CGlobalButtonDlg::LevelIndex(const GlobalButton& b) { return std::clamp(b.passwordLevel, 0, 2); }
int CGlobalButtonDlg::KeyIndex(const GlobalButton& b) { return std::clamp(b.keyCode, 0, CGlobalKeyDlg::kKeyCount - 1); }

bool CGlobalButtonDlg::Single16() const
{
    const int count = m_nCur >= 0 && size_t(m_nCur) < m_buttons.size() ? m_buttons[size_t(m_nCur)].registerCount : 1;
    return !IsWideValue(m_nWidth, count);
}

ValueFormat CGlobalButtonDlg::SelectedFormat() const
{
    const QComboBox* format = Combo(kFormat);
    return ValueFormatOf(format ? format->currentIndex() : 0);
}

QString& CGlobalButtonDlg::TextField(KeyValue which)
{
    return which == KeyValue::Parameter ? m_strParameter : which == KeyValue::Step ? m_strStep : m_strLimit;
}

int& CGlobalButtonDlg::ValueField(KeyValue which)
{
    return which == KeyValue::Parameter ? m_nParameter : which == KeyValue::Step ? m_nStep : m_nLimit;
}

int& CGlobalButtonDlg::RecordField(GlobalButton& b, KeyValue which)
{
    return which == KeyValue::Parameter ? b.parameter : which == KeyValue::Step ? b.step : b.limit;
}

int CGlobalButtonDlg::EditOf(KeyValue which)
{
    return which == KeyValue::Parameter ? kParameter : which == KeyValue::Step ? kStep : kLimit;
}

void CGlobalButtonDlg::ShowValues(ValueFormat format)
{
    for (KeyValue which : {KeyValue::Parameter, KeyValue::Step, KeyValue::Limit})
        TextField(which) = ButtonTextOfStored(which, ValueField(which), format, !Single16());
}

void CGlobalButtonDlg::StoreValues()
{
    GlobalButton* b = Current();
    const ValueFormat format = SelectedFormat();
    for (KeyValue which : {KeyValue::Parameter, KeyValue::Step, KeyValue::Limit}) {
        ValueField(which) = StoredOfText(TextField(which), format);
        if (b)
            RecordField(*b, which) = ValueField(which);
    }
}

void CGlobalButtonDlg::CaretToEnd(int id)
{
    if (QLineEdit* e = Edit(id))
        e->setCursorPosition(int(e->text().size()));
}

bool CGlobalButtonDlg::StationZeroAllowed(const std::string& group) const
{
    return AllowsStationZero(FunctionOfRadio(m_nFunction), CoilActionOf(m_nCoilAction)) && m_pDoc
           && m_pDoc->GetGroupCoilFlag(group) == 1;
}

void CGlobalButtonDlg::FitStationToGroup()
{
    GlobalButton* b = Current();
    if (b && b->station == 0 && !StationZeroAllowed(b->groupName)) {
        b->station = 1;
        m_nStation = 1;
    }
}

void CGlobalButtonDlg::EnableButtonControls(bool enable)
{
    for (int id : kButtonControls)
        EnableDlgItem(id, enable);
}

void CGlobalButtonDlg::ClearProtection()
{
    GlobalButton* b = Current();
    CheckDlgButton(kEncrypt, false);
    if (QComboBox* level = Combo(kLevel))
        level->setCurrentIndex(0);
    EnableDlgItem(kLevel, false);
    if (b) {
        b->SetEncrypted(false);
        b->passwordLevel = 0;
    }
}

// --- loading ----------------------------------------------------------------------------

void CGlobalButtonDlg::FillTypeAndGroupCombos(int width)
{
    // The names the lists no longer show are not kept.
    if (m_picker)
        m_picker->FillTypeAndGroupCombos(width);
}

void CGlobalButtonDlg::LoadFromRecord()
{
    FillingGuard filling(this);
    GlobalButton shown = DefaultButton(m_pDoc ? m_pDoc->m_nDefaultPort : 0);
    EnableButtonControls(false);
    if (!m_buttons.empty()) {
        QComboBox* keys = Combo(kKey);
        m_nCur = keys->currentIndex();
        if (m_nCur < 0 || size_t(m_nCur) >= m_buttons.size()) {
            m_nCur = 0;
            keys->setCurrentIndex(0);
        }
        shown = m_buttons[size_t(m_nCur)];
        EnableButtonControls(true);
    } else {
        m_nCur = -1;
    }
    BindPicker();

    // Undecodable codes keep the radio of the button shown before.
    if (const std::optional<KeyFunction> f = shown.Function())
        m_nFunction = RadioOf(*f);
    if (const std::optional<CoilAction> a = shown.Action())
        m_nCoilAction = RadioOf(*a);
    m_nStation = shown.station;
    m_strRegCount = QString::number(shown.registerCount);
    m_nTargetScreen = shown.targetScreen;
    m_nWidth = shown.width;
    m_nPort = shown.port == 0 || shown.port == 1 ? shown.port : 0;
    Combo(kFormat)->setCurrentIndex(FormatIndex(shown));
    m_nParameter = shown.parameter;
    m_nStep = shown.step;
    m_nLimit = shown.limit;
    ShowValues(ValueFormatOf(FormatIndex(shown)));

    Combo(kLevel)->setCurrentIndex(LevelIndex(shown));
    CheckDlgButton(kEncrypt, shown.IsEncrypted());
    EnableDlgItem(kLevel, shown.IsEncrypted());

    FillTypeAndGroupCombos(shown.width);
    QComboBox* types = Combo(kType);
    QComboBox* groups = Combo(kGroup);
    if (const int at = types->findText(FromGbk(shown.typeText)); at >= 0)
        types->setCurrentIndex(at);
    if (const int at = groups->findText(FromGbk(shown.groupName)); at >= 0)
        groups->setCurrentIndex(at);
    // The kept names are those the lists show: the button's own where they hold it.
    m_strType = ToGbk(types->currentText());
    m_strGroup = ToGbk(groups->currentText());
    if (!shown.elementName.empty() && m_picker) {
        m_picker->ShowOnlyName(FromGbk(shown.elementName));
        m_strElement = shown.elementName;
    }
    m_bTypedOpen = 0;

    const std::optional<KeyFunction> function = FunctionOfRadio(m_nFunction);
    if (function)
        keyfunctionui::ShowFunctionControls(*this, *function);
    if (function == KeyFunction::SetCoil)
        Combo(kFormat)->setCurrentIndex(0);
    UpdateData(false);
}

// --- key list, function, coil action, port, protection -----------------------------------

void CGlobalButtonDlg::OnSelchangeKey()
{
    m_nCur = Combo(kKey)->currentIndex();
    LoadFromRecord();
}

void CGlobalButtonDlg::OnFunction(KeyFunction function)
{
    GlobalButton* b = Current();
    if (!b)
        return;
    // A click on the function the button has already changes nothing.
    if (RadioOf(function) == m_nFunction && b->Function() == function)
        return;
    FillingGuard filling(this);
    m_nFunction = RadioOf(function);
    if (function == KeyFunction::ScreenJump) {
        m_nWidth = 0;
        b->width = 0;
        m_nTargetScreen = 1;
        b->targetScreen = 1;
        b->SetFunction(function);
    } else {
        const int width = BindingWidthOf(function);
        FillTypeAndGroupCombos(width);
        m_nWidth = width;
        b->SetFunction(function);
        b->width = width;
        b->registerCount = 1;
        m_strRegCount = QStringLiteral("1");
        b->numberFormat = 1;
        b->typeText = m_strType;
        b->groupName = m_strGroup;
        b->elementName = m_strElement;
        b->station = 1;
        m_nStation = 1;
        if (function == KeyFunction::SetCoil) {
            m_nCoilAction = RadioOf(CoilAction::On);
            b->SetAction(CoilAction::On);
        } else {
            Combo(kFormat)->setCurrentIndex(b->numberFormat);
            if (function == KeyFunction::SetRegister)
                m_nParameter = 0xFFFF;
            else
                m_nStep = std::int32_t(kMinStep);
            if (Steps(function))
                m_nLimit = DefaultLimitOf(function, ValueFormat::Unsigned, false);
            // The texts follow the unsigned format the function starts with.
            ShowValues(ValueFormat::Unsigned);
            b->parameter = m_nParameter;
            b->step = m_nStep;
            b->limit = m_nLimit;
        }
    }
    ClearProtection();
    keyfunctionui::ShowFunctionControls(*this, function);
    UpdateData(false);
}

void CGlobalButtonDlg::OnCoilAction(CoilAction action)
{
    GlobalButton* b = Current();
    if (!b)
        return;
    m_nCoilAction = RadioOf(action);
    b->SetAction(action);
    // Toggling reads the coil first: station 0 (all stations) is not allowed then.
    FitStationToGroup();
    UpdateData(false);
}

void CGlobalButtonDlg::OnPort(int port)
{
    m_nPort = port;
    if (GlobalButton* b = Current())
        b->port = port;
}

void CGlobalButtonDlg::OnEncrypt()
{
    GlobalButton* b = Current();
    if (!b)
        return;
    const bool checked = IsDlgButtonChecked(kEncrypt);
    if (checked && (!m_pDoc || m_pDoc->m_passwords.empty())) {
        ShowMessage(kMsgNoPassword);
        CheckDlgButton(kEncrypt, false);
        return;
    }
    if (checked) {
        b->SetEncrypted(true);
        EnableDlgItem(kLevel, true);
    } else {
        ClearProtection();
    }
}

void CGlobalButtonDlg::OnSelchangePasswordLevel()
{
    GlobalButton* b = Current();
    const int level = Combo(kLevel)->currentIndex();
    if (b && level >= 0)
        b->passwordLevel = level;
}

// --- station, target, binding -----------------------------------------------------------

void CGlobalButtonDlg::OnChangeStation()
{
    GlobalButton* b = Current();
    if (!m_bInitialised || !b)
        return;
    if (TakeStation(*this, m_nStation, StationZeroAllowed(m_strGroup)))
        b->station = m_nStation;
}

void CGlobalButtonDlg::OnChangeTargetScreen()
{
    GlobalButton* b = Current();
    if (!m_bInitialised || !b)
        return;
    const int previous = m_nTargetScreen;
    if (!UpdateData(true)) {
        m_nTargetScreen = previous;
    } else if (m_nTargetScreen >= 1 && m_nTargetScreen <= ScreenRecord::kMaxNumber) {
        b->targetScreen = m_nTargetScreen;
    } else {
        m_nTargetScreen = previous;
        ShowMessage(kMsgTarget);
    }
    UpdateData(false);
}

void CGlobalButtonDlg::OnChangeRegisterCount()
{
    GlobalButton* b = Current();
    if (!m_bInitialised || !b)
        return;
    const QString previous = m_strRegCount;
    if (!UpdateData(true)) {
        m_strRegCount = previous;
    } else {
        bool digits = !m_strRegCount.isEmpty() && m_strRegCount.size() <= 9;
        for (QChar c : m_strRegCount)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int value = digits ? m_strRegCount.toInt() : 0;
        const bool next = value == 2 && m_pDoc && HasNextRegister(*m_pDoc, b->groupName, b->elementName);
        const bool accepted = RegisterCountAccepted(value, m_nWidth, next);
        if (accepted)
            b->registerCount = value;
        else
            m_strRegCount = previous;
    }
    ResetRange();
}

// --- values -----------------------------------------------------------------------------

bool CGlobalButtonDlg::CheckNumberText(const QString& previous, const QString& text) const
{
    Q_UNUSED(previous);
    return IsValueText(text, SelectedFormat(), !Single16(), kButtonTextMode);
}

void CGlobalButtonDlg::ResetRange()
{
    // Set coil and screen jump have no values to hold: their hidden texts are left alone.
    const std::optional<KeyFunction> function = FunctionOfRadio(m_nFunction);
    if (!Current() || !function || !WritesRegister(*function)) {
        UpdateData(false);
        return;
    }
    const ValueFormat format = SelectedFormat();
    const bool wide = !Single16();
    for (KeyValue which : {KeyValue::Parameter, KeyValue::Step})
        FitValueText(TextField(which), format, wide, true);
    m_strLimit = TextOfStored(DefaultLimitOf(function, format, wide), format, wide);
    StoreValues();
    UpdateData(false);
}

void CGlobalButtonDlg::OnChangeValue(KeyValue which)
{
    GlobalButton* b = Current();
    if (!m_bInitialised || !b)
        return;
    QString& text = TextField(which);
    const QString previous = text;
    const int id = EditOf(which);
    const ValueFormat format = SelectedFormat();
    bool accepted = UpdateData(true) && CheckNumberText(previous, text);
    if (accepted && which == KeyValue::Step)
        accepted = StepTextAccepted(text, format);
    const QString typed = GetDlgItemText(id);
    if (accepted) {
        text = text.toUpper();
        ValueField(which) = StoredOfText(text, format);
        RecordField(*b, which) = ValueField(which);
    } else {
        text = previous;
    }
    UpdateData(false);
    if (text != typed)
        CaretToEnd(id);
}

void CGlobalButtonDlg::OnSpinValue(KeyValue which, int delta)
{
    if (!Current())
        return;
    if (SpinValueText(TextField(which), GetDlgItemText(EditOf(which)), delta, which, SelectedFormat(), !Single16()))
        UpdateData(false);
    OnChangeValue(which);
}

void CGlobalButtonDlg::OnSelchangeFormat()
{
    GlobalButton* b = Current();
    const int chosen = Combo(kFormat)->currentIndex();
    if (!b || chosen < 0 || chosen > 2 || chosen == FormatIndex(*b))
        return;
    const ValueFormat from = ValueFormatOf(FormatIndex(*b)), to = ValueFormatOf(chosen);
    const KeyValues v = ButtonValuesInFormat({m_nParameter, m_nStep, m_nLimit}, from, to, !Single16(),
                                             FunctionOfRadio(m_nFunction));
    m_nParameter = v.value;
    m_nStep = v.step;
    m_nLimit = v.limit;
    b->numberFormat = std::uint8_t(chosen);
    ShowValues(to);
    b->parameter = m_nParameter;
    b->step = m_nStep;
    b->limit = m_nLimit;
    UpdateData(false);
}

// --- add and delete ---------------------------------------------------------------------

void CGlobalButtonDlg::OnAdd()
{
    if (m_buttons.size() >= kMaxButtons) {
        ShowMessage(kMsgFull);
        return;
    }
    CGlobalKeyDlg keys(m_pDoc, this);
    keys.m_buttons = m_buttons;
    if (keys.DoModal() != IDOK)
        return;
    const int code = keys.m_nKey;
    const QString name = CGlobalKeyDlg::KeyName(code);
    // Only a free key makes a button (an empty key list leaves the code as it was).
    if (name.isEmpty() || std::any_of(m_buttons.begin(), m_buttons.end(), [code](const GlobalButton& b) { return b.keyCode == code; }))
        return;
    GlobalButton added = DefaultButton(m_pDoc ? m_pDoc->m_nDefaultPort : 0);
    added.keyCode = code;
    m_buttons.push_back(added);
    {
        FillingGuard filling(this);
        Combo(kKey)->addItem(name);
        Combo(kKey)->setCurrentIndex(Combo(kKey)->count() - 1);
    }
    LoadFromRecord();
    GlobalButton* b = Current();
    if (const QComboBox* types = Combo(kType); b && types->count() > 0)
        b->typeText = ToGbk(types->currentText());
    if (const QComboBox* groups = Combo(kGroup); b && groups->count() > 0)
        b->groupName = ToGbk(groups->currentText());
    if (const QComboBox* elements = Combo(kElement); b && elements->count() > 0)
        b->elementName = ToGbk(elements->currentText());
}

void CGlobalButtonDlg::OnDelete()
{
    if (!Current()) {
        ShowMessage(kMsgNothing);
        return;
    }
    if (ShowMessage(kMsgDelete, MsgButtons::YesNo) != QMessageBox::Yes)
        return;
    m_buttons.erase(m_buttons.begin() + m_nCur);
    {
        FillingGuard filling(this);
        Combo(kKey)->removeItem(m_nCur);
        if (size_t(m_nCur) == m_buttons.size() && m_nCur > 0)
            --m_nCur;
        Combo(kKey)->setCurrentIndex(m_buttons.empty() ? -1 : m_nCur);
    }
    LoadFromRecord();
}
