#include "editor/CCopyScreenDlg.h"

#include "widgets/CDataExchange.h"
#include "editor/CKelmTextView.h"
#include "model/CKelmTextDoc.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QLineEdit>

CCopyScreenDlg::CCopyScreenDlg(CKelmTextView* view, int source)
    : CTemplateDialog(159, view ? view->window() : nullptr), m_pView(view), m_nSource(source)
{
    m_spinTarget = Spin(1137);
    if (QLineEdit* edit = Edit(1136))
        connect(edit, &QLineEdit::textChanged, HandlerContext(), [this] { RunGuarded([this] { OnChangeTarget(); }); });
}

bool CCopyScreenDlg::OnInitDialog()
{
    if (m_spinTarget)
        m_spinTarget->SetRange(1, ScreenRecord::kMaxNumber);
    m_strSource = QString::number(m_nSource);
    const std::vector<ScreenRecord>& screens = m_pView->GetDocument()->GetScreens();
    if (screens.size() == 1)
        m_nTarget = unsigned(screens.front().number + 1);
    for (size_t i = 1; i < screens.size(); ++i)
        if (screens[i].number > screens[i - 1].number)
            m_nTarget = unsigned(screens[i].number + 1);
    if (m_nTarget > ScreenRecord::kMaxNumber)
        m_nTarget = 65534;
    WriteControls();
    m_bInitDone = 1;
    return true;
}

bool CCopyScreenDlg::ReadControls()
{
    long long target = 0;
    if (!CDataExchange::ReadInt(*this, 1136, 1, ScreenRecord::kMaxNumber, &target))
        return false;
    m_nTarget = unsigned(target);
    return true;
}

void CCopyScreenDlg::WriteControls()
{
    FillingGuard filling(this);
    SetDlgItemText(1135, m_strSource);
    SetDlgItemText(1136, QString::number(m_nTarget));
}

void CCopyScreenDlg::OnChangeTarget()
{
    if (!m_bInitDone || IsFilling())
        return;
    const unsigned previous = m_nTarget;
    if (!ReadControls() || m_nTarget == 0 || m_nTarget > ScreenRecord::kMaxNumber)
        m_nTarget = previous;
    WriteControls();
}

void CCopyScreenDlg::OnOK()
{
    if (!ReadControls())
        return;
    EndDialog(IDOK);
}
