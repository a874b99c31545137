/*
 * Steps a position between two bounds with a pair of arrow buttons and can mirror it in a buddy's
 * text. Button clicks and, when switched on, the buddy's Up and Down keys meet in Step, which
 * reads the current position, offers the move to the deltaPos slots and stores it through SetPos.
 * While the buddy shows the position, a number typed there is the start of the next step.
 */
#include "widgets/CSpinButtonCtrl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent*)
{
    const int h = height() / 2;
    m_up->setGeometry(0, 0, width(), h);
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    m_down->setGeometry(0, h, width(), height() - h);
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

int CSpinButtonCtrl::Clamp(int pos) const
{
    // std::clamp needs its bounds in order, and the range may be inverted: with 100..0, 120
    // becomes 100.
    return std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

QString CSpinButtonCtrl::Format(int pos) const
{
    if (!m_thousands)
        return QString::number(pos);
    QLocale c(QLocale::C);
    // The C locale leaves out group separators by default; with this reset 1234567 becomes
    // "1,234,567".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(pos);
}

static QString BuddyText(QWidget* buddy)
{
    if (auto* e = qobject_cast<QLineEdit*>(buddy))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(buddy))
        return l->text();
    return {};
}

void CSpinButtonCtrl::SetPos(int pos)
{
    m_pos = Clamp(pos);
    if (m_setBuddyInt && m_buddy) {
        const QString text = Format(m_pos);
        if (auto* e = qobject_cast<QLineEdit*>(m_buddy))
            e->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(m_buddy))
            l->setText(text);
    }
}

int CSpinButtonCtrl::GetPos() const
{
    if (m_setBuddyInt && m_buddy) {
        QString text = BuddyText(m_buddy);
        // toInt refuses the separators Format may have written.
        text.remove(QLatin1Char(','));
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (ok)
            return Clamp(v);
    }
    return m_pos;
}

void CSpinButtonCtrl::SetBuddy(QWidget* buddy)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void CSpinButtonCtrl::Step(int direction)
{
    if (!isEnabled())
        return;
    const int pos = GetPos();
    // An inverted range reverses the sign: with 100..0 the up arrow takes 40 to 41 * -1 steps
    // nowhere but down towards 0, that is to 39.
    const int delta = (m_upper >= m_lower ? 1 : -1) * (direction > 0 ? 1 : -1);
    // Told also at the end of the range, where the position stays: a page may step its
    // field itself.
    bool cancel = false;
    emit deltaPos(pos, delta, &cancel);
    const int next = Clamp(pos + delta);
    if (cancel || next == pos)
        return;
    SetPos(next);
    emit scrolled(m_pos);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && m_arrowKeys && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // Swallowed, so that the buddy does not act on the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
