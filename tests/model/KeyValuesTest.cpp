/*
 * Pins down how a key's parameter, step and limit behave as text and as stored 32-bit integers, in
 * three formats and two widths. The text tests cover which steps are accepted, moving a value by
 * one and pulling it into range. The integer tests cover default limits and what happens to the
 * values when the format changes. Large unsigned values are stored as their signed bit pattern, so
 * -1 stands for 4294967295 in a wide unsigned field. Function key and global button convert
 * through separate functions, and the tables state where their results differ.
 */
#include "model/KeyValues.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr auto H = ValueFormat::Hex;
constexpr auto U = ValueFormat::Unsigned;
constexpr auto S = ValueFormat::Signed;
// Names for the bool that selects 32-bit values, so that the table rows stay readable.
constexpr bool W16 = false, W32 = true;
constexpr auto P = KeyValue::Parameter;
constexpr auto St = KeyValue::Step;
constexpr auto L = KeyValue::Limit;

QString Q(const char* s) { return QString::fromLatin1(s); }

}  // namespace

TEST(KeyValues, StepTextIsTakenOnlyAboveZero)
{
    // Text without a number is refused like zero, while leading zeros are harmless: "0001" reads
    // as 1.
    const struct {
        const char* text;
        ValueFormat format;
        bool accepted;
    } cases[] = {
        {"", U, false},  {"0", U, false},  {"00", H, false}, {"-", S, false},  {"-1", S, false},
        {"-0", S, false}, {"1", S, true},  {"0001", U, true}, {"A", H, true},  {"2147483647", S, true},
        {"-1", U, false}, {"-1", H, false},  // negative in any format, also where it reads as a large number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StepTextAccepted(Q(c.text), c.format), c.accepted);
    }
}

TEST(KeyValues, SpinStaysInsideTheRangeAndTheStepAtOneOrAbove)
{
    // At the end of a range the step is refused instead of wrapping round. 65535 stops an unsigned
    // 16-bit value but goes on to 65536 in 32 bits. The 32-bit ends are included because adding 1
    // to 2147483647 would overflow a plain int. Hex input may be lower case; the result is upper
    // case.
    const struct {
        KeyValue which;
        ValueFormat format;
        bool wide;
        const char* shown;
        int delta;
        const char* result;  // nullptr: no step taken
    } cases[] = {
        {P, S, W16, "32766", 1, "32767"},
        {P, S, W16, "32767", 1, nullptr},
        {P, S, W16, "-32767", -1, "-32768"},
        {P, S, W16, "-32768", -1, nullptr},
        {L, S, W32, "2147483647", 1, nullptr},
        {L, S, W32, "-2147483648", -1, nullptr},
        {L, S, W32, "-2147483647", -1, "-2147483648"},
        {P, U, W16, "0", -1, nullptr},
        {P, U, W16, "65535", 1, nullptr},
        {P, U, W32, "65535", 1, "65536"},
        {P, U, W32, "4294967295", 1, nullptr},
        {P, H, W16, "fffe", 1, "FFFF"},
        {P, H, W16, "FFFF", 1, nullptr},
        {L, H, W32, "FFFFFFFF", 1, nullptr},
        {L, H, W32, "FFFFFFFF", -1, "FFFFFFFE"},
        {St, U, W16, "1", -1, nullptr},
        {St, U, W16, "2", -1, "1"},
        {St, U, W16, "0", 1, nullptr},  // below the step's range: no step either way
        {St, S, W16, "-5", 1, nullptr},
        {St, S, W16, "32767", 1, nullptr},
        {St, H, W16, "1", 1, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " delta " << c.delta << " format " << int(c.format));
        // The marker "x" shows whether the output was written: a refused step must leave it alone,
        // a taken one must replace it.
        QString text = Q("x");
        EXPECT_EQ(SpinValueText(text, Q(c.shown), c.delta, c.which, c.format, c.wide), c.result != nullptr);
        EXPECT_EQ(text, c.result ? Q(c.result) : Q("x"));
    }
}

TEST(KeyValues, DefaultLimitsAndTheLimitsOfIncrementAndDecrement)
{
    // The upper column holds for Increment, the lower one for Decrement, SetRegister and no
    // function. An upper limit of -1 is 0xFFFFFFFF, the top of the unsigned 32-bit range. The
    // decrement column departs from lower in the signed 16-bit row only.
    const struct {
        ValueFormat format;
        bool wide;
        std::int32_t upper, lower, decrement;
    } cases[] = {
        {H, W16, 0xFFFF, 0, 0},
        {U, W16, 65535, 0, 0},
        {S, W16, 32767, -32768, -32767},  // the page's decrement stops one above the bottom
        {H, W32, -1, 0, 0},
        {U, W32, -1, 0, 0},
        {S, W32, INT_MAX, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << int(c.format) << (c.wide ? " 32" : " 16"));
        EXPECT_EQ(DefaultLimitOf(KeyFunction::Increment, c.format, c.wide), c.upper);
        for (std::optional<KeyFunction> f : {std::optional(KeyFunction::Decrement), std::optional(KeyFunction::SetRegister),
                                             std::optional<KeyFunction>()})
            EXPECT_EQ(DefaultLimitOf(f, c.format, c.wide), c.lower);
        // Here a bool picks the direction: true must agree with the default limit of Increment,
        // false takes the decrement column.
        EXPECT_EQ(StepKindLimitOf(true, c.format, c.wide), c.upper);
        EXPECT_EQ(StepKindLimitOf(false, c.format, c.wide), c.decrement);
    }
}

TEST(KeyValues, RangeFitOfA16BitValue)
{
    // Values above the range are cut to its top whatever raiseBelow says; the flag decides only
    // about values below the bottom. So "-32769" becomes "-32768" with it and stays as it is
    // without it.
    const struct {
        const char* text;
        ValueFormat format;
        bool wide, raiseBelow;
        const char* result;  // nullptr: unchanged
    } cases[] = {
        {"32768", S, W16, false, "32767"},
        {"32767", S, W16, true, nullptr},
        {"-32769", S, W16, true, "-32768"},
        {"-32769", S, W16, false, nullptr},  // the page's step after a type change
        {"-32768", S, W16, true, nullptr},
        {"65536", U, W16, false, "65535"},
        {"-1", U, W16, false, "65535"},  // read as unsigned: above
        {"65535", U, W16, true, nullptr},
        {"10000", H, W16, false, "FFFF"},
        {"XY", H, W16, false, "FFFF"},  // no hex text: above
        {"ffff", H, W16, false, nullptr},
        {"99999999999", S, W32, true, nullptr},  // 32-bit texts stay
        {"FFFFFFFFF", H, W32, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = Q(c.text);
        // The return value reports a change, so a text already in range must give false and come
        // back exactly as typed, lower case included.
        EXPECT_EQ(FitValueText(text, c.format, c.wide, c.raiseBelow), c.result != nullptr);
        EXPECT_EQ(text, Q(c.result ? c.result : c.text));
    }
}

TEST(KeyValues, FormatChangesOfTheFunctionKeyAndTheGlobalButton)
{
    struct Result {
        std::int32_t value, step;
    };
    // The two differ only between signed and hex at 16 bits. There the button keeps the bit
    // pattern: signed -1 becomes 0xFFFF, and hex 8000 becomes -32768. The key clamps instead, to 0
    // and 32767. Negative steps end up as 1, except where the button keeps the bits for hex, and a
    // step of 0 is left alone. At 32 bits both clamp signed negatives to 0.
    const struct {
        const char* name;
        ValueFormat from, to;
        bool wide;
        std::int32_t value, step;
        Result key, button;
    } cases[] = {
        {"signed -1 to HEX", S, H, W16, -1, -1, {0, 1}, {0xFFFF, 0xFFFF}},
        {"signed negatives to unsigned", S, U, W16, -5, -3, {0, 1}, {0, 1}},
        {"signed 16 reads the low bits", S, U, W16, 0x1FFFF, 2, {0, 2}, {0, 2}},
        {"unsigned above 32767 to signed", U, S, W16, 40000, 2, {32767, 2}, {32767, 2}},
        {"HEX FFFF to signed", H, S, W16, 0xFFFF, 0xFFFF, {32767, 32767}, {-1, 1}},
        {"HEX 8000 to signed", H, S, W16, 0x8000, 5, {32767, 5}, {-32768, 5}},
        {"HEX 7FFF to signed", H, S, W16, 0x7FFF, 1, {32767, 1}, {32767, 1}},
        {"unsigned beyond 16 bits to HEX", U, H, W16, 0x12345, 0x10001, {0x2345, 1}, {0x2345, 1}},
        {"HEX 32 to unsigned", H, U, W32, -1, 7, {-1, 7}, {-1, 7}},
        {"unsigned 32 to HEX", U, H, W32, -1, 7, {-1, 7}, {-1, 7}},
        {"signed 32 negatives to HEX", S, H, W32, -1, -2, {0, 1}, {0, 1}},
        {"signed 32 negatives to unsigned", S, U, W32, INT_MIN, -1, {0, 1}, {0, 1}},
        {"unsigned 32 above the signed top", U, S, W32, -1, INT_MIN, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
        {"HEX 32 at the signed top", H, S, W32, INT_MAX, 1, {INT_MAX, 1}, {INT_MAX, 1}},
        {"a step of 0 stays 0", S, H, W16, 3, 0, {3, 0}, {3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function may influence the limit alone; value and step must come out the same for
        // both directions.
        for (KeyFunction f : {KeyFunction::Increment, KeyFunction::Decrement}) {
            const std::int32_t limit = DefaultLimitOf(f, c.to, c.wide);
            // The incoming limit of 12 must not survive: a format change replaces it with the
            // default of the new format.
            const KeyValues key = KeyValuesInFormat({c.value, c.step, 12}, c.from, c.to, c.wide, f);
            EXPECT_EQ(key.value, c.key.value);
            EXPECT_EQ(key.step, c.key.step);
            EXPECT_EQ(key.limit, limit);
            const KeyValues button = ButtonValuesInFormat({c.value, c.step, 12}, c.from, c.to, c.wide, f);
            EXPECT_EQ(button.value, c.button.value);
            EXPECT_EQ(button.step, c.button.step);
            EXPECT_EQ(button.limit, limit);
        }
    }
}

TEST(KeyValues, GlobalButtonShowsASignedStepAsTheFullInt)
{
    // The low 16 bits of 65535 are all set, which reads as -1 in a signed 16-bit field.
    EXPECT_EQ(ButtonTextOfStored(P, 65535, S, W16), "-1");
    EXPECT_EQ(ButtonTextOfStored(L, 65535, S, W16), "-1");
    // The step is not sign-extended from 16 bits, so the same stored number shows as 65535.
    EXPECT_EQ(ButtonTextOfStored(St, 65535, S, W16), "65535");
    EXPECT_EQ(ButtonTextOfStored(St, 65535, H, W16), "FFFF");
    // The narrow width does not cut the step either: all 32 bits of -1 are shown as unsigned.
    EXPECT_EQ(ButtonTextOfStored(St, -1, U, W16), "4294967295");
    EXPECT_EQ(ButtonTextOfStored(P, -1, S, W32), "-1");
}
