/*
 * Adjusts a register's raw and engineering limits when its number format, width or count changes,
 * builds its sample digits, and turns typed text into a value to write. Limits are stored as
 * signed 32-bit patterns, so the unsigned top 4294967295 is held as -1 and must be read back
 * through std::uint32_t. The limit functions edit the array in place; those that return
 * LimitChanges flag the entries they replaced. TypedWriteOf reads limits in the same form and
 * answers nullopt for a refused entry.
 */
#include "model/RegisterValues.h"

#include "model/CRegisterElement.h"
#include "model/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Judges an upper limit while its lower limit still has the old value. In LimitsToHex a signed
// 16-bit -5..32767 so becomes 0..32767: the upper limit is not widened, as its lower one is not
// yet 0.
constexpr RegisterLimit kUpperFirst[] = {RegisterLimit::RawMax, RegisterLimit::RawMin, RegisterLimit::EngMax,
                                         RegisterLimit::EngMin};
// Settles a lower limit before its upper one is judged. In LimitsToUnsigned -32768..32767 so
// becomes 0..65535: the lower limit turns 0 first, which lets the upper one widen.
constexpr RegisterLimit kLowerFirst[] = {RegisterLimit::RawMin, RegisterLimit::RawMax, RegisterLimit::EngMin,
                                         RegisterLimit::EngMax};

constexpr size_t At(RegisterLimit which) { return size_t(which); }
constexpr bool IsUpper(RegisterLimit which) { return which == RegisterLimit::RawMax || which == RegisterLimit::EngMax; }
// Takes upper limits only: anything but RawMax gives EngMin, which is why UpperOfZero tests
// IsUpper first.
constexpr RegisterLimit LowerOf(RegisterLimit upper)
{
    return upper == RegisterLimit::RawMax ? RegisterLimit::RawMin : RegisterLimit::EngMin;
}
// An upper limit whose lower limit is 0 (read as the adjustment stands).
bool UpperOfZero(const RegisterLimits& limits, RegisterLimit which)
{
    return IsUpper(which) && limits[At(LowerOf(which))] == 0;
}

// The -1 lets TypedWriteOf skip points, signs and spaces in the text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only spaces may stand before the sign: "  -5" is negative, "5-" and an empty text are not.
bool LeadingMinus(const std::string& text)
{
    for (char c : text) {
        if (c == ' ')
            continue;
        return c == '-';
    }
    return false;
}

void Set(RegisterLimits& limits, LimitChanges& changes, RegisterLimit which, std::int32_t to)
{
    limits[At(which)] = to;
    changes[At(which)] = true;
}

}  // namespace

std::int32_t TopLimitOf(ValueFormat format, bool wide)
{
    // The cast keeps the bit pattern, so a high end of 4294967295 comes out as -1.
    return std::int32_t(std::uint32_t(RangeOf(format, wide).high));
}

std::string RegisterSample(int digits, int decimals, int maxDigits, bool left, bool negative)
{
    digits = std::max(digits, 0);
    decimals = std::clamp(decimals, 0, digits);
    // Left-aligned samples count from the first unused column: 3 digits of 5 with one decimal give
    // "34.5", otherwise "12.3". The tenth digit wraps to 0.
    const int start = left ? std::max(maxDigits - digits, 0) : 0;
    std::string text;
    for (int k = 1; k <= digits; ++k)
        text += char('0' + (start + k) % 10);
    if (decimals > 0) {
        if (decimals == digits)
            text.insert(0, "0.");
        else
            text.insert(size_t(digits - decimals), 1, '.');
    }
    if (negative)
        text.insert(0, 1, '-');
    return text;
}

std::string ReindentedSample(std::string text, int shift, bool left)
{
    // The minus is dropped for good; a caller that needs it must add it again.
    if (!text.empty() && text.front() == '-')
        text.erase(0, 1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            continue;
        // The "0" of a sample that starts "0." is no digit of the sample.
        if (i == 0 && c == '0' && text.size() > 1 && text[1] == '.')
            continue;
        const int digit = c == '0' ? 10 : c - '0';
        const int moved = left ? digit + shift : digit - shift;
        // The second modulo keeps a negative result within 0..9: digit 1 moved by -3 gives -2,
        // then 8.
        text[i] = char('0' + ((moved % 10) + 10) % 10);
    }
    return text;
}

LimitChanges LimitsToSigned(RegisterLimits& limits, bool wide)
{
    LimitChanges changes{};
    for (RegisterLimit which : kLowerFirst) {
        const std::int32_t v = limits[At(which)];
        if (!wide && v > kMaxSigned16)
            Set(limits, changes, which, kMaxSigned16);
        else if (wide && std::uint32_t(v) > std::uint32_t(kMaxSigned32))
            Set(limits, changes, which, kMaxSigned32);
    }
    // none
    return changes;
}

LimitChanges LimitsToUnsigned(RegisterLimits& limits, bool wide)
{
    LimitChanges changes{};
    for (RegisterLimit which : kLowerFirst) {
        const std::int32_t v = limits[At(which)];
        // Read from the array on each pass, so it sees a lower limit that this loop has just set
        // to 0.
        const bool upperOfZero = UpperOfZero(limits, which);
        std::int32_t to = v;
        if (!wide) {
            if (v > kMaxUnsigned16)
                to = kMaxUnsigned16;
            else if (upperOfZero && v == kMaxSigned16)
                to = kMaxUnsigned16;
            else if (SignedLow16(v) < 0)
                to = 0;
        } else {
            if (v < 0)
                to = 0;
            else if (upperOfZero && v == kMaxSigned32)
                to = -1;
        }
        if (to != v)
            Set(limits, changes, which, to);
    }
    return changes;
}

void LimitsToHex(RegisterLimits& limits, bool wide)
{
    for (RegisterLimit which : kUpperFirst) {
        std::int32_t& v = limits[At(which)];
        const bool upperOfZero = UpperOfZero(limits, which);
        // Negatives go first, for lower and upper limits alike; only then may a signed top above a
        // zero lower limit widen to the unsigned top.
        if ((wide ? v : SignedLow16(v)) < 0)
            v = 0;
        else if (upperOfZero && !wide && v == kMaxSigned16)
            v = kMaxUnsigned16;
        else if (upperOfZero && v == kMaxSigned32)
            v = -1;
    }
}

LimitChanges LimitsAfterType(RegisterLimits& limits, const std::array<long long, 4>& shown, ValueFormat format,
                             bool width16)
{
    LimitChanges changes{};
    for (RegisterLimit which : kUpperFirst) {
        // Signed limits are judged by the values in `shown`, the other formats by the stored
        // 32-bit patterns. Going wide, only a limit exactly at its 16-bit end moves to the 32-bit
        // end; 1000 stays 1000.
        if (format == ValueFormat::Signed) {
            const long long t = shown[At(which)];
            if (width16 && t > kMaxSigned16)
                Set(limits, changes, which, kMaxSigned16);
            else if (width16 && t < kMinSigned16)
                Set(limits, changes, which, kMinSigned16);
            else if (!width16 && IsUpper(which) && t == kMaxSigned16)
                Set(limits, changes, which, kMaxSigned32);
            // The engineering lower limit widens as the raw one does.
            else if (!width16 && !IsUpper(which) && t == kMinSigned16)
                Set(limits, changes, which, kMinSigned32);
        } else {
            const std::uint32_t v = std::uint32_t(limits[At(which)]);
            if (width16 && v > kMaxUnsigned16)
                Set(limits, changes, which, kMaxUnsigned16);
            else if (!width16 && IsUpper(which) && v == kMaxUnsigned16)
                Set(limits, changes, which, -1);
        }
    }
    return changes;
}

LimitChanges LimitsAfterCount(RegisterLimits& limits, bool signedFormat, bool one)
{
    LimitChanges changes{};
    for (RegisterLimit which : kUpperFirst) {
        const std::int32_t v = limits[At(which)];
        // Only an upper limit above a zero lower limit widens with two registers: signed 0..32767
        // becomes 0..2147483647, while -32768..32767 stays as it is.
        const bool upperOfZero = UpperOfZero(limits, which);
        if (!signedFormat) {
            if (one && std::uint32_t(v) > kMaxUnsigned16)
                Set(limits, changes, which, kMaxUnsigned16);
            else if (!one && upperOfZero && v == kMaxUnsigned16)
                Set(limits, changes, which, -1);
        } else {
            if (one && v > kMaxSigned16)
                Set(limits, changes, which, kMaxSigned16);
            else if (one && v < kMinSigned16)
                Set(limits, changes, which, kMinSigned16);
            else if (!one && upperOfZero && v == kMaxSigned16)
                Set(limits, changes, which, kMaxSigned32);
        }
    }
    return changes;
}

// nullopt means the entry is refused; a width and count handled by neither branch gives a default
// RegisterWrite instead. Text without digits reads as 0.
std::optional<RegisterWrite> TypedWriteOf(const CRegisterElement& reg)
{
    const std::string text = reg.GetText();
    if (reg.m_nWidth == 16 && reg.m_nRegCount == 1) {
        long long value = 0;
        if (reg.IsHex()) {
            // More digits than one word holds (a digit count read from a file) are refused as a
            // decimal above 65535 is.
            std::uint64_t digits = 0;
            for (char c : text)
                if (HexDigit(c) >= 0) {
                    digits = digits * 16 + std::uint64_t(HexDigit(c));
                    // Tested after each digit, so the sum cannot overflow however long the text
                    // is.
                    if (digits > kMaxUnsigned16)
                        return std::nullopt;
                }
            value = (long long)digits;
        } else {
            // Decimals read from a file may make the scale infinite: nothing is written then.
            const float scale = std::pow(10.0f, float(reg.m_nDecimals));
            // The typed decimals are the register's, so the product is a whole number but for the
            // binary fraction: rounded, "655.35" with two decimals is 65535, not 65534.
            const double product = std::nearbyint(std::strtod(text.c_str(), nullptr) * double(scale));
            const bool refused = !std::isfinite(scale) || !std::isfinite(product)
                || (reg.IsSigned() ? (product < kMinSigned16 || product > kMaxSigned16) : product > kMaxUnsigned16);
            if (refused)
                return std::nullopt;
            // Limits are compared with the scaled number: "12.5" with one decimal is checked, and
            // written, as 125.
            if (reg.IsRangeCheck() && (product < reg.m_nRawMin || product > reg.m_nRawMax))
                return std::nullopt;
            value = static_cast<long long>(product);
        }
        if (reg.IsHex() && reg.IsRangeCheck() && (value < reg.m_nRawMin || value > reg.m_nRawMax))
            return std::nullopt;
        return RegisterWrite{value, 1};
    }
    if ((reg.m_nWidth == 16 && reg.m_nRegCount == 2) || (reg.m_nWidth == 32 && reg.m_nRegCount == 1)) {
        const int base = reg.IsHex() ? 16 : 10;
        long long value = 0;
        for (char c : text) {
            // The decimal point is skipped rather than scaled: "12.34" gives 1234, which fits when
            // the text carries the register's own decimals.
            const int d = HexDigit(c);
            if (d >= 0)
                value = value * base + d;
            if (value > (1LL << 40))
                value = 1LL << 40;  // far past every limit below; keeps the sum from overflowing
        }
        if (reg.IsSigned() && LeadingMinus(text))
            value = -value;
        if (reg.IsSigned() ? (value < -(1LL << 31) || value > (1LL << 31) - 1) : value > 0xFFFFFFFFLL)
            return std::nullopt;
        if (reg.IsRangeCheck()) {
            // Unsigned limits need the detour through std::uint32_t: a stored top of -1 must count
            // as 4294967295, or every value would lie above it.
            const long long low = reg.IsSigned() ? reg.m_nRawMin : (long long)std::uint32_t(reg.m_nRawMin);
            const long long high = reg.IsSigned() ? reg.m_nRawMax : (long long)std::uint32_t(reg.m_nRawMax);
            if (value < low || value > high)
                return std::nullopt;
        }
        return RegisterWrite{value, 2};
    }
    return RegisterWrite{};
}
