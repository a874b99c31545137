#include "devices/CNewAddrItemDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/Converters.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/GbkLimitValidator.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <climits>

namespace {

constexpr int kGroupCombo = 1213;
constexpr int kBatchCheck = 1014;
constexpr int kNameEdit = 1138;
constexpr int kNote = 1063;
constexpr int kAddressEdit = 1001;
constexpr int kPosEdit = 1267;
constexpr int kPosSpin = 1268;
constexpr int kOctal = 1017;
constexpr int kDecimal = 1018;
constexpr int kHex = 1019;
constexpr int kStepEdit = 1142;
constexpr int kStepSpin = 1037;
constexpr int kCountEdit = 1139;
constexpr int kStartEdit = 1140;
constexpr int kBatchControls[] = {1218, 1215, kOctal, kDecimal, kHex, 1216, kStepEdit, kStepSpin, 1051, kCountEdit, 1217, kStartEdit};

const std::vector<AddrGroup> kNoGroups;

bool IsAddressChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || u == '.';
}

}  // namespace

CNewAddrItemDlg::CNewAddrItemDlg(const CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(165, parent, Mode::Popup), m_groups(doc ? doc->DeviceDialogs().editAddrGroups : kNoGroups), m_pDoc(doc)
{
    if (QLineEdit* e = Edit(kNameEdit))
        e->setValidator(new GbkLimitValidator(kMaxNameBytes, e));
    if (QLineEdit* e = Edit(kAddressEdit))
        e->setMaxLength(kMaxAddressChars);
    OnEditChange(kNameEdit, [this] { OnChangeName(); });
    OnEditChange(kCountEdit, [this] { OnChangeCount(); });
    OnEditChange(kStartEdit, [this] { OnChangeStartNumber(); });
    OnEditChange(kAddressEdit, [this] { OnChangeAddress(); });
    OnClicked(kOctal, [this] { OnRadix(0); });
    OnClicked(kDecimal, [this] { OnRadix(1); });
    OnClicked(kHex, [this] { OnRadix(2); });
    OnSelChange(kGroupCombo, [this] { OnSelchangeGroup(); });
    OnClicked(kBatchCheck, [this] { OnBatch(); });
    OnEditChange(kStepEdit, [this] { OnChangeStep(); });
    OnEditChange(kPosEdit, [this] { OnChangeInsertPos(); });
}

void CNewAddrItemDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(kNameEdit, m_strName, kMaxNameBytes);
    dx.Int(kCountEdit, m_nCount, 0, kMaxCount);
    dx.Radio(kOctal, m_nRadix);
    dx.Text(kStartEdit, m_strStartNo);
    dx.Int(kStepEdit, m_nStep);
    dx.Text(kAddressEdit, m_strAddress, kMaxAddressChars);
    int pos = int(std::min<unsigned>(m_nInsertPos, INT_MAX));
    dx.Int(kPosEdit, pos, 0, INT_MAX);
    m_nInsertPos = unsigned(pos);
}

bool CNewAddrItemDlg::OnInitDialog()
{
    m_nRadix = 1;
    m_nStep = 1;
    const int g = m_pDoc ? m_pDoc->DeviceDialogs().addrTab : -1;
    const bool valid = g >= 0 && size_t(g) < m_groups.size();
    m_nInsertPos = valid ? unsigned(m_groups[size_t(g)].items.size()) : 0;
    if (CSpinButtonCtrl* spin = Spin(kStepSpin))
        spin->SetRange(1, 8);
    m_strName.clear();
    m_strStartNo.clear();
    m_strAddress.clear();
    m_nCount = 1;
    if (CSpinButtonCtrl* spin = Spin(kPosSpin))
        spin->SetRange(0, 65535);

    QStringList names;
    for (const AddrGroup& group : m_groups)
        names << AddressTableEdit::NameText(group.name);
    ComboSetStrings(kGroupCombo, names);
    {
        FillingGuard filling(this);
        Combo(kGroupCombo)->setCurrentIndex(valid ? g : -1);
        CheckDlgButton(kBatchCheck, false);
    }
    m_strGroup = valid ? names[g] : QString();
    SetDlgItemText(kNote, LoadStr(kStrNoteFullName));
    EnableBatch(false);
    UpdateData(false);
    m_bInitDone = 1;
    return true;
}

void CNewAddrItemDlg::EnableBatch(bool enable)
{
    for (int id : kBatchControls)
        EnableDlgItem(id, enable);
}

void CNewAddrItemDlg::PutBack(int id, const QString& text, int typedLength)
{
    QLineEdit* edit = Edit(id);
    const int cursor = edit->cursorPosition() - (typedLength - int(text.size()));
    FillingGuard filling(this);
    edit->setText(text);
    edit->setCursorPosition(std::clamp(cursor, 0, int(text.size())));
}

long long CNewAddrItemDlg::StartValue() const
{
    return AddressTableEdit::StartNumberValue(m_strStartNo.toStdString(), m_nRadix);
}

void CNewAddrItemDlg::OnChangeName()
{
    const QString text = GetDlgItemText(kNameEdit);
    // The name (and every numbered name made of it) must read back from the device file.
    if (!AddressTableEdit::IsStorableElementName(text)) {
        PutBack(kNameEdit, m_strName, int(text.size()));
        return;
    }
    m_strName = text;
}

void CNewAddrItemDlg::OnChangeCount()
{
    if (!m_bInitDone)
        return;
    const int saved = m_nCount;
    long long v = 0;
    if (!CDataExchange::ReadInt(*this, kCountEdit, 0, kMaxCount, &v))
        return;
    m_nCount = int(v);
    if (m_nRadix < 0)
        return;
    const long long start = StartValue();
    if (start >= 0 && start + m_nCount > kMaxNumberEnd) {
        m_nCount = saved;
        UpdateData(false);
        ShowMessage(kMsgItemNumbersTooHigh, MsgButtons::Ok, MsgIcon::Default, this);
    }
}

void CNewAddrItemDlg::OnChangeStartNumber()
{
    if (!m_bInitDone)
        return;
    const QString saved = m_strStartNo;
    QString text = GetDlgItemText(kStartEdit);
    const int typed = int(text.size());
    if (m_nRadix == 2 && text != text.toUpper()) {
        text = text.toUpper();
        PutBack(kStartEdit, text, typed);
    }
    const long long v = AddressTableEdit::StartNumberValue(text.toStdString(), m_nRadix);
    if (v < 0 || v + m_nCount > kMaxNumberEnd) {
        PutBack(kStartEdit, saved, typed);
        ShowMessage(kMsgItemNumbersTooHigh, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    m_strStartNo = text;
}

void CNewAddrItemDlg::OnChangeAddress()
{
    const QString saved = m_strAddress;
    QString text = GetDlgItemText(kAddressEdit);
    const int typed = int(text.size());
    if (text != text.toUpper()) {
        text = text.toUpper();
        PutBack(kAddressEdit, text, typed);
    }
    bool ok = std::all_of(text.begin(), text.end(), IsAddressChar);
    if (ok) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        ok = HexTextToInt(text.left(dot < 0 ? text.size() : dot).toStdString()) <= 0xFFFF;
    }
    if (!ok) {
        PutBack(kAddressEdit, saved, typed);
        return;
    }
    m_strAddress = text;
}

void CNewAddrItemDlg::OnRadix(int radix)
{
    if (!m_strStartNo.isEmpty() && radix != m_nRadix && m_nRadix >= 0) {
        const long long v = StartValue();
        if (v >= 0)
            m_strStartNo = QString::fromStdString(AddressTableEdit::NumberText(v, radix));
    }
    m_nRadix = radix;
    UpdateData(false);
}

void CNewAddrItemDlg::OnSelchangeGroup()
{
    const int sel = Combo(kGroupCombo)->currentIndex();
    if (sel >= 0)
        m_strGroup = Combo(kGroupCombo)->itemText(sel);
}

void CNewAddrItemDlg::OnBatch()
{
    if (IsDlgButtonChecked(kBatchCheck)) {
        SetDlgItemText(kNote, LoadStr(kStrNoteUnnumbered));
        EnableBatch(true);
    } else {
        SetDlgItemText(kNote, LoadStr(kStrNoteFullName));
        EnableBatch(false);
        m_nCount = 1;
        m_strStartNo.clear();
    }
    UpdateData(false);
}

void CNewAddrItemDlg::OnChangeStep()
{
    if (!m_bInitDone)
        return;
    long long v = 0;
    if (CDataExchange::ReadInt(*this, kStepEdit, INT_MIN, INT_MAX, &v) && v > 0)
        m_nStep = int(v);
    UpdateData(false);
}

void CNewAddrItemDlg::OnChangeInsertPos()
{
    if (!m_bInitDone)
        return;
    long long v = 0;
    if (CDataExchange::ReadInt(*this, kPosEdit, 0, 0xFFFFFFFFLL, &v) && v <= 65535)
        m_nInsertPos = unsigned(v);
    UpdateData(false);
}

void CNewAddrItemDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_strName.isEmpty() || Combo(kGroupCombo)->count() == 0) {
        ShowMessage(kMsgEmptyItemNames, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    const std::string groupName = AddressTableEdit::NameBytes(m_strGroup);
    const auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const AddrGroup& g) { return g.name == groupName; });
    if (group == m_groups.end()) {
        ShowMessage(kMsgEmptyGroupName, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    if (IsDlgButtonChecked(kBatchCheck) && m_strStartNo.isEmpty()) {
        ShowMessage(kMsgEmptyFirstNumber, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    const qsizetype dot = m_strAddress.indexOf(QLatin1Char('.'));
    const bool formatOk = AddressTableEdit::ShowsBit(*group)
                              ? dot >= 0 && m_strAddress.count(QLatin1Char('.')) == 1 && m_strAddress.size() - dot - 1 <= 1
                              : dot < 0;
    if (!formatOk) {
        ShowMessage(kMsgAddressFormat, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    m_strAddress = m_strAddress.toUpper();
    if (!std::all_of(m_strAddress.begin(), m_strAddress.end(), IsAddressChar)) {
        ShowMessage(kMsgAddressTableFormat, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    EndDialog(IDOK);
}

AddressTableEdit::NewElements CNewAddrItemDlg::Request() const
{
    AddressTableEdit::NewElements r;
    r.name = AddressTableEdit::NameBytes(m_strName);
    r.address = m_strAddress.toStdString();
    r.startNumber = m_strStartNo.toStdString();
    r.radix = m_nRadix;
    r.count = m_nCount;
    r.step = m_nStep;
    r.insertPos = m_nInsertPos;
    return r;
}
