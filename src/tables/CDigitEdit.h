#pragma once
// The password edit of dialog 209: four digits overwritten in place. A click selects the digit
// under the mouse, a drag the digits between press and release; the dialog selects the next
// digit after every accepted keystroke.
#include <QLineEdit>

class CDigitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDigitEdit(QWidget* parent = nullptr);

    // The index of the character under `pos` (the nearest one), at most the text's length.
    int CharFromPos(const QPoint& pos);

    // The character under the mouse at the last left-button press.
    int m_nDownChar = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
