/*
 * Sends a binary file page by page, or converted font glyphs, to the panel in fixed frames of 261
 * bytes. Both commands open the port, exchange a start frame, send their data frames one at a time
 * and judge each answer by its function byte, then send an end frame. The page download asks for
 * file and range while the port is open, and the glyph exchange prepares all glyphs before opening
 * it. They also treat failure differently: a failed page returns without the end frame, a failed
 * glyph frame still goes on to it.
 */
#include "download/PageDownload.h"

#include "download/CPanelSerial.h"
#include "download/PanelLink.h"
#include "platform/CFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace pagedownload;

const char* const kGlyphFontFile = "Hzk16宋.dat";

namespace {

constexpr unsigned char kStation = 1;
constexpr unsigned long kQueue = 2048;
constexpr int kFirstGb = 0xA1;
constexpr int kLastGb = 0xFE;
// The number of values from 0xA1 to 0xFE, both included.
constexpr int kZoneChars = 94;

// Must run last: the CRC covers the first 259 bytes, and any later change to them would make it
// wrong.
void SealFrame(unsigned char* frame)
{
    const unsigned short crc = CalcCrc16(kFrameBytes - 2, frame);
    frame[kFrameBytes - 2] = static_cast<unsigned char>(crc & 0xFF);
    frame[kFrameBytes - 1] = static_cast<unsigned char>(crc >> 8);
}

// Closes the port on every way out.
struct PortCloser {
    CPanelSerial& serial;
    ~PortCloser() { serial.Close(); }
};

// The start frame: 0, or the message of its failure.
int SendStart(CPanelSerial& serial)
{
    unsigned char answer[kStartEndAnswer] = {};
    if (serial.CommandSend(PanelLink::kStartFrame, sizeof PanelLink::kStartFrame, answer, kStartEndAnswer) != 0)
        return kMsgCommError;
    return answer[1] == PanelLink::kFuncStart ? 0 : kMsgNotRunning;
}

} // namespace

void BuildBinPageFrame(const unsigned char* file, int page, unsigned char* frame)
{
    std::memset(frame, 0, kFrameBytes);
    frame[0] = kStation;
    frame[1] = kFuncFrame;
    frame[2] = static_cast<unsigned char>(page);
    // Page 3 takes file bytes 768..1023. A page outside 0..255 copies nothing and leaves the
    // payload zero.
    if (page >= 0 && page < kPages)
        std::memcpy(frame + 3, file + page * kPageBytes, kPageBytes);
    SealFrame(frame);
}

void BuildGlyphFrame(const unsigned char* glyphs, int count, unsigned char* frame)
{
    // Eight glyphs of 32 bytes fill the 256 payload bytes exactly, so the clamp keeps the copy
    // clear of the CRC. Three glyphs use 96 bytes and the rest stays zero.
    count = std::clamp(count, 0, kGlyphsPerFrame);
    std::memset(frame, 0, kFrameBytes);
    frame[0] = kStation;
    frame[1] = kFuncFrame;
    frame[2] = static_cast<unsigned char>(count);
    if (count > 0)
        std::memcpy(frame + 3, glyphs, size_t(count) * kGlyphBytes);
    SealFrame(frame);
}

long GlyphFileOffset(unsigned char b0, unsigned char b1)
{
    if (b0 < kFirstGb || b0 > kLastGb || b1 < kFirstGb || b1 > kLastGb)
        return -1;
    // The pair 0xB0 0xA1 is row 15, column 0: 15 * 94 * 32 = byte 45120.
    return (long(b0 - kFirstGb) * kZoneChars + (b1 - kFirstGb)) * kGlyphBytes;
}

void ConvertGlyph(const unsigned char* in, unsigned char* out)
{
    // Pixels are only ever set below, so the output must start at zero; clearing it first also
    // means `in` and `out` must not overlap.
    std::memset(out, 0, kGlyphBytes);
    for (int h = 0; h < 2; ++h)
        for (int c = 0; c < 16; ++c)
            for (int r = 0; r < 8; ++r) {
                // Pixel row 10, column 9 is h = 1, r = 2: read from bit 6 of input byte 21,
                // written to bit 2 of output byte 16 + 9 = 25.
                const int y = 8 * h + r;
                const bool set = (in[2 * y + c / 8] >> (7 - c % 8)) & 1;
                if (set)
                    out[16 * h + c] |= static_cast<unsigned char>(1 << r);
            }
}

void RunPageDownload(int& startPage, int& endPage, IPanelCommandUi& ui, const PanelCommandOptions& options)
{
    CPanelSerial serial;
    if (serial.InitComm(options.portName, kBaud, 8, 0, 2.0f, options.pageTimeoutMs, kQueue, kQueue) == 0) {
        ui.Message(kMsgOpenFailed);
        return;
    }
    serial.SetWireTimeAllowed(options.wireTimeAllowed);
    // Declared after `serial`, so it is destroyed first and closes a port object that still
    // exists.
    PortCloser closer{serial};

    std::string path;
    // Cancelling here ends the command before any frame has been sent.
    if (!ui.AskBinFile(&path))
        return;
    if (const int failed = SendStart(serial)) {
        ui.Message(failed);
        return;
    }

    // The first kFileBytes of the file, the rest zero.
    std::vector<unsigned char> file(kFileBytes, 0);
    {
        CFile in;
        if (!in.OpenRead(path, kFileBytes, CFile::Oversize::Cut)) {
            ui.FileError(path);
            return;
        }
        in.Read(file.data(), kFileBytes);
    }

    // Cancelling the range skips the pages but not the end frame, since the start frame has
    // already been answered.
    if (ui.AskPageRange(startPage, endPage)) {
        unsigned char frame[kFrameBytes];
        unsigned char answer[kFrameAnswer];
        // The limits apply to the loop only and leave the caller's range as entered: 250..300
        // sends pages 250..255, and a start above the end sends none.
        for (int page = std::max(startPage, 0); page <= std::min(endPage, kPages - 1); ++page) {
            BuildBinPageFrame(file.data(), page, frame);
            bool accepted = false;
            for (int send = 0; send < kMaxPageSends && !accepted; ++send) {
                // Cleared before each send, so the function byte of an earlier answer cannot count
                // as acceptance. Only a refusal is repeated; a communication error ends the
                // command at once.
                std::memset(answer, 0, sizeof answer);
                if (serial.CommandSend(frame, kFrameBytes, answer, kFrameAnswer) != 0) {
                    ui.Message(kMsgCommError);
                    return;
                }
                accepted = answer[1] == kFuncFrame;
            }
            // A panel that keeps refusing one page is not asked again; the transfer stays open.
            if (!accepted) {
                ui.Message(kMsgPageRefused);
                return;
            }
        }
    }

    unsigned char answer[kStartEndAnswer] = {};
    if (serial.CommandSend(PanelLink::kEndFrame, sizeof PanelLink::kEndFrame, answer, kStartEndAnswer) != 0)
        ui.Message(kMsgCommError);
    else if (answer[1] == PanelLink::kFuncEnd)
        ui.Message(kMsgDone);
    else
        ui.Message(kMsgNotRunning);
}

void RunGlyphExchange(const char* chars, size_t size, IPanelCommandUi& ui, const PanelCommandOptions& options)
{
    // Only the glyphs up to the last pair's can be read.
    CFile font;
    // The last pair's glyph ends at 94 * 94 * 32 = 282752 bytes, the most that is read.
    if (!font.OpenRead(options.fontPath, size_t(GlyphFileOffset(kLastGb, kLastGb)) + kGlyphBytes, CFile::Oversize::Cut)) {
        ui.FileError(options.fontPath);
        return;
    }
    const std::string& fontBytes = font.Data();
    // The search for the zero byte stops at `size`, so a full table needs no terminator; a null
    // table counts as empty.
    const size_t length = chars ? strnlen(chars, size) : 0;
    std::vector<unsigned char> glyphs;
    // A single byte left over at the end forms no pair and is ignored.
    for (size_t i = 0; i + 1 < length; i += 2) {
        const long offset = GlyphFileOffset(static_cast<unsigned char>(chars[i]), static_cast<unsigned char>(chars[i + 1]));
        // The panel takes the glyphs by their slot in the table: a character the font has no
        // glyph for keeps its slot with a blank one.
        if (offset < 0) {
            glyphs.resize(glyphs.size() + kGlyphBytes, 0);
            continue;
        }
        if (size_t(offset) + kGlyphBytes > fontBytes.size()) {
            ui.FileError(options.fontPath);
            return;
        }
        // The output pointer is taken after the resize, which may move the buffer.
        glyphs.resize(glyphs.size() + kGlyphBytes);
        ConvertGlyph(reinterpret_cast<const unsigned char*>(fontBytes.data()) + offset, glyphs.data() + glyphs.size() - kGlyphBytes);
    }

    CPanelSerial serial;
    if (serial.InitComm(options.portName, kBaud, 8, 0, 2.0f, options.glyphTimeoutMs, kQueue) == 0) {
        ui.Message(kMsgOpenFailed);
        return;
    }
    serial.SetWireTimeAllowed(options.wireTimeAllowed);
    PortCloser closer{serial};
    if (const int failed = SendStart(serial)) {
        ui.Message(failed);
        return;
    }

    // Eight glyphs a frame; an empty table still sends one frame with none.
    const int count = int(glyphs.size() / kGlyphBytes);
    unsigned char frame[kFrameBytes];
    unsigned char answer[kFrameAnswer];
    // 20 glyphs go out as frames of 8, 8 and 4. The second condition lets the loop run once when
    // there are none.
    for (int first = 0; first < count || (first == 0 && count == 0); first += kGlyphsPerFrame) {
        const int n = std::min(kGlyphsPerFrame, count - first);
        BuildGlyphFrame(glyphs.data() + size_t(first) * kGlyphBytes, n, frame);
        std::memset(answer, 0, sizeof answer);
        if (serial.CommandSend(frame, kFrameBytes, answer, kFrameAnswer) != 0) {
            ui.Message(kMsgCommError);
            // Leaving the loop rather than the function still sends the end frame, so a second
            // message can follow this one.
            break;
        }
        if (answer[1] != kFuncFrame) {
            ui.Message(kMsgPageRefused);
            break;
        }
        if (count == 0)
            break;
    }

    unsigned char end[kStartEndAnswer] = {};
    // Success shows no message here, unlike the page download.
    if (serial.CommandSend(PanelLink::kEndFrame, sizeof PanelLink::kEndFrame, end, kStartEndAnswer) != 0)
        ui.Message(kMsgCheckLink);
    else if (end[1] != PanelLink::kFuncEnd)
        ui.Message(kMsgNotRunning);
}
