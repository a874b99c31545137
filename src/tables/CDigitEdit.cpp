#include "tables/CDigitEdit.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

CDigitEdit::CDigitEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(4);
    // A letter never reaches the text, so the selection stays where it was.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

int CDigitEdit::CharFromPos(const QPoint& pos)
{
    // The boundary nearest to a point half a digit to the left is the left edge of the digit
    // under the point.
    const int half = fontMetrics().horizontalAdvance(QLatin1Char('0')) / 2;
    const int at = cursorPositionAt(QPoint(pos.x() - half, pos.y()));
    return std::clamp(at, 0, int(text().size()));
}

void CDigitEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_nDownChar = CharFromPos(event->position().toPoint());
}

void CDigitEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int up = CharFromPos(event->position().toPoint());
    // setSelection(start, length) leaves the caret at start + length.
    if (m_nDownChar > up)
        setSelection(up, m_nDownChar - up);
    else if (m_nDownChar == up)
        setSelection(up, 1);
    else
        setSelection(m_nDownChar, up - m_nDownChar);
}
