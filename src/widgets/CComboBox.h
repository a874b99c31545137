#pragma once
// The combo box of the templates: QComboBox with the list's opening and closing reported, and
// no inline completion in the editable kind (names are typed to match exactly).
#include <QComboBox>

class CComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;
    bool IsDroppedDown() const { return m_dropped; }
    // True while closeUp is sent for a close that input in the list caused (a row clicked,
    // Enter): Qt applies the chosen row only after closeUp, by the row's place in the list, so
    // the list must not be refilled before then.
    bool IsClosingOnPick() const { return m_closingOnPick; }
    // Opens the list while the user types into the box: the keys that edit text keep reaching
    // the box's edit instead of the list.
    void ShowPopupWhileTyping();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Before the list opens, so that a slot may still fill it.
    void dropDown();
    // After the list closed, whether or not a row was chosen.
    void closeUp();

private:
    bool m_dropped = false;
    bool m_typing = false;
    bool m_listInput = false;  // a key or a click reached the open list
    bool m_closingOnPick = false;
};
