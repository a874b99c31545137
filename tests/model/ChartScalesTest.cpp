/*
 * Checks how the zero and full scale of a chart are carried over when its value format, width or
 * register count changes, how a scale is stepped by one, and which sizes, sample counts and
 * intervals are accepted. A ChartScales holds each scale twice, as a text in the display format
 * and as a stored 32-bit number. Many cases let the two disagree, so that the result shows which
 * one a function reads and which it rewrites. Each test builds its own scales, runs a function on
 * them and compares texts and numbers.
 */
#include "model/ChartScales.h"

#include <gtest/gtest.h>

namespace {

constexpr auto H = ValueFormat::Hex;
constexpr auto U = ValueFormat::Unsigned;
constexpr auto S = ValueFormat::Signed;

// Builds scales whose texts and stored numbers need not agree. Both numbers default to 0, for
// tests that look at the texts alone.
ChartScales Texts(const char* zero, const char* full, std::int32_t z = 0, std::int32_t f = 0)
{
    return {QString::fromLatin1(zero), QString::fromLatin1(full), z, f};
}

TEST(ChartScales, NumberOfTextIsSigned32OrUnsigned32)
{
    // With the signed format the 32-bit pattern decides: 4294967295 is FFFFFFFF and reads as -1.
    // Unsigned and HEX keep the same pattern positive, so the result needs more than 32 bits.
    EXPECT_EQ(ScaleNumberOfText("-1", S), -1);
    EXPECT_EQ(ScaleNumberOfText("4294967295", S), -1);
    EXPECT_EQ(ScaleNumberOfText("2147483648", S), -2147483648LL);
    EXPECT_EQ(ScaleNumberOfText("-1", U), 4294967295LL);
    EXPECT_EQ(ScaleNumberOfText("FFFFFFFF", H), 4294967295LL);
    EXPECT_EQ(ScaleNumberOfText("", S), 0);
}

TEST(ChartScales, RefitToOneRegisterClampsBothSidesOfTheRange)
{
    struct Case {
        ValueFormat f;
        const char *zero, *full, *zeroAfter, *fullAfter;
    };
    // "-32769" and "32768" lie one step outside the signed 16-bit range and move to its nearer
    // end. The unsigned "-1" first reads as 4294967295, so it clamps to the top, 65535, and not to
    // 0.
    const Case cases[] = {
        {S, "-32768", "32767", "-32768", "32767"},
        {S, "-32769", "32768", "-32768", "32767"},
        {U, "0", "65535", "0", "65535"},
        {U, "-1", "65536", "65535", "65535"},  // a negative text reads as above
        {H, "0", "FFFF", "0", "FFFF"},
        {H, "10000", "FFFFFFFF", "FFFF", "FFFF"},
    };
    for (const Case& c : cases) {
        // 11 and 22 match none of the texts, so an untouched stored scale can be told from a
        // rewritten one. "-32768" stays and keeps 11, while "-32769" becomes "-32768" and stores
        // -32768.
        ChartScales s = Texts(c.zero, c.full, 11, 22);
        RefitScales(s, c.f, 1, 16, ChartRefit::Count);
        EXPECT_EQ(s.zeroText, c.zeroAfter) << c.zero;
        EXPECT_EQ(s.fullText, c.fullAfter) << c.full;
        // A one-register count change stores only the clamped scales.
        EXPECT_EQ(s.zero, s.zeroText == c.zero ? 11 : std::int32_t(ScaleNumberOfText(s.zeroText, c.f)));
    }
}

TEST(ChartScales, RefitToTwoRegistersOrA32BitTypeWidensTheTop)
{
    struct Case {
        ValueFormat f;
        const char *full, *after;
        std::int32_t stored;
    };
    // Only a full scale exactly at the 16-bit top moves to the 32-bit top; one less stays as it
    // is. 4294967295 does not fit a signed 32-bit member and is stored as -1, the same bits.
    const Case cases[] = {
        {S, "32767", "2147483647", 2147483647},  {S, "32766", "32766", 32766},
        {U, "65535", "4294967295", -1},          {U, "65534", "65534", 65534},
        {H, "FFFF", "FFFFFFFF", -1},             {H, "FFFE", "FFFE", 0xFFFE},
    };
    for (const Case& c : cases) {
        // Two registers of a 16-bit type and one register of a 32-bit type must widen alike.
        for (ChartRefit after : {ChartRefit::Count, ChartRefit::Type}) {
            // Both stored scales start at 5. The zero text does not change, yet its stored 5 must
            // become 0: a widening refit renews both numbers, unlike the one-register count
            // change.
            ChartScales s = Texts("0", c.full, 5, 5);
            RefitScales(s, c.f, after == ChartRefit::Count ? 2 : 1, after == ChartRefit::Count ? 16 : 32, after);
            EXPECT_EQ(s.fullText, c.after) << c.full;
            EXPECT_EQ(s.full, c.stored) << c.full;
            EXPECT_EQ(s.zero, 0);
        }
    }
    // A signed 16-bit scale read from a file as 0..65535 keeps its sign once widened.
    ChartScales s = Texts("-5", "100", 0xFFFB, 100);
    // 0xFFFB is 65531, the 16-bit pattern of -5. In 32 bits that pattern would count as 65531, so
    // the refit has to store the full -5.
    RefitScales(s, S, 2, 16, ChartRefit::Count);
    EXPECT_EQ(s.zero, -5);
}

TEST(ChartScales, ToHexBarGoesByTextsLineByStoredScales)
{
    // Bar graph, 16 bits, signed texts: negatives become 0, a full of 32767 becomes FFFF.
    ChartScales s = Texts("-3", "32767", 0xFFFD, 32767);
    // The last two arguments are 32-bit width and line chart. The zero becomes 0 because of its
    // text "-3"; the stored 0xFFFD is positive as a 32-bit number.
    ScalesToHex(s, S, false, false);
    EXPECT_EQ(s.zero, 0);
    EXPECT_EQ(s.full, 0xFFFF);
    EXPECT_EQ(s.zeroText, "0");
    EXPECT_EQ(s.fullText, "FFFF");
    // Line chart, 16 bits, signed: the low 16 bits of the stored scale decide the sign.
    s = Texts("3", "5", 0xFFFD, 0x8000);
    // The texts contradict the stored scales: going by them would give 3 and 5. The low 16 bits of
    // 0xFFFD and 0x8000 are -3 and -32768, both negative, hence 0 twice.
    ScalesToHex(s, S, false, true);
    EXPECT_EQ(s.zero, 0);
    EXPECT_EQ(s.full, 0);
    // Line chart, 16 bits, unsigned: only values above 65535 clamp.
    s = Texts("", "", 70000, 32767);
    // 32767 stays here, since it is the top of the signed range only and the old format is
    // unsigned.
    ScalesToHex(s, U, false, true);
    EXPECT_EQ(s.zero, 65535);
    EXPECT_EQ(s.full, 32767);
    // 32 bits, signed: negatives to 0, the signed top to FFFFFFFF.
    s = Texts("-1", "2147483647", -1, 2147483647);
    ScalesToHex(s, S, true, false);
    EXPECT_EQ(s.zeroText, "0");
    EXPECT_EQ(s.fullText, "FFFFFFFF");
    // Already HEX: only the texts follow the stored scales.
    s = Texts("x", "y", 10, 255);
    // "x" and "y" are no HEX numbers, so "A" and "FF" can only come from the stored 10 and 255.
    ScalesToHex(s, H, false, false);
    EXPECT_EQ(s.zeroText, "A");
    EXPECT_EQ(s.fullText, "FF");
}

TEST(ChartScales, SignChangeClampsIntoTheNewRange)
{
    struct Case {
        ValueFormat was;
        bool toSigned, wide, line;
        const char *zero, *full, *zeroAfter, *fullAfter;
    };
    // Towards signed, whatever lies above the signed top is cut to it, so zero and full may end up
    // equal. Towards unsigned, negatives become 0 and a full scale exactly at the signed top
    // becomes the unsigned top: 2147483647 turns into 4294967295, but 2147483646 stays.
    const Case cases[] = {
        {U, true, false, false, "0", "65535", "0", "32767"},
        {U, true, false, false, "32767", "32768", "32767", "32767"},
        {U, true, true, false, "4294967295", "4294967295", "2147483647", "2147483647"},
        {U, true, true, false, "0", "2147483647", "0", "2147483647"},
        {U, true, true, true, "0", "65535", "0", "2147483647"},  // the line chart's widened top
        {U, true, true, false, "0", "65535", "0", "65535"},
        {S, false, false, false, "-1", "32767", "0", "65535"},
        {S, false, false, false, "-32768", "-1", "0", "0"},
        {S, false, true, false, "-1", "2147483647", "0", "4294967295"},
        {S, false, true, false, "1", "2147483646", "1", "2147483646"},
    };
    for (const Case& c : cases) {
        ChartScales s = Texts(c.zero, c.full);
        // The stored scales are 0 in each case, so the texts alone supply the numbers, for the
        // line chart too.
        ScalesToSign(s, c.was, c.toSigned, c.wide, c.line);
        EXPECT_EQ(s.zeroText, c.zeroAfter) << c.zero << " " << c.full;
        EXPECT_EQ(s.fullText, c.fullAfter) << c.zero << " " << c.full;
    }
}

TEST(ChartScales, StepStopsAtTheRangeAndTheOtherScale)
{
    struct Case {
        ValueFormat f;
        bool wide, full;
        int delta;
        const char *shown, *other;
        std::int32_t zero, top;
        const char* after;  // nullptr: no step
    };
    // The signed cases are bounded by the other scale's text: 9 may step to 10 although the stored
    // full scale is 0. The unsigned and HEX cases leave that text empty and are bounded by the
    // stored scales: with zero at 15, "10" (16) steps down to "F" and then no further.
    const Case cases[] = {
        {S, false, true, 1, "32766", "0", 0, 0, "32767"},
        {S, false, true, 1, "32767", "0", 0, 0, nullptr},
        {S, false, false, -1, "-32767", "10", 0, 0, "-32768"},
        {S, false, false, -1, "-32768", "10", 0, 0, nullptr},
        {S, false, false, 1, "9", "10", 0, 0, "10"},      // zero may reach full, not pass it
        {S, false, false, 1, "10", "10", 0, 0, nullptr},
        {S, false, true, -1, "11", "10", 0, 0, "10"},
        {S, false, true, -1, "10", "10", 0, 0, nullptr},
        {S, true, true, 1, "2147483646", "0", 0, 0, "2147483647"},
        {S, true, true, 1, "2147483647", "0", 0, 0, nullptr},
        {S, true, false, -1, "-2147483647", "0", 0, 0, "-2147483648"},
        {S, true, false, -1, "-2147483648", "0", 0, 0, nullptr},
        {U, false, true, 1, "65534", "", 0, 0, "65535"},
        {U, false, true, 1, "65535", "", 0, 0, nullptr},
        {U, false, false, -1, "1", "", 0, 0, "0"},
        {U, false, false, -1, "0", "", 0, 0, nullptr},
        {U, false, false, 1, "99", "", 0, 100, "100"},    // up to the element's full scale
        {U, false, false, 1, "100", "", 0, 100, nullptr},
        {U, true, true, 1, "4294967294", "", 0, 0, "4294967295"},
        {U, true, true, 1, "4294967295", "", 0, 0, nullptr},
        {H, false, true, 1, "FFFE", "", 0, 0, "FFFF"},
        {H, false, true, 1, "FFFF", "", 0, 0, nullptr},
        {H, true, true, -1, "10", "", 15, 0, "F"},  // down to the element's zero scale
        {H, true, true, -1, "F", "", 15, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A refused step must leave the output text alone, which "kept" makes visible.
        QString text = QStringLiteral("kept");
        ChartScales s = Texts("", "", c.zero, c.top);
        const bool stepped = StepScaleText(text, QString::fromLatin1(c.shown), QString::fromLatin1(c.other), s, c.full,
                                           c.delta, c.f, c.wide);
        EXPECT_EQ(stepped, c.after != nullptr) << c.shown;
        EXPECT_EQ(text, c.after ? QString::fromLatin1(c.after) : QStringLiteral("kept")) << c.shown;
    }
}

TEST(ChartScales, SizeAtLeast16AndInsideThePanel)
{
    // The arguments are size, start and panel length. Start plus size may reach the panel's end
    // but not pass it: 32 + 32 = 64 fits, 32 + 33 = 65 does not.
    EXPECT_FALSE(ChartExtentAccepted(15, 0, 192));
    EXPECT_TRUE(ChartExtentAccepted(16, 0, 192));
    EXPECT_TRUE(ChartExtentAccepted(192, 0, 192));
    EXPECT_FALSE(ChartExtentAccepted(193, 0, 192));
    EXPECT_TRUE(ChartExtentAccepted(32, 32, 64));
    EXPECT_FALSE(ChartExtentAccepted(33, 32, 64));
}

TEST(ChartScales, LineChartSamplesFitThePanelAndTheWidth)
{
    // A chart is two dots wider than its sample count. From 100, 90 samples end at 100 + 90 + 2 =
    // 192, the last that fit; fewer than 2 samples are refused.
    EXPECT_FALSE(SampleCountAccepted(1, 0));
    EXPECT_TRUE(SampleCountAccepted(2, 0));
    EXPECT_TRUE(SampleCountAccepted(190, 0));
    EXPECT_FALSE(SampleCountAccepted(191, 0));
    EXPECT_TRUE(SampleCountAccepted(90, 100));
    EXPECT_FALSE(SampleCountAccepted(91, 100));
    EXPECT_EQ(SamplesInWidth(16), 14);
    // The second argument does not cap the result: 15 samples need 17 although 16 is passed.
    EXPECT_EQ(WidthForSamples(14, 16), 16);
    EXPECT_EQ(WidthForSamples(15, 16), 17);
    EXPECT_FALSE(IntervalAccepted(0));
    EXPECT_TRUE(IntervalAccepted(1));
    EXPECT_TRUE(IntervalAccepted(65535));
    EXPECT_FALSE(IntervalAccepted(65536));
}

}  // namespace
