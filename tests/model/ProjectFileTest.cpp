/*
 * Exercises the project writer, first on the bytes it produces in memory and then through saves to
 * disk. The layout tests compare a written file with bytes worked out by hand; the round-trip
 * tests load what was written and require the second writing to be identical. The save tests watch
 * a recording view for progress and message numbers, and several place an old file at the target
 * to show that a refused or failed save leaves it as it was. Writing also changes the document:
 * the working element list is stored into its screen record on the way.
 */
#include "common/ProjectFixture.h"
#include "common/DocFields.h"

#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "model/ScreenCommands.h"

#include <csignal>
#include <sys/resource.h>

namespace {

using modelfx::Bytes;
using modelfx::Hex;

// The device name is set in advance because it is part of the header: its three letters put the
// first screen block at byte 10.
struct Fresh : ::testing::Test {
    Fresh() { Fields(doc).m_strDevice = "Dev"; }
    CKelmTextDoc doc;
};

// Offsets in the file of a project that has one screen with the description `desc` and
// the device "Dev".
size_t AlarmOffset(const CKelmTextDoc& doc)
{
    // Two version bytes, the canvas byte, and four header bytes (screen count in two, address
    // mode, name length) before the device name.
    size_t o = 2 + 1 + 4 + Fields(doc).m_strDevice.size();
    // Holds for screens without elements: 11 fixed bytes plus the text. With "Dev" and the 5-byte
    // default description the sum is 10 + 16 = 26.
    for (const ScreenRecord& s : doc.GetScreens())
        o += 11 + s.description.size();
    return o;
}

}  // namespace

TEST_F(Fresh, OneEmptyScreenIsLaidOutByteForByte)
{
    // The two numbers are the canvas byte and the address mode, which end up in bytes 2 and 5. In
    // the expected settings an unset control element shows as address FF 00 and group FF, and the
    // default baud rate 19200 as 00 4B 00 00.
    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    const std::string expected =
        Bytes({0x01, '6', 0x01, 0x01, 0x00, 0x01, 0x03, 'D', 'e', 'v'})
        + Bytes({0x00, 0x05}) + ToGbk(QStringLiteral("画面1")) + Bytes({0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00})
        + Bytes({0x00, 0x00})  // alarms
        + Bytes({0x00})        // global buttons
        + Bytes({0x00})        // passwords
        + Bytes({0x00, 0x4B, 0x00, 0x00, 0x08, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
             0xFF, 0x00, 0xFF, 0x00, 0x00, 0x4B, 0x00, 0x00, 0x08, 0x01, 0x00, 0x01})
        + Bytes({0x00, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00});
    EXPECT_EQ(Hex(bytes), Hex(expected));
    // 2 version, 1 canvas, 4 + d header, 11 + L screen, 2 + 1 + 1, 31 settings, 14 tail
    EXPECT_EQ(bytes.size(), 2u + 1 + (4 + 3) + (11 + 5) + 2 + 1 + 1 + 31 + 14);
}

TEST_F(Fresh, FieldsOfTheEdgeList)
{
    ProjectBuilder(doc).Description("");
    Fields(doc).m_addrGroups = FixtureTable();
    AlarmSegment seg;
    seg.station = "9";
    seg.port = "1";
    seg.groupName = "M";
    seg.startIndex = "0";
    // Nothing but the input row: n is 1, no text follows, and the head carries no address although
    // the table has a group M.
    seg.entries = {{}};
    Fields(doc).m_alarmSegments.push_back(seg);
    GlobalButton b;
    b.width = 16;
    b.registerCount = 1;
    // Not in the table, so the buttons are written with the marks of an absent binding instead of
    // being refused.
    b.groupName = "nowhere";
    Fields(doc).m_globalButtons = {b, b};
    Fields(doc).m_globalButtons[1].registerCount = 2;
    Fields(doc).m_strComPort = "COM12";
    Fields(doc).m_nCommTimeout = 300;

    const std::string f = ProjectFileBytes(doc, 0, 1);
    EXPECT_EQ(uint8_t(f[2]), 0);  // the canvas byte as given
    // Empty description: length 0, no text, the terminating zero.
    EXPECT_EQ(Hex(f.substr(10, 3)), Hex(Bytes({0x00, 0x00, 0x00})));
    const size_t alarms = AlarmOffset(doc);
    // segment head: address FF 00, n 1, station 9, port 1, coil flag 1, group FF, bit 0
    EXPECT_EQ(Hex(f.substr(alarms, 10)), Hex(Bytes({0x01, 0x00, 0xFF, 0x00, 0x01, 0x09, 0x01, 0x01, 0xFF, 0x00})));
    const size_t buttons = alarms + 10;
    EXPECT_EQ(uint8_t(f[buttons]), 2);
    // an absent binding: address FF 00, bit 0, group FF
    EXPECT_EQ(Hex(f.substr(buttons + 1 + 11, 4)), Hex(Bytes({0xFF, 0x00, 0x00, 0xFF})));
    // A button is a 16-byte head and three values, which take 6 bytes together for one register
    // and 12 for two.
    const size_t passwords = buttons + 1 + (16 + 6) + (16 + 12);
    EXPECT_EQ(uint8_t(f[passwords]), 0);
    const size_t settings = passwords + 1;
    // The number out of "COM12", in the last of the 31 settings bytes.
    EXPECT_EQ(uint8_t(f[settings + 30]), 12);
    EXPECT_EQ(Hex(f.substr(settings + 31)), Hex(Bytes({0, 0, 0, 0, 0x01, 0x2C, 0, 0, 0, 0, 0x01, 0x2C, 0, 0})));
    EXPECT_EQ(f.size(), settings + 31 + 14);
}

TEST_F(Fresh, SettingsNibblesAndControlElement)
{
    Fields(doc).m_addrGroups = FixtureTable();
    Fields(doc).m_nDefaultPort = 1;
    Fields(doc).m_nParity485 = 2;
    Fields(doc).m_nParity232 = 1;
    Fields(doc).m_bAutoChange = 1;
    Fields(doc).m_bClearAfterChange = 1;
    Fields(doc).m_strCtrlGroup = "D";
    Fields(doc).m_strCtrlElement = "D40";
    ASSERT_TRUE(doc.SwitchScreen(1));
    const std::string f = ProjectFileBytes(doc, 1, 1);
    const size_t s = AlarmOffset(doc) + 2 + 1 + 1;
    EXPECT_EQ(uint8_t(f[s + 6]), 0x12);
    // The automatic change counts 1 and the clearing after it 2, so both together give 3.
    EXPECT_EQ(uint8_t(f[s + 10]), 3);
    // D40 is address 40, low byte first, in the third group of the table, index 2.
    EXPECT_EQ(Hex(f.substr(s + 19, 3)), Hex(Bytes({40, 0, 2})));
    EXPECT_EQ(uint8_t(f[s + 29]), 0x11);
}

// ProjectFileBytes is not a read-only call. It puts the working list into the screen record,
// leaves out static texts that have no text, and clears the selection mark of the element that
// stays.
TEST_F(Fresh, StoresTheWorkingListFirstAndDropsItsEmptyStaticTexts)
{
    doc.AddElement({ELEM_TEXT, new CTextElement(false)});
    auto* kept = new CTextElement(false);
    kept->SetText("x");
    kept->m_bSelected = 1;
    doc.AddElement({ELEM_TEXT, kept});
    const std::string f = ProjectFileBytes(doc, 1, 1);
    ASSERT_EQ(doc.GetScreens().front().elements.size(), 1u);
    EXPECT_EQ(doc.GetScreens().front().elements[0].element, kept);
    EXPECT_EQ(kept->m_bSelected, 0);
    // Byte 24: 10 bytes of header, the two length bytes, 5 of text, the terminator and three
    // 16-bit values come before it.
    EXPECT_EQ(uint8_t(f[10 + 2 + 5 + 7]), 1);  // element count of the screen head
}

TEST(ProjectFile, RichProjectRoundTripsToTheSameBytes)
{
    ProgramDir dir;
    CKelmTextDoc doc;
    FillRichProject(doc);
    const std::string first = ProjectFileBytes(doc, 1, 1);
    ASSERT_FALSE(first.empty());

    CKelmTextDoc back;
    ASSERT_EQ(LoadBytes(back, first), 1);
    // Comparing bytes covers what the writer stores without listing the fields here; a value lost
    // by the loader shows as a difference wherever it is not the default.
    EXPECT_TRUE(SameBytes(ProjectFileBytes(back, 1, 1), first));

    // and once more through the disk
    ASSERT_EQ(SaveProjectFile(back, dir.File("p.kdf"), 1, {1, false}), 1);
    EXPECT_TRUE(SameBytes(ReadFileBytes(dir.File("p.kdf")), first));
}

TEST(ProjectFile, PlainAddressModeRoundTrips)
{
    ProgramDir dir;
    CKelmTextDoc doc;
    FillRichProject(doc);
    const std::string first = ProjectFileBytes(doc, 1, 0);
    EXPECT_EQ(uint8_t(first[5]), 0);
    CKelmTextDoc back;
    LoadInfo info;
    // The mode is read from the file and reported. It has to be passed on again when writing, or
    // the second file would differ in byte 5.
    ASSERT_EQ(LoadBytes(back, first, &info), 1);
    EXPECT_EQ(info.addressMode, 0);
    EXPECT_TRUE(SameBytes(ProjectFileBytes(back, 1, 0), first));
}

TEST(ProjectFile, SaveReportsProgressAndCompletion)
{
    ProgramDir dir;
    ViewUi ui;
    CKelmTextDoc doc;
    ui.Attach(doc);
    Fields(doc).m_strDevice = "Dev";
    ASSERT_EQ(SaveProjectFile(doc, dir.File("one.kdf"), 1), 1);
    const std::vector<std::string> expected = {"open 61377 61378", "range 0..4", "pos 1", "pos 2", "step", "close"};
    EXPECT_EQ(ui.progress, expected);
    EXPECT_EQ(ui.messages, std::vector<int>{61249});

    // inside an open: neither progress nor completion message
    ui.Clear();
    ASSERT_EQ(SaveProjectFile(doc, dir.File("one.kdf"), 1, {1, false}), 1);
    EXPECT_TRUE(ui.progress.empty());
    EXPECT_TRUE(ui.messages.empty());
}

// The progress view is opened before the target is touched, so this failure returns 0 with message
// 61248 and the old file stays.
TEST(ProjectFile, ProgressThatCannotOpenWritesNothing)
{
    ProgramDir dir;
    ViewUi ui;
    ui.progressFails = true;
    CKelmTextDoc doc;
    ui.Attach(doc);
    ASSERT_TRUE(WriteFileBytes(dir.File("old.kdf"), "old project"));
    EXPECT_EQ(SaveProjectFile(doc, dir.File("old.kdf"), 1), 0);
    EXPECT_EQ(ui.messages, std::vector<int>{61248});
    EXPECT_EQ(ReadFileBytes(dir.File("old.kdf")), "old project");
}

TEST(ProjectFile, FailedCommitKeepsTheOldFileAndReports61226)
{
    ProgramDir dir;
    ViewUi ui;
    CKelmTextDoc doc;
    FillRichProject(doc);
    ui.Attach(doc);
    const std::string path = dir.File("old.kdf");
    ASSERT_TRUE(WriteFileBytes(path, "old project"));

    // Exceeding the file size limit raises SIGXFSZ, which would end the process by default.
    // Ignored, it lets the write fail with an error that the save can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 64 bytes are fewer than the project needs. The soft limit alone is lowered, since an
    // unprivileged process could not raise the hard one again.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = SaveProjectFile(doc, path, 1);
    // Put back before the checks, because the limit applies to the whole process and would hit
    // later tests as well.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ui.messages, std::vector<int>{61226});
    EXPECT_EQ(ui.progress.back(), "close");
    EXPECT_EQ(ReadFileBytes(path), "old project");
    // One file in the directory means that no partly written temporary file stays behind.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Root())).entryList(QDir::Files).size(), 1);
}

TEST(ProjectFile, ProjectsTheFieldsCannotCarryAreNotWritten)
{
    ProgramDir dir;
    const std::string path = dir.File("old.kdf");
    // The counts and lengths of 256 exceed what one byte holds. The description has a two-byte
    // length, so 1000 would fit there, but the text itself may have 999 bytes at most. spoil runs
    // on a fresh rich project in each round.
    struct Case {
        const char* what;
        void (*spoil)(CKelmTextDoc&);
        const char* named;  // the refusal that names the screen, null for 61226
    } cases[] = {
        // More than the editing calls let a screen hold (screen 7 has no description).
        {"256 elements on a screen",
         [](CKelmTextDoc& d) {
             std::vector<ElementRef> list = d.FindScreen(7)->elements;
             while (list.size() < 256)
                 list.push_back({ELEM_LAMP, new CLampElement});
             ProjectBuilder(d).Screen(7).Elements(list).Current(1);
         },
         "画面7上的元件超过255个,无法保存!"},
        {"256 passwords", [](CKelmTextDoc& d) { Fields(d).m_passwords.resize(256, {1, 1, "0001"}); }, nullptr},
        {"alarm text of 256 bytes", [](CKelmTextDoc& d) { Fields(d).m_alarmSegments[0].entries[0].text.assign(256, 'x'); }, nullptr},
        {"device name of 256 bytes", [](CKelmTextDoc& d) { Fields(d).m_strDevice.assign(256, 'x'); }, nullptr},
        {"description of 1000 bytes",
         [](CKelmTextDoc& d) { d.ReplaceScreen(1, CloneElementList(d.FindScreen(1)->elements), std::string(1000, 'x')); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewUi ui;
        CKelmTextDoc doc;
        FillRichProject(doc);
        ui.Attach(doc);
        c.spoil(doc);
        ASSERT_TRUE(WriteFileBytes(path, "old project"));
        EXPECT_EQ(SaveProjectFile(doc, path, 1), 0);
        // The element limit is told as a text that names the screen, recorded under questions; the
        // other refusals give the general message 61226.
        if (c.named) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(ui.questions, std::vector<QString>{QString::fromUtf8(c.named)});
        } else {
            EXPECT_EQ(ui.messages, std::vector<int>{61226});
            EXPECT_TRUE(ui.questions.empty());
        }
        EXPECT_EQ(ReadFileBytes(path), "old project");
        // The refusal sits in the writer itself: even without a target file the result is an empty
        // string.
        EXPECT_TRUE(ProjectFileBytes(doc, 1, 1).empty());
    }
}

TEST(ProjectFile, AScreenAtTheElementLimitSavesAndOpensAgain)
{
    ProgramDir dir;
    ViewUi ui;
    CKelmTextDoc doc;
    FillRichProject(doc);
    ui.Attach(doc);
    ProjectBuilder(doc).Screen(3).Description(ToGbk(QStringLiteral("满")));
    // 255 is the largest value of the count byte. Adding up to it succeeds, and the next call is
    // turned down without lengthening the list.
    while (doc.FindScreen(3)->elements.size() < 255)
        ASSERT_TRUE(AddElementTo(doc, 3, {ELEM_LAMP, new CLampElement}));
    EXPECT_FALSE(AddElementTo(doc, 3, {ELEM_LAMP, new CLampElement}));
    EXPECT_EQ(doc.FindScreen(3)->elements.size(), 255u);

    ASSERT_EQ(SaveProjectFile(doc, dir.File("full.kdf"), 1), 1);
    EXPECT_EQ(ui.messages, std::vector<int>{61249});
    CKelmTextDoc back;
    ASSERT_EQ(LoadBytes(back, ReadFileBytes(dir.File("full.kdf"))), 1);
    ASSERT_NE(back.FindScreen(3), nullptr);
    EXPECT_EQ(back.FindScreen(3)->elements.size(), 255u);
    EXPECT_TRUE(SameBytes(ProjectFileBytes(back, 1, 1), ReadFileBytes(dir.File("full.kdf"))));

    // One more than the count byte holds, as only a hand-made list can give: the save says which screen.
    std::vector<ElementRef> list = doc.FindScreen(3)->elements;
    list.push_back({ELEM_LAMP, new CLampElement});
    ProjectBuilder(doc).Screen(3).Elements(list);
    ui.Clear();
    EXPECT_EQ(SaveProjectFile(doc, dir.File("full.kdf"), 1), 0);
    EXPECT_EQ(ui.questions, std::vector<QString>{QStringLiteral("满上的元件超过255个,无法保存!")});
    EXPECT_TRUE(ui.messages.empty());
    CKelmTextDoc again;
    // The file still holds the 255-element project from the first save, so the refused save did
    // not overwrite it.
    EXPECT_EQ(LoadBytes(again, ReadFileBytes(dir.File("full.kdf"))), 1);
}

// Sections 5 to 9 worked out by hand from the field tables.
TEST(ProjectFile, AlarmButtonPasswordSettingsAndTailBytes)
{
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_addrGroups = FixtureTable();
    ProjectBuilder(doc).Description("");

    AlarmSegment seg;
    seg.station = "3";
    seg.port = "1";
    seg.groupName = "X";
    seg.startIndex = "5";
    seg.entries = {{"X5", "ab"}, {"X6", ""}, {}};
    Fields(doc).m_alarmSegments.push_back(seg);
    Fields(doc).m_nAlarmSegSel = 0x102;

    GlobalButton b;
    b.flags = 0x0C;
    b.options = 0x04;
    b.station = 2;
    b.registerCount = 1;
    b.targetScreen = 0x0102;
    b.port = 1;
    b.width = 16;
    b.passwordLevel = 3;
    b.numberFormat = 2;
    b.keyCode = 9;
    b.groupName = "D";
    b.elementName = "D7";
    b.parameter = 0x1234;
    b.step = int(0xFFFF0005u);
    b.limit = -1;
    GlobalButton b2 = b;
    b2.registerCount = 2;
    b2.groupName = "X";
    b2.elementName = "X3";
    Fields(doc).m_globalButtons = {b, b2};
    Fields(doc).m_nGlobalBtnByte = 0x15A;

    Fields(doc).m_passwords = {{1, 2, "0042"}, {300, 3, "9999"}};

    // Sets the common values; the next two lines come after it so that theirs stand. They make the
    // byte order visible: 0x0203 is written as 03 02, low byte first, but the timeout 1000 as 03
    // E8.
    SetRichSettings(doc);
    Fields(doc).m_nSaverScreen = 0x0203;
    Fields(doc).m_nCommTimeout = 1000;

    // Two values traced through the settings: 115200 is 0x1C200 and opens the section as 00 C2 01
    // 00, and 4800 is 0x12C0 and stands at settings byte 23 as C0 12 00 00.
    const std::string expected = Bytes({0x01, '6', 0x01, 0x01, 0x00, 0x01, 0x03, 'D', 'e', 'v'})
        + Bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00})  // screen 1, no description
        // alarms: count, selection; head address 0x10, n 3, station 3, port 1, coil flag 0, group 0, bit 5
        + Bytes({0x01, 0x02, 0x10, 0x00, 0x03, 0x03, 0x01, 0x00, 0x00, 0x05, 0x02, 'a', 'b', 0x00})
        // buttons: count; head; three 16-bit values
        + Bytes({0x02, 0x0C, 0x04, 0x02, 0x01, 0x02, 0x01, 0x01, 0x10, 0x03, 0x02, 0x09, 0x07, 0x00, 0x00, 0x02, 0x5A,
                 0x34, 0x12, 0x05, 0x00, 0xFF, 0xFF})
        // two registers: three 32-bit values; X3 is address 0x10, bit 3, group 0
        + Bytes({0x0C, 0x04, 0x02, 0x02, 0x02, 0x01, 0x01, 0x10, 0x03, 0x02, 0x09, 0x10, 0x00, 0x03, 0x00, 0x5A,
                 0x34, 0x12, 0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
        + Bytes({0x02, 0x01, 0x02, 0x2A, 0x00, 0x2C, 0x03, 0x0F, 0x27})
        + Bytes({0x00, 0xC2, 0x01, 0x00, 0x07, 0x02, 0x12, 0x00, 0x04, 0x11, 0x03, 0x01, 0x01, 0x03, 0x02, 0x07, 0x00, 0x01, 0x00,
                 0x28, 0x00, 0x02, 0x01, 0xC0, 0x12, 0x00, 0x00, 0x08, 0x01, 0x11, 0x0C})
        + Bytes({0xFF, 0xE0, 0xF5, 0x05, 0x03, 0xE8, 0xFF, 0xE0, 0xF5, 0x05, 0x03, 0xE8, 0x00, 0x00});
    EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), expected));
}
