#pragma once
// Reading a project file into the document, with its device's address table and presets.
#include <memory>
#include <string>

class CElement;
class CFile;
class CKelmTextDoc;

struct LoadInfo {
    int addressMode = 1;  // the header's address mode
    int fileFlag = 1;     // the canvas byte of the file
    int colorDepth = 32;  // in: bits per pixel the pictures are read at (the display's)
    // The element the password-level pages show after the read (the last one read when it
    // is a function key or a register), and its kind.
    CElement* passwordElement = nullptr;
    int passwordKind = -1;
};

// Reads the whole project from `file` into a new document that starts from what an open
// keeps of `doc` (screen prefix, device header values). The progress dialog opens first and
// stays open for AdoptProject. On failure (61248, 61329, 61250 or 61346 "工程数据错误!", shown
// through doc's UI) returns null and leaves `doc` as it was.
std::unique_ptr<CKelmTextDoc> ReadProject(CKelmTextDoc& doc, CFile& file, LoadInfo* info = nullptr);
// A file that cannot be read gives 61226.
std::unique_ptr<CKelmTextDoc> ReadProjectFile(CKelmTextDoc& doc, const std::string& path, LoadInfo* info = nullptr);

// Swaps the project read into `doc` (the old elements are freed), tells the tree, the canvas
// and the pages, and closes the progress dialog.
void AdoptProject(CKelmTextDoc& doc, CKelmTextDoc& read, const LoadInfo& info);

// ReadProject and AdoptProject. Returns 1 on success, 0 on failure.
int LoadProject(CKelmTextDoc& doc, CFile& file, LoadInfo* info = nullptr);
// Opens `path` and loads it; the project's path is `path` on success and stays as it was on failure.
int LoadProjectFile(CKelmTextDoc& doc, const std::string& path, LoadInfo* info = nullptr);

// Writes the working list back and tells the pages the password levels.
void RefreshPasswordLevels(CKelmTextDoc& doc);
