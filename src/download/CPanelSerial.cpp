/*
 * Checks a reply by computing the CRC-16 of all but its last two bytes and comparing it with those
 * two.
 */
#include "download/CPanelSerial.h"

#include "download/PanelLink.h"

CPanelSerial::CPanelSerial() = default;

CPanelSerial::~CPanelSerial() = default;

bool CPanelSerial::CheckFrameCrc(const unsigned char* buffer, int length)
{
    if (!buffer || length < 2)
        return false;
    const unsigned short crc = CalcCrc16(length - 2, buffer);
    return buffer[length - 2] == (crc & 0xFF) && buffer[length - 1] == (crc >> 8);
}
