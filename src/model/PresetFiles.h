#pragma once
// The read-only preset files of a device: value-to-text tables and register settings.
#include "model/Records.h"

#include <string>
#include <vector>

namespace PresetFiles {

constexpr size_t kMaxFileBytes = 10000;

// "PreSetDText/" + device + "PreSetDText.psd", the user's else the shipped one (FindTable);
// empty for an invalid device name.
std::string DTextPath(const std::string& device);
// "PreSetReg/" + device + "PreSetReg.psd", found the same way.
std::string RegPath(const std::string& device);

// Parse a whole file. False (and `out` empty) when the data is longer than the format allows,
// ends inside a record, or holds a record the format cannot carry.
bool ParseDText(const std::string& bytes, std::vector<PreSetDTextRecord>& out);
bool ParseReg(const std::string& bytes, std::vector<PreSetRegRecord>& out);

// Read a file into its table: the table is emptied first, also when the file is missing or refused.
bool ReadDText(const std::string& path, std::vector<PreSetDTextRecord>& out);
bool ReadReg(const std::string& path, std::vector<PreSetRegRecord>& out);

}  // namespace PresetFiles
