/*
 * Edits a working copy of the project's global buttons, one chosen at a time by its row in the key
 * combo. LoadFromRecord is the path from record to screen: it rebinds the picker, sets the
 * exchanged members and lists, then pushes them out with UpdateData(false). In the other direction
 * the handlers, the picker's signals and the key editor's hooks act on the record that Current()
 * returns, so an edit is in the working copy at once. The document changes when OnOK hands the
 * list back through ApplyEdit. Adding or deleting a button alters the vector and the combo
 * together and then reloads, because the picker holds pointers into the vector.
 */
#include "tables/CGlobalButtonDlg.h"

#include "model/BindingRules.h"
#include "model/CKelmTextDoc.h"
#include "pages/KeyFunctionControls.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "tables/CGlobalKeyDlg.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"
#include "widgets/PickerStrategies.h"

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

// Ties references to the members that count as a button's content, so two buttons compare with one
// ==. A member left out of this list does not count as a change when OK is pressed.
auto Fields(const GlobalButton& b)
{
    return std::tie(b.flags, b.options, b.reserved[0], b.reserved[1], b.station, b.registerCount, b.targetScreen,
                    b.groupName, b.elementName, b.boundAt.address, b.boundAt.bit, b.typeText, b.width, b.passwordLevel, b.parameter, b.step, b.limit,
                    b.numberFormat, b.keyCode, b.port);
}

// The four-iterator form of std::equal also compares lengths, so an added or deleted button makes
// the lists differ. Order counts too: the same buttons in another sequence are not the same.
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
    // Document port 1 gives button port 0 (RS485), and any other document value gives 1 (COM1).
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

// Connects the controls, then the key editor, then the picker, whose handlers use both. The editor
// gets pointers to the dialog's members, so values it stores there are the ones DoDataExchange
// shows.
CGlobalButtonDlg::CGlobalButtonDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(221, parent), m_pDoc(doc)
{
    OnSelChange(kKey, [this] { OnSelchangeKey(); });
    OnClicked(kRs485, [this] { OnPort(0); });
    OnClicked(kCom1, [this] { OnPort(1); });
    OnClicked(kEncrypt, [this] { OnEncrypt(); });
    OnSelChange(kLevel, [this] { OnSelchangePasswordLevel(); });

    CKeyFunctionEditor::Hooks h;
    // No value stands for "no button chosen". The hooks for format index and next register
    // dereference Current() unchecked, so they need a chosen button.
    h.record = [this]() -> std::optional<KeyBindingFields> {
        if (GlobalButton* b = Current())
            return KeyBindingFields::Of(*b);
        return std::nullopt;
    };
    h.takesEdits = [this] { return m_bInitialised; };
    h.function = [this] { return FunctionOfRadio(m_nFunction); };
    h.textFormat = [this] { return SelectedFormat(); };
    h.wide = [this] { return !Single16(); };
    h.formatIndex = [this] { return FormatIndex(*Current()); };
    h.setFormatIndex = [this](int format) { Current()->numberFormat = std::uint8_t(format); };
    // Asks about the group the list shows, m_strGroup, while FitStationToGroup asks about the
    // group stored in the record.
    h.stationZeroAllowed = [this] { return StationZeroAllowed(m_strGroup); };
    h.width = [this] { return m_nWidth; };
    h.hasNextRegister = [this] {
        const GlobalButton* b = Current();
        return m_pDoc && HasNextRegister(*m_pDoc, b->groupName, b->elementName, b->boundAt);
    };
    h.onFunction = [this](KeyFunction f) { OnFunction(f); };
    h.onCoilAction = [this](CoilAction a) { OnCoilAction(a); };
    m_keyEditor = new CKeyFunctionEditor(
        *this, CKeyFunctionEditor::Options::GlobalButton(), {{&m_strParameter, &m_strStep, &m_strLimit}, &m_nTargetScreen, &m_nStation, &m_strRegCount},
        std::move(h));
    // Without a document m_picker stays null, which is why the code that uses it later tests it
    // first.
    if (!m_pDoc)
        return;
    // The staged name is the element field.
    m_picker = new CAddressPicker(this, m_pDoc, {kType, kGroup, kElement}, std::make_unique<GlobalButtonPicker>(m_strElement), m_typeAhead);
    // The picker is bound only while there is a button.
    QObject* context = HandlerContext();
    // A choice in the type list starts with the change flag cleared. typeChanged sets it, and
    // typeDone reads and clears it.
    connect(m_picker, &CAddressPicker::typeChosen, context, [this](int width) {
        GlobalButton* b = Current();
        b->typeText = ToGbk(Combo(kType)->currentText());
        b->width = width;
        m_nWidth = width;
        m_bTypeChanged = false;
    });
    connect(m_picker, &CAddressPicker::typeChanged, context, [this](int) {
        // The second register belonged to the element of the other type.
        Current()->registerCount = 1;
        m_strRegCount = QStringLiteral("1");
        m_bTypeChanged = true;
    });
    // The exchange clears the flag as it reads it, so the group is copied once per real type
    // change. The group name has to be in the record before FitStationToGroup, which reads it from
    // there. The range is fitted whether or not the type changed.
    connect(m_picker, &CAddressPicker::typeDone, context, [this] {
        if (std::exchange(m_bTypeChanged, false)) {
            Current()->groupName = m_strGroup;
            FitStationToGroup();
            UpdateData(false);
        }
        ResetRange();
    });
    // The station is corrected before UpdateData(false), so the edit shows the corrected value.
    connect(m_picker, &CAddressPicker::groupChanged, context, [this] {
        Current()->groupName = ToGbk(Combo(kGroup)->currentText());
        m_strRegCount = QStringLiteral("1");
        FitStationToGroup();
        UpdateData(false);
    });
    connect(m_picker, &CAddressPicker::groupDone, context, [this] { OnChangeRegisterCount(); });
}

// The element name, register count and address are bound by pointer into m_buttons. A push_back or
// erase can move or destroy them, so LoadFromRecord must run after either, before the picker is
// used again.
void CGlobalButtonDlg::BindPicker()
{
    if (!m_picker)
        return;
    if (GlobalButton* b = Current())
        m_picker->Bind({&m_strType, &m_nWidth, &m_strGroup, &b->elementName, nullptr, &b->registerCount, &b->boundAt});
    else
        m_picker->Unbind();
}


// --- opening and closing ----------------------------------------------------------------

bool CGlobalButtonDlg::OnInitDialog()
{
    if (m_pDoc)
        m_buttons = m_pDoc->Content().m_globalButtons;
    const std::pair<int, std::pair<int, int>> ranges[] = {{kStationSpin, {0, 255}}, {kTargetSpin, {1, ScreenRecord::kMaxNumber}}, {kCountSpin, {1, 2}}};
    for (const auto& [id, range] : ranges)
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(range.first, range.second);
    // Eleven characters are enough for the longest signed 32-bit decimal, -2147483648.
    for (int id : {kParameter, kStep, kLimit})
        if (QLineEdit* e = Edit(id))
            e->setMaxLength(11);
    FillingGuard filling(this);
    QStringList keys;
    // Rows are added in the order of m_buttons, so a combo row is also the index into the vector.
    // OnAdd and OnDelete keep the two parallel.
    for (const GlobalButton& b : m_buttons)
        keys << CGlobalKeyDlg::KeyName(KeyIndex(b));
    ComboSetStrings(kKey, keys);
    Combo(kKey)->setCurrentIndex(keys.isEmpty() ? -1 : 0);
    m_nCur = keys.isEmpty() ? -1 : 0;
    LoadFromRecord();
    // Set after loading, since the editor's takesEdits hook answers false until then.
    m_bInitialised = true;
    return true;
}

void CGlobalButtonDlg::OnOK()
{
    // The comparison is evaluated before ApplyEdit runs, so it sees the document's list as it was
    // before this edit. The lambda then replaces the whole list.
    if (m_pDoc)
        m_pDoc->ApplyEdit(CDocumentEvents::Part::GlobalButtons, !SameButtons(m_buttons, m_pDoc->Content().m_globalButtons),
                          CKelmTextDoc::ChangeRule::FileBytes, [this](ProjectContent& c) { c.m_globalButtons = m_buttons; });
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
    // The pointer goes into m_buttons, so fetch it again after adding or deleting instead of
    // keeping it. The range check covers both -1 and an index past the end.
    return m_nCur >= 0 && size_t(m_nCur) < m_buttons.size() ? &m_buttons[size_t(m_nCur)] : nullptr;
}

// The clamp affects what is shown and leaves the record alone: a stored format of 7 selects row 2
// and stays 7 until something sets it.
int CGlobalButtonDlg::FormatIndex(const GlobalButton& b) { return std::clamp(int(b.numberFormat), 0, 2); }
int CGlobalButtonDlg::LevelIndex(const GlobalButton& b) { return std::clamp(b.passwordLevel, 0, 2); }
int CGlobalButtonDlg::KeyIndex(const GlobalButton& b) { return std::clamp(b.keyCode, 0, CGlobalKeyDlg::kKeyCount - 1); }

// With no button the count is taken as 1, leaving the width alone to decide.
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

// Reads the function and action from the radio members, not from the record, so a handler must
// update m_nFunction or m_nCoilAction before asking.
bool CGlobalButtonDlg::StationZeroAllowed(const std::string& group) const
{
    return AllowsStationZero(FunctionOfRadio(m_nFunction), CoilActionOf(m_nCoilAction)) && m_pDoc
           && m_pDoc->GetGroupCoilFlag(group) == 1;
}

// Changes the record and the exchanged member but not the control, so callers follow with
// UpdateData(false). Stations other than 0 are left as they are.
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

// Resets the controls even when there is no button. Besides unchecking the box it sets the level
// back to 0, so encrypting again starts from the first level.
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

// Fills the controls from a copy of the record, or from the defaults with the controls disabled
// when the list is empty. Call it after any change to m_buttons or to the chosen row.
void CGlobalButtonDlg::LoadFromRecord()
{
    FillingGuard filling(this);
    GlobalButton shown = DefaultButton(m_pDoc ? m_pDoc->Content().m_nDefaultPort : 0);
    EnableButtonControls(false);
    if (!m_buttons.empty()) {
        QComboBox* keys = Combo(kKey);
        m_nCur = keys->currentIndex();
        // A combo without a valid selection falls back to the first button, which exists because
        // the list is not empty here.
        if (m_nCur < 0 || size_t(m_nCur) >= m_buttons.size()) {
            m_nCur = 0;
            keys->setCurrentIndex(0);
        }
        shown = m_buttons[size_t(m_nCur)];
        EnableButtonControls(true);
    } else {
        m_nCur = -1;
    }
    // Comes before the lists are filled, so the picker already works on the newly chosen button,
    // or on none.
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
    // A stored port other than 0 or 1 is shown as RS485 without being rewritten.
    m_nPort = shown.port == 0 || shown.port == 1 ? shown.port : 0;
    Combo(kFormat)->setCurrentIndex(FormatIndex(shown));
    m_keyEditor->ShowValues({shown.parameter, shown.step, shown.limit}, ValueFormatOf(FormatIndex(shown)));

    Combo(kLevel)->setCurrentIndex(LevelIndex(shown));
    CheckDlgButton(kEncrypt, shown.IsEncrypted());
    EnableDlgItem(kLevel, shown.IsEncrypted());

    FillTypeAndGroupCombos(shown.width);
    QComboBox* types = Combo(kType);
    QComboBox* groups = Combo(kGroup);
    // When the list lacks the stored name, the entry selected by the filling stays, and that is
    // the name kept below.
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
    m_typeAhead.open = 0;

    // Taken from the radio, not the record, so a button with an undecodable function gets the
    // controls that match the radio on screen.
    const std::optional<KeyFunction> function = FunctionOfRadio(m_nFunction);
    if (function)
        keyfunctionui::ShowFunctionControls(*this, *function);
    // Setting a coil shows format row 0, while the record keeps its own numberFormat.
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

// Switches the chosen button to another function and restarts its binding from defaults, so values
// of the former function do not carry over to a different kind of element.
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
    // A jump has no binding to set up, so the lists are not refilled and the names in the record
    // stay as they were.
    if (function == KeyFunction::ScreenJump) {
        m_nWidth = 0;
        b->width = 0;
        m_nTargetScreen = 1;
        b->targetScreen = 1;
        b->SetFunction(function);
    } else {
        const int width = BindingWidthOf(function);
        // Must precede the copying of m_strType, m_strGroup and m_strElement below, since filling
        // the lists for the new width determines those names.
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
        // The address belonged to the previous element, so it is cleared along with the name
        // change.
        b->boundAt = {};
        b->station = 1;
        m_nStation = 1;
        if (function == KeyFunction::SetCoil) {
            m_nCoilAction = RadioOf(CoilAction::On);
            b->SetAction(CoilAction::On);
        } else {
            Combo(kFormat)->setCurrentIndex(b->numberFormat);
            // Setting a register starts at 0xFFFF, 65535 in the unsigned format. The two step
            // functions get their step and limit from the editor, told whether it is an increment.
            if (function == KeyFunction::SetRegister)
                b->parameter = 0xFFFF;
            else
                m_keyEditor->ResetStepAndLimit(function == KeyFunction::Increment);
            // The texts follow the unsigned format the function starts with.
            m_keyEditor->ShowValues({b->parameter, b->step, b->limit}, ValueFormat::Unsigned);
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
    // Stored before FitStationToGroup, which judges station 0 by this member. With station 0,
    // choosing an action that does not allow it turns the station into 1.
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
    // Protection needs at least one password in the project. Otherwise the tick is taken back and
    // the record stays untouched.
    if (checked && (!m_pDoc || m_pDoc->Content().m_passwords.empty())) {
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
    // An index of -1 means no row is selected and is not stored.
    if (b && level >= 0)
        b->passwordLevel = level;
}

// --- add and delete ---------------------------------------------------------------------

void CGlobalButtonDlg::OnAdd()
{
    if (m_buttons.size() >= kMaxButtons) {
        ShowMessage(kMsgFull);
        return;
    }
    CGlobalKeyDlg keys(m_pDoc, this);
    // The key dialog gets the working list, so it also knows the buttons added here that the
    // document does not have yet.
    keys.m_buttons = m_buttons;
    if (keys.DoModal() != IDOK)
        return;
    const int code = keys.m_nKey;
    const QString name = CGlobalKeyDlg::KeyName(code);
    // Only a free key makes a button (an empty key list leaves the code as it was).
    if (name.isEmpty() || std::any_of(m_buttons.begin(), m_buttons.end(), [code](const GlobalButton& b) { return b.keyCode == code; }))
        return;
    GlobalButton added = DefaultButton(m_pDoc ? m_pDoc->Content().m_nDefaultPort : 0);
    added.keyCode = code;
    m_buttons.push_back(added);
    {
        FillingGuard filling(this);
        // Appended last, like the record, so the new row equals the new index. Selecting it makes
        // LoadFromRecord pick the new button.
        Combo(kKey)->addItem(name);
        Combo(kKey)->setCurrentIndex(Combo(kKey)->count() - 1);
    }
    LoadFromRecord();
    // The new record has no names yet, while the lists already show their first entries. Copying
    // those makes the record match the screen; an empty list leaves its name empty.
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
        // Deleting the last of three (index 2) leaves size 2, so the selection steps back to 1.
        // Deleting index 0 of three keeps 0, now the following button. Deleting the sole button
        // keeps 0 here, the combo gets -1, and LoadFromRecord then sets m_nCur to -1.
        if (size_t(m_nCur) == m_buttons.size() && m_nCur > 0)
            --m_nCur;
        Combo(kKey)->setCurrentIndex(m_buttons.empty() ? -1 : m_nCur);
    }
    LoadFromRecord();
}
