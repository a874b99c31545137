#pragma once
// One serial parameter set of a panel link to the PLC, and the two program-wide working sets
// that the device dialog edits.
class CKelmTextDoc;

struct CommParams {
    int nBaud = 0;
    int nParity = -1;   // 0 none, 1 odd, 2 even
    int nDataBits = 0;  // 7 or 8
    int nStopBits = 0;  // 1 or 2
};

// Live for the whole run; not saved. Loaded from the document when dialog 154 opens.
extern CommParams g_commRs485;
extern CommParams g_commRs232;

// The ranges a value must lie in to reach the document.
constexpr bool IsValidBaud(int baud) { return baud >= 4800 && baud <= 115200; }
constexpr bool IsValidParity(int parity) { return parity >= 0 && parity <= 2; }
constexpr bool IsValidDataBits(int bits) { return bits == 7 || bits == 8; }
constexpr bool IsValidStopBits(int bits) { return bits == 1 || bits == 2; }

// The document's RS485 and RS232 sets into the working sets.
void LoadCommParams(const CKelmTextDoc& doc);
// Each valid value of the working sets into its document field; an invalid one leaves the
// document's value as it is.
void StoreCommParams(CKelmTextDoc& doc);
