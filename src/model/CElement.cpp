/*
 * Holds what screen elements share: position and size in panel units, station and colours, plus
 * the step from panel units to canvas pixels. ScaleToCanvas does that conversion, and CanvasRect
 * applies it to the element's own rectangle. Draw does nothing here, so a kind with something to
 * show overrides it.
 */
#include "model/CElement.h"

#include "platform/TextCodec.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

QColor ToQColor(COLORREF cr)
{
    // Red is in the lowest byte: 0x0000FF is pure red.
    return QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int((cr >> 16) & 0xFF));
}

CElement::CElement() = default;
CElement::~CElement() = default;

void CElement::Draw(QRect, QPainter*) {}
bool CElement::Reserved1(int) { return true; }
bool CElement::Reserved2(int) { return true; }

void CElement::SetSize(int cx, int cy)
{
    m_cx = cx;
    m_cy = cy;
}

void CElement::SetPos(int x, int y)
{
    m_x = x;
    m_y = y;
}

QPoint CElement::GetPos() const { return QPoint(m_x, m_y); }
QSize CElement::GetSize() const { return QSize(m_cx, m_cy); }
void CElement::SetStation(int station) { m_nStation = station; }
int CElement::GetStation() const { return m_nStation; }

QRect CElement::ScaleToCanvas(const QRect& rcCanvas, int x, int y, int cx, int cy)
{
    // Single-precision 1/192 and 1/64, as the canvas and hit tests expect.
    const float fx = float(rcCanvas.width()) * 0.0052083335f;
    const float fy = float(rcCanvas.height()) * 0.015625f;
    const int left = int(float(x) * fx);
    const int top = int(float(y) * fy);
    // The width is added to the already truncated left edge, so rounding depends on the position:
    // at 1.5 pixels per unit, x = 1 and cx = 1 give left 1, right 2 and a width of 1.
    const int right = int(float(cx) * fx + float(left));
    const int bottom = int(float(cy) * fy + float(top));
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect CElement::CanvasRect(const QRect& rcCanvas) const
{
    return ScaleToCanvas(rcCanvas, m_x, m_y, m_cx, m_cy);
}

void CElement::SetReverseColours(bool reverse)
{
    m_crFore = reverse ? kElemBackDefault : kElemForeDefault;
    m_crBack = reverse ? kElemForeDefault : kElemBackDefault;
}

int CElement::CellCount() const
{
    return m_cy == 16 ? m_cx / 8 : m_cx / 16;
}

void CElement::DrawCellText(QPainter* pDC, const QRect& rc, const std::string& gbkText) const
{
    if (!pDC || rc.isEmpty())
        return;
    const int cells = CellCount();
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setWeight(QFont::Black);
    font.setPixelSize(qMax(1, rc.height()));
    if (cells > 0) {
        // Stretch the face so that one cell of text is rc.width()/cells wide.
        const qreal natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        // Whole pixels per cell: 100 pixels over 8 cells give 12. With more cells than pixels this
        // is 0 and the font stays unstretched.
        const qreal wanted = qreal(rc.width() / cells);
        // A stretch of 100 is the natural width, so a digit 10 pixels wide that should fill 15
        // gets 150.
        if (natural > 0 && wanted > 0)
            font.setStretch(qBound(1, int(wanted * 100.0 / natural), 4000));
    }
    pDC->save();
    pDC->setFont(font);
    pDC->fillRect(rc, ToQColor(m_crBack));
    pDC->setPen(ToQColor(m_crFore));
    pDC->drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromGbk(gbkText));
    pDC->restore();
}
