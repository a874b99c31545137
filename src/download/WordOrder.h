#pragma once
// The order in which a 32-bit PLC value travels as two 16-bit registers, each register high
// byte first: the high word first, or the low word first (the device file's "HIGHFRONT:").
#include <cstdint>

// The device's word order as the simulator and the online poll take it: any value but 0 puts the
// high word first. (The download's key records test for 1 alone, see FuncKeyRecord.)
constexpr bool HighWordFirst(int highFront) { return highFront != 0; }

// Four bytes of `value`: B3 B2 B1 B0 with the high word first, else B1 B0 B3 B2.
inline void PutLong32(std::uint32_t value, bool highWordFirst, unsigned char out[4])
{
    const unsigned char b3 = std::uint8_t(value >> 24), b2 = std::uint8_t(value >> 16), b1 = std::uint8_t(value >> 8),
                        b0 = std::uint8_t(value);
    if (highWordFirst) {
        out[0] = b3, out[1] = b2, out[2] = b1, out[3] = b0;
    } else {
        out[0] = b1, out[1] = b0, out[2] = b3, out[3] = b2;
    }
}

// The value of four bytes laid out as PutLong32 lays them.
inline std::uint32_t Long32Of(const unsigned char in[4], bool highWordFirst)
{
    const std::uint32_t hi = std::uint32_t(in[0]) << 8 | in[1], lo = std::uint32_t(in[2]) << 8 | in[3];
    return highWordFirst ? hi << 16 | lo : lo << 16 | hi;
}
