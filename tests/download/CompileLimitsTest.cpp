// Limits of the compile that would overflow a buffer, a byte or a table, and library results
// that the compile must not take on trust.
#include "common/DownloadFixture.h"
#include "common/DocFields.h"

#include <tuple>

using namespace dltest;

namespace {

// A full-screen picture: 192 x 64, 32 bits; its record is 8 + 192 * 8 bytes.
CPictureElement* FullPicture()
{
    PictureBitmap bm;
    bm.bmBitsPixel = 32;
    Bytes pixels(192 * 64 * 4, 0x80);
    auto* p = new CPictureElement;
    p->Assign(192, 64, 0, 0, bm, pixels.data(), pixels.size());
    return p;
}

// `n` distinct double-byte characters in static texts of 12 characters on screen 1.
void Characters(CKelmTextDoc& doc, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += char(0xB0 + i / 94);
        text += char(0xA1 + i % 94);
        if (text.size() == 24 || i == n - 1) {
            Put(doc, 1, ELEM_TEXT, StaticText(text));
            text.clear();
        }
    }
}

} // namespace

// Glyphs and data area are built apart and their sum is tested: no copy into a fixed buffer.
TEST(CompileLimits, ImageSizeIsTestedOnTheWholeBeforeTheHeader)
{
    struct Case {
        int pictures, characters;
        bool fits;
    };
    // 1544 bytes a picture; 32 a glyph, 2 more in its text.
    const Case cases[] = {{23, 0, true}, {24, 0, false}, {0, 1100, false}, {10, 600, true}, {60, 1200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictures << " pictures, " << c.characters << " characters");
        CKelmTextDoc doc;
        Prepare(doc);
        for (int i = 0; i < c.pictures; ++i) {
            if (i % 4 == 0 && i > 0)
                AddScreen(doc, 1 + i / 4, 1, 1);
            Put(doc, 1 + i / 4, ELEM_PICTURE, FullPicture());
        }
        Characters(doc, c.characters);
        // A control element the table does not hold fails the header only after the size check.
        Fields(doc).m_bAutoChange = 1;
        Fields(doc).m_strCtrlElement = "nothing";
        const Compiled r = Compile(doc);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.failure.message, c.fits ? 61265 : 61262);
        EXPECT_EQ(r.glyphs.size(), 2 + 32 * size_t(c.characters));
        EXPECT_EQ(r.image.size(), r.glyphs.size() + r.data.size());
    }
}

// The pointer table holds 256 sections: 256 screens and the alarm section are one too many.
TEST(CompileLimits, SectionsBeyondThePointerTable)
{
    for (const auto& [screens, alarm, fits] : {std::tuple{256, false, true}, std::tuple{255, true, true}, std::tuple{256, true, false}}) {
        CKelmTextDoc doc;
        Prepare(doc);
        for (int n = 2; n <= screens; ++n)
            AddScreen(doc, n, 1, 1);
        if (alarm) {
            Fields(doc).m_alarmSegments = {{"1", "0", "M", "0", 1, {{"M0", "x"}, {}}}};
            AlarmBlock block;
            block.alarmCount = 1;
            block.hasCoilCmds = 1;
            block.groupIndex = 0;
            block.station = 1;
            Fields(doc).m_alarmBlocks = {block};
        }
        const Compiled r = Compile(doc);
        ASSERT_EQ(r.ok, fits) << screens << " screens, alarm " << alarm;  // the header is read below
        if (fits)
            EXPECT_EQ(r.header[0] | r.header[1] << 8, screens + (alarm ? 1 : 0));
        else
            EXPECT_EQ(r.failure.message, 61262);
    }
}

// The request count of a screen is one byte: without merging, 256 bindings are refused (a
// screen of 256 elements, more than the editing calls let it hold, is built by hand).
TEST(CompileLimits, MoreThan255RequestsOnAScreen)
{
    for (const auto& [registers, fits] : {std::pair{15, true}, std::pair{16, false}}) {
        CKelmTextDoc doc;
        Prepare(doc, kOther);
        std::vector<ElementRef> list;
        for (int i = 0; i < 240; ++i)
            list.push_back({ELEM_LAMP, Lamp("X", "X" + std::to_string(100 + i % 10) + "." + std::to_string(i / 10 % 16))});
        for (int i = 0; i < registers; ++i)
            list.push_back({ELEM_REGISTER, Register("D", "D" + std::to_string(i))});
        ProjectBuilder(doc).Screen(1).Elements(list);
        const Compiled r = Compile(doc);
        ASSERT_EQ(r.ok, fits) << registers;  // the image is read below
        if (fits)
            EXPECT_EQ(r.data[7], 255);
        else
            EXPECT_EQ(r.failure.message, 61296);
    }
}

namespace {

// A library that reports no coil position and whose register read fills only the command.
int RefusedCoilPos(std::uint16_t, int, int* bit)
{
    *bit = 7;
    return -3;
}
int SilentRead(int s, int hi, int lo, int words, unsigned char* cmd, int*, int* r2, int* r3, int*, unsigned char*)
{
    const unsigned char frame[] = {std::uint8_t(s), 3, std::uint8_t(hi), std::uint8_t(lo), 0, std::uint8_t(words)};
    std::copy(frame, frame + 6, cmd);
    *r2 = *r3 = 6;
    return 0;
}

void OneAlarm(CKelmTextDoc& doc, bool coils, int station)
{
    Fields(doc).m_alarmSegments = {{std::to_string(station), "0", coils ? "M" : "X", "0", 1, {{"", "a"}, {}}}};
    AlarmBlock block;
    block.alarmCount = 1;
    block.hasCoilCmds = coils ? 1 : 0;
    block.groupIndex = coils ? 0 : 1;
    block.startAddress = coils ? 0 : 100;
    block.station = station;
    block.texts[0] = "a";
    Fields(doc).m_alarmBlocks = {block};
}

} // namespace

TEST(CompileLimits, AlarmReadRecordsCheckTheLibrary)
{
    // Refusals of the library (a station above 200 for the made-up one) end with the read's message.
    for (const bool coils : {true, false}) {
        CKelmTextDoc doc;
        Prepare(doc, kOther);
        OneAlarm(doc, coils, 250);
        const Compiled r = Compile(doc);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.failure.message, coils ? 61255 : 61256);
        EXPECT_FALSE(r.failure.HasSelection());
    }

    // A refused coil position is written nowhere.
    ProtocolEntryPoints lib = Library(kModbus);
    lib.m_pfnGetReadCoilPos = RefusedCoilPos;
    CKelmTextDoc coils;
    Prepare(coils);
    OneAlarm(coils, true, 1);
    const Compiled refused = Compile(coils, &lib);
    ASSERT_FALSE(refused.ok);
    EXPECT_EQ(refused.failure.message, 61255);

    // Results the library does not write are 0, never what an earlier call left.
    lib = Library(kModbus);
    lib.m_pfnReadRegister = SilentRead;
    CKelmTextDoc words;
    Prepare(words);
    Put(words, 1, ELEM_LAMP, Lamp("M", "M1"));  // a coil read first, with r4 = 3
    OneAlarm(words, false, 1);
    const Compiled r = Compile(words, &lib);
    ASSERT_TRUE(r.ok) << r.failure.message;
    const size_t at = size_t(r.alarmOffsets.at(0));
    ASSERT_LE(at + 13, r.data.size());
    EXPECT_TRUE(SameBytes(Bytes(r.data.begin() + std::ptrdiff_t(at), r.data.begin() + std::ptrdiff_t(at) + 13),
                          B({6, 1, 3, 0, 100, 0, 1}) + B({0, 1, 0, 16, 1, 1})));
}

TEST(CompileLimits, CharacterTableHoldsAtMost1200)
{
    for (const auto& [n, fits] : {std::pair{1200, true}, std::pair{1201, false}}) {
        CKelmTextDoc doc;
        Prepare(doc);
        Characters(doc, n);
        const Compiled r = Compile(doc);
        // 1200 glyphs are more than the image holds; the table still takes them all.
        EXPECT_EQ(r.failure.message, fits ? 61262 : 61402);
        EXPECT_EQ(r.chars.size(), 1200u);
        if (!fits)
            EXPECT_EQ(r.failure.pageKind, kPageText);
    }
}
