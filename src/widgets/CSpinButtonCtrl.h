#pragma once
// The up-down control: two arrow buttons that step a position within a range and, when asked,
// write it into a buddy edit.
#include <QWidget>

class QToolButton;

class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    // The up arrow moves towards `upper` (which may lie below `lower`).
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const { lower = m_lower; upper = m_upper; }
    // Sets the position (clamped into the range) and the buddy's text when it shows the position.
    void SetPos(int pos);
    // The position; with a buddy that shows it, read from the buddy's text first.
    int GetPos() const;
    void SetBuddy(QWidget* buddy);
    QWidget* GetBuddy() const { return m_buddy; }
    // Whether the position is written into the buddy, with or without thousands separators.
    void SetBuddyInt(bool on, bool thousands = false) { m_setBuddyInt = on; m_thousands = thousands; }
    // Whether the arrow keys in the buddy step the position.
    void SetArrowKeys(bool on) { m_arrowKeys = on; }

    // One step: +1 is the up arrow, -1 the down arrow.
    void Step(int direction);

signals:
    // Before a step; a slot may set *cancel to keep the position.
    void deltaPos(int pos, int delta, bool* cancel);
    // After the position changed by a step.
    void scrolled(int pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int Clamp(int pos) const;
    QString Format(int pos) const;

    QToolButton* m_up;
    QToolButton* m_down;
    QWidget* m_buddy = nullptr;
    int m_lower = 100, m_upper = 0; // the control's own default range
    int m_pos = 0;
    bool m_setBuddyInt = false;
    bool m_thousands = false;
    bool m_arrowKeys = false;
};
