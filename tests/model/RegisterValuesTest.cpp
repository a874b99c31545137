#include "model/RegisterValues.h"

#include "model/CRegisterElement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr size_t RawMax = 0, RawMin = 1, EngMax = 2, EngMin = 3;

TEST(RegisterValues, MaxDigitsOfFormatAndWidth)
{
    EXPECT_EQ(RegisterMaxDigits(true, true), 4);
    EXPECT_EQ(RegisterMaxDigits(true, false), 8);
    EXPECT_EQ(RegisterMaxDigits(false, true), 5);
    EXPECT_EQ(RegisterMaxDigits(false, false), 10);
}

TEST(RegisterValues, DigitCountsAndTheTopLimitOfAPreset)
{
    EXPECT_FALSE(DigitCountAccepted(0, 5));
    EXPECT_TRUE(DigitCountAccepted(1, 5));
    EXPECT_TRUE(DigitCountAccepted(5, 5));
    EXPECT_FALSE(DigitCountAccepted(6, 5));
    EXPECT_FALSE(DecimalCountAccepted(-1, 10));
    EXPECT_TRUE(DecimalCountAccepted(0, 10));
    EXPECT_TRUE(DecimalCountAccepted(10, 10));
    EXPECT_FALSE(DecimalCountAccepted(11, 10));
    EXPECT_EQ(TopLimitOf(ValueFormat::Signed, false), 32767);
    EXPECT_EQ(TopLimitOf(ValueFormat::Signed, true), 2147483647);
    EXPECT_EQ(TopLimitOf(ValueFormat::Unsigned, false), 65535);
    EXPECT_EQ(TopLimitOf(ValueFormat::Unsigned, true), -1);
    EXPECT_EQ(TopLimitOf(ValueFormat::Hex, false), 65535);
    EXPECT_EQ(TopLimitOf(ValueFormat::Hex, true), -1);
}

TEST(RegisterValues, SampleOfDigitsDecimalsIndentAndSign)
{
    struct Case {
        int digits, decimals, maxDigits;
        bool left, negative;
        const char* sample;
    };
    const Case cases[] = {
        {5, 0, 5, false, false, "12345"},
        {3, 0, 5, false, false, "123"},
        {3, 0, 5, true, false, "345"},     // the last digits of a 5-digit sample
        {10, 0, 10, false, false, "1234567890"},
        {4, 0, 10, true, false, "7890"},
        {5, 2, 5, false, false, "123.45"},
        {3, 3, 5, false, false, "0.123"},  // every digit a place
        {3, 4, 5, false, false, "0.123"},  // more places than digits: clamped
        {3, -1, 5, false, false, "123"},
        {3, 1, 5, false, true, "-12.3"},
        {0, 0, 5, false, false, ""},
        {-2, 0, 5, false, true, "-"},
        {6, 0, 5, true, false, "123456"},  // longer than M starts at 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterSample(c.digits, c.decimals, c.maxDigits, c.left, c.negative), c.sample)
            << c.digits << " " << c.decimals << " " << c.left;
}

TEST(RegisterValues, ReindentMovesTheDigitsAndDropsTheSign)
{
    EXPECT_EQ(ReindentedSample("123", 2, true), "345");
    EXPECT_EQ(ReindentedSample("345", 2, false), "123");
    EXPECT_EQ(ReindentedSample("-12.3", 2, true), "34.5");
    EXPECT_EQ(ReindentedSample("0.123", 2, true), "0.345");  // the leading "0." stays
    EXPECT_EQ(ReindentedSample("890", 2, true), "012");      // wraps past 9
    EXPECT_EQ(ReindentedSample("0", 1, false), "9");         // a lone 0 counts as 10
    // Left and back is the identity.
    EXPECT_EQ(ReindentedSample(ReindentedSample("78.90", 6, true), 6, false), "78.90");
}

TEST(RegisterValues, SizeAndFitToThePanel)
{
    EXPECT_EQ(SizeOfSample(5, false).width, 40);
    EXPECT_EQ(SizeOfSample(5, false).height, 16);
    EXPECT_EQ(SizeOfSample(5, true).width, 80);
    EXPECT_EQ(SizeOfSample(5, true).height, 32);
    struct Case {
        int pos, extent, room, start;
    };
    const Case cases[] = {
        {152, 40, 192, 152},  // ends on the edge
        {153, 40, 192, 152},  // one past
        {0, 192, 192, 0},
        {10, 200, 192, 0},    // wider than the panel: starts at 0
        {48, 16, 64, 48},
        {49, 16, 64, 48},
        {40, 32, 64, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedStart(c.pos, c.extent, c.room), c.start) << c.pos << " " << c.extent;
}

TEST(RegisterValues, ToSignedClampsAboveTheSignedTop)
{
    // 16 bits: 32767 stays, 32768 and 65535 become 32767.
    RegisterLimits l{32768, 0, 32767, 65535};
    LimitChanges ch = LimitsToSigned(l, false);
    EXPECT_EQ(l, (RegisterLimits{32767, 0, 32767, 32767}));
    EXPECT_EQ(ch, (LimitChanges{true, false, false, true}));
    // 32 bits: the pattern above 7FFFFFFF (an unsigned value) becomes the signed top.
    l = {-1, 0, 2147483647, INT_MIN};
    ch = LimitsToSigned(l, true);
    EXPECT_EQ(l, (RegisterLimits{2147483647, 0, 2147483647, 2147483647}));
    EXPECT_EQ(ch, (LimitChanges{true, false, false, true}));
}

TEST(RegisterValues, ToUnsignedRaisesNegativesAndWidensTheTopOverZero)
{
    // 16 bits: a negative (sign-extended) becomes 0, then the upper limit at 32767 over a lower
    // limit now 0 becomes 65535; an upper limit over a lower limit of 1 stays.
    RegisterLimits l{32767, -5, 32767, 1};
    LimitChanges ch = LimitsToUnsigned(l, false);
    EXPECT_EQ(l, (RegisterLimits{65535, 0, 32767, 1}));
    EXPECT_EQ(ch, (LimitChanges{true, true, false, false}));
    // 16 bits: above 65535 clamps; the low 16 bits of 0x18000 read negative but it clamps first.
    l = {0x18000, 0xFFFF, 100, 0};
    LimitsToUnsigned(l, false);
    EXPECT_EQ(l, (RegisterLimits{65535, 0, 100, 0}));
    // 32 bits.
    l = {2147483647, INT_MIN, 2147483647, 7};
    ch = LimitsToUnsigned(l, true);
    EXPECT_EQ(l, (RegisterLimits{-1, 0, 2147483647, 7}));
    EXPECT_EQ(ch, (LimitChanges{true, true, false, false}));
}

TEST(RegisterValues, ToHexReadsTheLowerLimitBeforeItChanges)
{
    // The upper limit is looked at first: its lower limit is still -5, so 32767 stays.
    RegisterLimits l{32767, -5, 32767, 0};
    LimitsToHex(l, false);
    EXPECT_EQ(l, (RegisterLimits{32767, 0, 0xFFFF, 0}));
    l = {2147483647, 0, 2147483646, 0};
    LimitsToHex(l, true);
    EXPECT_EQ(l, (RegisterLimits{-1, 0, 2147483646, 0}));
    l = {0x8000, 0, 0x7FFF, 0};  // 16 bits: 0x8000 reads -32768
    LimitsToHex(l, false);
    EXPECT_EQ(l, (RegisterLimits{0, 0, 0xFFFF, 0}));
}

TEST(RegisterValues, AfterTypeSignedReadsTheShownNumbers)
{
    RegisterLimits l{0, 0, 0, 0};
    LimitChanges ch = LimitsAfterType(l, {32768, -32769, 32767, -32768}, ValueFormat::Signed, true);
    EXPECT_EQ(l, (RegisterLimits{32767, -32768, 0, 0}));
    EXPECT_EQ(ch, (LimitChanges{true, true, false, false}));
    l = {1, 2, 3, 4};
    ch = LimitsAfterType(l, {32767, -32768, 32767, -32768}, ValueFormat::Signed, false);
    EXPECT_EQ(l, (RegisterLimits{2147483647, INT_MIN, 2147483647, INT_MIN}));
    EXPECT_EQ(ch, (LimitChanges{true, true, true, true}));
    l = {1, 2, 3, 4};
    ch = LimitsAfterType(l, {32766, -32767, -32768, 32767}, ValueFormat::Signed, false);
    EXPECT_EQ(l, (RegisterLimits{1, 2, 3, 4}));
    EXPECT_EQ(ch, LimitChanges{});
}

TEST(RegisterValues, AfterTypeUnsignedAndHexClampOrWidenTheStoredValues)
{
    for (ValueFormat f : {ValueFormat::Unsigned, ValueFormat::Hex}) {
        RegisterLimits l{65536, -1, 65535, 7};
        LimitChanges ch = LimitsAfterType(l, {}, f, true);
        EXPECT_EQ(l, (RegisterLimits{65535, 65535, 65535, 7}));
        EXPECT_EQ(ch, (LimitChanges{true, true, false, false}));
        l = {65535, 65535, 65534, 0};
        ch = LimitsAfterType(l, {}, f, false);
        EXPECT_EQ(l, (RegisterLimits{-1, 65535, 65534, 0}));  // a lower limit is not widened
        EXPECT_EQ(ch, (LimitChanges{true, false, false, false}));
    }
}

TEST(RegisterValues, AfterCountClampsToOneRegisterOrWidensOverZero)
{
    RegisterLimits l{65536, -1, 65535, 0};
    LimitChanges ch = LimitsAfterCount(l, false, true);
    EXPECT_EQ(l, (RegisterLimits{65535, 65535, 65535, 0}));
    EXPECT_EQ(ch, (LimitChanges{true, true, false, false}));
    l = {65535, 0, 65535, 1};
    ch = LimitsAfterCount(l, false, false);
    EXPECT_EQ(l, (RegisterLimits{-1, 0, 65535, 1}));
    EXPECT_EQ(ch, (LimitChanges{true, false, false, false}));
    l = {32768, -32769, 32767, -32768};
    ch = LimitsAfterCount(l, true, true);
    EXPECT_EQ(l, (RegisterLimits{32767, -32768, 32767, -32768}));
    EXPECT_EQ(ch, (LimitChanges{true, true, false, false}));
    l = {32767, 0, 32767, -1};
    ch = LimitsAfterCount(l, true, false);
    EXPECT_EQ(l, (RegisterLimits{2147483647, 0, 32767, -1}));
    EXPECT_EQ(ch, (LimitChanges{true, false, false, false}));
}

struct WriteCase {
    const char* text;
    int width, count;
    bool hex, sign, rangeCheck;
    int decimals, rawMin, rawMax;
    bool refused;
    long long value;
    int words;
};

TEST(RegisterValues, TypedTextWritesTheValueOfItsFormatInsideItsLimits)
{
    constexpr bool H = true, D = false, S = true, U = false, C = true, N = false;
    const WriteCase cases[] = {
        // One 16-bit register, decimal: the format's range on both sides.
        {"65535", 16, 1, D, U, N, 0, 0, 0xFFFF, false, 65535, 1},
        {"65536", 16, 1, D, U, N, 0, 0, 0xFFFF, true, 0, 0},
        {"-32768", 16, 1, D, S, N, 0, 0, 0, false, -32768, 1},
        {"-32769", 16, 1, D, S, N, 0, 0, 0, true, 0, 0},
        {"32767", 16, 1, D, S, N, 0, 0, 0, false, 32767, 1},
        {"32768", 16, 1, D, S, N, 0, 0, 0, true, 0, 0},
        // Decimals scale the typed number.
        {"12.5", 16, 1, D, U, N, 1, 0, 0, false, 125, 1},
        {"6553.6", 16, 1, D, U, N, 1, 0, 0, true, 0, 0},
        {"1", 16, 1, D, U, N, 99, 0, 0, true, 0, 0},  // an infinite product
        // The binary fraction of a decimal text does not cost the last unit.
        {"655.35", 16, 1, D, U, N, 2, 0, 0, false, 65535, 1},
        {"655.36", 16, 1, D, U, N, 2, 0, 0, true, 0, 0},
        {"-327.68", 16, 1, D, S, N, 2, 0, 0, false, -32768, 1},
        {"0.29", 16, 1, D, U, N, 2, 0, 0, false, 29, 1},
        // The raw limits with the range check, both sides; without it they do not count.
        {"10", 16, 1, D, U, C, 0, 10, 20, false, 10, 1},
        {"9", 16, 1, D, U, C, 0, 10, 20, true, 0, 0},
        {"20", 16, 1, D, U, C, 0, 10, 20, false, 20, 1},
        {"21", 16, 1, D, U, C, 0, 10, 20, true, 0, 0},
        {"21", 16, 1, D, U, N, 0, 10, 20, false, 21, 1},
        // HEX/BCD: the digits in base 16.
        {"FFFF", 16, 1, H, U, N, 0, 0, 0, false, 0xFFFF, 1},
        {"1f", 16, 1, H, U, C, 0, 0, 0x1F, false, 0x1F, 1},
        {"20", 16, 1, H, U, C, 0, 0, 0x1F, true, 0, 0},
        {"123456789", 16, 1, H, U, C, 0, 0, -1, true, 0, 0},  // beyond 32 bits: above every maximum
        // More than one word holds, with or without the range check.
        {"10000", 16, 1, H, U, N, 0, 0, 0, true, 0, 0},
        {"0FFFF", 16, 1, H, U, N, 0, 0, 0, false, 0xFFFF, 1},
        {"1ABCD", 16, 1, H, U, C, 0, 0, -1, true, 0, 0},
        {"123456789ABCDEF01234", 16, 1, H, U, N, 0, 0, 0, true, 0, 0},
        // Two registers or a 32-bit type.
        {"4294967295", 16, 2, D, U, N, 0, 0, 0, false, 4294967295LL, 2},
        {"4294967296", 32, 1, D, U, N, 0, 0, 0, true, 0, 0},
        {"-2147483648", 32, 1, D, S, N, 0, 0, 0, false, -2147483648LL, 2},
        {"-2147483649", 32, 1, D, S, N, 0, 0, 0, true, 0, 0},
        {"2147483647", 16, 2, D, S, N, 0, 0, 0, false, 2147483647, 2},
        {"2147483648", 16, 2, D, S, N, 0, 0, 0, true, 0, 0},
        {"FFFFFFFF", 32, 1, H, U, N, 0, 0, 0, false, 0xFFFFFFFFLL, 2},
        {"-5", 32, 1, D, S, C, 0, -5, 5, false, -5, 2},
        {"-6", 32, 1, D, S, C, 0, -5, 5, true, 0, 0},
        {"3000000000", 32, 1, D, U, C, 0, 0, int(3000000000u), false, 3000000000LL, 2},
        {"3000000001", 32, 1, D, U, C, 0, 0, int(3000000000u), true, 0, 0},
        // Other types write nothing.
        {"5", 8, 1, D, U, N, 0, 0, 0, false, 0, 0},
    };
    for (const WriteCase& c : cases) {
        CRegisterElement reg;
        reg.SetText(c.text);
        reg.m_nWidth = c.width;
        reg.m_nRegCount = c.count;
        reg.SetHex(c.hex);
        reg.SetSigned(c.sign);
        reg.SetRangeCheck(c.rangeCheck);
        reg.m_nDecimals = c.decimals;
        reg.m_nRawMin = c.rawMin;
        reg.m_nRawMax = c.rawMax;
        const std::optional<RegisterWrite> write = TypedWriteOf(reg);
        ASSERT_EQ(!write, c.refused) << c.text;
        if (write) {
            EXPECT_EQ(write->value, c.value) << c.text;
            EXPECT_EQ(write->words, c.words) << c.text;
        }
    }
}

}  // namespace
