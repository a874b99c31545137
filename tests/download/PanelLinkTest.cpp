/*
 * Runs the serial page download against a panel emulated on a pseudo-terminal and checks both the
 * returned messages and the frames the panel recorded. Some tests cover the CRC, the frame layout,
 * port settings and port names on their own; the others open a link with OpenLink and send start,
 * page and end frames, often with a fault placed on a chosen frame index. Frame indexes count from
 * 0 at the first frame the panel sees after a reset. In a TransferResult, message holds the
 * failure that ended the transfer and endMessage the outcome of the end frame sent to close it.
 */
#include "common/PtyPanel.h"
#include "download/CPanelSerial.h"
#include "download/Download.h"
#include "download/PageDownload.h"
#include "download/PanelLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace PanelLink;
using Bytes = PtyPanel::Bytes;
using namespace std::chrono_literals;

namespace {

constexpr unsigned long kShortTimeoutMs = kSilenceTimeoutMs;
// Long enough that an exchange which runs into it fails the time bounds of the tests.
constexpr unsigned long kLongTimeoutMs = 10000;

// The two calls signal success in opposite ways: InitComm returns nonzero, SetupHandshaking
// returns 0. The && also keeps SetupHandshaking from running on a port that didn't open.
bool OpenLink(CSerial& serial, const std::string& port, unsigned long timeoutMs = kShortTimeoutMs)
{
    serial.SetWireTimeAllowed(false);
    return serial.InitComm(port, 19200, 8, 0, 1.0f, timeoutMs, 2048) != 0 && serial.SetupHandshaking(2) == 0;
}

// Makes 128-byte blocks that differ from each other, so a swapped or repeated page shows up. Since
// 131 is odd, i * 131 takes 256 different low bytes before it repeats, and i >> 8 then shifts the
// next 256 by one. The seed sets the first byte: seed 2 starts at 14.
Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return bytes;
}

// A start of 0 means the start frame was accepted; otherwise transfer keeps its defaults and
// progress stays empty, because SendImage never ran.
struct Download {
    int start = 0;
    TransferResult transfer;
    std::vector<int> progress;
};

Download RunDownload(CSerial& serial, const Bytes& image, const Bytes& header)
{
    Download d;
    d.start = SendStartFrame(serial);
    if (d.start == 0)
        d.transfer = SendImage(serial, image.data(), static_cast<int>(image.size()), header.data(),
                               [&](int n) { d.progress.push_back(n); });
    return d;
}

// The address is sent high byte first: 08 80 gives 0x880.
int Address(const Bytes& frame) { return frame[2] << 8 | frame[3]; }
// The payload lies between the 6 head bytes and the CRC at byte 134, so the caller must first know
// that the frame is a whole page frame.
Bytes Payload(const Bytes& frame) { return Bytes(frame.begin() + 6, frame.begin() + 134); }
const Bytes kStart(kStartFrame, kStartFrame + 4);
const Bytes kEnd(kEndFrame, kEndFrame + 4);

// The panel link, recording the outcome of each exchange: one that ended on its time-out shows
// as ERR_TIMEOUT, so a test sees that an exchange ended early without timing it.
class RecordingLink : public CPanelSerial {
public:
    // The download functions receive the link as a CSerial, so this virtual override also sees the
    // exchanges they repeat on their own.
    ErrType CommandSend(const unsigned char* frame, unsigned long frameLength, unsigned char* reply,
                        unsigned long replyLength) override
    {
        const ErrType e = CPanelSerial::CommandSend(frame, frameLength, reply, replyLength);
        outcomes.push_back(e);
        return e;
    }
    // Also false when no exchange has run, so it proves something only after frames were sent.
    bool TimedOut() const { return std::find(outcomes.begin(), outcomes.end(), ERR_TIMEOUT) != outcomes.end(); }
    std::vector<ErrType> outcomes;
};

} // namespace

TEST(PanelCrc, WorkedValues)
{
    const std::array<unsigned char, 2> start{0x01, 0x02}, end{0x01, 0x10};
    EXPECT_EQ(CalcCrc16(2, start.data()), 0xE181);
    EXPECT_EQ(CalcCrc16(2, end.data()), 0xEC01);
    // With length 0 nothing is read, so the null pointer does no harm and the start value comes
    // back.
    EXPECT_EQ(CalcCrc16(0, nullptr), 0xFFFF);
    const char* check = "123456789";
    // 0x4B37 is the standard check value of CRC-16/MODBUS for these nine digits.
    EXPECT_EQ(CalcCrc16(9, reinterpret_cast<const unsigned char*>(check)), 0x4B37);
    // The CRC goes out low byte first, so 0xE181 becomes 81 E1.
    EXPECT_EQ(Bytes(kStartFrame, kStartFrame + 4), (Bytes{0x01, 0x02, 0x81, 0xE1}));
    EXPECT_EQ(Bytes(kEndFrame, kEndFrame + 4), (Bytes{0x01, 0x10, 0x01, 0xEC}));
}

TEST(PanelCrc, ReplyCheck)
{
    struct Case {
        Bytes reply;
        bool passes;
    };
    // FF FF passes because the CRC over the zero bytes before it is 0xFFFF; a reply shorter than
    // two bytes can't hold a CRC and fails.
    const Case cases[] = {
        {{}, false},
        {{0x01}, false},
        {{0xFF}, false},
        {{0xFF, 0xFF}, true},
        {{0x00, 0x00}, false},
        {{0xFF, 0x00}, false},
        {{0x01, 0x02, 0x81, 0xE1}, true},
        {{0x01, 0x02, 0xE1, 0x81}, false},   // CRC high byte first
        {{0x01, 0x03, 0x81, 0xE1}, false},
        {PtyPanel::ReplyTo(Bytes{0x01, 0x05, 0x08, 0x00, 0x00, 0x40}), true},
    };
    CPanelSerial serial;
    for (const Case& c : cases)
        EXPECT_EQ(serial.CheckFrameCrc(c.reply.data(), static_cast<int>(c.reply.size())), c.passes)
            << ::testing::PrintToString(c.reply);
    EXPECT_FALSE(serial.CheckFrameCrc(nullptr, 4));
}

TEST(PageFrame, Layout)
{
    const Bytes payload = Pattern(kPayload, 1);
    std::array<unsigned char, kPageFrameBuffer> frame;
    // The nonzero fill proves that BuildPageFrame itself clears the bytes after the CRC.
    frame.fill(0xAA);
    const unsigned short crc = BuildPageFrame(payload.data(), frame.data(), kDataAddress, kPayload);
    EXPECT_EQ(frame[0], 1);
    EXPECT_EQ(frame[1], 5);
    EXPECT_EQ(frame[2], 0x08);
    EXPECT_EQ(frame[3], 0x00);
    // Bytes 4 and 5 give the length in 16-bit words, not bytes: 128 bytes are 0x0040.
    EXPECT_EQ(frame[4], 0x00);
    EXPECT_EQ(frame[5], 0x40);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), frame.begin() + 6));
    EXPECT_EQ(crc, CalcCrc16(134, frame.data()));
    EXPECT_EQ(frame[134], crc & 0xFF);
    EXPECT_EQ(frame[135], crc >> 8);
    for (int i = 136; i < kPageFrameBuffer; ++i)
        ASSERT_EQ(frame[i], 0) << i;

    // Fourth header frame.
    BuildPageFrame(payload.data(), frame.data(), 3 * kPayload, kPayload);
    // 3 * 128 = 384 = 0x0180.
    EXPECT_EQ(frame[2], 0x01);
    EXPECT_EQ(frame[3], 0x80);

    // An oversized length stays inside the buffer.
    const Bytes big(400, 0x11);
    // The length is cut to 253 bytes, so the word count reads 126 instead of 200.
    BuildPageFrame(big.data(), frame.data(), 0, 400);
    EXPECT_EQ(frame[4] << 8 | frame[5], 253 / 2);
}

class PanelLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // working panel.
        ASSERT_TRUE(panel.Ready());
        port = panel.Bind(7);
    }
    PtyPanel panel;
    std::string port;
};

TEST_F(PanelLinkTest, OpensRawAtTheGivenSettings)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port));
    termios t = panel.LineSettings();
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(t.c_oflag & OPOST);

    // InitComm is called again without Close, so it has to replace the settings of a port that is
    // already open.
    ASSERT_NE(serial.InitComm(port, 9600, 7, CSerial::EParEven, 2.0f, 1000, 2048, 2048), 0);
    // A pseudo-terminal always keeps 8 bits without parity; the rest shows.
    t = panel.LineSettings();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // The getters report the requested values, which is how 7 bits and even parity can be checked
    // although the terminal doesn't show them.
    EXPECT_EQ(serial.GetBaudrate(), 9600u);
    EXPECT_EQ(serial.GetDataBits(), 7);
    EXPECT_EQ(serial.GetParity(), CSerial::EParEven);
    EXPECT_FLOAT_EQ(serial.GetStopBits(), 2.0f);
}

TEST_F(PanelLinkTest, UnsupportedSettingsFailInitComm)
{
    struct Case {
        unsigned long baud;
        unsigned char dataBits, parity;
        float stopBits;
    };
    // Each row departs from the valid 19200, 8, 0, 1.0 in one setting, so that setting alone must
    // make it fail.
    const Case cases[] = {{14400, 8, 0, 1.0f}, {0, 8, 0, 1.0f}, {19200, 9, 0, 1.0f}, {19200, 4, 0, 1.0f},
                          {19200, 8, 5, 1.0f}, {19200, 8, 0, 1.5f}, {19200, 8, 0, 0.0f}};
    for (const Case& c : cases) {
        CPanelSerial serial;
        EXPECT_EQ(serial.InitComm(port, c.baud, c.dataBits, c.parity, c.stopBits, 100, 2048), 0) << c.baud;
        EXPECT_FALSE(serial.IsOpen());
        unsigned char reply[4];
        // After a failed InitComm an exchange must report the closed port, not run into a
        // time-out.
        EXPECT_EQ(serial.CommandSend(kStartFrame, 4, reply, 4), CSerial::ERR_NOT_OPEN);
    }
    CPanelSerial serial;
    EXPECT_EQ(serial.InitComm("COM0", 19200, 8, 0, 1.0f, 100, 2048), 0);
    // The file exists, but only COM names may be opened.
    EXPECT_EQ(serial.InitComm("/etc/passwd", 19200, 8, 0, 1.0f, 100, 2048), 0);
}

TEST(SerialPortName, MapsComNamesOnly)
{
    // A QUARN_ variable takes the place of the default device, so one left in the environment
    // would spoil the rows for COM1 and COM3.
    unsetenv("QUARN_COM1");
    unsetenv("QUARN_COM3");
    setenv("QUARN_COM12", "/tmp/panel12", 1);
    struct Case {
        const char* name;
        const char* path;
    };
    // Without a variable COMn maps to ttyS(n-1), in either case and with or without the Windows
    // device prefix. An empty path means the name is refused, as for number 0, a leading zero or
    // trailing characters.
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com3", "/dev/ttyS2"},
        {"\\\\.\\COM3", "/dev/ttyS2"},
        {"\\\\.\\COM12", "/tmp/panel12"},
        {"COM12", "/tmp/panel12"},
        {"COM0", ""},
        {"COM01", ""},
        {"COM", ""},
        {"COM1x", ""},
        {"COM-1", ""},
        {"LPT1", ""},
        {"/dev/ttyS0", ""},
        {"COM1/../../etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
    // The environment is shared by the whole process, so the variable must not leak into later
    // tests.
    unsetenv("QUARN_COM12");
}

TEST_F(PanelLinkTest, WholeDownloadSendsTheFramesInOrder)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port, 2000));
    const Bytes image = Pattern(300, 2), header = Pattern(kHeaderSize, 3);
    const Download d = RunDownload(serial, image, header);
    EXPECT_EQ(d.start, 0);
    EXPECT_TRUE(d.transfer.Succeeded());
    EXPECT_EQ(d.transfer.message, 0);
    EXPECT_EQ(d.transfer.endMessage, 0);

    // 21 frames: 1 start, 3 data pages (300 bytes at 128 a page), 16 header pages and 1 end.
    ASSERT_TRUE(panel.WaitFrames(21, 2s));
    const auto frames = panel.Frames();
    ASSERT_EQ(frames.size(), 21u);
    EXPECT_EQ(panel.BadFrames(), 0);
    EXPECT_EQ(frames[0], kStart);
    for (int k = 0; k < 3; ++k) {
        const Bytes& f = frames[1 + k];
        ASSERT_EQ(f.size(), 136u);
        EXPECT_EQ(Address(f), 0x800 + 128 * k);
        // The zeros stand for the padding: the third page carries image bytes 256 to 299 and then
        // 84 zeros.
        Bytes expected(128, 0);
        std::copy(image.begin() + 128 * k, image.begin() + std::min<int>(300, 128 * (k + 1)), expected.begin());
        EXPECT_EQ(Payload(f), expected) << k;
    }
    // The header goes out after the data although its addresses, 0x000 to 0x780, lie below the
    // data at 0x800.
    for (int h = 0; h < 16; ++h) {
        const Bytes& f = frames[4 + h];
        ASSERT_EQ(f.size(), 136u);
        EXPECT_EQ(Address(f), 128 * h);
        EXPECT_EQ(Payload(f), Bytes(header.begin() + 128 * h, header.begin() + 128 * (h + 1)));
    }
    EXPECT_EQ(frames[20], kEnd);
    // Progress counts accepted pages only, 3 + 16; the start and end frames don't report.
    EXPECT_EQ(d.progress.size(), 19u);
    for (size_t i = 0; i < d.progress.size(); ++i)
        EXPECT_EQ(d.progress[i], static_cast<int>(i + 1));
}

TEST_F(PanelLinkTest, ImageOf129BytesGivesTwoPaddedDataFrames)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port, 2000));
    const Bytes image = Pattern(129, 4), header(kHeaderSize, 0);
    EXPECT_TRUE(RunDownload(serial, image, header).transfer.Succeeded());
    ASSERT_TRUE(panel.WaitFrames(20, 2s));
    const auto frames = panel.Frames();
    ASSERT_EQ(frames.size(), 20u);
    // The 129th byte opens a second page at 0x800 + 0x80, filled up with 127 zeros.
    EXPECT_EQ(Address(frames[2]), 0x880);
    Bytes second(128, 0);
    second[0] = image[128];
    EXPECT_EQ(Payload(frames[2]), second);
    // Address 0 marks the first header page, so no third data page was sent.
    EXPECT_EQ(Address(frames[3]), 0);
}

TEST_F(PanelLinkTest, FaultyReplyEndsTheDownloadWithItsMessage)
{
    // Frames: 0 start, 1..3 data, 4..19 header, 20 end.
    struct Case {
        PtyPanel::Fault fault;
        int frame;
        int message;
    };
    using F = PtyPanel::Fault;
    // A page without a whole reply and a good CRC gives the communication error; a sound reply
    // with another function byte counts as a refusal. The frames chosen are the first data page, a
    // header page in the middle, the last header page and the end frame, which has messages of its
    // own.
    const Case cases[] = {
        {F::Silent, 1, kMsgCommError},  {F::Cut, 1, kMsgCommError},   {F::BadCrc, 1, kMsgCommError},
        {F::WrongFunction, 1, kMsgPageRefused},
        {F::Silent, 10, kMsgCommError}, {F::Cut, 10, kMsgCommError},  {F::BadCrc, 10, kMsgCommError},
        {F::WrongFunction, 10, kMsgPageRefused},
        {F::Silent, 19, kMsgCommError}, {F::Cut, 19, kMsgCommError},  {F::BadCrc, 19, kMsgCommError},
        {F::WrongFunction, 19, kMsgPageRefused},
        {F::Silent, 20, kMsgCheckLink}, {F::Cut, 20, kMsgCheckLink},  {F::BadCrc, 20, kMsgCheckLink},
        {F::WrongFunction, 20, kMsgEndRefused},
    };
    const Bytes image = Pattern(300, 5), header = Pattern(kHeaderSize, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(c.fault) << " at frame " << c.frame);
        panel.Reset();
        panel.SetFault(c.fault, c.frame);
        {
            CPanelSerial serial;
            ASSERT_TRUE(OpenLink(serial, port));
            const Download d = RunDownload(serial, image, header);
            EXPECT_EQ(d.start, 0);
            EXPECT_EQ(d.transfer.message, c.message);
            // Stays 0 in every row: after a failed page the closing end frame is answered, and a
            // failed regular end frame reports through message instead.
            EXPECT_EQ(d.transfer.endMessage, 0);
            // Frame 0 is the start, so a fault at frame 10 leaves 9 accepted pages, and one at
            // frame 20 leaves all 19.
            EXPECT_EQ(d.progress.size(), static_cast<size_t>(std::min(c.frame - 1, 19)));
            serial.Close();
        }
        // A failed page is followed by exactly one end frame; a failed end frame by nothing.
        const size_t seen = c.frame == 20 ? 21 : static_cast<size_t>(c.frame) + 2;
        // A fault at frame 10 gives frames 0 to 10 plus the end frame, 12 in all.
        ASSERT_TRUE(panel.WaitFrames(static_cast<int>(seen), 2s));
        const auto frames = panel.Frames();
        ASSERT_EQ(frames.size(), seen);
        EXPECT_EQ(frames.back(), kEnd);
        EXPECT_EQ(panel.BadFrames(), 0);

        // A fresh port and exchange work afterwards.
        panel.Reset();
        CPanelSerial fresh;
        ASSERT_TRUE(OpenLink(fresh, port, 2000));
        const Download again = RunDownload(fresh, image, header);
        EXPECT_EQ(again.start, 0);
        EXPECT_TRUE(again.transfer.Succeeded());
        EXPECT_EQ(panel.FrameCount(), 21);
    }
}

TEST_F(PanelLinkTest, StartFrameIsTriedFiveTimes)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port));
    // A count of -1 keeps the fault on for every frame from index 0 on, so all the tries fail.
    panel.SetFault(PtyPanel::Fault::Silent, 0, -1);
    EXPECT_EQ(SendStartFrame(serial), kMsgCommError);
    ASSERT_TRUE(panel.WaitFrames(5, 2s));
    EXPECT_EQ(panel.Frames(), std::vector<Bytes>(5, kStart));

    // A start reply spoiled once is retried and then accepted.
    using F = PtyPanel::Fault;
    for (F fault : {F::Silent, F::Cut, F::BadCrc}) {
        panel.Reset();
        // Four tries are spoiled and the fifth is answered, which shows that the last try still
        // counts.
        panel.SetFault(fault, 0, 4);
        EXPECT_EQ(SendStartFrame(serial), 0);
        EXPECT_EQ(panel.FrameCount(), 5);
    }
}

TEST_F(PanelLinkTest, SendDownloadEndTriesThreeTimes)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port));
    using F = PtyPanel::Fault;
    struct Case {
        F fault;
        int count;
        int result;
        int frames;
    };
    // Here a wrong function byte is retried like a lost reply: two refusals and a good third
    // answer give 0 after 3 frames, while three refusals use up the tries.
    const Case cases[] = {{F::WrongFunction, 3, kMsgCheckLink, 3}, {F::WrongFunction, 2, 0, 3},
                          {F::Silent, -1, kMsgCheckLink, 3},      {F::BadCrc, 1, 0, 2},
                          {F::None, 0, 0, 1}};
    for (const Case& c : cases) {
        panel.Reset();
        panel.SetFault(c.fault, 0, c.count);
        EXPECT_EQ(SendDownloadEnd(serial), c.result);
        ASSERT_TRUE(panel.WaitFrames(c.frames, 2s));
        EXPECT_EQ(panel.Frames(), std::vector<Bytes>(c.frames, kEnd));
        EXPECT_TRUE(serial.IsOpen());
    }
}

TEST_F(PanelLinkTest, FailureAfterStartSendsTheEndFrameWithRetries)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port));
    // The page at frame 1 fails, and so do all three end frames after it.
    panel.SetFault(PtyPanel::Fault::Silent, 1, -1);
    // Ten bytes need a single data page, so the fault hits the first page and everything sent
    // after it.
    const Download d = RunDownload(serial, Pattern(10, 7), Bytes(kHeaderSize, 0));
    EXPECT_EQ(d.transfer.message, kMsgCommError);
    EXPECT_EQ(d.transfer.endMessage, kMsgCheckLink);
    ASSERT_TRUE(panel.WaitFrames(5, 2s));
    const auto frames = panel.Frames();
    // Start, failed page and three end frames. The page's error stays in message and isn't
    // overwritten by the failed closing.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2], kEnd);
    EXPECT_EQ(frames[4], kEnd);

    // An image past the panel's flash is refused, closing the transfer.
    panel.Reset();
    const Bytes huge(kMaxImageSize + 1, 0);
    // No start frame is sent here, and the size is refused before the first page, so the panel
    // sees the end frame alone. The temporary header lives until the whole expression ends, which
    // covers the call.
    const TransferResult r = SendImage(serial, huge.data(), static_cast<int>(huge.size()), Bytes(kHeaderSize).data());
    EXPECT_EQ(r.message, kMsgTooLarge);
    EXPECT_EQ(r.endMessage, 0);
    ASSERT_TRUE(panel.WaitFrames(1, 2s));
    EXPECT_EQ(panel.Frames(), std::vector<Bytes>{kEnd});
}

TEST_F(PanelLinkTest, StaleInputDoesNotPassAsTheReply)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port));
    // A late end reply sits in the queue; the panel then stays silent.
    panel.Inject(kEnd);
    // The stale reply must have arrived before the exchange begins; if it came during the wait, it
    // would rightly pass as the answer.
    ASSERT_TRUE(panel.WaitInputQueued(2s));
    panel.SetFault(PtyPanel::Fault::Silent, 0, -1);
    // The queued bytes are a perfectly valid end reply, so only discarding old input before the
    // wait can make this fail as it must.
    EXPECT_EQ(SendEndFrame(serial), kMsgCheckLink);
}

TEST_F(PanelLinkTest, CommandSendResults)
{
    using F = PtyPanel::Fault;
    CPanelSerial panelSerial;
    CSerial plain;
    unsigned char reply[8] = {};

    ASSERT_TRUE(OpenLink(panelSerial, port));
    struct Case {
        F fault;
        CSerial::ErrType panelResult, plainResult;
    };
    // CPanelSerial checks the reply's CRC and CSerial doesn't, so the spoiled CRC is the one row
    // where they differ. A cut reply times out in both, because the requested length is never
    // reached.
    const Case cases[] = {{F::None, CSerial::ERR_OK, CSerial::ERR_OK},
                          {F::BadCrc, CSerial::ERR_CHECK, CSerial::ERR_OK},
                          {F::Cut, CSerial::ERR_TIMEOUT, CSerial::ERR_TIMEOUT},
                          {F::Silent, CSerial::ERR_TIMEOUT, CSerial::ERR_TIMEOUT}};
    for (const Case& c : cases) {
        panel.Reset();
        panel.SetFault(c.fault, 0, -1);
        EXPECT_EQ(panelSerial.CommandSend(kStartFrame, 4, reply, 4), c.panelResult);
    }
    panelSerial.Close();
    ASSERT_TRUE(OpenLink(plain, port));
    for (const Case& c : cases) {
        panel.Reset();
        panel.SetFault(c.fault, 0, -1);
        EXPECT_EQ(plain.CommandSend(kStartFrame, 4, reply, 4), c.plainResult);
    }
    EXPECT_EQ(plain.CommandSend(nullptr, 4, reply, 4), CSerial::ERR_ARGUMENT);
    EXPECT_EQ(plain.CommandSend(kStartFrame, 4, nullptr, 4), CSerial::ERR_ARGUMENT);
    plain.Close();
    EXPECT_EQ(plain.CommandSend(kStartFrame, 4, reply, 4), CSerial::ERR_NOT_OPEN);
}

TEST_F(PanelLinkTest, ReplyEndsTheWaitAndSilenceIsBounded)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port, 5000));
    unsigned char reply[4];
    EXPECT_EQ(serial.CommandSend(kStartFrame, 4, reply, 4), 0);

    // A silent panel: a reply that comes while the exchange waits still ends it...
    panel.SetFault(PtyPanel::Fault::Silent, 0, -1);
    std::thread late([this] {
        // The first exchange already left one frame, so the second marks the one now waiting.
        // Injecting sooner would only queue stale input.
        if (panel.WaitFrames(2, 10s))
            panel.Inject(PtyPanel::ReplyTo(panel.Frames().back()));
    });
    EXPECT_EQ(serial.CommandSend(kStartFrame, 4, reply, 4), 0);
    late.join();
    // ...and without one the wait ends on its time-out.
    serial.SetupReadTimer(kShortTimeoutMs);
    EXPECT_EQ(serial.CommandSend(kStartFrame, 4, reply, 4), CSerial::ERR_TIMEOUT);
}

TEST(PanelLinkHangup, VanishedPeerFailsAtOnce)
{
    auto panel = std::make_unique<PtyPanel>();
    const std::string port = panel->Bind(8);
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port, 10000));
    // The peer goes away while serial still holds its own side of the line.
    panel.reset();
    unsigned char reply[4];
    const CSerial::ErrType e = serial.CommandSend(kStartFrame, 4, reply, 4);
    // The exact error is left open; only success and a time-out are ruled out.
    EXPECT_NE(e, CSerial::ERR_OK);
    EXPECT_NE(e, CSerial::ERR_TIMEOUT);  // not the time-out's end
}

// The panel drops the line after taking a frame: the exchange fails at once
// instead of waiting out its time-out, and so does every try after it.
TEST(PanelLinkHangup, HangUpWhileAwaitingTheReplyFailsAtOnce)
{
    struct Case {
        const char* what;
        int failAt;   // frame index the panel hangs up at: 0 start, 1 first data frame
    };
    for (const Case& c : {Case{"start frame", 0}, Case{"data frame", 1}}) {
        SCOPED_TRACE(c.what);
        PtyPanel panel;
        ASSERT_TRUE(panel.Ready());
        RecordingLink serial;
        ASSERT_TRUE(OpenLink(serial, panel.Bind(11), kLongTimeoutMs));
        panel.SetFault(PtyPanel::Fault::HangUp, c.failAt, -1);
        const Bytes image = Pattern(200, 1), header(kHeaderSize, 0);

        const int start = SendStartFrame(serial);
        TransferResult transfer;
        if (start == 0)
            transfer = SendImage(serial, image.data(), static_cast<int>(image.size()), header.data());

        // A failed start means SendImage never ran, so there is no transfer result to check.
        if (c.failAt == 0) {
            EXPECT_EQ(start, kMsgCommError);
        } else {
            EXPECT_EQ(start, 0);
            EXPECT_EQ(transfer.message, kMsgCommError);
            EXPECT_EQ(transfer.endMessage, kMsgCheckLink);
        }
        EXPECT_FALSE(serial.TimedOut());
        // The repeated tries add nothing: once the line is down no frame reaches the panel, which
        // has seen 1 or 2.
        EXPECT_EQ(panel.FrameCount(), c.failAt + 1);
        // A failed exchange leaves the port open; closing it is up to the owner.
        EXPECT_TRUE(serial.IsOpen());
    }
}

// Replies that trickle in a byte at a time are assembled, and each exchange
// ends with the reply's last byte, far inside its time-out.
TEST_F(PanelLinkTest, RepliesInPiecesCompleteEachExchange)
{
    RecordingLink serial;
    ASSERT_TRUE(OpenLink(serial, port, kLongTimeoutMs));
    // The fault covers every reply, those to the start and end frames included.
    panel.SetFault(PtyPanel::Fault::Pieces, 0, -1);
    const Bytes image = Pattern(300, 2), header = Pattern(kHeaderSize, 3);

    ASSERT_EQ(SendStartFrame(serial), 0);
    std::vector<int> progress;
    const TransferResult r = SendImage(serial, image.data(), static_cast<int>(image.size()), header.data(),
                                       [&](int n) { progress.push_back(n); });
    EXPECT_FALSE(serial.TimedOut());
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.endMessage, 0);
    EXPECT_EQ(progress.size(), 19u);
    EXPECT_EQ(panel.FrameCount(), 21);
    EXPECT_EQ(panel.BadFrames(), 0);
}

// Only the exchange decides a start frame: a whole reply with a good CRC is
// taken whatever its function byte.
TEST_F(PanelLinkTest, StartReplyIsJudgedByTheExchangeAlone)
{
    CPanelSerial serial;
    ASSERT_TRUE(OpenLink(serial, port, kLongTimeoutMs));
    panel.SetFault(PtyPanel::Fault::WrongFunction, 0, -1);
    EXPECT_EQ(SendStartFrame(serial), 0);
    // One frame means no retry, whereas SendDownloadEnd repeats its frame after a wrong function
    // byte.
    EXPECT_EQ(panel.FrameCount(), 1);
}

// Only a test turns the wire time off or shortens the waits; the program keeps its own.
TEST(SerialTimeouts, ProgramKeepsItsWaits)
{
    // Looks at a newly built link, because OpenLink switches the wire time off and the other tests
    // would miss a changed default.
    EXPECT_TRUE(CPanelSerial().WireTimeAllowed());
    const DownloadOptions download;
    EXPECT_EQ(download.readTimeoutMs, 1000u);
    EXPECT_TRUE(download.wireTimeAllowed);
    const PanelCommandOptions commands;
    EXPECT_EQ(commands.pageTimeoutMs, 1000u);
    EXPECT_EQ(commands.glyphTimeoutMs, 2048u);
    EXPECT_TRUE(commands.wireTimeAllowed);
}
