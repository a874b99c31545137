/*
 * Checks how number texts typed into the property pages are judged, converted and turned back into
 * text, for hex, unsigned and signed values of 16 and 32 bits. One table runs each text through
 * both checking modes; another gives the number and the stored 32-bit pattern of a text, and
 * direct calls cover the way back and the ranges.
 */
#include "model/ValueText.h"

#include <gtest/gtest.h>

namespace {

constexpr auto H = ValueFormat::Hex;
constexpr auto U = ValueFormat::Unsigned;
constexpr auto S = ValueFormat::Signed;
constexpr bool W16 = false, W32 = true;

struct CheckCase {
    const char* text;
    ValueFormat format;
    bool wide;
    bool leadingZeros;      // accepted by the function-key and register pages
    bool notLongerThanDec;  // accepted by the bar-graph and line-chart pages
};

// The modes differ where hex has leading zeros. "00FF" is 255, three decimal digits, so four
// characters are too long for the stricter mode, while "0FFFF" is 65535 and may have five. A lone
// minus passes in both, so that a negative number can be typed at all.
const CheckCase kChecks[] = {
    // empty text: every format
    {"", H, W16, true, true},
    {"", S, W32, true, true},
    // signed 16
    {"32767", S, W16, true, true},
    {"-32768", S, W16, true, true},
    {"32768", S, W16, false, false},
    {"-32769", S, W16, false, false},
    {"-", S, W16, true, true},
    {"-0", S, W16, true, true},
    {"1-", S, W16, false, false},
    {"+5", S, W16, false, false},
    {" 5", S, W16, false, false},
    // signed 32
    {"2147483647", S, W32, true, true},
    {"-2147483648", S, W32, true, true},
    {"2147483648", S, W32, false, false},
    {"-2147483649", S, W32, false, false},
    {"99999999999", S, W32, false, false},  // 11 digits, no sign
    {"-99999999999", S, W32, false, false}, // 12 characters
    // unsigned
    {"65535", U, W16, true, true},
    {"65536", U, W16, false, false},
    {"-1", U, W16, false, false},
    {"4294967295", U, W32, true, true},
    {"4294967296", U, W32, false, false},
    {"12345678901", U, W32, false, false},  // eleven digits
    {"00001", U, W16, true, true},
    // HEX 16
    {"FFFF", H, W16, true, true},
    {"ffff", H, W16, true, true},
    {"1FFFF", H, W16, false, false},
    {"00FF", H, W16, true, false},
    {"FF", H, W16, true, true},
    {"0FFFF", H, W16, true, true},
    {"FG", H, W16, false, false},
    {"-1", H, W16, false, false},
    // HEX 32
    {"FFFFFFFF", H, W32, true, true},
    {"FFFFFFFFF", H, W32, false, false},
    {"0000000A", H, W32, true, false},
};

}  // namespace

TEST(ValueText, CheckOfEveryFormatWidthAndMode)
{
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" format " << int(c.format) << (c.wide ? " 32" : " 16"));
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsValueText(text, c.format, c.wide, ValueTextMode::LeadingZeros), c.leadingZeros);
        EXPECT_EQ(IsValueText(text, c.format, c.wide, ValueTextMode::HexNotLongerThanDecimal), c.notLongerThanDec);
    }
}

TEST(ValueText, NumbersAndStoredPatterns)
{
    struct Case {
        const char* text;
        ValueFormat format;
        long long number;
        std::int32_t stored;
    };
    // The number is the full value and the stored form its low 32 bits read as signed: 4294967295
    // is stored as -1. Read as unsigned, "-5" becomes 4294967296 - 5 = 4294967291.
    const Case cases[] = {
        {"", S, 0, 0},
        {"-", S, 0, 0},
        {"-32768", S, -32768, -32768},
        {"-2147483648", S, -2147483648LL, INT32_MIN},
        {"4294967295", U, 4294967295LL, -1},
        {"-5", U, 4294967291LL, -5},  // a negative text read as unsigned is above every 16-bit value
        {"ffff", H, 0xFFFF, 0xFFFF},
        {"FFFFFFFF", H, 0xFFFFFFFFLL, -1},
        {"G", H, 0xFFFFFFFFLL, -1},   // no hex digit: HexTextToInt's -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberOfText(QString::fromLatin1(c.text), c.format), c.number);
        EXPECT_EQ(StoredOfText(QString::fromLatin1(c.text), c.format), c.stored);
    }
    // The text of a stored value: signed 16-bit values read the low 16 bits.
    EXPECT_EQ(TextOfStored(0xFFFB, S, W16), "-5");
    // 0xFFFB is 65531. As a signed 16-bit value it is 65531 - 65536 = -5, but in the wide form it
    // stays positive.
    EXPECT_EQ(TextOfStored(0xFFFB, S, W32), "65531");
    EXPECT_EQ(TextOfStored(-1, U, W32), "4294967295");
    // Hex text does not depend on the width: -1 gives eight digits even for 16 bits.
    EXPECT_EQ(TextOfStored(-1, H, W16), "FFFFFFFF");
    EXPECT_EQ(TextOfStored(0x0FF, H, W16), "FF");
    EXPECT_EQ(TextOfNumber(-2147483648LL, S), "-2147483648");
    EXPECT_EQ(RangeOf(S, W16).low, -32768);
    EXPECT_EQ(RangeOf(H, W32).high, 4294967295LL);
}
