#pragma once
// Reading a project file into the document, with its device's address table and presets.
#include <string>

class CFile;
class CKelmTextDoc;

struct LoadInfo {
    int addressMode = 1;  // the header's address mode (the main frame's m_nAddressMode)
    int fileFlag = 1;     // the canvas byte of the file
};

// Reads the whole project from `file` into a scratch state and puts it into `doc` only when
// every section read well; then fills the tree, the pages and the canvas through the UI.
// Returns 1 on success. On failure (61248, 61329, 61250 or 61346 "工程数据错误!", shown
// through the UI) returns 0, leaves the project as it was and empties m_strProjPath.
int LoadProject(CKelmTextDoc& doc, CFile& file, LoadInfo* info = nullptr);

// Opens `path` and loads it; m_strProjPath is the path on success and empty on failure.
// A file that cannot be read gives 61226.
int LoadProjectFile(CKelmTextDoc& doc, const std::string& path, LoadInfo* info = nullptr);

// Writes the working list back and refills the password-level combos of the pages.
void RefreshPasswordLevels(CKelmTextDoc& doc);
