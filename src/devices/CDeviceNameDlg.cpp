/*
 * Offers the document's device name for editing and closes with IDOK only when CheckNewDeviceName
 * accepts the trimmed result. The document is only read; the caller takes the name from m_strName.
 */
#include "devices/CDeviceNameDlg.h"

#include "devices/DeviceNameCheck.h"
#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "widgets/CDataExchange.h"
#include "widgets/MessageBox.h"

CDeviceNameDlg::CDeviceNameDlg(const CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(212, parent, Mode::Popup), m_pDoc(doc)
{
}

void CDeviceNameDlg::DoDataExchange(CDataExchange& dx) { dx.Text(1000, m_strName); }

bool CDeviceNameDlg::OnInitDialog()
{
    m_strName = m_pDoc ? FromGbk(m_pDoc->Content().m_strDevice) : QString();
    UpdateData(false);
    return true;
}

void CDeviceNameDlg::OnOK()
{
    // UpdateData(true) brings the typed text into m_strName, so it must precede the trimming.
    if (!m_pDoc || !UpdateData(true))
        return;
    m_strName = m_strName.trimmed();
    if (const int refusal = CheckNewDeviceName(*m_pDoc, ToGbk(m_strName))) {
        ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    EndDialog(IDOK);
}
