#pragma once
// The nine C exports of a protocol library in Protocol/, looked up by name.
// Every builder reports a refusal by a negative result; WriteRegister succeeds with 0 only.
// r1 reply format, r2 and r3 the command's length, r4 reply header length.
// work: a builder that succeeds leaves in byte 2 the length in bytes of the reply to its
// command, check included (1..255). The online poll and the simulator wait for exactly that
// many bytes; a command whose byte 2 is 0 is sent without waiting, and its reply cannot be read.
// GetHexCommIns is then asked with the same buffer whether that reply is binary.
#include <cstdint>
#include <string>

using PFN_ReadBit = int (*)(int s, int hi, int lo, int count, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                            unsigned char* work);
using PFN_ReadRegister = int (*)(int s, int hi, int lo, int words, unsigned char* cmd, int* r1, int* r2, int* r3,
                                 int* r4, unsigned char* work);
using PFN_WriteSigleBit = int (*)(int s, int hi, int lo, int value, unsigned char* cmd, int* r1, int* r2, int* r3,
                                  unsigned char* work);
using PFN_WriteRegister = int (*)(int s, int hi, int lo, const unsigned char* value, int words, unsigned char* cmd,
                                  int* r1, int* r2, int* r3, int* r4, unsigned char* work);
using PFN_GetBitStart = int (*)();
using PFN_GetCheckType = int (*)(unsigned char* header8, unsigned char* table512);
using PFN_GetHeadAndTail = int (*)();
using PFN_GetHexCommIns = int (*)(const unsigned char* work);
using PFN_GetReadCoilPos = int (*)(std::uint16_t start, int coil, int* bit);

struct ProtocolEntryPoints {
    PFN_ReadBit m_pfnReadBit = nullptr;
    PFN_ReadRegister m_pfnReadRegister = nullptr;
    PFN_WriteSigleBit m_pfnWriteSigleBit = nullptr;
    PFN_WriteRegister m_pfnWriteRegister = nullptr;
    PFN_GetBitStart m_pfnGetBitStart = nullptr;
    PFN_GetCheckType m_pfnGetCheckType = nullptr;
    PFN_GetHeadAndTail m_pfnGetHeadAndTail = nullptr;
    PFN_GetHexCommIns m_pfnGetHexCommIns = nullptr;
    PFN_GetReadCoilPos m_pfnGetReadCoilPos = nullptr;

    bool IsComplete() const;
};

// Loads the library at `path` and looks up the nine exports in their order. False when it does
// not load or an export is missing; `out` is then left as it was. A loaded library is never
// unloaded: its entry points stay valid for the life of the program.
bool LoadProtocolLibrary(const std::string& path, ProtocolEntryPoints* out);

// One call of a builder: zeroed buffers and results cleared before the call, so that a library
// that leaves them untouched on a refusal leaves nothing stale behind.
struct ProtocolCommand {
    static constexpr int kMaxLength = 255;  // one length byte in the image

    int result = 0;
    int r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    // Larger than the 255 bytes a library may fill, so that an overlong write stays inside.
    unsigned char cmd[512] = {};
    unsigned char work[512] = {};

    // A refusal is a negative result.
    bool Refused() const { return result < 0; }
};

// The builders, each on a fresh ProtocolCommand.
class CProtocolCalls {
public:
    explicit CProtocolCalls(const ProtocolEntryPoints& lib) : m_lib(lib) {}

    ProtocolCommand ReadBit(int station, int address, int count) const;
    ProtocolCommand ReadRegister(int station, int address, int words) const;
    ProtocolCommand WriteSigleBit(int station, int address, int value) const;
    // `value` holds 2 × words bytes as the caller laid them out. `presetR4` is what r4 holds
    // before the call.
    ProtocolCommand WriteRegister(int station, int address, const unsigned char* value, int words,
                                  int presetR4 = 0) const;
    // Byte position of `coil` in the reply to a coil read from `start`; *bit its bit there (0 before the call).
    int GetReadCoilPos(int start, int coil, int* bit) const;
    // Header bytes 8-19 and the table at 512.
    void GetCheckType(unsigned char* header8, unsigned char* table512) const;

private:
    const ProtocolEntryPoints& m_lib;
};
