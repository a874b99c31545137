// A protocol library of made-up frames, for the download tests: text frames with a sum check,
// and results that differ from the Modbus library's in every field the download copies.
//
//   ReadBit        "@ss B hhll nn cc\r"     13 bytes   r1 3, r4 6
//   ReadRegister   "@ss R hhll nn cc\r"     13 bytes   r1 1, r4 7
//   WriteSigleBit  "@ss S hhll v cc\r"      12 bytes   r1 4
//   WriteRegister  "@ss W hhll nn v.. cc\r" 13 + 4n    r1 2, r4 5
// ss, hh, ll, nn, cc and the value bytes are two upper-case hex digits each (v one digit);
// cc is the sum of the bytes before it. r2 = r3 = the length. A station above 200, a count of
// 0 or above 64, or an address byte outside 0..255 is refused; a refusal leaves every buffer
// and result as it was.
// GetReadCoilPos: 7 + (coil - start) / 4, bit (coil - start) mod 4 (a hex digit holds four
// coils); coils below the start or 256 past it are refused (bit untouched).
// GetCheckType writes 02 01 01 02 06 00 40 00 03 04 07 01 into header bytes 8-19 (no table
// at 512) and A1 A2 A3 A4 into bytes 20-23.
//
// Replies are text, sealed like the requests:
//   ReadBit        "@ss B nn :" then one hex digit per four coils (bit k: coil start + 4i + k)
//   ReadRegister   "@ss R nn :" then one hex digit per register (format 1 reads one character)
//   writes         "@ss S" or "@ss W", nothing more
// After a command, work holds [0] 0 (text replies), [1] the letter of the command, [2] the
// length of its reply.
#include <cstdint>
#include <cstring>
#include <string>

#define API extern "C" __attribute__((visibility("default")))

namespace {

const char* kHex = "0123456789ABCDEF";

struct Text {
    std::string s = "@";
    void Hex(int v)
    {
        s += kHex[(v >> 4) & 15];
        s += kHex[v & 15];
    }
    void Seal()
    {
        int sum = 0;
        for (unsigned char c : s)
            sum += c;
        Hex(sum & 0xFF);
        s += '\r';
    }
};

bool Bad(int s, int hi, int lo, int count)
{
    return s < 0 || s > 200 || hi < 0 || hi > 255 || lo < 0 || lo > 255 || count < 1 || count > 64;
}

constexpr int kReplyHead = 7;  // "@ss" letter nn ":"
constexpr int kReplyTail = 3;  // sum, CR

int Emit(const Text& t, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4, int format, int header,
         unsigned char* work, int replyLength)
{
    std::memcpy(cmd, t.s.data(), t.s.size());
    *r1 = format;
    *r2 = int(t.s.size());
    *r3 = int(t.s.size());
    if (r4)
        *r4 = header;
    if (work) {
        work[0] = 0;
        work[1] = static_cast<unsigned char>(t.s[3]);
        work[2] = static_cast<unsigned char>(replyLength);
    }
    return 0;
}

int Read(char op, int s, int hi, int lo, int count, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4, int format,
         int header, unsigned char* work)
{
    if (Bad(s, hi, lo, count))
        return -7;
    Text t;
    t.Hex(s);
    t.s += op;
    t.Hex(hi);
    t.Hex(lo);
    t.Hex(count);
    t.Seal();
    const int digits = op == 'B' ? (count + 3) / 4 : count;
    return Emit(t, cmd, r1, r2, r3, r4, format, header, work, kReplyHead + digits + kReplyTail);
}

} // namespace

API int ReadBit(int s, int hi, int lo, int count, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                unsigned char* work)
{
    return Read('B', s, hi, lo, count, cmd, r1, r2, r3, r4, 3, 6, work);
}

API int ReadRegister(int s, int hi, int lo, int words, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                     unsigned char* work)
{
    return Read('R', s, hi, lo, words, cmd, r1, r2, r3, r4, 1, 7, work);
}

API int WriteSigleBit(int s, int hi, int lo, int value, unsigned char* cmd, int* r1, int* r2, int* r3,
                      unsigned char* work)
{
    if (Bad(s, hi, lo, 1) || (value != 0 && value != 1))
        return -7;
    Text t;
    t.Hex(s);
    t.s += 'S';
    t.Hex(hi);
    t.Hex(lo);
    t.s += char('0' + value);
    t.Seal();
    return Emit(t, cmd, r1, r2, r3, nullptr, 4, 0, work, 4 + kReplyTail);
}

API int WriteRegister(int s, int hi, int lo, const unsigned char* value, int words, unsigned char* cmd, int* r1, int* r2,
                      int* r3, int* r4, unsigned char* work)
{
    if (Bad(s, hi, lo, words) || words > 2)
        return -7;
    Text t;
    t.Hex(s);
    t.s += 'W';
    t.Hex(hi);
    t.Hex(lo);
    t.Hex(words);
    for (int i = 0; i < 2 * words; ++i)
        t.Hex(value[i]);
    t.Seal();
    return Emit(t, cmd, r1, r2, r3, r4, 2, 5, work, 4 + kReplyTail);
}

#ifndef QUARN_OMIT_READ_COIL_POS
API int GetReadCoilPos(std::uint16_t start, int coil, int* bit)
{
    const int offset = coil - start;
    if (offset < 0 || offset >= 256)
        return -1;
    *bit = offset % 4;
    return 7 + offset / 4;
}
#endif

API int GetCheckType(unsigned char* header8, unsigned char*)
{
    const unsigned char fields[16] = {2, 1, 1, 2, 6, 0, 0x40, 0, 3, 4, 7, 1, 0xA1, 0xA2, 0xA3, 0xA4};
    std::memcpy(header8, fields, sizeof fields);
    return 0;
}

API int GetHexCommIns(const unsigned char*)
{
    return 0;
}

API int GetBitStart()
{
    return 1;
}

API int GetHeadAndTail()
{
    return 2;
}
