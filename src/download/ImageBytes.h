/*
 * Put functions append to a growing vector, Set functions overwrite bytes at a given position;
 * both store the lowest byte first and drop bits beyond their width.
 */
#pragma once
// Little-endian numbers into byte containers, as the image stores them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imagebytes {

inline void Put8(std::vector<std::uint8_t>& out, int v) { out.push_back(std::uint8_t(v & 0xFF)); }
inline void PutLE16(std::vector<std::uint8_t>& out, int v)
{
    Put8(out, v);
    Put8(out, v >> 8);
}
inline void PutLE32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        Put8(out, int(v >> (8 * i)));
}
// Nothing here grows the container: bytes `at` and `at + 1` must already exist.
template <class Bytes> void SetLE16(Bytes& out, size_t at, int v)
{
    out[at] = std::uint8_t(v & 0xFF);
    out[at + 1] = std::uint8_t((v >> 8) & 0xFF);
}
template <class Bytes> void SetLE32(Bytes& out, size_t at, std::uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = std::uint8_t(v >> (8 * i));
}

} // namespace imagebytes
