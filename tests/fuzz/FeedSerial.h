#pragma once
// A serial stand-in for the fuzz targets: each exchange answers with the next bytes of the
// input instead of a port. Before each reply one control byte says how it arrives:
//   bits 0-1  0 the reply whole, 1 no reply (time-out), 2 a cut reply (time-out),
//             3 the reply whole with its CRC put right, so that the fuzzer reaches past the check.
// An input that runs out answers nothing more.
#include "download/CPanelSerial.h"
#include "download/PanelLink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

class FeedSerial : public CPanelSerial {
public:
    FeedSerial(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    ErrType CommandSend(const unsigned char* frame, unsigned long frameLength, unsigned char* reply,
                        unsigned long replyLength) override
    {
        // What we send is ours: it must lie in range whatever came back before.
        if (!frame || frameLength == 0 || frameLength > kMaxLength || replyLength > kMaxLength
            || (replyLength && !reply))
            std::abort();
        ++m_exchanges;
        if (replyLength == 0)
            return ERR_OK;
        if (m_pos >= m_size)
            return ERR_TIMEOUT;
        const int how = m_data[m_pos++] & 3;
        if (how == 1)
            return ERR_TIMEOUT;
        const size_t left = m_size - m_pos;
        const size_t n = how == 2 ? std::min(left, size_t(replyLength) - 1) : std::min(left, size_t(replyLength));
        std::memcpy(reply, m_data + m_pos, n);
        m_pos += n;
        if (n < replyLength)
            return ERR_TIMEOUT;
        if (how == 3 && replyLength >= 2) {
            const unsigned short crc = CalcCrc16(int(replyLength) - 2, reply);
            reply[replyLength - 2] = static_cast<unsigned char>(crc & 0xFF);
            reply[replyLength - 1] = static_cast<unsigned char>(crc >> 8);
        }
        return !ReplyCheck() || CheckFrameCrc(reply, int(replyLength)) ? ERR_OK : ERR_CHECK;
    }

    int Exchanges() const { return m_exchanges; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_exchanges = 0;
};
