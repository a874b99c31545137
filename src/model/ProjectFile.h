#pragma once
// Writer of the project file (*.kdf): version block, canvas byte, header, screens with
// their element records, alarms, global buttons, passwords, settings and tail.
#include <string>

class CFile;
class CKelmTextDoc;
struct ElementRef;
struct ScreenRecord;

namespace ProjectFile {

constexpr int kVersion = 6;

// Largest counts and lengths the fields can carry.
constexpr size_t kMaxScreens = 256;
constexpr size_t kMaxByteCount = 255;
// A screen head keeps its element count in one byte.
constexpr size_t kMaxScreenElements = kMaxByteCount;

// The largest file the reader can take, every count and length at the limit of its field;
// a larger file is refused before it is read. The largest element record is a static text
// (7-byte head, a text of 16-bit length and its zero), before a panel-sized picture at 32 bits
// (11 + 64 × 768); each entry adds its kind and subtype bytes.
constexpr size_t kMaxRecordBytes = 7 + 0xFFFF + 1;
constexpr size_t kMaxScreenBytes = 11 + 999 + kMaxByteCount * (2 + kMaxRecordBytes);
// The version block, the canvas byte, the screen count and the address mode: what tells how
// many screens follow.
constexpr size_t kMaxHeadBytes = (1 + 255) + 1 + 3;
constexpr size_t MaxFileBytes(size_t screens)
{
    return kMaxHeadBytes + (1 + 255) + screens * kMaxScreenBytes + (2 + 8 * (8 + 32 * 25)) + (1 + 16 * (16 + 12)) +
           (1 + 255 * 4) + 31 + 14;
}
constexpr size_t kMaxFileBytes = MaxFileBytes(kMaxScreens);

}  // namespace ProjectFile

// Version block: length byte 1 and "6". Returns 1.
int WriteFileVersion(CFile& file);
// The canvas flag byte (the canvas's m_nFileFlag, low byte).
void WriteFileFlag(CFile& file, int nFileFlag);

struct SaveOptions {
    int addressMode = 1;        // the main frame's m_nAddressMode
    bool showProgress = true;   // the view's m_bNewAsksDevice: false inside an open
};

// Writes sections 3 to 9 into `file` (opened with OpenCreate) and closes it, which commits
// all bytes at once. Returns 1; 0 when the progress dialog cannot be opened (61248, nothing
// written), the project does not fit the format (a screen with more elements than its count
// byte holds is named with 61421, anything else gives 61226) or the commit fails (61226); the
// earlier file stays as it was. Writes the working list back first.
int SaveProjectBody(CKelmTextDoc& doc, CFile& file, const SaveOptions& options = {});

// The whole save of the view: version, canvas byte, body, committed over `path`.
int SaveProjectFile(CKelmTextDoc& doc, const std::string& path, int nFileFlag, const SaveOptions& options = {});

// The bytes a save would write, without progress or messages; empty when the project
// does not fit the format. Tests and benchmarks use it. Without `cleanUp` the working list is
// only copied back (no selection flag cleared, no empty static text freed).
std::string ProjectFileBytes(CKelmTextDoc& doc, int nFileFlag, int addressMode, bool cleanUp = true);

// What the project file holds for one element (kind byte and record) in the document's
// address mode: the snapshot that tells whether an edit changed what is saved.
std::string ElementRecordBytes(CKelmTextDoc& doc, const ElementRef& ref);
