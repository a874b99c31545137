/*
 * Pins down the chart element in its two forms, line chart and bar graph: defaults, file record,
 * incoming values, copying and drawing. The record tests write an element, compare the bytes with
 * literals and read them into a fresh element, so that writer and reader cannot drift together
 * unnoticed. They run with device addresses unless a test calls UseMode(0), which must come before
 * the write or read it is meant for. The drawing tests either probe single pixels of a bar painted
 * by DrawBarInto or go through DrawOnCanvas.
 */
#include "ElementFixture.h"

#include "model/CChartElement.h"
#include "res/StringTable.h"

#include <vector>

namespace {

class ChartElementTest : public ElementRecordTest {};

// No drawing test sets colours, so these must match the ones a new chart draws with.
const QColor kFore(0x32, 0x32, 0x32);
const QColor kBack(255, 255, 255);

// Paints one bar with some margin to the right and below. Magenta is neither chart colour, so a
// magenta pixel proves that nothing was drawn there, while kBack proves that the bar's background
// was.
QImage DrawBarInto(CChartElement& c, const QRect& rc, int direction)
{
    QImage img(rc.right() + 10, rc.bottom() + 10, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    c.DrawBar(&p, rc, direction);
    return img;
}

}  // namespace

TEST_F(ChartElementTest, DefaultsAndPreviewPoints)
{
    CChartElement line(true), bar(false);
    EXPECT_TRUE(line.IsLineChart());
    EXPECT_FALSE(bar.IsLineChart());
    // Four samples give five points, since both ends of the line count. They are made up from the
    // scales: the zero, then two thirds, one third and one half of the span, then a third again.
    EXPECT_EQ(line.m_samples, (std::vector<int>{0, 43690, 21845, 32767, 21845}));
    EXPECT_EQ(bar.m_nFull, 0xFFFF);
    EXPECT_EQ(bar.m_nValue, 0x5555);
    EXPECT_EQ(bar.GetDirection(), 1);
    EXPECT_EQ(line.GetSamples(), 4);
    EXPECT_EQ(line.GetInterval(), 2);
    EXPECT_EQ(line.m_strAddr, "0");

    // A line chart has no direction to choose: the call returns 0 and the old value stays.
    EXPECT_EQ(line.SetDirection(3), 0);
    EXPECT_EQ(line.GetDirection(), 1);
    EXPECT_EQ(bar.SetDirection(4), 1);
    EXPECT_EQ(bar.GetDirection(), 4);

    // Signed 16-bit form: the scales taken as signed 16-bit numbers.
    line.SetSigned(true);
    line.m_nZero = 0xFF9C;  // -100 as read from a file
    line.m_nFull = 100;
    line.m_nSamples = 3;
    line.BuildPreviewPoints();
    // The thirds use whole-number division: the span is 200, 200 / 3 is 66, so the points are
    // -100, -100 + 132 = 32, -100 + 66 = -34 and -100 + 100 = 0. Dividing after multiplying would
    // give 33 for the second.
    EXPECT_EQ(line.m_samples, (std::vector<int>{-100, 32, -34, 0}));
}

TEST_F(ChartElementTest, SixteenAndThirtyTwoBitForms)
{
    CChartElement bar(false), line(true);
    EXPECT_TRUE(bar.Is16BitForm());
    bar.m_nRegCount = 2;
    EXPECT_FALSE(bar.Is16BitForm());
    // Put back to 1 so that the width alone is seen to end the 16-bit form; for a bar either
    // condition is enough.
    bar.m_nRegCount = 1;
    bar.m_nWidth = 32;
    EXPECT_FALSE(bar.Is16BitForm());
    line.m_nRegCount = 2;  // a line chart goes by its own count
    EXPECT_TRUE(line.Is16BitForm());
    line.m_nLineRegCount = 2;
    EXPECT_FALSE(line.Is16BitForm());
}

TEST_F(ChartElementTest, NewLineChartRecordByteForByte)
{
    CChartElement c(true);
    c.SetPos(10, 8);
    c.SetSize(56, 48);
    c.m_strGroup = "D";
    c.m_strName = "D10";
    const std::string expected = Bytes({0x01, 0x01, 10, 8, 56, 48, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x04,
                                        0x02, 0x00, 0x10, 0x00, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(Hex(Write(&c)), Hex(expected));

    // The element ends up in the document's current list, so the plain pointer is kept beforehand
    // to look at it after the read.
    auto r = std::make_unique<CChartElement>(true);
    CChartElement* raw = r.get();
    Read(expected, r, true);
    EXPECT_EQ(raw->GetPos(), QPoint(10, 8));
    EXPECT_EQ(raw->GetSize(), QSize(56, 48));
    EXPECT_EQ(raw->m_strGroup, "D");
    EXPECT_EQ(raw->m_strName, "D10");
    // The record holds no text. The type comes from the string table, and group and name are found
    // again through the device's address groups.
    EXPECT_EQ(raw->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(raw->m_nFull, 0xFFFF);
    EXPECT_EQ(raw->m_nInterval, 2);
    // The points are not stored either; the reader builds them from the scales and the sample
    // count.
    EXPECT_EQ(raw->m_samples, (std::vector<int>{0, 43690, 21845, 32767, 21845}));
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentElements()[0], (ElementRef{ELEM_CHART, raw}));
}

TEST_F(ChartElementTest, LineChartThirtyTwoBitAndPreviewFromFile)
{
    CChartElement c(true);
    c.m_nLineRegCount = 2;
    c.SetHex(true);
    c.m_nSamples = 6;
    c.m_nInterval = 300;
    c.m_nZero = 0;
    c.m_nFull = 300;
    const std::string rec = Write(&c);
    ASSERT_EQ(rec.size(), 23u);
    EXPECT_EQ(uint8_t(rec[10]), 0x01);
    // The interval is stored low byte first, unlike the scales below, which are stored high byte
    // first: 300 is 2C 01 here and 01 2C there.
    EXPECT_EQ(Hex(rec.substr(12, 2)), Hex(Bytes({0x2C, 0x01})));
    EXPECT_EQ(Hex(rec.substr(15)), Hex(Bytes({0, 0, 0, 0, 0, 0, 0x01, 0x2C})));
    auto r = std::make_unique<CChartElement>(true);
    CChartElement* raw = r.get();
    Read(rec, r, true);
    EXPECT_EQ(raw->m_nLineRegCount, 2);
    EXPECT_TRUE(raw->IsHex());
    EXPECT_EQ(raw->m_nInterval, 300);
    // Six samples give seven points, although the element written still held its five default
    // ones. With a span of 300 the third is 100 and the half 150, and the two alternate after the
    // first three points.
    EXPECT_EQ(raw->m_samples, (std::vector<int>{0, 200, 100, 150, 100, 150, 100}));
}

TEST_F(ChartElementTest, BarGraphRecordByteForByte)
{
    CChartElement c(false);
    c.SetSize(16, 48);
    c.SetStation(2);
    c.m_nWidth = 32;
    c.m_strGroup = "DD";
    c.m_strName = "DD2";
    c.SetSigned(true);
    c.SetDirection(2);
    // 100000 is 0x186A0 and needs more than 16 bits. The width of 32 set above is what gives each
    // scale four bytes.
    c.m_nFull = 100000;
    const std::string expected = Bytes({0x00, 0x01, 0, 0, 16, 48, 0x02, 0x01, 0x02, 0x03, 0x02, 0x02, 0x20,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x86, 0xA0});
    EXPECT_EQ(Hex(Write(&c)), Hex(expected));

    auto r = std::make_unique<CChartElement>(false);
    CChartElement* raw = r.get();
    Read(expected, r, true);
    EXPECT_EQ(raw->m_nFull, 100000);
    EXPECT_EQ(raw->m_nZero, 0);
    EXPECT_EQ(raw->GetDirection(), 2);
    EXPECT_TRUE(raw->IsSigned());
    EXPECT_FALSE(raw->IsHex());
    EXPECT_EQ(raw->GetStation(), 2);
    EXPECT_EQ(raw->m_strType, LoadStrGbk(61300));
    EXPECT_EQ(raw->m_strGroup, "DD");
    EXPECT_EQ(raw->m_strName, "DD2");

    // 16-bit form: 17 bytes, scales as two big-endian words; a negative zero keeps its low 16 bits.
    CChartElement s(false);
    s.m_nZero = -2;
    s.m_nFull = 1000;
    const std::string rec16 = Write(&s);
    ASSERT_EQ(rec16.size(), 17u);
    EXPECT_EQ(Hex(rec16.substr(7, 3)), Hex(Bytes({0x00, 0xFF, 0xFF})));  // unbound
    EXPECT_EQ(Hex(rec16.substr(13)), Hex(Bytes({0xFF, 0xFE, 0x03, 0xE8})));
}

TEST_F(ChartElementTest, PlainAddressMode)
{
    UseMode(0);
    CChartElement bar(false);
    bar.m_strAddr = "123";
    const std::string rec = Write(&bar);
    // In this mode a bar stores its address as text, a length byte and then the digits, so the
    // record grows with the address.
    EXPECT_EQ(Hex(rec.substr(7, 4)), Hex(Bytes({0x03, '1', '2', '3'})));
    ASSERT_EQ(rec.size(), 7u + 4u + 3u + 4u);
    auto r = std::make_unique<CChartElement>(false);
    CChartElement* raw = r.get();
    Read(rec, r, true);
    EXPECT_EQ(raw->m_strAddr, "123");
    EXPECT_EQ(raw->m_strGroup, "");
    EXPECT_EQ(raw->m_strType, "");

    CChartElement line(true);
    line.m_strAddr = "300";
    const std::string lrec = Write(&line);
    // A line chart stores the address as a two-byte number, high byte first, so its record keeps
    // its length: 300 is 01 2C.
    EXPECT_EQ(Hex(lrec.substr(7, 3)), Hex(Bytes({0x01, 0x2C, 0x00})));
    auto l = std::make_unique<CChartElement>(true);
    CChartElement* lraw = l.get();
    Read(lrec, l, true);
    EXPECT_EQ(lraw->m_strAddr, "300");
}

// Cuts each record at every length short of the whole and expects the reader to throw without
// leaving anything behind.
TEST_F(ChartElementTest, CutRecordsAreRefused)
{
    CChartElement line(true), bar(false), bar32(false);
    bar32.m_nWidth = 32;
    // Written before the mode changes, since a bar's address takes another form in each mode. The
    // line record is tried in both.
    std::vector<std::pair<std::string, bool>> records = {{Write(&line), true}, {Write(&bar), false}, {Write(&bar32), false}};
    UseMode(0);
    bar.m_strAddr = "4567";
    records.push_back({Write(&bar), false});
    for (int mode : {1, 0}) {
        UseMode(mode);
        for (const auto& [rec, isLine] : records) {
            // The four-digit address makes the plain bar record 19 bytes long, while the other two
            // have 17 and 21, so the length tells which mode a bar belongs to.
            if (!isLine && (mode == 0) != (rec.size() == 7 + 5 + 3 + 4))
                continue;  // a bar record belongs to the mode it was written in
            // Starts at 1 because the kind byte is taken off before ReadRecord is called, as its
            // caller must do.
            for (size_t len = 1; len < rec.size(); ++len) {
                CChartElement e(isLine);
                CFile f;
                f.OpenBytes(rec.substr(0, len));
                f.ReadByte();
                EXPECT_THROW(CChartElement::ReadRecord(&f, &e, 0, *io), CFileException) << len;
                // The size stays at its default even when the cut comes after the size bytes, so
                // the fields may only be set once the whole record has been read.
                EXPECT_EQ(e.GetSize(), QSize(0, 0));
                EXPECT_TRUE(doc.GetCurrentElements().empty());
            }
        }
    }
}

TEST_F(ChartElementTest, AddValue)
{
    CChartElement line(true);
    line.m_nZero = 10;
    line.m_nFull = 20;
    // Values are held between 10 and 20. Without the signed flag, -1 in 32 bits is the largest
    // number and so ends at 20, not at 10.
    const struct { int value, bits, expected; } cases[] = {
        {5, 16, 10}, {25, 16, 20}, {15, 16, 15}, {5, 32, 10}, {-1, 32, 20}, {0x5555, 8, 20},
    };
    for (const auto& c : cases) {
        line.AddValue(c.value, c.bits);
        EXPECT_EQ(line.m_nValue, c.expected) << c.value << "/" << c.bits;
    }
    // Five points with four samples: each value drops the oldest point.
    ASSERT_EQ(line.m_samples.size(), 5u);
    // Only five of the six cases added a point. The 8-bit one is ignored: it leaves the 20 of the
    // case before it and adds nothing, otherwise the first 10 would have dropped out.
    EXPECT_EQ(line.m_samples, (std::vector<int>{10, 20, 15, 10, 20}));

    CChartElement s(false);
    s.SetSigned(true);
    s.m_nZero = -100;
    s.m_nFull = 100;
    // In signed form the 16 bits are sign-extended before the limits apply: 0xFFFF becomes -1,
    // which lies within -100 to 100.
    s.AddValue(0xFFFF, 16);
    EXPECT_EQ(s.m_nValue, -1);
    s.AddValue(-200, 32);
    EXPECT_EQ(s.m_nValue, -100);
    EXPECT_EQ(s.m_samples.size(), 5u);  // a bar graph keeps no points
    s.SetHex(true);
    s.AddValue(0x12345, 16);
    // In hex form the value passes through untouched, neither cut to 16 bits nor held to the full
    // scale of 100.
    EXPECT_EQ(s.m_nValue, 0x12345);

    // With no points to drop, the value is simply appended; the list must not be assumed to be
    // full.
    CChartElement few(true);
    few.m_samples.clear();
    few.AddValue(3, 16);
    EXPECT_EQ(few.m_samples, (std::vector<int>{3}));
}

TEST_F(ChartElementTest, CopyToTakesEverythingButAddressAndColours)
{
    CChartElement src(true);
    src.SetPos(3, 4);
    src.SetSize(56, 48);
    src.SetStation(9);
    src.m_strAddr = "55";
    src.m_strGroup = "D";
    src.m_strName = "D0";
    src.m_strType = "t";
    src.m_nSamples = 7;
    src.m_nInterval = 9;
    src.m_nLineRegCount = 2;
    src.m_nFull = 500;
    // Three points do not match seven samples, which shows that the list is copied as it is and
    // not rebuilt.
    src.m_samples = {1, 2, 3};
    src.m_crFore = 0x123456;
    CChartElement dst(true);
    src.CopyTo(&dst);
    EXPECT_EQ(dst.GetPos(), QPoint(3, 4));
    EXPECT_EQ(dst.GetSize(), QSize(56, 48));
    EXPECT_EQ(dst.GetStation(), 9);
    EXPECT_EQ(dst.m_strAddr, "0");
    EXPECT_EQ(dst.m_strGroup, "D");
    EXPECT_EQ(dst.m_strName, "D0");
    EXPECT_EQ(dst.m_strType, "t");
    EXPECT_EQ(dst.m_nSamples, 7);
    EXPECT_EQ(dst.m_nInterval, 9);
    EXPECT_EQ(dst.m_nLineRegCount, 2);
    EXPECT_EQ(dst.m_nFull, 500);
    EXPECT_EQ(dst.m_samples, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dst.m_crFore, kElemForeDefault);
}

TEST_F(ChartElementTest, BarFillIsAThirdOfTheHeight)
{
    // A new bar holds 0x5555 of 0xFFFF, which is exactly a third. The factor used is slightly
    // smaller, so 48 rows give 15.99 and the fraction is dropped, which costs a row.
    CChartElement c(false);
    const QImage img = DrawBarInto(c, QRect(0, 0, 20, 48), 1);
    // floor(48 * 0.3333333) is 15: the fill starts at bottom - 15 = row 33.
    EXPECT_EQ(img.pixelColor(12, 32), kBack);
    EXPECT_EQ(img.pixelColor(12, 33), kFore);
    EXPECT_EQ(img.pixelColor(12, 20), kBack);
    // Scale ticks left of the bar: long at the middle, short at a quarter.
    EXPECT_EQ(img.pixelColor(1, 24), kFore);
    EXPECT_EQ(img.pixelColor(1, 12), QColor(Qt::magenta));
    EXPECT_EQ(img.pixelColor(4, 12), kFore);

    const QImage down = DrawBarInto(c, QRect(0, 0, 20, 48), 2);
    // trunc(48 * 0.3333333 + 0) is 15: rows 0 to 14.
    EXPECT_EQ(down.pixelColor(12, 14), kFore);
    EXPECT_EQ(down.pixelColor(12, 15), kBack);

    const QImage right = DrawBarInto(c, QRect(0, 0, 60, 20), 4);
    // trunc(60 * 0.3333333 + 0) is 19: columns 0 to 18.
    EXPECT_EQ(right.pixelColor(18, 7), kFore);
    EXPECT_EQ(right.pixelColor(19, 7), kBack);
    EXPECT_EQ(right.pixelColor(30, 18), kFore);  // long tick at the middle below the bar

    // Direction 3 fills from the right edge. About a third of 60 columns puts the border near
    // column 40, so the probes at 45 and 35 lie clear of it.
    const QImage left = DrawBarInto(c, QRect(0, 0, 60, 20), 3);
    EXPECT_EQ(left.pixelColor(45, 7), kFore);
    EXPECT_EQ(left.pixelColor(35, 7), kBack);

    // A direction outside 1 to 4 draws no bar, not even its background: direction 1 would have
    // filled row 40.
    const QImage none = DrawBarInto(c, QRect(0, 0, 20, 48), 5);
    EXPECT_EQ(none.pixelColor(12, 40), QColor(Qt::magenta));
}

TEST_F(ChartElementTest, EqualScalesFillTheBarAndTopTheLine)
{
    CChartElement bar(false);
    // With equal scales there is no span to divide by, and the bar counts as full. Row 5 is far
    // above the 15 rows a new bar fills.
    bar.m_nFull = bar.m_nZero = 7;
    const QImage img = DrawBarInto(bar, QRect(0, 0, 20, 48), 1);
    EXPECT_EQ(img.pixelColor(12, 5), kFore);

    CChartElement line(true);
    line.m_nFull = line.m_nZero = 0;
    // Needed after the scales change, because the points made by the constructor belong to the old
    // ones.
    line.BuildPreviewPoints();
    line.SetPos(0, 0);
    line.SetSize(56, 48);
    const QImage l = DrawOnCanvas(line, "chart-line-equal");
    const QRect rc = line.CanvasRect(QRect(0, 0, 486, 178));
    // The second point is on the top edge: the stroke reaches the first rows.
    bool top = false;
    // Looks along the whole top row, since the column where the stroke touches it depends on how
    // the points are spread.
    for (int x = rc.left() + 10; x < rc.right(); ++x)
        top = top || l.pixelColor(x, rc.top()) == kFore;
    EXPECT_TRUE(top);
}

TEST_F(ChartElementTest, DrawingStaysInsideTheElement)
{
    const struct { const char* name; int dir; int x, y, cx, cy; } bars[] = {
        {"chart-bar-up", 1, 4, 4, 16, 48},
        {"chart-bar-down", 2, 40, 8, 16, 48},
        {"chart-bar-left", 3, 80, 10, 48, 16},
        {"chart-bar-right", 4, 140, 40, 48, 24},
    };
    for (const auto& b : bars) {
        CChartElement c(false);
        c.SetDirection(b.dir);
        c.SetPos(b.x, b.y);
        c.SetSize(b.cx, b.cy);
        // The loop expects nothing itself, so whatever is verified about the picture is verified
        // inside DrawOnCanvas.
        DrawOnCanvas(c, b.name);
    }
    CChartElement line(true);
    line.SetPos(100, 8);
    line.SetSize(56, 48);
    DrawOnCanvas(line, "chart-line");
    // Points beyond the scales, and more points than samples, stay inside too.
    line.m_samples = {-5, 0x7FFFFFFF, 3, 70000, 0, 5, 9, 1};
    line.SetSigned(true);
    line.m_nWidth = 32;
    DrawOnCanvas(line, "chart-line-wild");
    // The width is shared out among the samples, so a count of 0 must not become a divisor.
    line.m_nSamples = 0;
    DrawOnCanvas(line, "chart-line-no-samples");
}
