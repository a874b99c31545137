#pragma once
// The panel commands beside the regular download: the page download of a binary file and the
// glyph exchange. Each opens COM1 itself, runs its exchanges to the end without dispatching
// events and closes the port on every path. What needs an answer goes through IPanelCommandUi.
//
// Frames (CRC-16/MODBUS of the bytes before it, low byte first):
//   start  01 02 81 E1                       answer 4 bytes, byte 1 = 0x02
//   page   01 05 p <256 bytes of page p> crc  261 bytes, answer 5 bytes, byte 1 = 0x05
//   glyphs 01 05 n <n 32-byte glyphs, zeros> crc  261 bytes (n <= 8), answer as a page
//   end    01 10 01 EC                       answer 4 bytes, byte 1 = 0x10
#include "res/StringTable.h"

#include <cstddef>
#include <string>

namespace pagedownload {
constexpr int kFileBytes = 65536;  // 256 pages of 256 bytes
constexpr int kPageBytes = 256;
constexpr int kPages = 256;
constexpr int kFrameBytes = 261;
constexpr int kFrameAnswer = 5;
constexpr int kStartEndAnswer = 4;
constexpr int kMaxPageSends = 3;   // a page the panel keeps refusing is given up after this many
constexpr int kGlyphBytes = 32;
constexpr int kGlyphsPerFrame = 8;
constexpr unsigned char kFuncFrame = 0x05;
constexpr unsigned long kBaud = 19200;

} // namespace pagedownload

// The font file of the glyph exchange, in the current folder.
extern const char* const kGlyphFontFile;  // "Hzk16宋.dat"

// The frame of page `page` (0..255) of `file` (kFileBytes bytes) into `frame` (kFrameBytes).
void BuildBinPageFrame(const unsigned char* file, int page, unsigned char* frame);
// The glyph frame of `count` (0..8) converted glyphs into `frame` (kFrameBytes).
void BuildGlyphFrame(const unsigned char* glyphs, int count, unsigned char* frame);
// Byte offset of the glyph of the GB2312 pair (b0, b1) in the font file; -1 when either byte
// lies outside 0xA1..0xFE, where the file has no glyph.
long GlyphFileOffset(unsigned char b0, unsigned char b1);
// A 16 x 16 glyph of the font (rows of two bytes, bit 7 leftmost) into the panel's column layout:
// bit r of byte 16h + c is the pixel of row 8h + r, column c.
void ConvertGlyph(const unsigned char* in, unsigned char* out);

class IPanelCommandUi {
public:
    virtual ~IPanelCommandUi() = default;
    // The open-file dialog for a "*.bin" file; false when cancelled.
    virtual bool AskBinFile(std::string* path) = 0;
    // Dialog 143 on the page range; true after OK, which has written the range.
    virtual bool AskPageRange(int& startPage, int& endPage) = 0;
    // A message box with the string `stringId` and an OK button.
    virtual void Message(int stringId) = 0;
    // The file at `path` could not be opened or read.
    virtual void FileError(const std::string& path) = 0;
};

struct PanelCommandOptions {
    std::string portName = "COM1";
    unsigned long pageTimeoutMs = 1000;   // the page download's wait for an answer
    unsigned long glyphTimeoutMs = 2048;  // the glyph exchange's
    bool wireTimeAllowed = true;          // the port's CSerial::SetWireTimeAllowed
    std::string fontPath = kGlyphFontFile;
};

// Command 32784: the pages startPage..endPage of a binary file the engineer chooses, after the
// range dialog. The range is the main window's and stays as the dialog left it.
void RunPageDownload(int& startPage, int& endPage, IPanelCommandUi& ui, const PanelCommandOptions& options = {});

// Command 32786: the glyphs of the character table `chars` (GB2312 pairs ended by a zero byte
// within `size` bytes), read from the font file before the port is opened. Every character
// keeps its slot: a pair outside the font gets a blank glyph. A font file that is missing or too
// short for a glyph ends the command with FileError before anything is sent.
void RunGlyphExchange(const char* chars, size_t size, IPanelCommandUi& ui, const PanelCommandOptions& options = {});
