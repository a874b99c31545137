/*
 * Adapts the document's UI requests to the view: messages and questions go to the global
 * message-box helper, while the progress calls work on the dialog the view holds and do nothing
 * while it has none.
 */
#include "editor/CViewUi.h"

#include "editor/CKelmTextView.h"
#include "widgets/CProgressDlg.h"
#include "widgets/MessageBox.h"

void CViewUi::ShowMessage(int stringId)
{
    ::ShowMessage(stringId, MsgButtons::Ok);
}

int CViewUi::Ask(const QString& text, int buttons)
{
    // A button set other than the two below falls back to a lone Ok, so the caller then gets IDOK,
    // as for any result not listed in the second switch.
    MsgButtons b = MsgButtons::Ok;
    switch (buttons) {
    case MB_YESNO: b = MsgButtons::YesNo; break;
    case MB_YESNOCANCEL: b = MsgButtons::YesNoCancel; break;
    default: break;
    }
    switch (::ShowMessage(text, b)) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

bool CViewUi::OpenProgress(int titleId, int textId)
{
    return m_pView->OpenProgress(titleId, textId);
}

void CViewUi::SetProgressRange(int low, int high)
{
    if (m_pView->m_pProgressDlg)
        m_pView->m_pProgressDlg->SetRange(low, high);
}

void CViewUi::SetProgressPos(int pos)
{
    if (m_pView->m_pProgressDlg)
        m_pView->m_pProgressDlg->SetPos(pos);
}

void CViewUi::StepProgress()
{
    if (CProgressDlg* dlg = m_pView->m_pProgressDlg)
        dlg->SetPos(dlg->GetPos() + 1);
}

void CViewUi::CloseProgress()
{
    m_pView->CloseProgress();
}
