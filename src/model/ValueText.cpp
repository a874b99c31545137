/*
 * Converts register values between typed text, numbers and stored 32-bit patterns, and checks what
 * may be typed. Text goes through NumberOfText to a 64-bit number, which StoredOfText cuts to 32
 * bits; the way back runs through NumberOfStored and TextOfNumber. IsValueText stands apart: it
 * judges characters and range strictly, while NumberOfText makes a number of whatever it is given.
 */
#include "model/ValueText.h"

#include "model/Converters.h"

#include <algorithm>

namespace {

bool IsDecimalDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Takes upper case only; IsValueText converts its text first.
bool IsHexDigit(QChar c)
{
    return IsDecimalDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The value of a text of at most 11 checked characters: no overflow in 64 bits.
long long DigitsValue(const QString& digits, int base)
{
    long long v = 0;
    // "1F" in base 16 gives 1, then 1 * 16 + 15 = 31.
    for (QChar c : digits)
        v = v * base + (IsDecimalDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10);
    return v;
}

// The C library's reading of a decimal number, held far inside 64 bits.
long long CDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || (text[i].unicode() >= 9 && text[i].unicode() <= 13)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The cap holds v down at each digit, so v * 10 cannot overflow however long the text is.
    constexpr long long kCap = 1'000'000'000'000'000LL;
    long long v = 0;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i)
        v = std::min(kCap, v * 10 + (text[i].unicode() - '0'));
    return negative ? -v : v;
}

}  // namespace

ValueRange RangeOf(ValueFormat format, bool wide)
{
    switch (format) {
    case ValueFormat::Signed: return wide ? ValueRange{kMinSigned32, kMaxSigned32} : ValueRange{kMinSigned16, kMaxSigned16};
    case ValueFormat::Unsigned:
    case ValueFormat::Hex: break;
    }
    return {0, wide ? kMaxUnsigned32 : kMaxUnsigned16};
}

bool IsValueText(const QString& text, ValueFormat format, bool wide, ValueTextMode mode)
{
    const QString t = text.toUpper();
    if (t.isEmpty())
        return true;
    const ValueRange range = RangeOf(format, wide);
    long long value = 0;
    switch (format) {
    case ValueFormat::Signed: {
        // Eleven characters are the length of "-2147483648"; leading zeros count towards the
        // limit.
        if (t.size() > 11)
            return false;
        const bool negative = t[0] == QLatin1Char('-');
        if (!negative && !IsDecimalDigit(t[0]))
            return false;
        const QString digits = negative ? t.mid(1) : t;
        for (QChar c : digits)
            if (!IsDecimalDigit(c))
                return false;
        // A lone "-" leaves no digits, which gives 0 and passes the range test.
        value = negative ? -DigitsValue(digits, 10) : DigitsValue(digits, 10);
        break;
    }
    case ValueFormat::Unsigned:
        if (t.size() > 10)
            return false;
        for (QChar c : t)
            if (!IsDecimalDigit(c))
                return false;
        value = DigitsValue(t, 10);
        break;
    case ValueFormat::Hex:
        if (t.size() > 8)
            return false;
        for (QChar c : t)
            if (!IsHexDigit(c))
                return false;
        value = DigitsValue(t, 16);
        // "00FF" is 255, three decimal digits against four characters, and is refused; "0FF" has
        // three and passes.
        if (mode == ValueTextMode::HexNotLongerThanDecimal && QString::number(value).size() < t.size())
            return false;
        break;
    }
    return value >= range.low && value <= range.high;
}

long long NumberOfText(const QString& text, ValueFormat format)
{
    switch (format) {
    case ValueFormat::Hex: return std::uint32_t(HexTextToInt(text.toLatin1().toStdString()));
    // A negative number wraps round: "-1" gives 4294967295.
    case ValueFormat::Unsigned: return std::uint32_t(std::uint64_t(CDecimal(text)));
    case ValueFormat::Signed: break;
    }
    return CDecimal(text);
}

std::int32_t StoredOfText(const QString& text, ValueFormat format)
{
    return std::int32_t(std::uint32_t(std::uint64_t(NumberOfText(text, format))));
}

long long NumberOfStored(std::int32_t stored, ValueFormat format, bool wide)
{
    // `wide` plays no part here: a stored -1 gives 4294967295 for either width.
    if (format != ValueFormat::Signed)
        return std::uint32_t(stored);
    // A stored 65535 reads as -1 in a 16-bit value and as 65535 in a wide one.
    return wide ? stored : std::int16_t(std::uint16_t(std::uint32_t(stored) & 0xFFFF));
}

QString TextOfStored(std::int32_t stored, ValueFormat format, bool wide)
{
    return TextOfNumber(NumberOfStored(stored, format, wide), format);
}

QString TextOfNumber(long long number, ValueFormat format)
{
    if (format == ValueFormat::Hex)
        return QString::number(std::uint32_t(std::uint64_t(number)), 16).toUpper();
    return QString::number(number);
}

bool StepValueText(QString& text, const QString& shown, int delta, ValueFormat format, long long low, long long high)
{
    const long long value = NumberOfText(shown, format);
    // With the range 0..255, 255 steps down to 254 but not up. A value outside the range moves in
    // neither direction, and `text` then stays untouched.
    if (delta > 0 && value >= low && value < high)
        text = TextOfNumber(value + 1, format);
    else if (delta < 0 && value > low && value <= high)
        text = TextOfNumber(value - 1, format);
    else
        return false;
    return true;
}
