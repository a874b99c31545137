#pragma once
// Number texts of register values as the pages type and show them: HEX (upper-case hexadecimal),
// unsigned decimal and signed decimal, for a 16-bit value (one 16-bit register) or a 32-bit
// one. Values are held as 32-bit patterns: an unsigned or HEX value above 2147483647 is
// stored as the same bits.
#include "model/ValueFormat.h"

#include <QString>

#include <cstdint>

// The pages differ in one point of the check: whether a HEX text may be longer than its
// value needs.
enum class ValueTextMode {
    // Function key, register: leading zeros are taken ("00FF").
    LeadingZeros,
    // Bar graph, line chart: a HEX text has no more characters than its value has decimal
    // digits ("FF" and "0FFFF" are taken, "00FF" is not).
    HexNotLongerThanDecimal,
};

struct ValueRange {
    long long low;
    long long high;
};
// The bounds of a value in one 16-bit register and in two (a 32-bit value).
inline constexpr int kMinSigned16 = -32768;
inline constexpr int kMaxSigned16 = 32767;
inline constexpr int kMaxUnsigned16 = 65535;
inline constexpr int kMinSigned32 = -2147483647 - 1;
inline constexpr int kMaxSigned32 = 2147483647;
inline constexpr long long kMaxUnsigned32 = 4294967295LL;
// Range of the format: 0..FFFF, 0..65535, -32768..32767, or the 32-bit ranges when `wide`.
ValueRange RangeOf(ValueFormat format, bool wide);

// Whether `text` is a value of the format and width. Case is ignored and the empty text is
// taken; signed texts may be a lone "-". The range is tested on the value, never overflowing.
bool IsValueText(const QString& text, ValueFormat format, bool wide, ValueTextMode mode = ValueTextMode::LeadingZeros);

// The number a text stands for in its format (HEX and unsigned never negative, "" and "-" are 0),
// read as the C library reads a number (leading blanks, a sign, the digits up to the first
// other character). HEX texts go through HexTextToInt: a character that is no hex digit gives
// the pattern FFFFFFFF.
long long NumberOfText(const QString& text, ValueFormat format);
// The 32-bit pattern stored for a text (NumberOfText modulo 2^32).
std::int32_t StoredOfText(const QString& text, ValueFormat format);

// The number a stored pattern stands for: HEX and unsigned as unsigned 32-bit; signed as the
// signed low 16 bits of a 16-bit value, the signed 32 bits otherwise.
long long NumberOfStored(std::int32_t stored, ValueFormat format, bool wide);
// The text of a stored pattern: HEX upper-case without leading zeros, otherwise decimal of
// NumberOfStored.
QString TextOfStored(std::int32_t stored, ValueFormat format, bool wide);
// The text of a number in the format (HEX upper-case of its low 32 bits).
QString TextOfNumber(long long number, ValueFormat format);
// One press of an up-down on a value text the page steps itself: `text` (the number of `shown` in
// its format) becomes the next number up (`delta` > 0) or down, when the number lies within
// low..high and the step stays inside it. Returns whether the text changed.
bool StepValueText(QString& text, const QString& shown, int delta, ValueFormat format, long long low, long long high);
