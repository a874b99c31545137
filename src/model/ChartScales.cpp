#include "model/ChartScales.h"

#include "model/ValueText.h"

#include <tuple>
#include <utility>

long long ScaleNumberOfText(const QString& text, ValueFormat f)
{
    if (f == ValueFormat::Signed)
        return std::int32_t(StoredOfText(text, f));
    return NumberOfText(text, f);
}

void RefitScales(ChartScales& s, ValueFormat f, int regs, int width, ChartRefit after)
{
    auto set = [f](QString& text, std::int32_t& scale, const char* literal) {
        text = QString::fromLatin1(literal);
        scale = StoredOfText(text, f);
    };
    const bool narrow = regs == 1 && width == 16;
    const bool widened = after == ChartRefit::Count ? regs == 2 && width == 16 : regs == 1 && width == 32;
    if (narrow) {
        for (auto [text, scale] : {std::pair{&s.zeroText, &s.zero}, std::pair{&s.fullText, &s.full}}) {
            const long long v = ScaleNumberOfText(*text, f);
            switch (f) {
            case ValueFormat::Signed:
                if (v > kMaxSigned16)
                    set(*text, *scale, "32767");
                else if (v < kMinSigned16)
                    set(*text, *scale, "-32768");
                break;
            case ValueFormat::Unsigned:
                // Read as unsigned: a negative text counts as above.
                if (v > kMaxUnsigned16)
                    set(*text, *scale, "65535");
                break;
            case ValueFormat::Hex:
                if (v > kMaxUnsigned16)
                    set(*text, *scale, "FFFF");
                break;
            }
        }
    } else if (widened) {
        const long long full = ScaleNumberOfText(s.fullText, f);
        if (f == ValueFormat::Signed && full == kMaxSigned16)
            set(s.fullText, s.full, "2147483647");
        else if (f == ValueFormat::Unsigned && full == kMaxUnsigned16)
            set(s.fullText, s.full, "4294967295");
        else if (f == ValueFormat::Hex && full == kMaxUnsigned16)
            set(s.fullText, s.full, "FFFFFFFF");
    }
    // The element holds what the texts show: a 16-bit scale read from a file as 0..65535 is
    // a negative number in the signed mode and keeps its sign in the 32-bit form.
    if (after == ChartRefit::Type || regs == 2) {
        s.zero = StoredOfText(s.zeroText, f);
        s.full = StoredOfText(s.fullText, f);
    }
}

void ScalesToHex(ChartScales& s, ValueFormat was, bool wide, bool line)
{
    if (was != ValueFormat::Hex) {
        const bool sign = was == ValueFormat::Signed;
        const long long zero = line ? s.zero : ScaleNumberOfText(s.zeroText, was);
        const long long full = line ? s.full : ScaleNumberOfText(s.fullText, was);
        if (!wide) {
            if (line && !sign) {
                if (zero > kMaxUnsigned16)
                    s.zero = kMaxUnsigned16;
                if (full > kMaxUnsigned16)
                    s.full = kMaxUnsigned16;
            } else {
                // The line chart judges the sign of its low 16 bits.
                auto negative = [line](long long v) { return line ? std::int16_t(std::uint16_t(v)) < 0 : v < 0; };
                if (zero > kMaxUnsigned16)
                    s.zero = kMaxUnsigned16;
                else if (negative(zero))
                    s.zero = 0;
                if (full > kMaxUnsigned16 || full == kMaxSigned16)
                    s.full = kMaxUnsigned16;
                else if (negative(full))
                    s.full = 0;
            }
        } else if (sign) {
            if (std::int32_t(zero) < 0)
                s.zero = 0;
            if (std::int32_t(full) < 0)
                s.full = 0;
            else if (full == kMaxSigned32)
                s.full = std::int32_t(0xFFFFFFFFu);
        }
    }
    s.fullText = TextOfNumber(std::uint32_t(s.full), ValueFormat::Hex);
    s.zeroText = TextOfNumber(std::uint32_t(s.zero), ValueFormat::Hex);
}

void ScalesToSign(ChartScales& s, ValueFormat was, bool toSigned, bool wide, bool line)
{
    const ValueFormat now = toSigned ? ValueFormat::Signed : ValueFormat::Unsigned;
    auto set = [now](QString& text, std::int32_t& scale, long long value) {
        text = TextOfNumber(value, now);
        scale = StoredOfText(text, now);
    };
    const long long zero = wide ? std::int32_t(StoredOfText(s.zeroText, was)) : NumberOfText(s.zeroText, ValueFormat::Signed);
    const long long full = wide ? std::int32_t(StoredOfText(s.fullText, was)) : NumberOfText(s.fullText, ValueFormat::Signed);
    if (toSigned) {
        if (!wide) {
            for (auto [text, scale, v] : {std::tuple{&s.zeroText, &s.zero, zero}, std::tuple{&s.fullText, &s.full, full}}) {
                if (v > kMaxSigned16)
                    set(*text, *scale, kMaxSigned16);
                else if (v < kMinSigned16)
                    set(*text, *scale, kMinSigned16);
            }
        } else {
            // An unsigned value above 2147483647 reads as a negative 32-bit number.
            if (zero < 0)
                set(s.zeroText, s.zero, kMaxSigned32);
            if (full < 0 || (line && full == kMaxUnsigned16))
                set(s.fullText, s.full, kMaxSigned32);
        }
    } else if (!wide) {
        if (zero > kMaxUnsigned16)
            set(s.zeroText, s.zero, kMaxUnsigned16);
        else if (zero < 0)
            set(s.zeroText, s.zero, 0);
        if (full > kMaxUnsigned16 || full == kMaxSigned16)
            set(s.fullText, s.full, kMaxUnsigned16);
        else if (full < 0)
            set(s.fullText, s.full, 0);
    } else {
        if (zero < 0)
            set(s.zeroText, s.zero, 0);
        if (full < 0)
            set(s.fullText, s.full, 0);
        else if (full == kMaxSigned32)
            set(s.fullText, s.full, kMaxUnsigned32);
    }
}

bool StepScaleText(QString& text, const QString& shown, const QString& otherShown, const ChartScales& s, bool full,
                   int delta, ValueFormat f, bool wide)
{
    const bool sign = f == ValueFormat::Signed;
    const long long bound = wide ? (sign ? -(long long)kMinSigned32 : kMaxUnsigned32) : (sign ? -kMinSigned16 : kMaxUnsigned16);
    const long long value = ScaleNumberOfText(shown, f);
    bool down = false, up = false;
    if (sign) {
        const long long other = ScaleNumberOfText(otherShown, f);
        down = -bound < value && value <= bound - 1 && (!full || other < value);
        up = -bound <= value && value < bound - 1 && (full || value < other);
    } else {
        const long long zero = std::uint32_t(s.zero), top = std::uint32_t(s.full);
        down = 0 < value && value <= bound && (!full || zero < value);
        up = value < bound && (full || value < top);
    }
    if ((delta > 0 && up) || (delta < 0 && down)) {
        text = TextOfNumber(value + (delta > 0 ? 1 : -1), f);
        return true;
    }
    return false;
}
