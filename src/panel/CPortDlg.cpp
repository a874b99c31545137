/*
 * Shows the project's serial port in a list and, on OK, stores the chosen name in the document and
 * its number in the global used by the running program.
 */
#include "panel/CPortDlg.h"

#include "model/CKelmTextDoc.h"

#include <QComboBox>

#include <algorithm>

int g_nDownloadPort = 1;

CPortDlg::CPortDlg(CKelmTextDoc* doc, QWidget* parent) : CTemplateDialog(152, parent, Mode::Popup), m_pDoc(doc)
{
    m_port = Combo(1115);
    OnSelChange(1115, [this] { OnSelchangePort(); });
}

bool CPortDlg::OnInitDialog()
{
    if (!m_port || !m_pDoc)
        return true;
    FillingGuard filling(this);
    const QString name = QString::fromStdString(m_pDoc->Content().m_strComPort);
    // Stays -1 for a saved name the list lacks; OnOK then stores nothing. Without a name the
    // number decides: 40 is held to 32 and selects row 31.
    int selected = -1;
    if (!name.isEmpty()) {
        for (int i = 0; i < m_port->count(); ++i)
            if (m_port->itemText(i) == name) {
                selected = i;
                break;
            }
    } else {
        // A number outside the list stops at its ends.
        selected = std::clamp(m_pDoc->Content().m_nComPort, 1, kPorts) - 1;
    }
    m_port->setCurrentIndex(selected);
    return true;
}

void CPortDlg::OnOK()
{
    const int index = m_port ? m_port->currentIndex() : -1;
    if (index >= 0 && m_pDoc) {
        // Reported here; the command marks an open project whose file changes.
        const std::string name = m_port->itemText(index).toStdString();
        m_pDoc->ApplyEdit(CDocumentEvents::Part::SerialSettings, name != m_pDoc->Content().m_strComPort,
                          CKelmTextDoc::ChangeRule::Unmarked, [&name](ProjectContent& c) { c.m_strComPort = name; });
        // The number comes from the row, not the text, so the list must run from COM1 upwards.
        g_nDownloadPort = index + 1;
    }
    EndDialog(IDOK);
}
