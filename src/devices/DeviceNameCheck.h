#pragma once
// The test a new device name passes, for the new-device dialog and the address table's Save As.
#include <string>

class CKelmTextDoc;

// 0 when `name` (GBK bytes, trimmed) may name a new device; otherwise the message to show:
// 61281 for an empty name, 61327 for a character a file name cannot hold, 61282 for a name of
// the device list or one whose device file exists.
int CheckNewDeviceName(const CKelmTextDoc& doc, const std::string& name);
