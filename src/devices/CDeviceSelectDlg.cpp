#include "devices/CDeviceSelectDlg.h"

#include "devices/DialogDocumentUi.h"
#include "model/AlarmBlocks.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "model/Rebinding.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <QComboBox>
#include <QRadioButton>

int g_nDefaultPortChoice = -1;
int g_nDeviceChoice = -1;

namespace {

constexpr int kDeviceCombo = 1116;
constexpr int kRs485Button = 1001;
constexpr int kRs232Button = 1141;
constexpr int kPortRs232 = 1164;
constexpr int kPortRs485 = 1165;
const QString kDeviceFileMark = QStringLiteral("Communication.add");

}  // namespace

CDeviceSelectDlg::CDeviceSelectDlg(CKelmTextDoc* doc, QWidget* parent, bool hasCanvas)
    : CTemplateDialog(154, parent, Mode::Popup), m_pDoc(doc), m_bHasCanvas(hasCanvas), m_commDlg(this)
{
    if (m_pDoc) {
        m_atEntry = m_pDoc->CurrentDevice();
    }
    m_nPortRadio = 0;
    g_nDefaultPortChoice = -1;

    for (int id : {kPortRs232, kPortRs485})
        OnClicked(id, [this] { OnDefaultPort(); });
    if (QComboBox* combo = Combo(kDeviceCombo))
        connect(combo, &QComboBox::currentIndexChanged, HandlerContext(), [this](int index) {
            RunGuarded([this, index] { OnSelchangeDevice(index); });
        });
}

bool CDeviceSelectDlg::OnInitDialog()
{
    if (!m_pDoc)
        return true;
    CKelmTextDoc& doc = *m_pDoc;
    const ProjectContent& c = doc.Content();
    LoadCommParams(doc);
    g_nDefaultPortChoice = c.m_nDefaultPort;
    m_nPortRadio = c.m_nDefaultPort;

    // Every file whose name holds the mark names the device written before it; the user's
    // tables and the shipped ones, each name once.
    doc.DeviceDialogs().deviceNames.clear();
    for (const QString& file : ListTables(QStringLiteral("Device/"))) {
        const qsizetype at = file.indexOf(kDeviceFileMark);
        // A file named by the mark alone names no device: an empty name means none chosen.
        if (at > 0)
            doc.DeviceDialogs().deviceNames.push_back(ToGbk(file.left(at)));
    }

    {
        FillingGuard filling(this);
        QComboBox* combo = Combo(kDeviceCombo);
        QStringList names;
        names.reserve(qsizetype(doc.DeviceDialogs().deviceNames.size()));
        for (const std::string& name : doc.DeviceDialogs().deviceNames)
            names << FromGbk(name);
        ComboSetStrings(kDeviceCombo, names);
        const int count = int(doc.DeviceDialogs().deviceNames.size());
        if (g_nDeviceChoice >= 0 && g_nDeviceChoice < count)
            combo->setCurrentIndex(g_nDeviceChoice);
        else if (count > 0)
            combo->setCurrentIndex(0);
        const std::string wanted = c.m_strDevice.empty() ? std::string("WK07") : c.m_strDevice;
        for (int i = 0; i < count; ++i) {
            if (doc.DeviceDialogs().deviceNames[size_t(i)] == wanted) {
                combo->setCurrentIndex(i);
                break;
            }
        }
    }

    SetRadioIndex(kPortRs232, m_nPortRadio == 0 || m_nPortRadio == 1 ? m_nPortRadio : -1);
    return true;
}

void CDeviceSelectDlg::OnCommand(int id)
{
    if (id == kRs485Button)
        OnRs485Params();
    else if (id == kRs232Button)
        OnRs232Params();
}

void CDeviceSelectDlg::RunCommDialog(int set, CommParams& target)
{
    m_commDlg.m_nSet = set;
    if (m_commDlg.DoModal() == IDOK)
        target = m_commDlg.m_params;
}

void CDeviceSelectDlg::OnRs485Params() { RunCommDialog(1, g_commRs485); }
void CDeviceSelectDlg::OnRs232Params() { RunCommDialog(0, g_commRs232); }

void CDeviceSelectDlg::OnDefaultPort()
{
    m_nPortRadio = GetRadioIndex(kPortRs232);
    g_nDefaultPortChoice = m_nPortRadio;
}

void CDeviceSelectDlg::OnSelchangeDevice(int index)
{
    if (!IsFilling())
        g_nDeviceChoice = index;
}

void CDeviceSelectDlg::OnOK()
{
    if (!m_pDoc) {
        EndDialog(IDCANCEL);
        return;
    }
    CKelmTextDoc& doc = *m_pDoc;
    const int sel = Combo(kDeviceCombo)->currentIndex();
    g_nDeviceChoice = sel;
    std::string name;
    if (sel >= 0 && sel < int(doc.DeviceDialogs().deviceNames.size()))
        name = doc.DeviceDialogs().deviceNames[size_t(sel)];
    // The loader shows 61250 (and the table reader's own message) and keeps the dialog open.
    {
        DialogDocumentUi ui(&doc, this);
        if (!doc.SelectDevice(name))
            return;
    }

    // Another device marks nothing here (the device command compares what the file holds around
    // the dialog); what its reset changes marks as the document's calls do.
    const bool otherDevice = name != m_atEntry.device;
    doc.ApplyEdit(CDocumentEvents::Part::Device, otherDevice, CKelmTextDoc::ChangeRule::Unmarked, [this](ProjectContent&) {
        if (m_bHasCanvas)
            ResetAfterDeviceChange();
    });
    if (!otherDevice && !(doc.Content().m_addrGroups == m_atEntry.groups))
        doc.AlarmsFollowAddressTable();  // the table read again was edited meanwhile

    StoreDeviceChoice(doc, ScreenPorts::Follow);
    m_atEntry.device = name;
    EndDialog(IDOK);
}

void StoreDeviceChoice(CKelmTextDoc& doc, ScreenPorts screens)
{
    StoreCommParams(doc);
    if ((g_nDefaultPortChoice == 0 || g_nDefaultPortChoice == 1) && g_nDefaultPortChoice != doc.Content().m_nDefaultPort) {
        doc.SetDefaultPort(g_nDefaultPortChoice);
        if (screens == ScreenPorts::Follow)
            doc.SetAllScreenPorts(g_nDefaultPortChoice);
    }
    doc.DeviceDialogs().deviceIndex = g_nDeviceChoice;
}

void CDeviceSelectDlg::ResetAfterDeviceChange()
{
    CKelmTextDoc& doc = *m_pDoc;
    // The pages relist their groups (and enable their station fields) when told.
    doc.AddressTableChanged();
    doc.ResetForOtherDevice();
    RebindElementAddresses(doc, BindingReset::ToNewDevice);
}

void CDeviceSelectDlg::OnCancel()
{
    if (m_pDoc) {
        // A failed OK may have read a header and part of a table: all of it goes back.
        m_pDoc->RestoreDevice(m_atEntry);
    }
    EndDialog(IDCANCEL);
}
