#pragma once
// The register's value rules: the largest digit count, the display sample and its size, the
// fit to the panel, and the four limits' adjustments when the format, type or register count
// changes. Limits are held as 32-bit patterns, as the element stores them.
#include "model/ValueFormat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CRegisterElement;

enum class RegisterLimit { RawMax = 0, RawMin = 1, EngMax = 2, EngMin = 3 };
// Indexed by RegisterLimit.
using RegisterLimits = std::array<std::int32_t, 4>;
// Which limits an adjustment changed, indexed by RegisterLimit.
using LimitChanges = std::array<bool, 4>;

// The signed value of the low 16 bits.
constexpr std::int32_t SignedLow16(std::int32_t v)
{
    return std::int16_t(std::uint16_t(std::uint32_t(v) & 0xFFFF));
}

// M: the most digits of the format, for one 16-bit register (`oneWord`) or a 32-bit value.
constexpr int RegisterMaxDigits(bool hex, bool oneWord)
{
    if (hex)
        return oneWord ? 4 : 8;
    return oneWord ? 5 : 10;
}

// The digit count 1..M and the decimal count 0..M the page takes.
constexpr bool DigitCountAccepted(int digits, int maxDigits) { return digits >= 1 && digits <= maxDigits; }
constexpr bool DecimalCountAccepted(int decimals, int maxDigits) { return decimals >= 0 && decimals <= maxDigits; }

// The upper limit a preset without limits gives: the top of the format's range, as stored.
std::int32_t TopLimitOf(ValueFormat format, bool wide);

// The display sample of `digits` digits with `decimals` places: the first digits counted from 1
// (right indentation) or the last of a sample `maxDigits` long (left), with the point and the
// sign.
std::string RegisterSample(int digits, int decimals, int maxDigits, bool left, bool negative);
// A sample's digits moved by `shift` places for a change of indentation to `left` (or right);
// the sign is dropped, the caller puts it back.
std::string ReindentedSample(std::string text, int shift, bool left);

struct SampleSize {
    int width;
    int height;
};
// The element's size for a sample of `cells` characters, in the normal or the double size.
constexpr SampleSize SizeOfSample(int cells, bool doubleSize)
{
    return doubleSize ? SampleSize{cells * 16, 32} : SampleSize{cells * 8, 16};
}
// The start of an element `extent` long at `pos` once fitted into `room`: unchanged when it fits,
// else moved back so that it ends at the edge, never below 0 (such positions cannot be saved).
constexpr int FittedStart(int pos, int extent, int room)
{
    if (pos + extent <= room)
        return pos;
    return room - extent > 0 ? room - extent : 0;
}

// To the signed format: a limit above the signed range becomes its top.
LimitChanges LimitsToSigned(RegisterLimits& limits, bool wide);
// To unsigned: negative limits become 0, and an upper limit at the signed top over a lower
// limit of 0 becomes the unsigned top.
LimitChanges LimitsToUnsigned(RegisterLimits& limits, bool wide);
// From signed to HEX: as to unsigned, on the stored patterns.
void LimitsToHex(RegisterLimits& limits, bool wide);
// After a type change of a one-register binding to a `width16` type or a 32-bit one. `shown`
// holds the signed numbers of the limit texts, which the signed format reads.
LimitChanges LimitsAfterType(RegisterLimits& limits, const std::array<long long, 4>& shown, ValueFormat format,
                             bool width16);
// After a register count change of a 16-bit binding to one register (`one`) or two.
LimitChanges LimitsAfterCount(RegisterLimits& limits, bool signedFormat, bool one);

// What a settable register's typed text writes to the PLC: one word (the low 16 bits of
// `value`) for one 16-bit register, two (32 bits) for two registers or a 32-bit type, none for
// other types.
struct RegisterWrite {
    long long value = 0;
    int words = 0;
};
// The write of the register's text, read in its format with its decimals; nothing when the
// number is outside the format's range or, with the range check, outside the raw limits.
std::optional<RegisterWrite> TypedWriteOf(const CRegisterElement& reg);
