#pragma once
// The main window's left bar: a dock that only the width separator resizes, with a gripper band
// and a close-button area that shows hover and pressed states but hides nothing.
#include <QDockWidget>
#include <QPoint>
#include <QRect>
#include <QSize>

class CCoolBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kCloseSize = 13;

    CCoolBar(const QString& title, QWidget* parent, QSize defaultSize, bool gripper, int id);
    ~CCoolBar() override;

    bool HasGripper() const { return true; }
    QSize DefaultSize() const { return m_defaultSize; }
    // The close-button area in the bar's coordinates.
    QRect CloseRect() const;
    // Whether `pt` (bar coordinates) lies on the close-button area (HTCLOSE).
    bool HitClose(const QPoint& pt) const;
    // The idle pass: hover, pressed and focus states from the cursor and the focus; repaints
    // the gripper band when one of them changed.
    void OnUpdateCmdUI();

    int m_cyGripper = 12;
    bool m_bClosePressed = false;
    bool m_bCloseHover = false;
    QPoint m_ptClose{0, 0};
    bool m_bFocusInside = false;
    QWidget* m_hWndNotify = nullptr;

private:
    friend class CCoolBarTitle;
    void UpdateStates(const QPoint& cursor, bool leftDown);

    QSize m_defaultSize;
    QWidget* m_title = nullptr;
};
