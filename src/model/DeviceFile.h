#pragma once
// The device address-table file "Device/<name>Communication.add": GBK text, CR LF lines.
#include "model/Records.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DeviceFile {

// The text format sets no limit of its own: 64 MiB holds millions of elements, far more than
// the editor makes. A larger file is neither read nor written.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

// A GBK name that can stand inside one file name: walked by characters (a lead byte
// 0x81..0xFE with its trail byte is one character, so the trail of 東 or 纜 is no
// backslash or bar), refused for a single-byte \ / : * ? " < > |, NUL, CR or LF.
bool IsFileNamePart(const std::string& name);
// Device names become part of file names under Device/: IsFileNamePart.
bool IsValidDeviceName(const std::string& name);
// A protocol library is a whole file name of Protocol/: IsFileNamePart, and neither
// empty nor "." nor "..".
bool IsValidLibraryName(const std::string& name);
// The device file "Device/" + name + "Communication.add" to read: the user's, else the shipped
// one (FindTable); empty for an invalid name.
std::string DevicePath(const std::string& name);
// Where the device file of `name` is written (TableWritePath); empty for an invalid name or when
// the user's folder cannot be made.
std::string DeviceWritePath(const std::string& name);
// A GBK device name as it appears in file names ("" when it is no valid name).
std::string FileNamePart(const std::string& name);

// The file's lines: split at LF, of any length, so that what Format writes reads back whole.
std::vector<std::string> SplitLines(const std::string& bytes);

// Whether a name, trimmed, begins like a line of the file's own ("[ADDRESS]", "LIST:",
// "END:" or a header key): at the start of an item line it would be read as that line.
bool StartsLikeFileLine(std::string_view name);

// The four header keys; a key that occurs twice keeps its last value.
struct Header {
    bool hasDllName = false;
    std::string dllName;
    std::optional<int> canEdit;
    std::optional<int> commBuffLen;
    std::optional<int> highFront;
};
Header ParseHeader(const std::string& bytes);

// What an element can address: a 16-bit word and, in a bit group, bits 0 to 15.
constexpr int kMaxAddress = 0xFFFF;
constexpr int kMaxBit = 15;

enum class ReadResult { Ok, NoSection, BadEntry, Cut };
// Appends the groups of the "[ADDRESS]" section to `groups` as each "END:" is read.
// BadEntry: an item without "=", an address that is no hexadecimal number up to kMaxAddress, or
// a bit that is none up to kMaxBit; the groups appended so far stay. A file that ends inside a group or an item is
// Cut: it is no table that a writer made, and reading it as a shorter one would lose elements.
ReadResult ParseAddressSection(const std::string& bytes, std::vector<AddrGroup>& groups);

// The whole file's bytes; nullopt when a name holds a character the format cannot carry
// (a line break, ";" in a name, "=" in an element name), an element name StartsLikeFileLine, or
// an element's address (or the bit the file carries) is beyond what the reader takes.
std::optional<std::string> Format(const std::string& dllName, int commBuffLen, int highFront,
                                  const std::vector<AddrGroup>& groups);

}  // namespace DeviceFile
