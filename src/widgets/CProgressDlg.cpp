#include "widgets/CProgressDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QWindow>

CProgressDlg::CProgressDlg(QWidget* parent) : CTemplateDialog(204, parent, Mode::Popup)
{
    m_stText = Static(1191);
    m_progress = Progress(1186);
    setModal(false);
}

bool CProgressDlg::OnInitDialog()
{
    if (m_progress)
        m_progress->setRange(0, 15);
    return true;
}

void CProgressDlg::showEvent(QShowEvent* event)
{
    CTemplateDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isVisible()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
}

bool CProgressDlg::Create()
{
    if (!m_stText || !m_progress || !CTemplateDialog::Create())
        return false;
    show();
    Paint(this);
    return true;
}

void CProgressDlg::Paint(QWidget* w)
{
    if (!isVisible())
        return;
    // Until the window system has shown the window, only its own events make it appear; user
    // input stays queued so that nothing of the running operation is re-entered from the keyboard
    // or the mouse.
    if (windowHandle() && !windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    w->repaint();
}

void CProgressDlg::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void CProgressDlg::SetText(const QString& text)
{
    if (!m_stText)
        return;
    m_stText->setText(text);
    Paint(m_stText);
}

void CProgressDlg::SetRange(int lower, int upper)
{
    if (!m_progress)
        return;
    m_progress->setRange(lower, upper);
    Paint(m_progress);
}

void CProgressDlg::SetPos(int pos)
{
    if (!m_progress)
        return;
    // Out-of-range positions stop at the ends, as a progress control's do.
    const int value = std::clamp(pos, m_progress->minimum(), m_progress->maximum());
    // An operation that steps quickly would spend its time drawing the bar: it is drawn at
    // most every kRepaintMs, and always at its end.
    m_progress->setUpdatesEnabled(false);
    m_progress->setValue(value);
    m_progress->setUpdatesEnabled(true);
    const qint64 now = m_clock();
    if (value == m_progress->maximum() || m_paintedAt < 0 || now - m_paintedAt >= kRepaintMs) {
        Paint(m_progress);
        m_paintedAt = now;
    }
}

int CProgressDlg::GetPos() const { return m_progress ? m_progress->value() : 0; }

void CProgressDlg::GetRange(int& lower, int& upper) const
{
    lower = m_progress ? m_progress->minimum() : 0;
    upper = m_progress ? m_progress->maximum() : 0;
}

void CProgressDlg::SetBarFocus()
{
    if (m_progress) {
        m_progress->setFocusPolicy(Qt::StrongFocus);
        m_progress->setFocus();
    }
}

void CProgressDlg::DestroyWindow()
{
    hide();
    close();
}
