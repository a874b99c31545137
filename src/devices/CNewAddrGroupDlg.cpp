#include "devices/CNewAddrGroupDlg.h"

#include "devices/AddressTableEdit.h"
#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kNameEdit = 1209;
constexpr int kWidthCombo = 1172;
constexpr int kWithCoils = 1179;
constexpr int kWithoutCoils = 1180;
constexpr int kStepEdit = 1254;
constexpr int kStepSpin = 1253;
constexpr int kStepLabel = 1255;

const std::vector<AddrGroup> kNoGroups;

}  // namespace

CNewAddrGroupDlg::CNewAddrGroupDlg(const CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(172, parent, Mode::Popup), m_groups(doc ? doc->DeviceDialogs().editAddrGroups : kNoGroups)
{
    OnEditChange(kNameEdit, [this] { OnChangeName(); });
    OnSelChange(kWidthCombo, [this] { OnSelchangeWidth(); });
    OnEditChange(kStepEdit, [this] { OnChangeStep(); });
}

void CNewAddrGroupDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kNameEdit, m_strName);
    dx.Radio(kWithCoils, m_nCoilRadio);
    dx.Int(kStepEdit, m_nStep32, 1, 2);
}

bool CNewAddrGroupDlg::OnInitDialog()
{
    ComboSetStrings(kWidthCombo, {LoadStr(kStrBitType), LoadStr(kStrWord16Type), LoadStr(kStrWord32Type)});
    Combo(kWidthCombo)->setCurrentIndex(0);
    m_nCoilRadio = 0;
    m_strName.clear();
    if (CSpinButtonCtrl* spin = Spin(kStepSpin))
        spin->SetRange(1, 2);
    m_bInitDone = 1;
    m_nStep32 = 2;
    for (int id : {kStepEdit, kStepSpin, kStepLabel})
        EnableDlgItem(id, false);
    UpdateData(false);
    return true;
}

void CNewAddrGroupDlg::OnChangeName()
{
    const QString text = GetDlgItemText(kNameEdit);
    // A ";" would end the name inside the device file: the text before it stays.
    if (!AddressTableEdit::IsStorableGroupName(text)) {
        QLineEdit* edit = Edit(kNameEdit);
        const int cursor = edit->cursorPosition() - int(text.size() - m_strName.size());
        FillingGuard filling(this);
        edit->setText(m_strName);
        edit->setCursorPosition(std::clamp(cursor, 0, int(m_strName.size())));
        return;
    }
    m_strName = text;
}

void CNewAddrGroupDlg::OnSelchangeWidth()
{
    const int sel = Combo(kWidthCombo)->currentIndex();
    if (sel == 0) {
        EnableDlgItem(kWithCoils, true);
        EnableDlgItem(kWithoutCoils, true);
        for (int id : {kStepEdit, kStepSpin, kStepLabel})
            EnableDlgItem(id, false);
        return;
    }
    EnableDlgItem(kWithCoils, false);
    EnableDlgItem(kWithoutCoils, false);
    m_nCoilRadio = 0;
    for (int id : {kStepEdit, kStepSpin, kStepLabel})
        EnableDlgItem(id, sel == 2);
    UpdateData(false);
}

void CNewAddrGroupDlg::OnChangeStep()
{
    if (!m_bInitDone)
        return;
    long long v = 0;
    if (CDataExchange::ReadInt(*this, kStepEdit, 1, 2, &v))
        m_nStep32 = int(v);
    UpdateData(false);
}

void CNewAddrGroupDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The device file's reader trims group names: so does the dialog.
    m_strName = m_strName.trimmed();
    if (m_strName.isEmpty()) {
        ShowMessage(kMsgEmptyNewGroupName, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    for (QChar c : m_strName) {
        if (c.unicode() >= 0x80) {
            ShowMessage(kMsgGroupNameFormat, MsgButtons::Ok, MsgIcon::Default, this);
            return;
        }
    }
    const std::string name = m_strName.toStdString();
    for (const AddrGroup& g : m_groups) {
        if (g.name == name) {
            ShowMessage(kMsgGroupExists, MsgButtons::Ok, MsgIcon::Default, this);
            return;
        }
    }
    const int sel = Combo(kWidthCombo)->currentIndex();
    m_nWidth = sel == 1 ? 16 : sel == 2 ? 32 : 0;
    if (m_groups.size() > kMaxGroups) {
        ShowMessage(kMsgTooManyGroups, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    EndDialog(IDOK);
}

AddrGroup CNewAddrGroupDlg::MakeGroup() const
{
    AddrGroup g;
    g.name = m_strName.toStdString();
    g.width = m_nWidth;
    g.hasCoilCmds = m_nCoilRadio == 1 ? 0 : 1;
    g.addrStep32 = m_nWidth == 32 ? m_nStep32 : 1;
    return g;
}
