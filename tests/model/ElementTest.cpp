/*
 * Checks the base element on its own: default fields, scaling from element units to canvas pixels,
 * reverse colours and cell text. The scaling and drawing tests use a 486 x 178 canvas, which an
 * element of 192 x 64 units fills exactly. That fixes the factors at 2.53125 across and 2.78125
 * down, and the expected pixel values follow from them.
 */
#include "model/CElement.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(Element, Defaults)
{
    CElement e;
    EXPECT_EQ(e.m_bSelected, 0);
    EXPECT_EQ(e.m_nAddrRadix, 1);
    EXPECT_EQ(e.GetPos(), QPoint(0, 0));
    EXPECT_EQ(e.GetSize(), QSize(0, 0));
    EXPECT_EQ(e.GetStation(), 1);
    EXPECT_EQ(e.m_crFore, 0x323232u);
    EXPECT_EQ(e.m_crBack, 0xFFFFFFu);
    EXPECT_TRUE(e.Reserved1(0));
    EXPECT_TRUE(e.Reserved2(0));
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

TEST(Element, ScalingOntoTheCanvas)
{
    const QRect canvas(0, 0, 486, 178);
    struct Case { int x, y, cx, cy; int left, top, right, bottom; };
    // The size is scaled and cut to whole pixels first, then added to the uncut position. For y 20
    // and height 16 that is 55.625 + 44 = 99.625, so 99; adding the uncut 44.5 would give 100.
    const Case cases[] = {
        {0, 0, 192, 64, 0, 0, 486, 178},
        {1, 0, 1, 1, 2, 0, 4, 2},          // trunc(2.53125) = 2, trunc(2.53125 + 2) = 4
        {191, 63, 1, 1, 483, 175, 485, 177},
        {10, 20, 16, 16, 25, 55, 65, 99},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CElement e;
        e.SetPos(c.x, c.y);
        e.SetSize(c.cx, c.cy);
        const QRect r = e.CanvasRect(canvas);
        EXPECT_EQ(r.left(), c.left) << c.x;
        EXPECT_EQ(r.top(), c.top) << c.y;
        // QRect::right() is left + width - 1, so the exclusive edge is summed here instead.
        EXPECT_EQ(r.left() + r.width(), c.right) << c.x;
        EXPECT_EQ(r.top() + r.height(), c.bottom) << c.y;
    }
    // The canvas origin is not added.
    EXPECT_EQ(CElement::ScaleToCanvas(QRect(100, 100, 486, 178), 1, 0, 1, 1).left(), 2);
}

TEST(Element, ReverseVideoAndCellText)
{
    CElement e;
    e.SetReverseColours(true);
    EXPECT_EQ(e.m_crFore, 0xFFFFFFu);
    EXPECT_EQ(e.m_crBack, 0x323232u);
    e.SetReverseColours(false);
    EXPECT_EQ(e.m_crFore, 0x323232u);
    EXPECT_EQ(e.m_crBack, 0xFFFFFFu);

    e.SetSize(32, 16);
    // Width 32 gives 4 cells at height 16 and 2 at height 32: a cell is half as wide as the
    // element is high.
    EXPECT_EQ(e.CellCount(), 4);
    e.SetSize(32, 32);
    EXPECT_EQ(e.CellCount(), 2);

    // Drawing onto an image: the background fills the cell rectangle, the base Draw nothing.
    QImage img(486, 178, QImage::Format_RGB32);
    img.fill(Qt::green);
    QPainter p(&img);
    e.SetPos(0, 0);
    e.SetSize(32, 16);
    e.Draw(img.rect(), &p);
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::green));
    e.SetReverseColours(true);
    const QRect r = e.CanvasRect(img.rect());
    e.DrawCellText(&p, r, "12");
    p.end();
    EXPECT_EQ(img.pixelColor(r.right() - 1, r.top() + 1), QColor(0x32, 0x32, 0x32));
    EXPECT_EQ(img.pixelColor(r.right() + 2, r.top() + 1), QColor(Qt::green));
}
