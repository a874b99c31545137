#pragma once
// Number format of a value that a key, a register or a chart shows or writes.

enum class ValueFormat { Hex = 0, Unsigned = 1, Signed = 2 };

// The format of a format index (0 HEX, 1 unsigned, 2 signed); other indexes count as HEX.
constexpr ValueFormat ValueFormatOf(int index)
{
    return index == 1 ? ValueFormat::Unsigned : index == 2 ? ValueFormat::Signed : ValueFormat::Hex;
}
