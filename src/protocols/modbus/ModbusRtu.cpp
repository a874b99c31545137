// Modbus RTU request frames for the panel.
#include "protocols/modbus/ProtocolExports.h"

#include <cstring>

namespace {

// Both limits fill 250 data bytes (2000 / 8 and 125 * 2), so the longest reply is 3 + 250 + 2 =
// 255 bytes and its length still fits the single byte work[2].
constexpr int kMaxCoils = 2000;
constexpr int kMaxRegisters = 125;
constexpr int kAddressSpace = 65536;
constexpr int kReadHeader = 3;
constexpr int kWriteHeader = 4;
constexpr int kBinaryReply = 0;

// Bitwise CRC, least significant bit first. For 01 03 00 00 00 01 it gives 0x0A84, which goes on
// the wire as 84 0A.
uint16_t Crc16(const unsigned char* p, int n)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Builds a request in order. Put does not check for room: the longest frame here is 13 bytes,
// within the 16. Seal comes last, since the CRC covers just the bytes already put.
struct Frame {
    unsigned char bytes[16] = {};
    int len = 0;
    void Put(int b) { bytes[len++] = static_cast<unsigned char>(b); }
    void PutWord(int w) { Put(w >> 8); Put(w & 0xFF); }
    void Seal()
    {
        const uint16_t crc = Crc16(bytes, len);
        // Low byte first, the opposite of PutWord.
        Put(crc & 0xFF);
        Put(crc >> 8);
    }
};

bool IsByte(int v) { return v >= 0 && v <= 0xFF; }

// Shared argument checks; 0 when the request can be built.
int Check(int s, bool write, int hi, int lo, int count, int maxCount, unsigned char* cmd,
          int* r1, int* r2, int* r3)
{
    if (!cmd || !r1 || !r2 || !r3)
        return kProtocolNullPointer;
    // Station 0 passes for writes only, as no station answers a broadcast and a read would have
    // nothing to return.
    if (s < (write ? 0 : 1) || s > 247)
        return kProtocolBadStation;
    if (!IsByte(hi) || !IsByte(lo))
        return kProtocolBadAddress;
    if (count < 1 || count > maxCount)
        return kProtocolBadCount;
    // The range may end exactly at the last address: FF FF with count 1 gives 65536 and passes,
    // with count 2 it gives 65537 and is refused.
    if (hi * 256 + lo + count > kAddressSpace)
        return kProtocolPastEnd;
    return 0;
}

// Runs after every check has passed, which is how a refused call leaves the caller's buffers
// untouched. The buffer cmd must hold f.len bytes.
void Emit(const Frame& f, int function, int replyLen, int header, unsigned char* cmd, int* r1,
          int* r2, int* r3, int* r4, unsigned char* work)
{
    std::memcpy(cmd, f.bytes, f.len);
    *r1 = kBinaryReply;
    *r2 = f.len;
    *r3 = f.len;
    // Null for the single-coil write, whose signature has no r4.
    if (r4)
        *r4 = header;
    if (work) {
        work[0] = 1;
        work[1] = static_cast<unsigned char>(function);
        work[2] = static_cast<unsigned char>(replyLen);
    }
}

int Read(int function, int maxCount, int s, int hi, int lo, int count, unsigned char* cmd, int* r1,
         int* r2, int* r3, int* r4, unsigned char* work)
{
    // Tested here because Check does not see r4, which is optional in Emit but required for reads.
    if (!r4)
        return kProtocolNullPointer;
    if (int rc = Check(s, false, hi, lo, count, maxCount, cmd, r1, r2, r3))
        return rc;
    Frame f;
    f.Put(s);
    f.Put(function);
    f.Put(hi);
    f.Put(lo);
    f.PutWord(count);
    f.Seal();
    // Coils are packed eight to a byte, rounded up: 10 coils take 2 bytes and a 7-byte reply,
    // while 10 registers take 20 bytes and a 25-byte reply.
    const int dataBytes = function == 1 ? (count + 7) / 8 : count * 2;
    Emit(f, function, kReadHeader + dataBytes + 2, kReadHeader, cmd, r1, r2, r3, r4, work);
    return 0;
}

}  // namespace

QUARN_PROTOCOL_API int ReadBit(int s, int hi, int lo, int count, unsigned char* cmd, int* r1,
                               int* r2, int* r3, int* r4, unsigned char* work)
{
    return Read(1, kMaxCoils, s, hi, lo, count, cmd, r1, r2, r3, r4, work);
}

QUARN_PROTOCOL_API int ReadRegister(int s, int hi, int lo, int words, unsigned char* cmd, int* r1,
                                    int* r2, int* r3, int* r4, unsigned char* work)
{
    return Read(3, kMaxRegisters, s, hi, lo, words, cmd, r1, r2, r3, r4, work);
}

QUARN_PROTOCOL_API int WriteSigleBit(int s, int hi, int lo, int value, unsigned char* cmd, int* r1,
                                     int* r2, int* r3, unsigned char* work)
{
    // The fixed count of 1 leaves the pointer, station and address checks to do the work.
    if (int rc = Check(s, true, hi, lo, 1, 1, cmd, r1, r2, r3))
        return rc;
    if (value != 0 && value != 1)
        return kProtocolBadValue;
    Frame f;
    f.Put(s);
    f.Put(5);
    f.Put(hi);
    f.Put(lo);
    // Function 5 encodes on as FF 00 and off as 00 00.
    f.Put(value ? 0xFF : 0x00);
    f.Put(0x00);
    f.Seal();
    Emit(f, 5, 8, kWriteHeader, cmd, r1, r2, r3, nullptr, work);
    return 0;
}

QUARN_PROTOCOL_API int WriteRegister(int s, int hi, int lo, const unsigned char* value, int words,
                                     unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                                     unsigned char* work)
{
    if (!value || !r4)
        return kProtocolNullPointer;
    // The limit of 2 means one or two words per call, which the choice of function below relies
    // on.
    if (int rc = Check(s, true, hi, lo, words, 2, cmd, r1, r2, r3))
        return rc;
    Frame f;
    f.Put(s);
    const int function = words == 1 ? 6 : 16;
    f.Put(function);
    f.Put(hi);
    f.Put(lo);
    // Function 16 carries the register count and the byte count ahead of the values; function 6
    // has neither.
    if (words == 2) {
        f.PutWord(2);
        f.Put(4);
    }
    // The caller must supply 2 * words bytes in value.
    for (int i = 0; i < 2 * words; ++i)
        f.Put(value[i]);
    f.Seal();
    // Both replies are 8 bytes: function 6 echoes its request, and function 16 returns station,
    // function, address, quantity and CRC without the values.
    Emit(f, function, 8, kWriteHeader, cmd, r1, r2, r3, r4, work);
    return 0;
}

QUARN_PROTOCOL_API int GetReadCoilPos(uint16_t start, int coil, int* bit)
{
    if (!bit)
        return kProtocolNullPointer;
    // Computed as int, so a coil below start comes out negative. With start 100 and coil 113 the
    // offset is 13, giving bit 5 of byte 4.
    const int offset = coil - start;
    if (coil >= kAddressSpace || offset < 0 || offset >= kMaxCoils) {
        *bit = 0;
        return kProtocolBadAddress;
    }
    *bit = offset % 8;
    return kReadHeader + offset / 8;
}

QUARN_PROTOCOL_API int GetCheckType(unsigned char* header8, unsigned char* table512)
{
    if (!header8)
        return kProtocolNullPointer;
    static const unsigned char kTable[] = {
        0x01, 0, kReadHeader, 0x03, 0, kReadHeader,
        0x05, 8, kWriteHeader, 0x06, 8, kWriteHeader, 0x10, 8, kWriteHeader,
    };
    // Twelve bytes are written from header8 on, so the caller needs that much room there. The
    // table size is given as 0 when no table is asked for.
    const unsigned char fields[12] = {
        1, 0, 0, 2, kReadHeader, 2, 0x80,
        static_cast<unsigned char>(table512 ? sizeof kTable : 0),
        0, 1, 5, 0,
    };
    std::memcpy(header8, fields, sizeof fields);
    if (table512)
        std::memcpy(table512, kTable, sizeof kTable);
    return 0;
}

QUARN_PROTOCOL_API int GetHexCommIns(const unsigned char*)
{
    // The argument is ignored, so null is accepted.
    return 1;
}

QUARN_PROTOCOL_API int GetBitStart()
{
    return 0;
}

QUARN_PROTOCOL_API int GetHeadAndTail()
{
    return 0;
}
