// Images of small projects worked out from the layouts, byte for byte, against our Modbus
// library and against a made-up library whose frames and results differ.
#include "common/DownloadFixture.h"
#include "common/DocFields.h"

#include "platform/CGlyphRenderer.h"

#include <functional>

using namespace dltest;

namespace {

CPictureElement* Picture(int w, int h, int bpp, const std::function<bool(int, int)>& dark)
{
    PictureBitmap bm;
    bm.bmWidth = w;
    bm.bmHeight = h;
    bm.bmBitsPixel = bpp;
    bm.bmWidthBytes = CPictureElement::RowLength(w, bpp);
    Bytes pixels(size_t(h) * size_t(bm.bmWidthBytes), 0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!dark(x, y))
                continue;
            if (bpp == 1)
                pixels[size_t(y * bm.bmWidthBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
            else
                pixels[size_t(y * bm.bmWidthBytes + x * bpp / 8)] = 0;
        }
    auto* e = new CPictureElement;
    e->Assign(w, h, 0, 0, bm, pixels.data(), pixels.size());
    return e;
}

Bytes Glyphs(const std::vector<const char*>& utf8)
{
    Bytes out = Le16(0);
    out[0] = std::uint8_t(utf8.size() >> 8);
    out[1] = std::uint8_t(utf8.size());
    for (const char* c : utf8) {
        const std::string g = Gbk(c);
        const Glyph glyph = CGlyphRenderer::Shared("simsun").Render(std::uint8_t(g[0]), std::uint8_t(g[1]));
        out.insert(out.end(), glyph.begin(), glyph.end());
    }
    return out;
}

// One element of each display kind and a key on screen 1 (list order = element index):
//  0 lamp M5 (coils)            1 lamp X100.3 (bit of a word)   2 register D10, settable
//  3 static "AB中"              4 dynamic text on X100.5        5 dynamic text on D11
//  6 bar graph D12              7 line chart D20                8 picture 8 x 8, 32 bits
//  9 key: set coil M7 ON, F1
void FillKinds(CKelmTextDoc& doc, const std::string& library)
{
    Prepare(doc, library);
    const int s = 1;
    ProjectBuilder(doc).Screen(s).Port(1);
    auto* lamp = Put(doc, s, ELEM_LAMP, Lamp("M", "M5"), 10, 20);
    lamp->SetRound(1);
    lamp->SetPositive(1);
    auto* lamp2 = Put(doc, s, ELEM_LAMP, Lamp("X", "X100.3"), 12, 20);
    lamp2->SetRound(0);
    lamp2->SetPositive(0);
    lamp2->SetDoubleSize(1);
    auto* reg = Put(doc, s, ELEM_REGISTER, Register("D", "D10"), 30, 8);
    reg->SetDigits(5);
    reg->SetDecimals(1);
    reg->SetSettable(1);
    reg->m_nRawMax = 1000;
    reg->m_nRawMin = 10;
    Put(doc, s, ELEM_TEXT, StaticText("AB" + Gbk("中")), 0, 0);
    Put(doc, s, ELEM_TEXT, DynText("X", "X100.5", 0, {{Gbk("开"), "0"}, {Gbk("关"), "1"}}), 40, 30);
    Put(doc, s, ELEM_TEXT, DynText("D", "D11", 16, {{"A", "1"}, {"", ""}, {Gbk("开"), "2"}}), 40, 40);
    auto* bar = Put(doc, s, ELEM_CHART, Chart(false, "D", "D12", 100, 0), 50, 40);
    bar->SetSize(20, 10);
    auto* line = Put(doc, s, ELEM_CHART, Chart(true, "D", "D20", 500, 0), 80, 0);
    line->SetSize(64, 32);
    line->m_nSamples = 10;
    auto* pic = Put(doc, s, ELEM_PICTURE, Picture(8, 8, 32, [](int x, int y) { return (x + y) % 3 == 0; }), 100, 10);
    (void)pic;
    auto* key = Put(doc, s, ELEM_FUNCKEY, Key(KindOf(KeyFunction::SetCoil), "M", "M7"), 0, 48);
    key->SetKeyCode(20);
}

// The element records of FillKinds, given the register's write command, the key's command
// and the offsets the value list gives.
Bytes KindRecords(const Bytes& registerWrite, int writeFormat, int writeHeader, const Bytes& keyCommand)
{
    return B({6, 10, 20, 1, 0, 4})                                  // lamp: slot 1, index 0, round
           + B({6, 12, 20, 1, 1, 3})                                // lamp: slot 1, index 1, negative, double
           + B({9, 30, 8, 0, 0, 2, 1, 2, 0x04, 0x15, 0}) + Le16(1000) + Le16(10) + Cmd(registerWrite) +
           B({writeFormat, writeHeader})                            // register
           + B({1, 0, 0, 0, 4, 'A', 'B', 0x80, 0})                  // static text
           + B({8, 40, 30, 1, 0x44, 2, 2, 0x80, 1, 2, 0x80, 2})     // dynamic text on a bit
           + B({8, 40, 40, 3, 0x40, 2}) + Le16(1) + B({1, 'A'}) + Le16(2) + B({2, 0x80, 1})  // on a word
           + B({10, 50, 40, 0, 4, 4, 20, 10}) + Le16(100) + Le16(0)  // bar graph
           + B({11, 80, 31, 0, 64, 32, 5, 4, 10}) + Le16(2) + B({0}) + Le16(0) + Le16(500) + Le16(0)  // line chart
           + B({2, 100, 10, 8, 8, 4}) + Le16(8) + B({0x49, 0x24, 0x92, 0x49, 0x24, 0x92, 0x49, 0x24})  // picture
           + B({7, 0, 48, 0, 23, 0x10, 0, 0}) + Cmd(keyCommand);   // key
}

} // namespace

TEST(FlashImage, EmptyProjectIsElevenBytes)
{
    CKelmTextDoc doc;
    Prepare(doc);
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;
    EXPECT_TRUE(SameBytes(c.image, B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    // One section, at 0x0800C802.
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin(), c.header.begin() + 4), B({1, 0, 0, 0})));
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 1024, c.header.begin() + 1032), Le32(0x0800C802) + Le32(0)));
}

TEST(FlashImage, OneElementOfEachKindWithModbus)
{
    CKelmTextDoc doc;
    FillKinds(doc, kModbus);
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;

    // Buffer 30 gives requests of at most 10 words: the coil M5, the word 100 for both of its
    // bits, D10..D12 together, D20 alone (8 words further).
    const Bytes blocks = Cmd(Mb({1, 1, 0, 0, 0, 16})) + B({0, 1, 3, 1, 5, 0}) +
                         Cmd(Mb({1, 3, 0, 100, 0, 1})) + B({0, 2, 3, 17, 19, 1, 3, 17, 37, 1}) +
                         Cmd(Mb({1, 3, 0, 10, 0, 3})) + B({0, 3, 3, 32, 2, 2, 5, 32, 3, 2, 7, 32, 4, 2}) +
                         Cmd(Mb({1, 3, 0, 20, 0, 1})) + B({0, 1, 3, 32, 5, 2});
    const Bytes screen = B({10, 0x01, 0, 0, 0, 0, 1, 4}) + blocks +
                         KindRecords(Mb({1, 6, 0, 10, 0, 0}), 0, 4, Mb({1, 5, 0, 7, 0xFF, 0}));
    EXPECT_TRUE(SameBytes(c.data, screen + B({0})));
    EXPECT_TRUE(SameBytes(c.glyphs, Glyphs({"中", "开", "关"})));
    EXPECT_EQ(c.chars, (std::vector<std::uint16_t>{0xD6D0, 0xBFAA, 0xB9D8}));
    for (size_t g = 0; g < 3; ++g)
        EXPECT_NE(Bytes(c.glyphs.begin() + 2 + 32 * std::ptrdiff_t(g), c.glyphs.begin() + 34 + 32 * std::ptrdiff_t(g)),
                  Bytes(32, 0)) << "glyph " << g << " is blank";

    Bytes header(2048, 0);
    const Bytes fields = B({1, 0, 0, 0, 3, 4, 3, 4}) + B({1, 0, 0, 2, 3, 2, 0x80, 15, 0, 1, 5, 0}) + Le32(0x0800C200);
    std::copy(fields.begin(), fields.end(), header.begin());
    header[92] = header[93] = 0xFF;  // the saver switches the backlight off
    const Bytes table = B({1, 0, 3, 3, 0, 3, 5, 8, 4, 6, 8, 4, 0x10, 8, 4});
    std::copy(table.begin(), table.end(), header.begin() + 512);
    const Bytes pointer = Le32(0x0800C800 + 2 + 3 * 32);
    std::copy(pointer.begin(), pointer.end(), header.begin() + 1024);
    EXPECT_TRUE(SameBytes(c.header, header));
}

TEST(FlashImage, OneElementOfEachKindWithAnotherLibrary)
{
    CKelmTextDoc doc;
    FillKinds(doc, kOther);
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;

    // Only the Modbus library merges: one request per binding. Coil M5 sits at 7 + 5 / 4 = 8,
    // bit 1; reads report format 3 (coils) or 1 (words) and a reply header of 7 for words.
    const Bytes blocks = Cmd(Ot("01B000010")) + B({3, 1, 8, 1, 1, 0}) +
                         Cmd(Ot("01R006401")) + B({1, 1, 7, 17, 19, 1}) +
                         Cmd(Ot("01R006401")) + B({1, 1, 7, 17, 37, 1}) +
                         Cmd(Ot("01R000A01")) + B({1, 1, 7, 32, 2, 2}) +
                         Cmd(Ot("01R000B01")) + B({1, 1, 7, 32, 3, 2}) +
                         Cmd(Ot("01R000C01")) + B({1, 1, 7, 32, 4, 2}) +
                         Cmd(Ot("01R001401")) + B({1, 1, 7, 32, 5, 2});
    const Bytes screen = B({10, 0x01, 0, 0, 0, 0, 1, 7}) + blocks +
                         KindRecords(Ot("01W000A010000"), 2, 5, Ot("01S00071"));
    EXPECT_TRUE(SameBytes(c.data, screen + B({0})));

    // Bytes 8-19 and 20-23 as the library wrote them: it has no table at 512.
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 8, c.header.begin() + 24),
                          B({2, 1, 1, 2, 6, 0, 0x40, 0, 3, 4, 7, 1, 0xA1, 0xA2, 0xA3, 0xA4})));
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 512, c.header.begin() + 1024), Bytes(512, 0)));
}

TEST(FlashImage, ScreensAreLaidOutInListOrderAndPointedToInNumberOrder)
{
    CKelmTextDoc doc;
    Prepare(doc);
    ProjectBuilder(doc).Records({Header(5, 9, 2), Header(2, 5, 9), Header(9, 2, 5)}).Current(5);
    const int two = 2;
    Fields(doc).m_nStartScreen = 5;
    // A key on the up key makes screen 2 its own up-key target.
    auto* key = Put(doc, two, ELEM_FUNCKEY, Key(KindOf(KeyFunction::ScreenJump)));
    key->SetKeyCode(2);
    key->m_nTargetScreen = 9;
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;
    const Bytes jump = B({7, 0, 0, 0, 14, 0x10, 0, 2}) + Le16(2);
    EXPECT_TRUE(SameBytes(c.data, B({0, 0, 2, 0, 0, 0, 0, 0}) + B({1, 0, 0, 0, 2, 0, 0, 0}) + jump +
                                      B({0, 0, 0, 0, 1, 0, 0, 0}) + B({0})));
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin(), c.header.begin() + 4), B({3, 0, 1, 0})));
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 1024, c.header.begin() + 1040),
                          Le32(0x0800C802 + 8) + Le32(0x0800C802) + Le32(0x0800C802 + 26) + Le32(0)));
}

// Alarm segments of coils and of word bits; auto change and report with their records; the
// codes of the settings.
namespace {

// Screen 1 with a static text, screen 2 empty; a segment of 20 coils from M21, an empty one,
// and one of 13 bits from X100.3; auto change and report on D10 (station 4); every setting of
// the header away from its default.
void FillAlarmsAndSettings(CKelmTextDoc& doc, const std::string& library, AlarmSegment& coils, AlarmSegment& bits)
{
    Prepare(doc, library);
    const int s = 1;
    Put(doc, s, ELEM_TEXT, StaticText(Gbk("中")));
    AddScreen(doc, 2, 1, 1);

    coils = {"2", "1", "M", "21", 1, {}};
    for (int i = 0; i < 20; ++i)
        coils.entries.push_back({"M" + std::to_string(21 + i), i == 0 ? Gbk("中") : "C" + std::to_string(i)});
    coils.entries.push_back({});
    AlarmSegment none{"1", "0", "M", "0", 1, {{}}};
    bits = {"3", "0", "X", "3", 1, {}};
    for (int i = 0; i < 13; ++i)
        bits.entries.push_back({"X100." + std::to_string(3 + i), "W" + std::to_string(i)});
    bits.entries.push_back({});
    Fields(doc).m_alarmSegments = {coils, none, bits};
    AlarmBlock b0;
    b0.startAddress = 21;
    b0.station = 2;
    b0.alarmCount = 20;
    b0.port = 1;
    b0.hasCoilCmds = 1;
    b0.groupIndex = 0;
    AlarmBlock b1;
    b1.startAddress = 100;
    b1.station = 3;
    b1.alarmCount = 13;
    b1.startBit = 3;
    b1.port = 0;
    b1.hasCoilCmds = 0;
    b1.groupIndex = 1;
    for (int i = 0; i < 20; ++i)
        b0.texts[size_t(i)] = coils.entries[size_t(i)].text;
    for (int i = 0; i < 13; ++i)
        b1.texts[size_t(i)] = bits.entries[size_t(i)].text;
    Fields(doc).m_alarmBlocks = {b0, b1};

    Fields(doc).m_bAutoChange = 1;
    Fields(doc).m_bReportScreen = 1;
    Fields(doc).m_bClearAfterChange = 1;
    Fields(doc).m_nAutoPort = 1;
    Fields(doc).m_strCtrlGroup = "D";
    Fields(doc).m_strCtrlElement = "D10";
    Fields(doc).m_nStation = 4;
    Fields(doc).m_nBaud485 = 9600;
    Fields(doc).m_nParity485 = 2;
    Fields(doc).m_nDataBits485 = 7;
    Fields(doc).m_nStopBits485 = 2;
    Fields(doc).m_nBaud232 = 115200;
    Fields(doc).m_nSaverTime = 9;
    Fields(doc).m_nSaverAction = 0;
    Fields(doc).m_nSaverScreen = 2;
    Fields(doc).m_nStartScreen = 2;
    Fields(doc).m_nProjPassword = 12345678;

}

// The alarm texts as the section holds them, from text `from` on.
Bytes AlarmTexts(const AlarmSegment& seg, size_t from)
{
    Bytes out;
    for (size_t i = from; i + 1 < seg.entries.size(); ++i)
        out = out + B({int(seg.entries[i].text.size())}) + Text(seg.entries[i].text);
    return out;
}

} // namespace

TEST(FlashImage, AlarmsAndHeaderFields)
{
    CKelmTextDoc doc;
    AlarmSegment coils, bits;
    FillAlarmsAndSettings(doc, kModbus, coils, bits);
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;

    const Bytes screens = B({1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0x80, 0}) + B({0, 0, 0, 0, 0, 0, 0, 0});
    // Coils from 21: read from 16, 21 - 16 + 20 = 25 rounded up to 32 coils; coil 21 is byte 3 of
    // the reply, slot code 21 mod 8. Bits from X100.3 with 13 alarms: (13 + 3 + 1) / 16 up = 2 words.
    Bytes alarm = B({1, 0, 2, 0, 2, 0, 0, 2});
    const size_t record0 = screens.size() + alarm.size();
    alarm = alarm + Cmd(Mb({2, 1, 0, 16, 0, 32})) + B({0, 1, 3, 5, 20, 0});
    const size_t record1 = screens.size() + alarm.size();
    alarm = alarm + Cmd(Mb({3, 3, 0, 100, 0, 2})) + B({0, 1, 3, 19, 13, 1});
    alarm = alarm + B({12, 2});
    // First units: (21 mod 16 + 20) / 16 + 1 = 2 before the second block.
    alarm = alarm + B({20, 0, 5}) + B({2, 0x80, 0});
    alarm = alarm + AlarmTexts(coils, 1) + B({13, 2, 3}) + AlarmTexts(bits, 0);
    EXPECT_TRUE(SameBytes(c.data, screens + alarm + B({0})));
    EXPECT_EQ(c.chars.size(), 1u);  // the character of the static text and of the alarm, once
    EXPECT_EQ(c.alarmOffsets, (std::vector<int>{int(record0), int(record1)}));

    const std::uint32_t data = 0x0800C800 + 2 + 32;
    Bytes h = B({3, 0, 1, 0, 2, 2 + 8 + 32, 6, 4}) + B({1, 0, 0, 2, 3, 2, 0x80, 15, 0, 1, 5, 0}) + Le32(0x0800C200);
    h = h + B({2, 0}) + B({1, 0}) + Le32(data + std::uint32_t(record0)) + B({0, 2}) + Le32(data + std::uint32_t(record1));
    h.resize(74, 0);
    // Records at 512 + 15: read (15 bytes), write (9), report write (11).
    h = h + B({7, 0, 1, 0}) + Le32(0x0800C000 + 527) + Le32(0x0800C000 + 542) + Le32(0x0800C000 + 551);
    h = h + Le16(20) + Le16(1) + B({0, 0}) + Le32(12345678);
    h.resize(2048, 0);
    const Bytes table = B({1, 0, 3, 3, 0, 3, 5, 8, 4, 6, 8, 4, 0x10, 8, 4});
    std::copy(table.begin(), table.end(), h.begin() + 512);
    const Bytes records = Cmd(Mb({4, 3, 0, 10, 0, 1})) + B({0, 1, 3, 32, 0, 2}) + Cmd(Mb({4, 6, 0, 10, 0, 0})) +
                          Cmd(Mb({4, 6, 0, 11, 0, 0})) + B({0, 4});
    std::copy(records.begin(), records.end(), h.begin() + 527);
    const Bytes pointers = Le32(data) + Le32(data + 15) + Le32(data + std::uint32_t(screens.size()));
    std::copy(pointers.begin(), pointers.end(), h.begin() + 1024);
    EXPECT_TRUE(SameBytes(c.header, h));
}

// The same with the made-up library: its commands, its coil positions (7 + offset / 4), its
// formats and header lengths; no library table, so the control records start at 512.
TEST(FlashImage, AlarmsAndAutoChangeWithAnotherLibrary)
{
    CKelmTextDoc doc;
    AlarmSegment coils, bits;
    FillAlarmsAndSettings(doc, kOther, coils, bits);
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;

    const size_t screens = 15 + 8;
    Bytes alarm = B({1, 0, 2, 0, 2, 0, 0, 2});
    const size_t record0 = screens + alarm.size();
    alarm = alarm + Cmd(Ot("02B001020")) + B({0, 1, 8, 5, 20, 0});
    const size_t record1 = screens + alarm.size();
    alarm = alarm + Cmd(Ot("03R006402")) + B({1, 1, 7, 19, 13, 1});
    alarm = alarm + B({12, 2}) + B({20, 0, 5, 2, 0x80, 0}) + AlarmTexts(coils, 1) + B({13, 2, 3}) + AlarmTexts(bits, 0);
    EXPECT_TRUE(SameBytes(Tail(c.data, screens), alarm + B({0})));

    const std::uint32_t data = 0x0800C800 + 2 + 32;
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 8, c.header.begin() + 38),
                          B({2, 1, 1, 2, 6, 0, 0x40, 0, 3, 4, 7, 1, 0xA1, 0xA2, 0xA3, 0xA4, 2, 0, 1, 0}) +
                              Le32(data + std::uint32_t(record0)) + B({0, 2}) + Le32(data + std::uint32_t(record1))));
    // Read (14 + 6 bytes) at 512, write (18) at 532, report write (18 + 2) at 550.
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 78, c.header.begin() + 90),
                          Le32(0x0800C000 + 512) + Le32(0x0800C000 + 532) + Le32(0x0800C000 + 550)));
    const Bytes records = Cmd(Ot("04R000A01")) + B({1, 1, 7, 32, 0, 2}) + Cmd(Ot("04W000A010000")) +
                          Cmd(Ot("04W000B010000")) + B({2, 5});
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 512, c.header.begin() + 512 + std::ptrdiff_t(records.size())), records));
    EXPECT_EQ(c.header[512 + records.size()], 0);
}

TEST(FlashImage, TextCodingSharesCharactersAndDropsALoneLeadByte)
{
    CKelmTextDoc doc;
    Prepare(doc);
    const int s = 1;
    // A lone lead byte at the end is no character: it is dropped and the count is true.
    Put(doc, s, ELEM_TEXT, StaticText("A\xB0"));
    // 0x80 starts a pair that is never found: each occurrence takes a slot.
    Put(doc, s, ELEM_TEXT, StaticText("\x80\x41\x80\x41"));
    Put(doc, s, ELEM_TEXT, StaticText(Gbk("中中")));
    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(SameBytes(Tail(c.data, 8), B({1, 0, 0, 0, 1, 'A'}) + B({1, 0, 0, 0, 4, 0x80, 0, 0x80, 1}) +
                                               B({1, 0, 0, 0, 4, 0x80, 2, 0x80, 2}) + B({0})));
    EXPECT_EQ(c.chars, (std::vector<std::uint16_t>{0x8041, 0x8041, 0xD6D0}));
}

TEST(FlashImage, PlainAddressModeRecords)
{
    CKelmTextDoc doc;
    Prepare(doc);
    Fields(doc).m_nAddressMode = 0;
    const int s = 1;
    ProjectBuilder(doc).Screen(s).Port(1);
    auto* reg = Put(doc, s, ELEM_REGISTER, Register("D", "D10", 2));
    reg->SetStation(0);
    reg->SetSettable(1);
    auto* dyn = Put(doc, s, ELEM_TEXT, DynText("X", "", 0, {{"a", "0"}}));
    dyn->m_strAddr = "21";
    dyn->m_nAddrByte = 7;
    auto* chart = Put(doc, s, ELEM_CHART, Chart(false, "D", "", 10, 0));
    chart->m_strAddr = "33";
    chart->SetSize(8, 8);
    auto* set = Put(doc, s, ELEM_FUNCKEY, Key(KindOf(KeyFunction::SetRegister), "", "", 16));
    set->m_strAddr = "12";
    set->m_nValue = 0x0102;
    auto* toggle = Put(doc, s, ELEM_FUNCKEY, Key(KindOf(KeyFunction::SetCoil)));
    toggle->SetAction(CoilAction::Toggle);
    toggle->m_strAddr = "5";
    toggle->m_nAddrByte = 9;
    auto* on = Put(doc, s, ELEM_FUNCKEY, Key(KindOf(KeyFunction::SetCoil)));
    on->m_strAddr = "6";
    on->m_nAddrByte = 3;
    // Alarm blocks have no read records to point to: the section holds none.
    Fields(doc).m_alarmSegments = {{"1", "0", "M", "0", 1, {{"M0", "x"}, {}}}};
    AlarmBlock block;
    block.alarmCount = 1;
    block.hasCoilCmds = 1;
    block.groupIndex = 0;
    Fields(doc).m_alarmBlocks = {block};

    const Compiled c = Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;
    const Bytes records = B({9, 0, 0, 0, 1, 2, 1, 99, 0x14, 5, 0}) + Le32(0xFFFF) + Le32(0) + B({0, 4, 3}) +
                          B({8, 0, 0, 21, 0x44, 7, 1, 'a', 0}) +
                          B({10, 0, 0, 0, 33, 4, 8, 8}) + Le16(10) + Le16(0) +
                          B({7, 0, 0, 0, 4, 0x00, 0, 7, 1, 12, 0}) + Le16(0x0102) +
                          B({7, 0, 0, 0, 4, 0x10, 0, 7, 2, 5, 9}) +
                          B({7, 0, 0, 0, 4, 0x10, 0, 7, 0, 6, 3, 0xFF});
    EXPECT_TRUE(SameBytes(c.data, B({6, 0x01, 0, 0, 0, 0, 0, 0}) + records + B({1, 0, 1, 0, 1, 0, 0, 0, 12, 0}) + B({0})));
    EXPECT_EQ(c.header[24], 0);
    EXPECT_TRUE(SameBytes(Bytes(c.header.begin() + 8, c.header.begin() + 24), Bytes(16, 0)));
}
