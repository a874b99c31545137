/*
 * Holds the number rules for a key's value, step and limit: the ranges their spin buttons keep to,
 * the default limits, and what becomes of the numbers when the display format changes. A number is
 * stored as 32 bits and means something only together with its format and with wide, which is
 * false for a single 16-bit register. Both format conversions adapt value and step, then replace
 * the limit by the default of the new format.
 */
#include "model/KeyValues.h"

#include "model/RegisterValues.h"

#include <algorithm>

namespace {

// Keeps the low 32 bits: 4294967295 is stored as -1.
std::int32_t StoredOfNumber(long long n) { return std::int32_t(std::uint32_t(std::uint64_t(n))); }

bool NegativeSigned(std::int32_t v, bool wide) { return NumberOfStored(v, ValueFormat::Signed, wide) < 0; }

}  // namespace

bool StepTextAccepted(const QString& text, ValueFormat format)
{
    // The minus sign is tested first because HEX and unsigned would read "-5" as a large number
    // and let it pass.
    return !text.startsWith(QLatin1Char('-')) && NumberOfText(text, format) >= kMinStep;
}

ValueRange SpinRangeOf(KeyValue which, ValueFormat format, bool wide)
{
    ValueRange range = RangeOf(format, wide);
    if (which == KeyValue::Step)
        range.low = kMinStep;
    return range;
}

bool SpinValueText(QString& text, const QString& shown, int delta, KeyValue which, ValueFormat format, bool wide)
{
    const ValueRange range = SpinRangeOf(which, format, wide);
    return StepValueText(text, shown, delta, format, range.low, range.high);
}

std::int32_t DefaultLimitOf(std::optional<KeyFunction> f, ValueFormat format, bool wide)
{
    const ValueRange range = RangeOf(format, wide);
    return StoredOfNumber(LimitIsUpper(f) ? range.high : range.low);
}

std::int32_t StepKindLimitOf(bool increment, ValueFormat format, bool wide)
{
    // A signed 16-bit decrement starts one above the lowest value; other cases take the usual
    // default.
    if (!increment && format == ValueFormat::Signed && !wide)
        return kMinSigned16 + 1;
    return DefaultLimitOf(increment ? KeyFunction::Increment : KeyFunction::Decrement, format, wide);
}

bool FitValueText(QString& text, ValueFormat format, bool wide, bool raiseBelow)
{
    // Only 16-bit texts are fitted. False means the text was left as it was.
    if (wide)
        return false;
    const ValueRange range = RangeOf(format, false);
    // HEX and unsigned read a negative or broken text as a large number: it is above.
    const long long v = NumberOfText(text, format);
    if (v > range.high)
        text = TextOfNumber(range.high, format);
    else if (raiseBelow && v < range.low)
        text = TextOfNumber(range.low, format);
    else
        return false;
    return true;
}

KeyValues KeyValuesInFormat(KeyValues v, ValueFormat from, ValueFormat to, bool wide, std::optional<KeyFunction> f)
{
    // Negatives go before the switch, while the bits still count as signed: a 16-bit -5 becomes 0
    // instead of 0xFFFB, which is 65531.
    if (to != ValueFormat::Signed && from == ValueFormat::Signed) {
        if (NegativeSigned(v.value, wide))
            v.value = 0;
        if (NegativeSigned(v.step, wide))
            v.step = std::int32_t(kMinStep);
    }
    switch (to) {
    case ValueFormat::Hex:
        if (!wide) {
            v.value &= 0xFFFF;
            v.step &= 0xFFFF;
        }
        break;
    case ValueFormat::Unsigned: break;
    case ValueFormat::Signed:
        for (std::int32_t* x : {&v.value, &v.step}) {
            // Too large a number is capped instead of turning negative: 40000 in 16 bits becomes
            // kMaxSigned16.
            if (!wide && (std::uint32_t(*x) & 0xFFFF) > std::uint32_t(kMaxSigned16))
                *x = kMaxSigned16;
            else if (wide && std::uint32_t(*x) > std::uint32_t(kMaxSigned32))
                *x = kMaxSigned32;
        }
        break;
    }
    v.limit = DefaultLimitOf(f, to, wide);
    return v;
}

KeyValues ButtonValuesInFormat(KeyValues v, ValueFormat from, ValueFormat to, bool wide, std::optional<KeyFunction> f)
{
    // Kept because the loop overwrites the step, and the check below needs the old one.
    const std::int32_t stepBefore = v.step;
    for (std::int32_t* x : {&v.value, &v.step}) {
        switch (to) {
        case ValueFormat::Hex:
            if (!wide)
                *x = std::int32_t(std::uint32_t(*x) & 0xFFFF);
            else if (from == ValueFormat::Signed && *x < 0)
                *x = 0;
            break;
        case ValueFormat::Unsigned:
            if (from == ValueFormat::Signed && NegativeSigned(*x, wide))
                *x = 0;
            break;
        case ValueFormat::Signed:
            if (!wide) {
                // HEX keeps its bit pattern, so 0xFFFB becomes -5, while an unsigned 65531 is
                // capped at kMaxSigned16.
                const long long shown = from == ValueFormat::Hex ? SignedLow16(*x) : NumberOfStored(*x, from, true);
                *x = std::int32_t(std::min<long long>(shown, kMaxSigned16));
            } else if (std::uint32_t(*x) > std::uint32_t(kMaxSigned32)) {
                *x = kMaxSigned32;
            }
            break;
        }
    }
    // A step that was not 0 but ends at 0 or below becomes 1, such as 0x10000 masked to 16 bits. A
    // step already 0 stays 0.
    const bool stepLost = NumberOfStored(v.step, to, true) <= 0 && NumberOfStored(stepBefore, from, true) != 0;
    if (stepLost)
        v.step = std::int32_t(kMinStep);
    v.limit = DefaultLimitOf(f, to, wide);
    return v;
}

QString ButtonTextOfStored(KeyValue which, std::int32_t stored, ValueFormat format, bool wide)
{
    // A signed step is read with all 32 bits even for a 16-bit register, so a stored 40000 shows
    // as 40000 and not as a negative number.
    return TextOfStored(stored, format, wide || (which == KeyValue::Step && format == ValueFormat::Signed));
}
