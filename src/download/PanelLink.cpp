/*
 * Transfers a panel image over a serial link as addressed page frames, each of which must be
 * acknowledged before the next is sent. SendImage sends the data pages first, then the header,
 * then the end frame; on failure it stops and tries to end the transfer through SendDownloadEnd.
 * BuildPageFrame lays out each frame and closes it with CalcCrc16. Functions that return a message
 * give 0 for success.
 */
#include "download/PanelLink.h"

#include "platform/CSerial.h"

#include <algorithm>
#include <cstring>

namespace PanelLink {

// The last two bytes are the CRC of the first two, low byte first, so a change to either of those
// needs a new CRC.
const unsigned char kStartFrame[4] = {0x01, kFuncStart, 0x81, 0xE1};
const unsigned char kEndFrame[4] = {0x01, kFuncEnd, 0x01, 0xEC};

int DataFrameCount(int imageSize)
{
    return imageSize <= 0 ? 0 : (imageSize + kPayload - 1) / kPayload;
}

int SendStartFrame(CSerial& serial)
{
    unsigned char reply[kStartReplyLength];
    for (int attempt = 0; attempt < kStartTries; ++attempt)
        if (serial.CommandSend(kStartFrame, sizeof kStartFrame, reply, sizeof reply) == 0)
            return 0;
    return kMsgCommError;
}

int SendPageFrame(CSerial& serial, const unsigned char* payload, int address, unsigned char station)
{
    unsigned char frame[kPageFrameBuffer];
    unsigned char reply[kPageReplyLength] = {};
    BuildPageFrame(payload, frame, address, kPayload, station);
    if (serial.CommandSend(frame, kPageFrameLength, reply, sizeof reply) != 0)
        return kMsgCommError;
    // An answer that arrives with another function byte is a refusal, kept apart from a
    // communication error.
    return reply[1] == kFuncPage ? 0 : kMsgPageRefused;
}

int SendEndFrame(CSerial& serial)
{
    unsigned char reply[kEndReplyLength] = {};
    if (serial.CommandSend(kEndFrame, sizeof kEndFrame, reply, sizeof reply) != 0)
        return kMsgCheckLink;
    return reply[1] == kFuncEnd ? 0 : kMsgEndRefused;
}

TransferResult SendImage(CSerial& serial, const unsigned char* image, int imageSize, const unsigned char* header,
                         const FrameProgress& progress, unsigned char station)
{
    TransferResult result;
    // `message` keeps the first cause, while the outcome of closing the transfer goes into
    // endMessage.
    const auto fail = [&](int message) {
        result.message = message;
        result.endMessage = SendDownloadEnd(serial);
        return result;
    };
    // Addresses past 16 bits would wrap onto the header: refuse rather than overwrite it.
    if (imageSize < 0 || imageSize > kMaxImageSize || (!image && imageSize > 0) || !header)
        return fail(kMsgTooLarge);

    int acknowledged = 0;
    const auto acknowledge = [&] {
        ++acknowledged;
        if (progress)
            progress(acknowledged);
    };
    const int frames = DataFrameCount(imageSize);
    for (int k = 0; k < frames; ++k) {
        // Zeroed for each frame, so a short last piece is padded with zeros.
        unsigned char payload[kPayload] = {};
        const int offset = k * kPayload;
        std::memcpy(payload, image + offset, static_cast<size_t>(std::min(kPayload, imageSize - offset)));
        if (const int rc = SendPageFrame(serial, payload, kDataAddress + offset, station); rc != 0)
            return fail(rc);
        acknowledge();
    }
    // The header goes last, to the addresses from 0: if a data page fails, no header page is sent.
    for (int h = 0; h < kHeaderSize; h += kPayload) {
        if (const int rc = SendPageFrame(serial, header + h, h, station); rc != 0)
            return fail(rc);
        acknowledge();
    }
    result.message = SendEndFrame(serial);
    return result;
}

} // namespace PanelLink

// For bytes 01 02 the result is 0xE181, sent as 81 E1 as in kStartFrame. A length of 0 gives
// 0xFFFF.
unsigned short CalcCrc16(int length, const unsigned char* data)
{
    unsigned short crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<unsigned short>((crc >> 1) ^ 0xA001) : static_cast<unsigned short>(crc >> 1);
    }
    return crc;
}

unsigned short BuildPageFrame(const unsigned char* data, unsigned char* frame, int address, int length,
                              unsigned char station)
{
    using namespace PanelLink;
    // The CRC must stay inside the buffer.
    length = std::clamp(length, 0, kPageFrameBuffer - 8);
    // The whole buffer is cleared, so `frame` must have kPageFrameBuffer bytes even for a short
    // payload.
    std::memset(frame, 0, kPageFrameBuffer);
    // The panel is told the length in 16-bit words: 256 bytes are sent as 00 80.
    const int words = length / 2;
    frame[0] = station;
    frame[1] = kFuncPage;
    frame[2] = static_cast<unsigned char>((address >> 8) & 0xFF);
    frame[3] = static_cast<unsigned char>(address & 0xFF);
    frame[4] = static_cast<unsigned char>((words >> 8) & 0xFF);
    frame[5] = static_cast<unsigned char>(words & 0xFF);
    if (length > 0 && data)
        std::memcpy(frame + 6, data, static_cast<size_t>(length));
    const unsigned short crc = CalcCrc16(length + 6, frame);
    frame[length + 6] = static_cast<unsigned char>(crc & 0xFF);
    frame[length + 7] = static_cast<unsigned char>(crc >> 8);
    return crc;
}

int SendDownloadEnd(CSerial& serial)
{
    // A refusal is retried just like a lost answer, and either ends as kMsgCheckLink once the
    // tries are used up.
    for (int attempt = 0; attempt < PanelLink::kEndTries; ++attempt)
        if (PanelLink::SendEndFrame(serial) == 0)
            return 0;
    return kMsgCheckLink;
}
