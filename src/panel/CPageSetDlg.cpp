/*
 * Edits a page range on member copies, so that leaving without OK keeps the caller's two integers
 * as they were.
 */
#include "panel/CPageSetDlg.h"

#include "widgets/CDataExchange.h"

CPageSetDlg::CPageSetDlg(int& startPage, int& endPage, QWidget* parent)
    : CTemplateDialog(143, parent, Mode::Popup), m_nStartPage(startPage), m_nEndPage(endPage), m_rStartPage(startPage),
      m_rEndPage(endPage)
{
}

bool CPageSetDlg::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CPageSetDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(1058, m_nEndPage, 0, 255);
    dx.Int(1057, m_nStartPage, 0, 255);
}

void CPageSetDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Reached only after both numbers were read, so the pair changes together.
    m_rStartPage = m_nStartPage;
    m_rEndPage = m_nEndPage;
    EndDialog(IDOK);
}
