/*
 * Implements a dock bar whose title is a self-drawn gripper band with a close button. The band
 * keeps no state: it forwards mouse events to UpdateStates in the bar's coordinates and paints
 * from the flags the bar holds. OnUpdateCmdUI feeds the same method from the global cursor, which
 * also picks up focus changes that bring the band no mouse event. The band is repainted only when
 * a flag changes.
 */
#include "app/CCoolBar.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

// The gripper band that stands in for the bar's title.
class CCoolBarTitle : public QWidget {
public:
    explicit CCoolBarTitle(CCoolBar* bar) : QWidget(bar), m_bar(bar)
    {
        // Without tracking, moves arrive only while a button is held, and the hover frame would
        // not appear.
        setMouseTracking(true);
        setFixedHeight(bar->m_cyGripper + 2);
    }

    QSize sizeHint() const override { return QSize(40, m_bar->m_cyGripper + 2); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        const QColor light = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        const QRect close = m_bar->CloseRect();
        // Two raised bars of 3 pixels, one right below the other.
        const int left = 2, right = close.left() - 3;
        for (int top : {3, 6}) {
            // On a very narrow bar the close button leaves no room for the gripper.
            if (right <= left)
                break;
            const QRect bar(QPoint(left, top), QPoint(right, top + 2));
            p.setPen(light);
            p.drawLine(bar.topLeft(), bar.topRight());
            p.drawLine(bar.topLeft(), bar.bottomLeft());
            p.setPen(shadow);
            p.drawLine(bar.bottomLeft(), bar.bottomRight());
            p.drawLine(bar.topRight(), bar.bottomRight());
        }
        // The close button: a cross, framed raised on hover and sunken while pressed.
        if (m_bar->m_bClosePressed || m_bar->m_bCloseHover) {
            const bool sunken = m_bar->m_bClosePressed;
            p.setPen(sunken ? shadow : light);
            p.drawLine(close.topLeft(), close.topRight());
            p.drawLine(close.topLeft(), close.bottomLeft());
            // Swapping light and shadow turns the raised frame into a sunken one.
            p.setPen(sunken ? light : shadow);
            p.drawLine(close.bottomLeft(), close.bottomRight());
            p.drawLine(close.topRight(), close.bottomRight());
        }
        const QRect cross = close.adjusted(3, 3, -3, -3).translated(m_bar->m_bClosePressed ? QPoint(1, 1) : QPoint());
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1));
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.bottomLeft(), cross.topRight());
    }

    void mouseMoveEvent(QMouseEvent* e) override { Track(e); }
    void mousePressEvent(QMouseEvent* e) override { Track(e); }
    // A click on the close area hides nothing.
    void mouseReleaseEvent(QMouseEvent* e) override { Track(e); }
    // The close area starts at y = 1, so this point lies outside it and clears both hover and
    // pressed.
    void leaveEvent(QEvent*) override { m_bar->UpdateStates(QPoint(-1, -1), false); }

private:
    void Track(QMouseEvent* e)
    {
        // On a release, buttons() no longer contains the released button, so the pressed look ends
        // here too.
        m_bar->UpdateStates(mapTo(m_bar, e->position().toPoint()), e->buttons() & Qt::LeftButton);
        // An accepted event does not travel on to the parent dock widget.
        e->accept();
    }

    CCoolBar* m_bar;
};

CCoolBar::CCoolBar(const QString& title, QWidget* parent, QSize defaultSize, bool gripper, int id)
    : QDockWidget(title, parent), m_hWndNotify(parent), m_defaultSize(defaultSize)
{
    Q_UNUSED(gripper);  // the bar always has its gripper
    // QMainWindow tells dock widgets apart by object name when it saves and restores its layout,
    // so ids should differ between bars.
    setObjectName(QString::number(id));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    m_title = new CCoolBarTitle(this);
    setTitleBarWidget(m_title);
    m_ptClose = CloseRect().topLeft();
}

CCoolBar::~CCoolBar() = default;

QRect CCoolBar::CloseRect() const
{
    // Falls back on the bar's own width while there is no title band.
    const int w = m_title ? m_title->width() : width();
    return QRect(w - kCloseSize - 2, 1, kCloseSize, kCloseSize);
}

bool CCoolBar::HitClose(const QPoint& pt) const
{
    return CloseRect().contains(pt);
}

void CCoolBar::UpdateStates(const QPoint& cursor, bool leftDown)
{
    // Recomputed each time because the close area moves with the width of the band.
    m_ptClose = CloseRect().topLeft();
    const bool over = HitClose(cursor);
    // Pressed depends only on the current position and button, so dragging onto the area with the
    // button held shows it pressed as well.
    const bool pressed = over && leftDown;
    const bool hover = over && !leftDown;
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false for the bar itself: only focus in a descendant counts.
    const bool inside = focus && isAncestorOf(focus);
    if (pressed != m_bClosePressed || hover != m_bCloseHover || inside != m_bFocusInside) {
        m_bClosePressed = pressed;
        m_bCloseHover = hover;
        m_bFocusInside = inside;
        if (m_title)
            m_title->update();
    }
}

void CCoolBar::OnUpdateCmdUI()
{
    UpdateStates(mapFromGlobal(QCursor::pos()), QApplication::mouseButtons() & Qt::LeftButton);
}
