#pragma once
// The frames of a download to the panel and the order they are exchanged in.
// Every exchange goes through CSerial::CommandSend; results are string numbers
// (0 = success) for the caller to show.
#include "res/StringTable.h"

#include <functional>

class CSerial;

namespace PanelLink {
constexpr int kPayload = 128;            // image bytes per page frame
constexpr int kPageFrameLength = 136;    // station, 5, address, word count, payload, CRC
constexpr int kPageFrameBuffer = 261;    // what BuildPageFrame clears
constexpr int kStartReplyLength = 4;
constexpr int kPageReplyLength = 8;
constexpr int kEndReplyLength = 4;
constexpr int kHeaderSize = 2048;
constexpr int kDataAddress = 0x800;      // data area offset from the flash base; the header sits at 0
constexpr int kMaxImageSize = 0x9000;
constexpr int kStartTries = 5;
constexpr int kEndTries = 3;
constexpr unsigned char kFuncStart = 0x02;
constexpr unsigned char kFuncPage = 0x05;
constexpr unsigned char kFuncEnd = 0x10;


extern const unsigned char kStartFrame[4];   // 01 02 81 E1
extern const unsigned char kEndFrame[4];     // 01 10 01 EC

// Called after each acknowledged page frame with the number acknowledged so far.
using FrameProgress = std::function<void(int framesAcknowledged)>;

struct TransferResult {
    int message = 0;      // 0, or the failing frame's string number
    int endMessage = 0;   // 61214 when the end frame after a failure went unanswered 3 times
    bool Succeeded() const { return message == 0; }
};

// Number of data frames for an image of `imageSize` bytes.
int DataFrameCount(int imageSize);

// The start frame, up to 5 exchanges: 0, or 61213 when none was answered.
int SendStartFrame(CSerial& serial);

// One page frame of 128 bytes at `address`: 0, 61213 (exchange failed) or 61210 (reply not function 5).
int SendPageFrame(CSerial& serial, const unsigned char* payload, int address, unsigned char station = 1);

// After an answered start frame: the data frames of the image (zero-padded to
// 128), the 16 header frames and the closing end frame, one exchange each.
// A failed page or a bad image size first sends the end frame by SendDownloadEnd
// (its 61214 in endMessage; show it before message). A failed closing end frame
// gives 61214 or 61385.
TransferResult SendImage(CSerial& serial, const unsigned char* image, int imageSize,
                         const unsigned char* header /* kHeaderSize bytes */, const FrameProgress& progress = {},
                         unsigned char station = 1);

// The closing end frame, one exchange: 0, 61214 (exchange failed) or 61385 (reply not 0x10).
int SendEndFrame(CSerial& serial);
} // namespace PanelLink

// CRC-16 as Modbus RTU computes it; 0xFFFF for no bytes.
unsigned short CalcCrc16(int length, const unsigned char* data);

// Clears kPageFrameBuffer bytes of `frame` and builds a page frame of `length`
// (at most 253) payload bytes at `address`; returns the CRC written behind them.
unsigned short BuildPageFrame(const unsigned char* data, unsigned char* frame, int address, int length,
                              unsigned char station = 1);

// The end frame after a failure, up to 3 exchanges, ending at the first whose
// reply carries 0x10: 0, or 61214 after 3 failures. The port stays open.
int SendDownloadEnd(CSerial& serial);
