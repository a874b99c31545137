/*
 * Gathers the settings of a new device, checks them, and on OK starts the device in the document
 * and writes its address table. The edit, radio and combo handlers keep the members in step with
 * the controls, so ShowFields can redraw the fields from the members at any time. m_bUpdating is
 * raised while code sets controls, which stops the change handlers from taking that for user
 * input.
 */
#include "devices/CDeviceInfoDlg.h"

#include "devices/CDeviceSelectDlg.h"
#include "devices/DeviceNameCheck.h"
#include "devices/DialogDocumentUi.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "platform/AppDir.h"
#include "platform/FileList.h"
#include "platform/TextCodec.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kNameEdit = 1220;
constexpr int kBuffEdit = 1000;
constexpr int kBuffSpin = 1037;
constexpr int kLowFirst = 1182;
constexpr int kHighFirst = 1252;
constexpr int kProtocolCombo = 1151;
// Upper limit for typing and for OK; OK also demands at least 8.
constexpr unsigned kMaxBuffLen = 65535;

}  // namespace

CDeviceInfoDlg::CDeviceInfoDlg(CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(225, parent, Mode::Popup), m_pDoc(doc)
{
    QObject* context = HandlerContext();
    if (QLineEdit* e = Edit(kNameEdit))
        connect(e, &QLineEdit::textChanged, context, [this] { RunGuarded([this] { OnChangeDeviceName(); }); });
    if (QLineEdit* e = Edit(kBuffEdit))
        connect(e, &QLineEdit::textChanged, context, [this] { RunGuarded([this] { OnChangeBufferLength(); }); });
    OnClicked(kLowFirst, [this] { OnLowWordFirst(); });
    OnClicked(kHighFirst, [this] { OnHighWordFirst(); });
    if (QComboBox* c = Combo(kProtocolCombo))
        connect(c, &QComboBox::currentIndexChanged, context, [this](int index) {
            RunGuarded([this, index] { OnSelchangeProtocol(index); });
        });
}

bool CDeviceInfoDlg::OnInitDialog()
{
    // Raised until all controls are filled, since filling the combo and the edits would otherwise
    // run the change handlers.
    m_bUpdating = true;
    QComboBox* combo = Combo(kProtocolCombo);
    const QString dll = QStringLiteral(".dll");
    QStringList bases;
    for (const QString& file : ListFiles(QString::fromStdString(AppDir()) + QStringLiteral("Protocol/"), dll,
                                         Qt::CaseInsensitive)) {
        // This search is case-sensitive: a name without a lower-case ".dll" is skipped.
        const qsizetype at = file.indexOf(dll);
        if (at < 0)
            continue;
        const QString base = file.left(at);
        if (base == QLatin1String("NF5") || base == QLatin1String("NF5LAD"))
            continue;
        // The library name is written between "DLLNAME:" and ";".
        if (base.contains(QLatin1Char(';')))
            continue;
        bases << base;
    }
    ComboSetStrings(kProtocolCombo, bases);
    // The first library is the default, -1 when the folder gave none; the document's current
    // library replaces it when listed. Entries are shown without ".dll", so it is added back for
    // the comparison.
    int pick = combo->count() > 0 ? 0 : -1;
    for (int i = 0; m_pDoc && i < combo->count(); ++i) {
        if (ToGbk(combo->itemText(i) + dll) == m_pDoc->Content().m_strDllName) {
            pick = i;
            break;
        }
    }
    combo->setCurrentIndex(pick);
    // Set by hand, because OnSelchangeProtocol returns early while m_bUpdating is up.
    m_strProtocol = pick >= 0 ? combo->itemText(pick) : QString();

    if (CSpinButtonCtrl* spin = Spin(kBuffSpin))
        spin->SetRange(0, int(kMaxBuffLen));
    EnableDlgItem(kBuffEdit, true);
    EnableDlgItem(kBuffSpin, true);

    m_nBuffLen = 30;
    ShowFields();
    m_bUpdating = false;
    m_bInitDone = 1;
    return true;
}

void CDeviceInfoDlg::ShowFields()
{
    // The former state is restored instead of cleared: OnInitDialog calls this with the flag
    // already up and needs it to stay up.
    const bool was = m_bUpdating;
    m_bUpdating = true;
    Edit(kNameEdit)->setText(m_strName);
    Edit(kBuffEdit)->setText(QString::number(m_nBuffLen));
    SetRadioIndex(kLowFirst, m_nWordOrder == 1 ? 1 : 0);
    m_bUpdating = was;
}

void CDeviceInfoDlg::OnChangeDeviceName()
{
    if (m_bUpdating)
        return;
    QLineEdit* edit = Edit(kNameEdit);
    const QString text = edit->text();
    // The limit counts GBK bytes, not characters: ten Chinese characters of two bytes each fill
    // the 20.
    if (GbkLength(text) <= kMaxNameBytes) {
        m_strName = text;
        return;
    }
    // Too long: the name before the change comes back, the caret where the typing began.
    const int cursor = std::max(0, int(edit->cursorPosition() - (text.size() - m_strName.size())));
    m_bUpdating = true;
    edit->setText(m_strName);
    // With 20 letters stored and one more typed at position 5, the caret stands at 6 and goes back
    // to 6 - (21 - 20) = 5.
    edit->setCursorPosition(std::min(cursor, int(m_strName.size())));
    m_bUpdating = false;
}

// Empty text, a sign of minus or letters fail the conversion, 65536 fails the limit; `value` is
// then left untouched.
bool CDeviceInfoDlg::ReadBufferLength(unsigned& value)
{
    bool ok = false;
    const unsigned v = Edit(kBuffEdit)->text().trimmed().toUInt(&ok);
    if (!ok || v > kMaxBuffLen) {
        ShowMessage(QStringLiteral("请输入一个在0和65535之间的整数。"), MsgButtons::Ok, MsgIcon::Default, this);
        return false;
    }
    value = v;
    return true;
}

// Runs on every keystroke. A refused text, an emptied field included, is replaced by the last good
// number.
void CDeviceInfoDlg::OnChangeBufferLength()
{
    if (m_bUpdating || !m_bInitDone)
        return;
    unsigned v = 0;
    if (ReadBufferLength(v)) {
        m_nBuffLen = v;
        return;
    }
    m_bUpdating = true;
    Edit(kBuffEdit)->setText(QString::number(m_nBuffLen));
    m_bUpdating = false;
}

void CDeviceInfoDlg::OnLowWordFirst()
{
    m_nWordOrder = 0;
    ShowFields();
}

void CDeviceInfoDlg::OnHighWordFirst()
{
    m_nWordOrder = 1;
    ShowFields();
}

void CDeviceInfoDlg::OnSelchangeProtocol(int index)
{
    if (m_bUpdating)
        return;
    m_strProtocol = index >= 0 ? Combo(kProtocolCombo)->itemText(index) : QString();
}

void CDeviceInfoDlg::OnOK()
{
    if (!m_pDoc)
        return;
    unsigned buffLen = 0;
    // The fields are read again here, so that what is checked and stored is what the window shows.
    if (!ReadBufferLength(buffLen))
        return;
    m_nBuffLen = buffLen;
    m_strName = Edit(kNameEdit)->text().trimmed();
    m_nWordOrder = GetRadioIndex(kLowFirst) == 1 ? 1 : 0;

    const std::string name = ToGbk(m_strName);
    // Zero means the name is accepted; any other result is the id of the message to show.
    if (const int refusal = CheckNewDeviceName(*m_pDoc, name)) {
        ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    // Here the lower limit applies: 7 passes ReadBufferLength but is refused.
    if (m_nBuffLen < 8 || m_nBuffLen > kMaxBuffLen) {
        ShowMessage(kMsgBufferLength, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }

    // Must precede the write, which is given only a path and takes the device from the document.
    m_pDoc->StartNewDevice(name, ToGbk(m_strProtocol + QStringLiteral(".dll")), int(m_nBuffLen), m_nWordOrder);

    bool written;
    {
        // The block ends the life of `ui` before a failure message opens.
        DialogDocumentUi ui(m_pDoc, this);
        written = m_pDoc->WriteAddressTable(DeviceFile::DeviceWritePath(name));
    }
    if (!written) {
        ShowMessage(kMsgAddressTableNotSaved, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    EndDialog(IDOK);
}
