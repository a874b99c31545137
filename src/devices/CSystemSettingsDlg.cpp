#include "devices/CSystemSettingsDlg.h"

#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/PickerStrategies.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

constexpr int kStation = 1061, kStart = 1118, kSaverTime = 1120, kShowScreen = 1127, kBacklightOff = 1121;
constexpr int kSaverScreen = 1122, kAuto = 1014, kReport = 1015, kClear = 1230, kEncrypt = 1231;
constexpr int kGroup = 1089, kElement = 1212, kPortGroup = 1225, kRs232 = 1227, kRs485 = 1165;
constexpr int kPassword = 1250, kTimeout = 1251, kAutoLabel = 1108, kReportLabel = 1109;
constexpr int kAutoArrow = 1128, kReportArrow = 1130;

}  // namespace

CSystemSettingsDlg::CSystemSettingsDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(151, parent), m_pDoc(doc)
{
    OnClicked(kShowScreen, [this] { OnSaverAction(0); });
    OnClicked(kBacklightOff, [this] { OnSaverAction(1); });
    OnSelChange(kSaverTime, [this] { OnSelchangeSaverTime(); });
    OnClicked(kAuto, [this] { OnAutoChange(); });
    OnClicked(kReport, [this] { OnReportScreen(); });
    // The control element: 16-bit groups, no type list, a record of group and element.
    m_picker = new CAddressPicker(this, m_pDoc, {0, kGroup, kElement}, std::make_unique<SystemSettingsPicker>(), m_typeAhead);
    m_picker->Bind({nullptr, nullptr, &m_strGroup, &m_strElement, nullptr, nullptr, &m_boundAt});
    QObject* context = HandlerContext();
    connect(m_picker, &CAddressPicker::groupChanged, context, [this] {
        const AddrGroup* group = SelectedGroup();
        if (group && !group->items.empty())
            LabelsOfFirstElement(group);
        else
            m_picker->ShowOnlyName(FromGbk(m_strElement));  // the box as it was
    });
    connect(m_picker, &CAddressPicker::groupDone, context, [this] { UpdateData(false); });
    connect(m_picker, &CAddressPicker::nameCommitted, context, [this] {
        RebuildLabels();
        UpdateData(false);
    });
    OnEditChange(kStart, [this] { OnChangeNumber(kStart, m_nStartScreen, false, 1, ScreenRecord::kMaxNumber); });
    OnEditChange(kSaverScreen, [this] { OnChangeNumber(kSaverScreen, m_nSaverScreen, false, 1, ScreenRecord::kMaxNumber); });
    OnEditChange(kStation, [this] { OnChangeNumber(kStation, m_nStation, false, 1, 255); });
    OnEditChange(kPassword, [this] { OnChangeNumber(kPassword, m_nPassword, true, 0, kMaxPassword); });
    OnEditChange(kTimeout, [this] { OnChangeNumber(kTimeout, m_nTimeout, true, 100, 1000); });
    OnClicked(kRs232, [this] { m_nPort = 0; });
    OnClicked(kRs485, [this] { m_nPort = 1; });
}

void CSystemSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kStation, m_nStation, 1, 255);
    dx.Int(kStart, m_nStartScreen, 1, ScreenRecord::kMaxNumber);
    dx.Int(kSaverScreen, m_nSaverScreen, 1, ScreenRecord::kMaxNumber);
    dx.Radio(kShowScreen, m_nSaverAction);
    dx.Check(kAuto, m_bAutoChange);
    dx.Check(kReport, m_bReportScreen);
    dx.Text(kAutoLabel, m_strAutoLabel);
    dx.Text(kReportLabel, m_strReportLabel);
    dx.Radio(kRs232, m_nPort);
    dx.Int(kPassword, m_nPassword);
    dx.Int(kTimeout, m_nTimeout);
}

const AddrGroup* CSystemSettingsDlg::SelectedGroup() const
{
    // With no entry selected, the control group is one of another width, whose elements are offered.
    const QComboBox* groups = Combo(kGroup);
    const std::string name = groups->currentIndex() >= 0 ? ToGbk(groups->currentText()) : m_strGroup;
    const int gi = name.empty() ? -1 : m_pDoc->FindGroupIndex(name);
    return gi < 0 ? nullptr : &m_pDoc->Content().m_addrGroups[size_t(gi)];
}

int CSystemSettingsDlg::RowOf(const AddrGroup* group, const QString& name)
{
    if (!group)
        return -1;
    const std::string gbk = ToGbk(name);
    for (size_t i = 0; i < group->items.size(); ++i)
        if (group->items[i].name == gbk)
            return int(i);
    return -1;
}

int CSystemSettingsDlg::ElementRow(const AddrGroup* group) const
{
    return group ? m_pDoc->Content().m_addrGroups.FindElementIndex(group->name, m_strElement, m_boundAt) : -1;
}

int CSystemSettingsDlg::ShownRow(const AddrGroup* group) const
{
    const QString text = Combo(kElement)->currentText();
    return text == FromGbk(m_strElement) ? ElementRow(group) : RowOf(group, text);
}

QString CSystemSettingsDlg::Label(const AddrGroup* group, int row) const
{
    if (!group || row < 0 || size_t(row) >= group->items.size())
        return QString();
    return LoadStr(kStrMapsTo) + FromGbk(group->items[size_t(row)].name);
}

void CSystemSettingsDlg::RebuildLabels()
{
    const AddrGroup* group = SelectedGroup();
    const int row = ElementRow(group);
    if (m_bAutoChange)
        m_strAutoLabel = Label(group, row);
    if (m_bReportScreen) {
        m_strReportLabel = Label(group, row + 1);
        if (m_strReportLabel.isEmpty() || row < 0) {
            m_strReportLabel.clear();
            m_bReportScreen = 0;
            EnableDlgItem(kReportArrow, false);
        }
    }
}

void CSystemSettingsDlg::LabelsOfFirstElement(const AddrGroup* group)
{
    // Unlike a chosen element, a group change leaves the report arrow as it is.
    if (m_bAutoChange)
        m_strAutoLabel = Label(group, 0);
    if (m_bReportScreen) {
        if (group->items.size() >= 2) {
            m_strReportLabel = Label(group, 1);
        } else {
            m_bReportScreen = 0;
            m_strReportLabel.clear();
        }
    }
}

void CSystemSettingsDlg::EnableShared()
{
    const bool on = m_bAutoChange || m_bReportScreen;
    for (int id : {kGroup, kElement, kPortGroup, kRs232, kRs485})
        EnableDlgItem(id, on);
    const bool station = on && m_pDoc->Content().m_nAddressMode == 1;
    EnableDlgItem(kStation, station);
    EnableDlgItem(1075, station);
}

void CSystemSettingsDlg::EnableSaverControls()
{
    const bool timed = m_nSaverTime != 0;
    EnableDlgItem(kShowScreen, timed);
    EnableDlgItem(kBacklightOff, timed);
    const bool screen = timed && m_nSaverAction == 0;
    EnableDlgItem(kSaverScreen, screen);
    EnableDlgItem(1123, screen);
}

bool CSystemSettingsDlg::OnInitDialog()
{
    CKelmTextDoc& doc = *m_pDoc;
    const ProjectContent& c = doc.Content();
    if (CSpinButtonCtrl* s = Spin(1119))
        s->SetRange(1, ScreenRecord::kMaxNumber);
    if (CSpinButtonCtrl* s = Spin(1123))
        s->SetRange(1, ScreenRecord::kMaxNumber);
    if (CSpinButtonCtrl* s = Spin(1075))
        s->SetRange(1, 255);
    if (CSpinButtonCtrl* s = Spin(1249))
        s->SetRange(100, 1000);
    // The password spin steps the password itself, over its whole range.
    if (CSpinButtonCtrl* s = Spin(1248))
        s->SetRange(0, kMaxPassword);

    m_nPassword = c.m_nProjPassword;
    m_nTimeout = c.m_nCommTimeout;
    m_bAutoChange = c.m_bAutoChange ? 1 : 0;
    m_bReportScreen = c.m_bReportScreen ? 1 : 0;
    CheckDlgButton(kEncrypt, c.m_bEncrypt != 0);
    EnableDlgItem(kAutoArrow, m_bAutoChange);
    EnableDlgItem(kReportArrow, m_bReportScreen);
    m_nPort = (m_bAutoChange || m_bReportScreen) ? c.m_nAutoPort : c.m_nDefaultPort;

    // The 16-bit groups. A stored control group of the table is the group shown, selected when it
    // is one of them (of another width its elements are offered with no entry selected); else the
    // first 16-bit group.
    m_picker->FillTypeAndGroupCombos(16);
    QComboBox* groupCombo = Combo(kGroup);
    if (!c.m_strCtrlGroup.empty() && doc.FindGroupIndex(c.m_strCtrlGroup) >= 0) {
        FillingGuard filling(this);
        groupCombo->setCurrentIndex(groupCombo->findText(FromGbk(c.m_strCtrlGroup)));
        m_strGroup = c.m_strCtrlGroup;
    } else {
        m_strGroup = ToGbk(groupCombo->currentText());
    }
    const AddrGroup* group = SelectedGroup();
    if (group && !group->items.empty()) {
        const int row = c.m_addrGroups.FindElementIndex(group->name, c.m_strCtrlElement, c.m_ctrlBoundAt);
        m_strElement = group->items[size_t(row >= 0 ? row : 0)].name;
        if (row >= 0)
            m_boundAt = c.m_ctrlBoundAt;
    }
    m_picker->ShowOnlyName(FromGbk(m_strElement));
    EnableShared();
    const int row = ElementRow(group);
    EnableDlgItem(kClear, m_bAutoChange);
    if (m_bAutoChange)
        m_strAutoLabel = Label(group, row);
    CheckDlgButton(kClear, c.m_bClearAfterChange != 0);
    if (m_bReportScreen)
        m_strReportLabel = Label(group, row + 1);

    m_nSaverAction = c.m_nSaverAction;
    m_nSaverScreen = c.m_nSaverScreen;
    m_nStartScreen = c.m_nStartScreen;
    m_nStation = c.m_nStation;
    m_nSaverTime = c.m_nSaverTime;
    {
        FillingGuard filling(this);
        Combo(kSaverTime)->setCurrentIndex(m_nSaverTime >= 0 && m_nSaverTime < Combo(kSaverTime)->count() ? m_nSaverTime : -1);
    }
    EnableSaverControls();
    if (m_nSaverAction == 1) {
        EnableDlgItem(kSaverScreen, false);
        EnableDlgItem(1123, false);
    }
    m_bInitDone = 1;
    UpdateData(false);
    m_shownAtOpen = ShownNow();
    return true;
}

CSystemSettingsDlg::Shown CSystemSettingsDlg::ShownNow() const
{
    return {GetDlgItemText(kStation), GetDlgItemText(kStart), GetDlgItemText(kSaverScreen), m_strGroup, m_strElement,
            m_boundAt.address, m_boundAt.bit, GetRadioIndex(kShowScreen), IsDlgButtonChecked(kAuto) ? 1 : 0, IsDlgButtonChecked(kReport) ? 1 : 0,
            IsDlgButtonChecked(kClear) ? 1 : 0, IsDlgButtonChecked(kEncrypt) ? 1 : 0, m_nPort, m_nSaverTime,
            m_nPassword, m_nTimeout};
}

void CSystemSettingsDlg::OnSaverAction(int action)
{
    m_nSaverAction = action;
    EnableSaverControls();
}

void CSystemSettingsDlg::OnSelchangeSaverTime()
{
    m_nSaverTime = Combo(kSaverTime)->currentIndex();
    EnableSaverControls();
}

void CSystemSettingsDlg::OnAutoChange()
{
    UpdateData(true);
    EnableDlgItem(kAutoArrow, m_bAutoChange);
    EnableShared();
    if (!m_bAutoChange) {
        m_strAutoLabel.clear();
        CheckDlgButton(kClear, false);
        EnableDlgItem(kClear, false);
    } else {
        EnableDlgItem(kClear, true);
        const AddrGroup* group = SelectedGroup();
        if (!group || group->items.empty()) {
            m_strAutoLabel.clear();
            m_bAutoChange = 0;
            EnableDlgItem(kAutoArrow, false);
            CheckDlgButton(kClear, false);
            EnableDlgItem(kClear, false);
            EnableShared();
        } else {
            m_strAutoLabel = Label(group, ShownRow(group));
        }
    }
    UpdateData(false);
}

void CSystemSettingsDlg::OnReportScreen()
{
    UpdateData(true);
    EnableDlgItem(kReportArrow, m_bReportScreen);
    EnableShared();
    if (!m_bReportScreen) {
        m_strReportLabel.clear();
    } else {
        const AddrGroup* group = SelectedGroup();
        const int row = ShownRow(group);
        if (!group || group->items.empty()) {
            m_strReportLabel.clear();
            m_bReportScreen = 0;
            EnableDlgItem(kReportArrow, false);
            EnableShared();
        } else if (row < 0 || size_t(row + 1) >= group->items.size()) {
            m_strReportLabel.clear();
            m_bReportScreen = 0;
            EnableDlgItem(kReportArrow, false);
        } else {
            m_strReportLabel = Label(group, row + 1);
        }
    }
    UpdateData(false);
}

void CSystemSettingsDlg::OnChangeNumber(int id, int& field, bool silent, long long low, long long high)
{
    if (m_bInitDone != 1)
        return;
    const int previous = field;
    // Only the edited field is read: a value another field holds but was not taken (a
    // password of nine digits) must not slip in with it.
    CDataExchange dx(*this, true);
    if (silent)
        dx.Int(id, field);
    else
        dx.Int(id, field, low, high);
    if (dx.Failed()) {
        field = previous;
        UpdateData(false);
    } else if (silent && (field < low || field > high)) {
        // Password and time-out: a value outside the range is not taken, the typed text stays.
        field = previous;
    } else if (!silent) {
        UpdateData(false);
    }
}

void CSystemSettingsDlg::OnOK()
{
    CKelmTextDoc& doc = *m_pDoc;
    const Shown now = ShownNow();
    const Shown& was = m_shownAtOpen;
    // The standard OK reads the number fields and the saver choices; on a refusal (the framework's message
    // has been shown) nothing is stored and the dialog stays.
    const int password = m_nPassword, timeout = m_nTimeout;
    if (!UpdateData(true))
        return;
    m_nPassword = password;
    m_nTimeout = timeout;

    // The control element and its port go together with the two checks that use them: any of
    // them changed, and all are stored as shown.
    const bool control = now.autoChange != was.autoChange || now.reportScreen != was.reportScreen ||
                         now.group != was.group || now.element != was.element || now.boundAddress != was.boundAddress ||
                         now.boundBit != was.boundBit || now.port != was.port;
    // The other fields keep the document's values where they show what they showed.
    const PanelSettings& held = doc.Content();
    if (now.station == was.station)
        m_nStation = held.m_nStation;
    if (now.startScreen == was.startScreen)
        m_nStartScreen = held.m_nStartScreen;
    if (now.saverScreen == was.saverScreen)
        m_nSaverScreen = held.m_nSaverScreen;
    if (now.saverAction == was.saverAction)
        m_nSaverAction = held.m_nSaverAction;
    if (now.saverTime == was.saverTime)
        m_nSaverTime = held.m_nSaverTime;
    if (now.autoChange == was.autoChange)
        m_bAutoChange = held.m_bAutoChange;
    if (now.reportScreen == was.reportScreen)
        m_bReportScreen = held.m_bReportScreen;
    // Reported when what the file holds changed; the command marks whatever OK did.
    doc.ApplyEdit(CDocumentEvents::Part::SystemSettings, true, CKelmTextDoc::ChangeRule::FileBytes, [&](ProjectContent& c) {
        if (control) {
            c.m_strCtrlGroup = m_strGroup;
            c.m_strCtrlElement = m_strElement;
            c.m_ctrlBoundAt = m_boundAt;
            c.m_nAutoPort = m_nPort;
        }
        if (now.clear != was.clear)
            c.m_bClearAfterChange = now.clear;
        if (now.encrypt != was.encrypt)
            c.m_bEncrypt = now.encrypt;
        c.m_nCommTimeout = m_nTimeout;
        c.m_nProjPassword = m_nPassword;
        c.m_nSaverAction = m_nSaverAction;
        c.m_nSaverScreen = m_nSaverScreen;
        c.m_nStartScreen = m_nStartScreen;
        c.m_nSaverTime = m_nSaverTime;
        c.m_nStation = m_nStation;
        c.m_bAutoChange = m_bAutoChange;
        c.m_bReportScreen = m_bReportScreen;
    });
    EndDialog(IDOK);
}
