// The online poll's cycle against a Modbus PLC (libmodbus) on a pseudo-terminal: the read requests
// of a screen exchanged and decoded on their own, then applied to the screen's lamps, registers,
// dynamic text and charts; a PLC that is silent or answers short; the alarm scan; the decoders.
#include "common/DownloadFixture.h"
#include "common/PlcPeer.h"
#include "common/TextPlcPeer.h"

#include "download/CPanelSerial.h"
#include "download/OnlinePoll.h"
#include "download/ReadBlocks.h"

#include <cstring>
#include <functional>

using namespace dltest;

namespace {

// The panel link, recording the reply length each exchange waits for beside the length a Modbus
// PLC's reply to its frame has (station, function, count, data, CRC).
class RecordingSerial : public CPanelSerial {
public:
    ErrType CommandSend(const unsigned char* frame, unsigned long frameLength, unsigned char* reply,
                        unsigned long replyLength) override
    {
        if (frameLength >= 6) {
            const int count = frame[4] << 8 | frame[5];
            const int data = frame[1] == 1 || frame[1] == 2 ? (count + 7) / 8 : 2 * count;
            awaited.push_back({int(replyLength), 5 + data});
        }
        return CPanelSerial::CommandSend(frame, frameLength, reply, replyLength);
    }
    std::vector<std::pair<int, int>> awaited;  // {waited for, the reply's length}
};

class OnlinePoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plc.Ready());
        Prepare(doc);
        const int s = 1;
        coilLamp = Put(doc, s, ELEM_LAMP, Lamp("M", "M3"));
        wordLamp = Put(doc, s, ELEM_LAMP, Lamp("X", "X100.5"), 10);
        reg16 = Put(doc, s, ELEM_REGISTER, Register("D", "D10"), 20);
        reg32 = Put(doc, s, ELEM_REGISTER, Register("DL", "DL1000", 1, 32), 60);
        reg32->m_nDigits = 6;
        text = Put(doc, s, ELEM_TEXT, DynText("D", "D20", 16, {{"OFF", "0"}, {"ON", "1"}, {"FULL", "7"}}), 0, 20);
        bar = Put(doc, s, ELEM_CHART, Chart(false, "D", "D30", 1000, 0), 0, 40);
        line = Put(doc, s, ELEM_CHART, Chart(true, "D", "D31", 1000, 0), 40, 40);
        line->m_samples.clear();
        Put(doc, s, ELEM_TEXT, StaticText("T"), 100, 40);

        ScreenBindings lists;
        ASSERT_TRUE(CollectScreenAddresses(doc, 0, lists, nullptr));
        requests = BuildReadBlocks(doc, Library(kModbus), lists);
        input = MakePollCycleInput(doc, &Library(kModbus));

        ASSERT_NE(serial.InitComm(plc.Bind(1), 19200, 8, 0, 1.0f, 1000, 2048), 0);
        plc.SetCoil(3, true);
        plc.SetRegister(100, 1 << 5);
        plc.SetRegister(10, 1234);
        plc.SetRegister(1000, 0x0001);
        plc.SetRegister(1001, 0x0002);
        plc.SetRegister(20, 7);
        plc.SetRegister(30, 500);
        plc.SetRegister(31, 321);
    }

    PollCycleResult Cycle()
    {
        return RunPollCycle(input, requests, serial, &lock, snapshot, startBits);
    }

    PlcPeer plc;
    CKelmTextDoc doc;
    RecordingSerial serial;
    std::mutex lock;
    std::vector<PollGroup> requests;
    PollCycleInput input;
    AlarmSnapshot snapshot{};
    std::vector<int> startBits;
    CLampElement* coilLamp = nullptr;
    CLampElement* wordLamp = nullptr;
    CRegisterElement* reg16 = nullptr;
    CRegisterElement* reg32 = nullptr;
    CTextElement* text = nullptr;
    CChartElement* bar = nullptr;
    CChartElement* line = nullptr;
};

TEST_F(OnlinePoll, ReadsTheScreenAndSetsItsElements)
{
    // Coils, the word of bits, D10, D20, D30..D31 and DL1000.
    ASSERT_EQ(requests.size(), 6u);
    PollCycleResult r = Cycle();
    // Each exchange waits for the reply the library announced, not for a full buffer.
    ASSERT_EQ(serial.awaited.size(), 6u);
    for (const auto& [waited, length] : serial.awaited)
        EXPECT_EQ(waited, length);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(r.alarmScanned);
    EXPECT_EQ(plc.Requests().size(), 6u);

    // The shipped Modbus device's word order: high first.
    input.highFront = 1;
    r = Cycle();
    int ticks = 4;
    EXPECT_TRUE(ApplyPolledValues(doc, r.values, ticks, false));
    EXPECT_EQ(coilLamp->m_nState, 0);  // a coil that reads 1 turns its lamp off
    EXPECT_EQ(wordLamp->m_nState, 1);  // a word bit that reads 1 turns it on
    EXPECT_EQ(reg16->GetText(), "01234");
    EXPECT_EQ(reg32->GetText(), "065538");  // 0x0001'0002
    EXPECT_EQ(text->GetCurEntry(), 2);
    EXPECT_EQ(bar->m_nValue, 500);
    EXPECT_EQ(line->m_samples, std::vector<int>{321});
    EXPECT_EQ(ticks, 0);

    // The low word first, and new values on the next cycle. That order takes the bytes of a
    // bit's word low first as well: 00 20 reads as 0x2000.
    input.highFront = 0;
    plc.SetCoil(3, false);
    plc.SetRegister(20, 1);
    ApplyPolledValues(doc, Cycle().values, ticks, false);
    EXPECT_EQ(coilLamp->m_nState, 1);
    EXPECT_EQ(wordLamp->m_nState, 0);
    EXPECT_EQ(reg32->GetText(), "131073");  // 0x0002'0001
    EXPECT_EQ(text->GetCurEntry(), 1);
    EXPECT_EQ(line->m_samples.size(), 1u);  // no tick counted since the last sample
}

TEST_F(OnlinePoll, SilentOrShortPlcLeavesTheElements)
{
    ASSERT_TRUE(serial.SetupReadTimer(kSilenceTimeoutMs) == 0);
    serial.SetWireTimeAllowed(false);
    for (PlcPeer::Mode mode : {PlcPeer::Mode::Silent, PlcPeer::Mode::Short}) {
        plc.SetMode(mode);
        plc.ClearRequests();
        const PollCycleResult r = Cycle();
        EXPECT_TRUE(r.values.empty());
        EXPECT_FALSE(r.ended);  // a failed exchange skips its request only
        EXPECT_EQ(plc.Requests().size(), 6u) << "every request is still sent";
    }
    // Back to normal: the next cycle reads again.
    plc.SetMode(PlcPeer::Mode::Normal);
    int ticks = 0;
    ApplyPolledValues(doc, Cycle().values, ticks, false);
    EXPECT_EQ(reg16->GetText(), "01234");
}

TEST_F(OnlinePoll, NoLibraryStoredEndsTheCycleQuietly)
{
    input.lib = {};
    const PollCycleResult r = Cycle();
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.alarmScanned);
    EXPECT_TRUE(plc.Requests().empty());
}

TEST_F(OnlinePoll, BindingsAreCheckedBeforeTheyAreApplied)
{
    PollCycleResult r = Cycle();
    ASSERT_FALSE(r.values.empty());
    // The screen lost its elements after the list was built: nothing is touched.
    const std::vector<ElementRef> kept = doc.GetScreens().front().elements;
    ProjectBuilder(doc).Screen(1).Elements({kept.front()});
    int ticks = 0;
    std::vector<PolledValue> stale = r.values;
    stale.push_back({7, 0, PolledValue::Register, 32, 5});  // no such screen
    stale.push_back({0, 0, PolledValue::Register, 32, 5});  // a lamp named for a register value
    stale.push_back({0, -1, PolledValue::CoilBit, 0, 1});
    stale.push_back({0, 0, PolledValue::WordBit, 0, 1});
    coilLamp->SetState(5);
    ApplyPolledValues(doc, stale, ticks, false);
    EXPECT_EQ(coilLamp->m_nState, 1);  // only the bindings of element 0 as a lamp
    EXPECT_EQ(reg16->GetText(), "12345");
    ProjectBuilder(doc).Screen(1).Elements(kept);

    // A reply position past the bytes received reads nothing.
    PlcReply reply;
    reply.length = 7;
    reply.header = 3;
    int v = -1;
    EXPECT_TRUE(reply.Word(5, true, &v));
    EXPECT_FALSE(reply.Word(6, true, &v));
    EXPECT_FALSE(reply.Long(4, true, &v));
    EXPECT_FALSE(reply.Byte(7, &v));
    EXPECT_FALSE(reply.Byte(-1, &v));
    reply.format = 4;
    EXPECT_TRUE(reply.Ascii(3, &v));
    EXPECT_FALSE(reply.Ascii(4, &v));
}

TEST_F(OnlinePoll, AlarmScanSeesOnlyTheBlocksAlarmBits)
{
    // Coils 5..8, and ten bits of word 200 from bit 3 on.
    input.alarms = {{5, 1, 4, 0, 1}, {200, 1, 10, 3, 0}};
    requests.clear();
    EXPECT_FALSE(Cycle().alarmRose);
    EXPECT_EQ(startBits, (std::vector<int>{5, 3}));

    struct Case {
        const char* what;
        std::function<void()> change;
        bool rises;
    };
    const Case cases[] = {
        {"a coil of the block comes on", [&] { plc.SetCoil(7, true); }, true},
        {"nothing changed", [] {}, false},
        {"a coil beside the block", [&] { plc.SetCoil(12, true); }, false},
        {"a coil that goes off", [&] { plc.SetCoil(7, false); }, false},
        {"word bits below the start bit", [&] { plc.SetRegister(200, 0x0007); }, false},
        {"word bit 12 (the block's tenth)", [&] { plc.SetRegister(200, 0x1007); }, true},
        {"word bit 13, past the block", [&] { plc.SetRegister(200, 0x3007); }, false},
        {"the next word", [&] { plc.SetRegister(201, 0xFFFF); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        const PollCycleResult r = Cycle();
        EXPECT_TRUE(r.alarmScanned) << c.what;
        EXPECT_EQ(r.alarmRose, c.rises) << c.what;
    }
}

// A library of text replies: each exchange waits for the reply length the library announced,
// and the values are read in its reply format from its header on.
TEST(OnlinePollText, OneCycleReadsTheTextReplies)
{
    TextPlcPeer plc;
    ASSERT_TRUE(plc.Ready());
    CKelmTextDoc doc;
    Prepare(doc, kOther);
    CLampElement* lamp = Put(doc, 1, ELEM_LAMP, Lamp("X", "X100.2"));
    CRegisterElement* reg16 = Put(doc, 1, ELEM_REGISTER, Register("D", "D10"), 20);
    CRegisterElement* reg32 = Put(doc, 1, ELEM_REGISTER, Register("DL", "DL1000", 1, 32), 60);
    reg32->m_nDigits = 6;
    CTextElement* text = Put(doc, 1, ELEM_TEXT, DynText("D", "D20", 16, {{"OFF", "0"}, {"ON", "1"}, {"FULL", "7"}}), 0, 20);
    CChartElement* bar = Put(doc, 1, ELEM_CHART, Chart(false, "D", "D30", 10, 0), 0, 40);
    ScreenBindings lists;
    ASSERT_TRUE(CollectScreenAddresses(doc, 0, lists, nullptr));
    const std::vector<PollGroup> requests = BuildReadBlocks(doc, Library(kOther), lists);
    PollCycleInput input = MakePollCycleInput(doc, &Library(kOther));
    input.alarms = {{200, 1, 3, 0, 0}};
    CPanelSerial serial;
    ASSERT_NE(serial.InitComm(plc.Bind(1), 19200, 8, 0, 1.0f, 1000, 2048), 0);
    std::mutex lock;
    AlarmSnapshot snapshot{};
    std::vector<int> startBits;

    plc.SetRegister(100, 0x4);  // bit 2
    plc.SetRegister(10, 0xB);
    plc.SetRegister(1000, 9);
    plc.SetRegister(20, 7);
    plc.SetRegister(30, 5);
    PollCycleResult r = RunPollCycle(input, requests, serial, &lock, snapshot, startBits);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(r.alarmScanned);
    // The five reads and the alarm block's, as the library documents its frames.
    const std::vector<std::string> expected = {"@01R006401", "@01R000A01", "@01R001401", "@01R001E01", "@01R03E802",
                                               "@01R00C801"};
    EXPECT_EQ(plc.Requests(), expected);
    ASSERT_EQ(r.values.size(), 5u);
    int ticks = 0;
    EXPECT_TRUE(ApplyPolledValues(doc, r.values, ticks, false));
    EXPECT_EQ(lamp->m_nState, 1);
    EXPECT_EQ(reg16->GetText(), "00011");
    EXPECT_EQ(reg32->GetText(), "000009");
    EXPECT_EQ(text->GetCurEntry(), 2);
    EXPECT_EQ(bar->m_nValue, 5);

    // New values on the next cycle, and an alarm bit that comes on.
    plc.SetRegister(100, 0x3);
    plc.SetRegister(20, 1);
    plc.SetRegister(200, 0x2);
    r = RunPollCycle(input, requests, serial, &lock, snapshot, startBits);
    EXPECT_TRUE(r.alarmRose);
    ApplyPolledValues(doc, r.values, ticks, false);
    EXPECT_EQ(lamp->m_nState, 0);
    EXPECT_EQ(text->GetCurEntry(), 1);
}

TEST(OnlinePollDecoding, AsciiNumbersAndQueuedKeys)
{
    const auto parse = [](const char* text, int format) {
        return ParseAsciiNumber(reinterpret_cast<const unsigned char*>(text), format);
    };
    EXPECT_EQ(parse("0123", 0x84), 123);
    EXPECT_EQ(parse("-042", 0x84), -42);
    EXPECT_EQ(parse("00fF", 4), 255);
    EXPECT_EQ(parse("0x1A", 4), 26);
    EXPECT_EQ(parse("12345", 0x10), 0);  // no characters to read
    EXPECT_EQ(parse("12", -3), 0);
    // Decimal numbers past the int range stay at its ends.
    for (const auto& [text, value] : std::vector<std::pair<const char*, int>>{
             {"999999999999999", 2147483647}, {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
             {"-99999999999999", -2147483647 - 1}})
        EXPECT_EQ(parse(text, 0x80 | int(std::strlen(text))), value) << text;
    EXPECT_EQ(AsciiNumberWidth(0x84), 4);

    EXPECT_EQ(QueuedKeyCommand(20), 1003);
    EXPECT_EQ(QueuedKeyCommand(1), 1141);
    EXPECT_EQ(QueuedKeyCommand(24), 1272);
    EXPECT_EQ(QueuedKeyCommand(0), 0);
    EXPECT_EQ(QueuedKeyCommand(25), 0);
    for (int key = 1; key <= 24; ++key)
        EXPECT_EQ(QueuedKeyOfCommand(QueuedKeyCommand(key)), key);
}

TEST(OnlinePollDecoding, LineChartSamplesOnTwiceItsInterval)
{
    CKelmTextDoc doc;
    auto* chart = new CChartElement(true);
    chart->m_nFull = 100;
    chart->m_samples = {1, 2};
    ProjectBuilder(doc).Add(ELEM_CHART, chart);
    const std::vector<PolledValue> v = {{0, 0, PolledValue::Register, 32, 50}};
    int ticks = 3;
    EXPECT_FALSE(ApplyPolledValues(doc, v, ticks, false));
    EXPECT_EQ(chart->m_samples.size(), 2u);
    EXPECT_EQ(ticks, 3);
    // The reset empties it even when no sample is due.
    EXPECT_FALSE(ApplyPolledValues(doc, v, ticks, true));
    EXPECT_TRUE(chart->m_samples.empty());
    ticks = 5;
    EXPECT_TRUE(ApplyPolledValues(doc, v, ticks, false));
    EXPECT_EQ(chart->m_samples, std::vector<int>{50});
    EXPECT_EQ(ticks, 1);
}

} // namespace
