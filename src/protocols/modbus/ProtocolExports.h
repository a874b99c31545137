#pragma once
// The nine C exports of a protocol library, as the download loads them by name.
//
// Common rules
//   s        station: 1..247 for reads, 0..247 for writes (0 = broadcast)
//   hi, lo   high and low byte of the PLC address, each 0..255
//   cmd      zeroed buffer of at least 255 bytes; receives the request frame
//   work     scratch buffer of at least 255 bytes (may be null)
//   result   0 on success, negative on refusal (see ProtocolError); on a
//            refusal cmd, work and the result ints are left untouched.
//
// Results of a command
//   r1  reply format: 0 = binary RTU reply, words high byte first
//   r2  length of cmd in bytes
//   r3  the same length again (some callers take it from here)
//   r4  reply header length, the position of the first data byte of the reply:
//       reads  3 (station, function, byte count)
//       writes 4 (station, function, echoed address; the echoed value or
//                 quantity follows)
//
// Frames are Modbus RTU with the CRC-16/MODBUS appended, low byte first:
//   ReadBit        function 1   s 01 hi lo n_hi n_lo crc        (8 bytes)
//   ReadRegister   function 3   s 03 hi lo n_hi n_lo crc        (8 bytes)
//   WriteSigleBit  function 5   s 05 hi lo FF|00 00 crc         (8 bytes)
//   WriteRegister  function 6   s 06 hi lo v0 v1 crc            (8 bytes)
//                  function 16  s 10 hi lo 00 02 04 v0..v3 crc  (13 bytes)
// The value bytes of WriteRegister go into the frame as the caller laid them out.
// After a command, work holds: [0] 1 (binary replies), [1] function code,
// [2] length of the normal reply in bytes (CRC included). Every library must leave the
// reply's length in work[2]: the caller waits for exactly that many bytes, and a command
// with 0 there is sent without waiting for a reply.
//
// GetReadCoilPos: byte 3 + (coil - start) / 8, *bit (coil - start) mod 8; a coil
// below start, 2000 or more coils past it, or above 65535 is refused (negative,
// *bit set to 0).
// GetHexCommIns: always 1 (RTU replies are binary). GetBitStart: 0 (coil bits are
// numbered from the least significant bit of a reply byte). GetHeadAndTail: 0 (an
// RTU frame has no start or end characters).
//
// GetCheckType(header + 8, header + 512) writes header bytes 8-19:
//    8  check type            1 = CRC-16/MODBUS (reflected 0xA001, init 0xFFFF)
//    9  check byte order      0 = low byte first
//   10  checked from byte     0 (the whole reply before the check)
//   11  check length          2 bytes at the end of the reply
//   12  read reply header     3 (station, function, byte count)
//   13  byte-count position   2 (read replies: data bytes that follow)
//   14  exception bit         0x80: a reply whose function byte has it set is
//                             an exception reply (station, function, code, CRC)
//   15  table size            15 (the table at 512)
//   16  station position      0
//   17  function position     1
//   18  exception reply len   5
//   19  word byte order       0 = high byte first
// and at 512 a table of five 3-byte entries, one per function the library
// sends: function code, reply length (0 = variable: header + byte count + 2),
// reply header length:
//   01 00 03   03 00 03   05 08 04   06 08 04   10 08 04
#include <cstdint>

#define QUARN_PROTOCOL_API extern "C" __attribute__((visibility("default")))

enum ProtocolError {
    kProtocolBadStation = -1,
    kProtocolBadAddress = -2,
    kProtocolBadCount = -3,
    kProtocolPastEnd = -4,
    kProtocolNullPointer = -5,
    kProtocolBadValue = -6,
};

using PFN_ReadBit = int (*)(int s, int hi, int lo, int count, unsigned char* cmd,
                            int* r1, int* r2, int* r3, int* r4, unsigned char* work);
using PFN_ReadRegister = int (*)(int s, int hi, int lo, int words, unsigned char* cmd,
                                 int* r1, int* r2, int* r3, int* r4, unsigned char* work);
using PFN_WriteSigleBit = int (*)(int s, int hi, int lo, int value, unsigned char* cmd,
                                  int* r1, int* r2, int* r3, unsigned char* work);
using PFN_WriteRegister = int (*)(int s, int hi, int lo, const unsigned char* value, int words,
                                  unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                                  unsigned char* work);
// Byte position of `coil` in the reply to a coil read from `start`; *bit its bit there.
using PFN_GetReadCoilPos = int (*)(uint16_t start, int coil, int* bit);
using PFN_GetCheckType = int (*)(unsigned char* header8, unsigned char* table512);
using PFN_GetHexCommIns = int (*)(const unsigned char* work);
using PFN_GetBitStart = int (*)();
using PFN_GetHeadAndTail = int (*)();

QUARN_PROTOCOL_API int ReadBit(int s, int hi, int lo, int count, unsigned char* cmd,
                               int* r1, int* r2, int* r3, int* r4, unsigned char* work);
QUARN_PROTOCOL_API int ReadRegister(int s, int hi, int lo, int words, unsigned char* cmd,
                                    int* r1, int* r2, int* r3, int* r4, unsigned char* work);
QUARN_PROTOCOL_API int WriteSigleBit(int s, int hi, int lo, int value, unsigned char* cmd,
                                     int* r1, int* r2, int* r3, unsigned char* work);
QUARN_PROTOCOL_API int WriteRegister(int s, int hi, int lo, const unsigned char* value, int words,
                                     unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                                     unsigned char* work);
QUARN_PROTOCOL_API int GetReadCoilPos(uint16_t start, int coil, int* bit);
QUARN_PROTOCOL_API int GetCheckType(unsigned char* header8, unsigned char* table512);
QUARN_PROTOCOL_API int GetHexCommIns(const unsigned char* work);
QUARN_PROTOCOL_API int GetBitStart();
QUARN_PROTOCOL_API int GetHeadAndTail();
