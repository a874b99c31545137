#include "editor/CViewUi.h"

#include "editor/CCopyScreenDlg.h"
#include "editor/CKelmTextView.h"
#include "editor/CNewScreenDlg.h"
#include "editor/CPaneCtrl.h"
#include "editor/IViewFrame.h"
#include "widgets/CProgressDlg.h"
#include "widgets/MessageBox.h"

void CViewUi::ShowMessage(int stringId)
{
    ::ShowMessage(stringId, MsgButtons::Ok);
}

int CViewUi::Ask(const QString& text, int buttons)
{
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

void CViewUi::TreeInsertScreen(int number, const QString& text, int position)
{
    if (IViewFrame* frame = m_pView->Frame())
        frame->TreeInsertScreen(number, text, position);
}

void CViewUi::TreeSetScreenText(int number, const QString& text)
{
    if (IViewFrame* frame = m_pView->Frame())
        frame->TreeSetScreenText(number, text);
}

bool CViewUi::TreeSelectScreen(int number)
{
    IViewFrame* frame = m_pView->Frame();
    return frame && frame->TreeSelectScreen(number);
}

void CViewUi::SetAddressMode(int mode)
{
    if (IViewFrame* frame = m_pView->Frame())
        frame->SetAddressMode(mode);
}

void CViewUi::ClearCanvasFileFlag()
{
    if (CPaneCtrl* canvas = m_pView->GetCanvas())
        canvas->m_nFileFlag = 0;
}

void CViewUi::InvalidateCanvas()
{
    if (CPaneCtrl* canvas = m_pView->GetCanvas())
        canvas->update();
}

void CViewUi::UpdateAllViews()
{
    m_pView->update();
    InvalidateCanvas();
}

void CViewUi::TreeRemoveScreens()
{
    if (IViewFrame* frame = m_pView->Frame())
        frame->TreeRemoveScreens();
}

// The property pages come with their own lists; until then there is nothing to refill.
void CViewUi::FillTypeAndGroupCombos(Page, int) {}
void CViewUi::ReloadAddressCombos(Page, CElement*) {}
void CViewUi::RelistGroups(Page, CElement*, int) {}
void CViewUi::PointPage(Page, CElement*) {}
void CViewUi::RebindVisiblePage() {}
void CViewUi::RefreshPasswordCombos(int, CElement*, int) {}

void CViewUi::ShowScreenPage(const ScreenRecord& screen)
{
    m_pView->FillScreenPage(screen);
}

void CViewUi::ShowOnlyScreenPage()
{
    m_pView->ShowScreenPage();
}

bool CViewUi::HasCanvas()
{
    return m_pView->HasCanvas();
}

void CViewUi::RunNewScreenDialog()
{
    CNewScreenDlg dlg(m_pView);
    dlg.DoModal();
}

bool CViewUi::RunCopyScreenDialog(int source, int* target)
{
    CCopyScreenDlg dlg(m_pView, source);
    if (dlg.DoModal() != IDOK)
        return false;
    if (target)
        *target = int(dlg.m_nTarget);
    return true;
}
