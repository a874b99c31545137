#pragma once
// The program's serial link to the panel: replies must end with their CRC-16.
#include "platform/CSerial.h"

class CPanelSerial : public CSerial {
public:
    CPanelSerial();
    ~CPanelSerial() override;

    // True when the buffer holds at least 2 bytes and ends with the CRC of the rest, low byte first.
    bool CheckFrameCrc(const unsigned char* buffer, int length) override;
};
