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
