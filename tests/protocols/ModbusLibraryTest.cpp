// The Modbus RTU library against a real Modbus peer (libmodbus) on a pseudo-terminal.
#include <gtest/gtest.h>

#include <modbus.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "common/PlcPeer.h"
#include "platform/CLibrary.h"
#include "protocols/modbus/ProtocolExports.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The protocol library together with the functions looked up in it by name. The pointers lead into
// the library's code, so they are kept beside the CLibrary they came from.
struct ModbusLib {
    CLibrary lib;
    PFN_ReadBit ReadBit = nullptr;
    PFN_ReadRegister ReadRegister = nullptr;
    PFN_WriteSigleBit WriteSigleBit = nullptr;
    PFN_WriteRegister WriteRegister = nullptr;
    PFN_GetReadCoilPos GetReadCoilPos = nullptr;
    PFN_GetCheckType GetCheckType = nullptr;
    PFN_GetHexCommIns GetHexCommIns = nullptr;
    PFN_GetBitStart GetBitStart = nullptr;
    PFN_GetHeadAndTail GetHeadAndTail = nullptr;

    // QUARN_BIN_DIR must be a string literal, as it is joined to the rest of the path at compile
    // time. Lookups are not checked here; Complete() reports a null pointer.
    ModbusLib() : lib(QUARN_BIN_DIR "/Protocol/ModBus Slave.dll")
    {
        ReadBit = lib.Function<PFN_ReadBit>("ReadBit");
        ReadRegister = lib.Function<PFN_ReadRegister>("ReadRegister");
        WriteSigleBit = lib.Function<PFN_WriteSigleBit>("WriteSigleBit");
        WriteRegister = lib.Function<PFN_WriteRegister>("WriteRegister");
        GetReadCoilPos = lib.Function<PFN_GetReadCoilPos>("GetReadCoilPos");
        GetCheckType = lib.Function<PFN_GetCheckType>("GetCheckType");
        GetHexCommIns = lib.Function<PFN_GetHexCommIns>("GetHexCommIns");
        GetBitStart = lib.Function<PFN_GetBitStart>("GetBitStart");
        GetHeadAndTail = lib.Function<PFN_GetHeadAndTail>("GetHeadAndTail");
    }
    // Asserted at the start of tests that go on to call the library, since a call through a null
    // pointer would end the whole test program.
    bool Complete() const
    {
        return ReadBit && ReadRegister && WriteSigleBit && WriteRegister && GetReadCoilPos &&
               GetCheckType && GetHexCommIns && GetBitStart && GetHeadAndTail;
    }
};

// Loaded on the first call and then shared by the tests for the rest of the run.
ModbusLib& Lib()
{
    static ModbusLib lib;
    return lib;
}

// The Modbus CRC-16, worked out bit by bit apart from the library, so that the library's frames
// are checked against a second calculation. It starts at 0xFFFF and shifts right, applying 0xA001
// whenever a 1 bit falls out.
uint16_t Crc(const uint8_t* p, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// The CRC travels low byte first, unlike the addresses and values in a frame. The length check
// comes first because size() - 2 would wrap round for an empty reply.
bool CrcOk(const Bytes& f)
{
    if (f.size() < 3)
        return false;
    const uint16_t c = Crc(f.data(), f.size() - 2);
    return f[f.size() - 2] == (c & 0xFF) && f[f.size() - 1] == (c >> 8);
}

// One command as the library built it, in buffers with room to spot overruns.
struct Command {
    // Zeros here and 0xAA in work let TailClean() and the refusal test recognise bytes that the
    // library changed.
    uint8_t cmd[512] = {};
    uint8_t work[512];
    // -100 marks a result the library has not written; the refusal test relies on it, and so does
    // r4 after WriteSigleBit.
    int r1 = -100, r2 = -100, r3 = -100, r4 = -100;
    int rc = -100;
    Command() { std::memset(work, 0xAA, sizeof work); }
    // r2 is the frame length the library reported. A refused command still has -100 there and
    // gives an empty frame, not a bad range.
    Bytes Frame() const { return Bytes(cmd, cmd + (r2 > 0 && r2 <= 255 ? r2 : 0)); }
    // Checks that nothing was written past the frame in cmd or past the first three bytes of work.
    // It needs r2 from a successful call, as the scan of cmd starts at that index.
    bool TailClean() const
    {
        for (int i = r2; i < int(sizeof cmd); ++i)
            if (cmd[i] != 0)
                return false;
        for (int i = 3; i < int(sizeof work); ++i)
            if (work[i] != 0xAA)
                return false;
        return true;
    }
};

// The library takes the address as two separate bytes, so 0x1234 goes in as 0x12 and 0x34. The
// wrapper does not limit addr, and an address above 65535 would give a high part above 255.
Command ReadBits(int s, int addr, int n)
{
    Command c;
    c.rc = Lib().ReadBit(s, addr >> 8, addr & 0xFF, n, c.cmd, &c.r1, &c.r2, &c.r3, &c.r4, c.work);
    return c;
}

Command ReadWords(int s, int addr, int n)
{
    Command c;
    c.rc = Lib().ReadRegister(s, addr >> 8, addr & 0xFF, n, c.cmd, &c.r1, &c.r2, &c.r3, &c.r4,
                              c.work);
    return c;
}

// WriteSigleBit has three result pointers where the other commands have four, so r4 keeps its
// -100.
Command WriteBit(int s, int addr, int v)
{
    Command c;
    c.rc = Lib().WriteSigleBit(s, addr >> 8, addr & 0xFF, v, c.cmd, &c.r1, &c.r2, &c.r3, c.work);
    return c;
}

// value holds two bytes per word, high byte first. The word count is passed separately and is not
// compared with the size of value, which lets a test ask for three words with four bytes at hand.
Command WriteWords(int s, int addr, const Bytes& value, int words)
{
    Command c;
    c.rc = Lib().WriteRegister(s, addr >> 8, addr & 0xFF, value.data(), words, c.cmd, &c.r1,
                               &c.r2, &c.r3, &c.r4, c.work);
    return c;
}

// The line to a PLC on a pseudo-terminal (the shared peer, all 65536 points): one request
// written and its reply read.
class PlcLine {
public:
    using Bytes = std::vector<uint8_t>;
    // The peer must exist before its terminal path can be opened. O_NOCTTY keeps the
    // pseudo-terminal from becoming the controlling terminal of the test process. A failed open
    // leaves m_fd negative, which Ready() reports.
    PlcLine() : m_peer(65536) { m_fd = open(m_peer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC); }
    ~PlcLine()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    PlcLine(const PlcLine&) = delete;
    PlcLine& operator=(const PlcLine&) = delete;
    bool Ready() const { return m_peer.Ready() && m_fd >= 0; }
    // Touch only while no exchange runs.
    modbus_mapping_t* Map() { return m_peer.Map(); }

    struct Result {
        int received = -1;  // libmodbus' request length, or -1
        int replied = -1;   // bytes libmodbus sent back (0 for a broadcast)
        Bytes reply;
    };

    // Sends one request and waits until the peer has dealt with it before reading the reply, so
    // the peer's data can be examined once this returns with received set. If the write or the
    // wait fails, received stays -1 and the reply empty.
    Result Exchange(int station, const Bytes& request)
    {
        // Station 0 is a broadcast address and not one a device can have, so the peer answers as
        // station 1 while the frame still carries 0.
        m_peer.SetStation(station == 0 ? 1 : station);
        Result r;
        // Taken before the write: the peer may finish the request at once, and a count read later
        // could already include it.
        const size_t before = m_peer.HandledCount();
        if (write(m_fd, request.data(), request.size()) != ssize_t(request.size()))
            return r;
        PlcPeer::Handled handled;
        if (!m_peer.WaitHandled(before + 1, &handled))
            return r;
        r.received = handled.received;
        r.replied = handled.replied;
        // A failed reply is reported as a negative number and is treated as no bytes expected.
        r.reply = ReadReply(std::max(r.replied, 0));
        return r;
    }

private:
    // The peer has finished writing: exactly `n` bytes are on their way (none for n = 0).
    Bytes ReadReply(int n)
    {
        Bytes out;
        uint8_t buf[512];
        for (;;) {
            pollfd p { m_fd, POLLIN, 0 };
            // While bytes are missing, poll waits up to 3 seconds for more. Once n have arrived it
            // looks again without waiting, so surplus bytes also land in the result and show up as
            // a wrong length. With n = 0 there is just that quick look.
            const int timeout = int(out.size()) < n ? 3000 : 0;  // a guard, not a pacing wait
            if (poll(&p, 1, timeout) <= 0)
                break;
            const ssize_t got = read(m_fd, buf, sizeof buf);
            if (got <= 0)
                break;
            out.insert(out.end(), buf, buf + got);
        }
        return out;
    }

    // Outlives the descriptor: the destructor body closes m_fd before the members are destroyed.
    PlcPeer m_peer;
    int m_fd = -1;
};

// Gives each test its own peer with known contents. Varied values make a read from a wrong address
// likely to show up as a wrong value, which a table of zeros would hide.
class ModbusPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Lib().Complete());
        ASSERT_TRUE(peer.Ready());
        // The fixed seed gives the same coils and registers in each test.
        std::mt19937 fill(7);
        for (int i = 0; i < 65536; ++i) {
            peer.Map()->tab_bits[i] = fill() & 1;
            peer.Map()->tab_registers[i] = uint16_t(fill());
        }
    }
    // A normal (not exception) reply of station s and function fn.
    static void ExpectNormalReply(const PlcLine::Result& r, const Command& c, int s, int fn)
    {
        ASSERT_GT(r.received, 0) << "libmodbus did not take the request";
        // Five bytes is the size of an exception reply: station, function, code and two CRC bytes.
        // The check also makes the reads of bytes 0 to 2 below valid.
        ASSERT_GE(r.reply.size(), 5u);
        EXPECT_EQ(r.reply[0], s);
        EXPECT_EQ(r.reply[1], fn) << "exception code " << int(r.reply[2]);
        EXPECT_TRUE(CrcOk(r.reply));
        // The library announces the reply length in one byte, work[2]. The largest replies just
        // fit: 125 registers give 3 + 250 + 2 = 255, and so do 2000 coils.
        EXPECT_EQ(int(r.reply.size()), c.work[2]) << "announced reply length";
    }
    PlcLine peer;
    // A fixed seed, so a failing case comes back on the next run.
    std::mt19937 rng { 20240611 };
    // Both lo and hi can be drawn.
    int Random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
};

}  // namespace

TEST(ModbusLibrary, ExportsResolveByName)
{
    ASSERT_TRUE(Lib().lib.IsLoaded());
    EXPECT_TRUE(Lib().Complete());
    uint8_t work[255] = {};
    EXPECT_NE(Lib().GetHexCommIns(work), 0);
    EXPECT_EQ(Lib().GetBitStart(), 0);
    EXPECT_EQ(Lib().GetHeadAndTail(), 0);
}

TEST(ModbusLibrary, FramesAreByteExact)
{
    ASSERT_TRUE(Lib().Complete());
    struct Case {
        const char* what;
        Command c;
        Bytes frame;
        int r4;
    };
    // The library is called while this table is built; the loop then compares the recorded
    // results. r4 is where the data starts in the reply: 3 for reads, after station, function and
    // byte count, and 4 for register writes, after station, function and address.
    const Case cases[] = {
        { "read coils", ReadBits(0x11, 0x0013, 0x25), { 0x11, 0x01, 0x00, 0x13, 0x00, 0x25, 0x0E, 0x84 }, 3 },
        { "read registers", ReadWords(0x11, 0x006B, 3), { 0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87 }, 3 },
        { "read 10 from 0", ReadWords(1, 0, 10), { 0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD }, 3 },
        { "coil on", WriteBit(0x11, 0x00AC, 1), { 0x11, 0x05, 0x00, 0xAC, 0xFF, 0x00, 0x4E, 0x8B }, -100 },
        { "coil off", WriteBit(1, 0, 0), { 0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0xCD, 0xCA }, -100 },
        { "one word", WriteWords(0x11, 0x0001, { 0x00, 0x03 }, 1), { 0x11, 0x06, 0x00, 0x01, 0x00, 0x03, 0x9A, 0x9B }, 4 },
        { "two words", WriteWords(0x11, 0x0001, { 0x00, 0x0A, 0x01, 0x02 }, 2),
          { 0x11, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02, 0xC6, 0xF0 }, 4 },
        { "broadcast word", WriteWords(0, 0xFFFF, { 0x12, 0x34 }, 1), { 0x00, 0x06, 0xFF, 0xFF, 0x12, 0x34, 0, 0 }, 4 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.c.rc, 0);
        Bytes want = k.frame;
        // A frame listed with two zero bytes at its end gets its CRC from Crc() here. The others
        // spell out their CRC bytes, so they do not depend on that helper.
        if (want[want.size() - 1] == 0 && want[want.size() - 2] == 0) {
            const uint16_t crc = Crc(want.data(), want.size() - 2);
            want[want.size() - 2] = crc & 0xFF;
            want[want.size() - 1] = crc >> 8;
        }
        EXPECT_EQ(k.c.Frame(), want);
        EXPECT_EQ(k.c.r1, 0);
        EXPECT_EQ(k.c.r2, int(want.size()));
        EXPECT_EQ(k.c.r3, k.c.r2);
        EXPECT_EQ(k.c.r4, k.r4);  // WriteSigleBit has no r4: left alone
        EXPECT_EQ(k.c.work[0], 1);
        EXPECT_EQ(k.c.work[1], want[1]);
        EXPECT_TRUE(k.c.TailClean());
    }
}

TEST(ModbusLibrary, BadArgumentsAreRefused)
{
    ASSERT_TRUE(Lib().Complete());
    const Bytes two = { 1, 2, 3, 4 };
    struct Case {
        const char* what;
        Command c;
    };
    // Reads refuse station 0 because a broadcast gets no answer, while writes accept it. The end
    // of the range counts as well as the start: 37 words from 65500 would reach 65536, one past
    // the last address.
    const Case cases[] = {
        { "read station 0", ReadBits(0, 0, 1) },
        { "read station 248", ReadWords(248, 0, 1) },
        { "read station negative", ReadWords(-1, 0, 1) },
        { "write station 248", WriteBit(248, 0, 1) },
        { "write station 255", WriteWords(255, 0, two, 1) },
        { "no coils", ReadBits(1, 0, 0) },
        { "2001 coils", ReadBits(1, 0, 2001) },
        { "no words", ReadWords(1, 0, 0) },
        { "126 words", ReadWords(1, 0, 126) },
        { "negative count", ReadWords(1, 0, -3) },
        { "coils past the end", ReadBits(1, 65535, 2) },
        { "words past the end", ReadWords(1, 65500, 37) },
        { "two words at the last address", WriteWords(1, 65535, two, 2) },
        { "three words", WriteWords(1, 0, two, 3) },
        { "zero words", WriteWords(1, 0, two, 0) },
        { "coil value 2", WriteBit(1, 0, 2) },
        { "coil value -1", WriteBit(1, 0, -1) },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A refused call must leave the caller's results and buffers as they were, so the starting
        // values are expected back.
        EXPECT_LT(k.c.rc, 0);
        EXPECT_EQ(k.c.r1, -100);
        EXPECT_EQ(k.c.r2, -100);
        EXPECT_EQ(k.c.r3, -100);
        EXPECT_EQ(k.c.r4, -100);
        EXPECT_EQ(k.c.cmd[0], 0);
        EXPECT_EQ(k.c.work[0], 0xAA);
    }

    // hi and lo are bytes; anything else is not an address
    Command c;
    // One pointer serves for the results here, since a refused call writes to none of them.
    int* r = &c.r1;
    EXPECT_LT(Lib().ReadBit(1, 256, 0, 1, c.cmd, r, r, r, r, c.work), 0);
    EXPECT_LT(Lib().ReadRegister(1, 0, -1, 1, c.cmd, r, r, r, r, c.work), 0);
    EXPECT_LT(Lib().WriteSigleBit(1, -1, 0, 1, c.cmd, r, r, r, c.work), 0);
    EXPECT_LT(Lib().WriteRegister(1, 0, 300, two.data(), 1, c.cmd, r, r, r, r, c.work), 0);
    // null buffers and results
    EXPECT_LT(Lib().ReadBit(1, 0, 0, 1, nullptr, r, r, r, r, c.work), 0);
    EXPECT_LT(Lib().ReadRegister(1, 0, 0, 1, c.cmd, r, r, r, nullptr, c.work), 0);
    EXPECT_LT(Lib().WriteSigleBit(1, 0, 0, 1, c.cmd, nullptr, r, r, c.work), 0);
    EXPECT_LT(Lib().WriteRegister(1, 0, 0, nullptr, 1, c.cmd, r, r, r, r, c.work), 0);
    EXPECT_LT(Lib().WriteRegister(1, 0, 0, two.data(), 1, c.cmd, r, r, nullptr, r, c.work), 0);
    EXPECT_EQ(c.r1, -100);
    EXPECT_EQ(c.cmd[0], 0);
    // the work buffer is scratch only
    EXPECT_EQ(Lib().ReadRegister(1, 0, 0, 1, c.cmd, &c.r1, &c.r2, &c.r3, &c.r4, nullptr), 0);
    // limits themselves are fine
    EXPECT_EQ(ReadBits(247, 65536 - 2000, 2000).rc, 0);
    // Starts at 65411, so the last of the 125 words is exactly 65535.
    EXPECT_EQ(ReadWords(1, 65536 - 125, 125).rc, 0);
    EXPECT_EQ(ReadBits(1, 65535, 1).rc, 0);
    EXPECT_EQ(WriteWords(1, 65534, two, 2).rc, 0);
    EXPECT_EQ(WriteBit(0, 65535, 1).rc, 0);
}

TEST(ModbusLibrary, CoilPositionInReply)
{
    ASSERT_TRUE(Lib().Complete());
    struct Case {
        int start, coil, pos, bit;
    };
    // The offset from the start coil gives the place: the byte is 3 + offset / 8 and the bit is
    // offset % 8. For start 16 and coil 37 the offset is 21, hence byte 5, bit 5. The largest
    // offset is 1999, which gives byte 252, bit 7.
    const Case cases[] = {
        { 0, 0, 3, 0 }, { 0, 7, 3, 7 }, { 0, 8, 4, 0 }, { 32, 37, 3, 5 }, { 16, 37, 5, 5 },
        { 0xFFF0, 0xFFFF, 4, 7 }, { 100, 2099, 252, 7 },
        { 100, 99, -1, 0 }, { 0, 2000, -1, 0 }, { 0, 65536, -1, 0 }, { 0, -1, -1, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << " / " << k.coil);
        int bit = -100;
        const int pos = Lib().GetReadCoilPos(uint16_t(k.start), k.coil, &bit);
        if (k.pos < 0) {
            EXPECT_LT(pos, 0);
        } else {
            EXPECT_EQ(pos, k.pos);
        }
        // Unlike a refused command, a refused position does write its result: bit becomes 0 and
        // does not stay at -100.
        EXPECT_EQ(bit, k.bit);
    }
    EXPECT_LT(Lib().GetReadCoilPos(0, 0, nullptr), 0);
}

TEST(ModbusLibrary, CheckTypeFillsHeaderAndTable)
{
    ASSERT_TRUE(Lib().Complete());
    uint8_t header[2048];
    // The 0xEE filling shows where the library wrote. The header pointer is header + 8, so bytes 7
    // and 20 are the neighbours of the twelve fields and must keep it.
    std::memset(header, 0xEE, sizeof header);
    EXPECT_EQ(Lib().GetCheckType(header + 8, header + 512), 0);
    const Bytes fields(header + 8, header + 20);
    EXPECT_EQ(fields, (Bytes { 1, 0, 0, 2, 3, 2, 0x80, 15, 0, 1, 5, 0 }));
    EXPECT_EQ(header[7], 0xEE);
    EXPECT_EQ(header[20], 0xEE);
    // header[15] holds the table's length in bytes, 15 here, so the byte right after the table
    // must still be 0xEE.
    const Bytes table(header + 512, header + 512 + header[15]);
    EXPECT_EQ(table, (Bytes { 1, 0, 3, 3, 0, 3, 5, 8, 4, 6, 8, 4, 0x10, 8, 4 }));
    EXPECT_EQ(header[512 + header[15]], 0xEE);

    // No table pointer: no table, and byte 15 says so.
    std::memset(header, 0xEE, sizeof header);
    EXPECT_EQ(Lib().GetCheckType(header + 8, nullptr), 0);
    EXPECT_EQ(header[15], 0);
    EXPECT_LT(Lib().GetCheckType(nullptr, header + 512), 0);
    EXPECT_EQ(header[512], 0xEE);
}

TEST_F(ModbusPeerTest, RandomReadsAreAnsweredAndFoundWhereReported)
{
    for (int i = 0; i < 150; ++i) {
        const int s = Random(1, 247);
        const int addr = Random(0, 65535);
        // Keeps the range inside the address space: from address 65530 at most 6 coils are read.
        const int n = Random(1, std::min(2000, 65536 - addr));
        SCOPED_TRACE(testing::Message() << "coils s=" << s << " addr=" << addr << " n=" << n);
        const Command c = ReadBits(s, addr, n);
        ASSERT_EQ(c.rc, 0);
        ASSERT_TRUE(c.TailClean());
        const PlcLine::Result r = peer.Exchange(s, c.Frame());
        ExpectNormalReply(r, c, s, 1);
        // Coils are packed eight to a byte, rounded up: 37 coils take 5 bytes, so the reply is 3 +
        // 5 + 2 = 10 bytes long.
        ASSERT_EQ(r.reply.size(), size_t(c.r4 + (n + 7) / 8 + 2));
        EXPECT_EQ(r.reply[2], (n + 7) / 8);
        for (int k = 0; k < n; ++k) {
            int bit = -1;
            const int pos = Lib().GetReadCoilPos(uint16_t(addr), addr + k, &bit);
            // The position must fall among the data bytes, after the reply's header and before the
            // two CRC bytes.
            ASSERT_GE(pos, c.r4);
            ASSERT_LT(pos, int(r.reply.size()) - 2);
            // Compares the bit at the place the library reported with the coil the peer holds,
            // which tests the request and the position together.
            ASSERT_EQ((r.reply[pos] >> bit) & 1, peer.Map()->tab_bits[addr + k]) << "coil " << addr + k;
        }
    }
    for (int i = 0; i < 150; ++i) {
        const int s = Random(1, 247);
        const int addr = Random(0, 65535);
        const int n = Random(1, std::min(125, 65536 - addr));
        SCOPED_TRACE(testing::Message() << "words s=" << s << " addr=" << addr << " n=" << n);
        const Command c = ReadWords(s, addr, n);
        ASSERT_EQ(c.rc, 0);
        ASSERT_TRUE(c.TailClean());
        const PlcLine::Result r = peer.Exchange(s, c.Frame());
        ExpectNormalReply(r, c, s, 3);
        ASSERT_EQ(r.reply.size(), size_t(c.r4 + 2 * n + 2));
        for (int k = 0; k < n; ++k) {
            // Registers arrive high byte first: 0x12, 0x34 is 0x1234.
            const int v = r.reply[c.r4 + 2 * k] << 8 | r.reply[c.r4 + 2 * k + 1];
            ASSERT_EQ(v, peer.Map()->tab_registers[addr + k]) << "register " << addr + k;
        }
    }
}

TEST_F(ModbusPeerTest, WrittenValuesReadBack)
{
    for (int i = 0; i < 60; ++i) {
        const int s = Random(1, 247);
        const int addr = Random(0, 65535);
        const int v = Random(0, 1);
        SCOPED_TRACE(testing::Message() << "coil s=" << s << " addr=" << addr << " v=" << v);
        // Set to the opposite first, so the check below cannot pass unless the write really
        // changed the coil.
        peer.Map()->tab_bits[addr] = 1 - v;
        const Command w = WriteBit(s, addr, v);
        ASSERT_EQ(w.rc, 0);
        PlcLine::Result r = peer.Exchange(s, w.Frame());
        ExpectNormalReply(r, w, s, 5);
        EXPECT_EQ(r.reply, w.Frame());  // the echo
        EXPECT_EQ(peer.Map()->tab_bits[addr], v);

        const Command rd = ReadBits(s, addr, 1);
        r = peer.Exchange(s, rd.Frame());
        ExpectNormalReply(r, rd, s, 1);
        // With one coil read, the data byte holds the coil in bit 0 and zeros above it, so a
        // non-zero byte means on.
        EXPECT_EQ(r.reply[rd.r4] != 0, v == 1);
    }
    for (int i = 0; i < 120; ++i) {
        // Alternates between one and two words, as the library uses function 6 for one and
        // function 16 for two.
        const int words = 1 + i % 2;
        const int s = Random(1, 247);
        // Leaves room for the second word, so the last address drawn for two words is 65534.
        const int addr = Random(0, 65536 - words);
        Bytes value;
        for (int k = 0; k < 2 * words; ++k)
            value.push_back(uint8_t(Random(0, 255)));
        SCOPED_TRACE(testing::Message() << words << " words s=" << s << " addr=" << addr);
        const Command w = WriteWords(s, addr, value, words);
        ASSERT_EQ(w.rc, 0);
        ASSERT_TRUE(w.TailClean());
        PlcLine::Result r = peer.Exchange(s, w.Frame());
        ExpectNormalReply(r, w, s, words == 1 ? 6 : 16);
        // Both write replies have this size: station, function, two address bytes, two bytes of
        // value or quantity, and the CRC.
        ASSERT_EQ(r.reply.size(), 8u);
        // echoed address before r4, value (function 6) or quantity (16) from r4
        EXPECT_EQ(r.reply[2] << 8 | r.reply[3], addr);
        const Bytes echoed(r.reply.begin() + w.r4, r.reply.begin() + w.r4 + 2);
        EXPECT_EQ(echoed, (words == 1 ? Bytes(value.begin(), value.begin() + 2) : Bytes { 0, 2 }));
        for (int k = 0; k < words; ++k)
            EXPECT_EQ(peer.Map()->tab_registers[addr + k], value[2 * k] << 8 | value[2 * k + 1]);

        const Command rd = ReadWords(s, addr, words);
        r = peer.Exchange(s, rd.Frame());
        ExpectNormalReply(r, rd, s, 3);
        // Dropping the header before r4 and the two CRC bytes leaves the register bytes in the
        // order they were written.
        EXPECT_EQ(Bytes(r.reply.begin() + rd.r4, r.reply.end() - 2), value);
    }
}

TEST_F(ModbusPeerTest, BroadcastWritesChangeThePlcWithoutReply)
{
    // Cleared first, because the random filling could already hold the value about to be written.
    peer.Map()->tab_registers[300] = 0;
    const Command w = WriteWords(0, 300, { 0xBE, 0xEF }, 1);
    ASSERT_EQ(w.rc, 0);
    PlcLine::Result r = peer.Exchange(0, w.Frame());
    EXPECT_GT(r.received, 0);
    // Zero and not -1: the peer took the request and deliberately sent nothing.
    EXPECT_EQ(r.replied, 0);
    EXPECT_TRUE(r.reply.empty());
    EXPECT_EQ(peer.Map()->tab_registers[300], 0xBEEF);

    // The same check for a single coil, starting from off so that the change to 1 must come from
    // the broadcast.
    peer.Map()->tab_bits[301] = 0;
    const Command b = WriteBit(0, 301, 1);
    ASSERT_EQ(b.rc, 0);
    r = peer.Exchange(0, b.Frame());
    EXPECT_GT(r.received, 0);
    EXPECT_TRUE(r.reply.empty());
    EXPECT_EQ(peer.Map()->tab_bits[301], 1);
}
