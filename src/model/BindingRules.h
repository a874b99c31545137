#pragma once
// Rules of a PLC binding that the function key, the global button and the register share.

constexpr int kMaxStation = 255;

// A station from 1 (0, all stations, where `zeroAllowed`) to 255.
constexpr bool StationAccepted(int station, bool zeroAllowed)
{
    return station >= (zeroAllowed ? 0 : 1) && station <= kMaxStation;
}

// A register count of 1, or of 2 for an element that is no 32-bit one and whose group holds the
// element at the next address.
constexpr bool RegisterCountAccepted(int count, int width, bool nextExists)
{
    return count == 1 || (count == 2 && width != 32 && nextExists);
}
