/*
 * Parses up to four typed hex characters by hand and stores the result through the caller's
 * reference only once it fits one byte.
 */
#include "panel/CPingSetDlg.h"

#include "widgets/CDataExchange.h"
#include "widgets/MessageBox.h"
#include "res/StringTable.h"

CPingSetDlg::CPingSetDlg(int& pingAddress, QWidget* parent)
    : CTemplateDialog(168, parent, Mode::Popup), m_rPingAddress(pingAddress)
{
}

void CPingSetDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(1143, m_strAddress, 4);
}

void CPingSetDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const QString text = m_strAddress.toUpper();
    int value = 0;
    for (const QChar c : text) {
        int digit = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        if (digit < 0) {
            ShowMessage(kMsgHexExpected);
            return;
        }
        // "1f" is first raised to "1F", then gives 1 and 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    // "100" gives 256: the dialog stays open with no message.
    if (value > 255)
        return;
    m_rPingAddress = value;
    EndDialog(IDOK);
}
