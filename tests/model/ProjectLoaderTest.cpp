/*
 * Checks that opening a project is all or nothing: a good file replaces the document and updates
 * the view, a bad one gives 0, a message number and an untouched document. The fixture keeps two
 * written projects, a rich one and a nearly empty one, and many tests derive their input from them
 * by cutting, patching or inserting bytes. Offsets are added up from the field sizes, so a change
 * of the file layout shifts them. The tests outside the fixture look at alarm binding, settings,
 * the order of view updates, stored seed files and the choice of device table.
 */
#include "common/ProjectFixture.h"
#include "common/DocFields.h"

#include "model/ProjectFile.h"
#include "model/CChartElement.h"
#include "model/ProjectLoader.h"
#include "res/StringTable.h"

#include <functional>

namespace {

using modelfx::Bytes;

// A document that was opened before: its state must survive every refused open.
class Loader : public ::testing::Test {
protected:
    // SetUp rather than a constructor, because ASSERT returns from the function. The snapshot has
    // to come last, after doc has received the values that tell it apart from both project files.
    void SetUp() override
    {
        FillRichProject(source);
        rich = ProjectFileBytes(source, 1, 1);
        ASSERT_FALSE(rich.empty());

        CKelmTextDoc plain;
        Fields(plain).m_strDevice = "Dev";
        // One empty screen with the default description. Its alarm, button and password sections
        // hold no records, which makes the offsets in the tests fixed numbers.
        empty = ProjectFileBytes(plain, 1, 1);

        ui.Attach(doc);
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = FixtureTable();
        // The lamp gives a refused open something it could free by mistake, which would show in
        // ui.deleted.
        ProjectBuilder(doc).Description("before").Add(ELEM_LAMP, new CLampElement);
        Fields(doc).m_nStation = 99;
        doc.SetProjectPath("/somewhere/p.kdf");
        snapshot = ProjectFileBytes(doc, 1, 1);
    }

    int Load(const std::string& bytes, LoadInfo* info = nullptr)
    {
        // Forgets earlier calls, so that the messages, progress and page calls seen afterwards
        // belong to this one load.
        ui.Clear();
        return LoadBytes(doc, bytes, info);
    }

    // Alarm section of the one-screen project "画面1" on "Dev".
    static size_t AlarmOffset() { return 10 + 11 + 5; }

    // Meant for a load that was refused after the progress view had opened, as progress.back()
    // needs at least one entry. The document must still be as SetUp left it. The path is checked
    // separately because it is not part of the file's bytes.
    void ExpectUnchanged()
    {
        EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), snapshot));
        EXPECT_EQ(doc.GetScreens().front().description, "before");
        EXPECT_EQ(Fields(doc).m_nStation, 99);
        EXPECT_EQ(doc.ProjectPath(), "/somewhere/p.kdf");
        EXPECT_EQ(ui.progress.back(), "close");
        // nothing was swapped in, nothing of the open project freed
        EXPECT_TRUE(ui.deleted.empty());
        EXPECT_TRUE(std::find(ui.pageCalls.begin(), ui.pageCalls.end(), "loaded") == ui.pageCalls.end());
    }

    // Declared first, so it exists before the documents below and outlasts them; loading needs its
    // device tables.
    ProgramDir dir;
    CKelmTextDoc source;
    std::string rich;
    std::string empty;
    // Stands before doc, so the document attached to it is destroyed first.
    ViewUi ui;
    CKelmTextDoc doc;
    std::string snapshot;
};

}  // namespace

TEST_F(Loader, ReadsEverySectionAndShowsTheCurrentScreen)
{
    LoadInfo info;
    ASSERT_EQ(Load(rich, &info), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(info.addressMode, 1);
    EXPECT_EQ(Fields(doc).m_nAddressMode, 1);
    EXPECT_EQ(info.fileFlag, 1);

    // The record list keeps the order of the file, while the tree is sorted by number: 1, 7, 3
    // becomes 1, 3, 7.
    ASSERT_EQ(doc.GetScreens().size(), 3u);
    EXPECT_EQ(doc.GetScreens()[0].number, 1);
    EXPECT_EQ(doc.GetScreens()[1].number, 7);
    EXPECT_EQ(doc.GetScreens()[2].number, 3);
    EXPECT_EQ(doc.GetScreens()[0].port, 1);
    EXPECT_EQ(doc.GetScreens()[0].upScreen, 3);
    EXPECT_TRUE(doc.GetScreens()[1].description.empty());
    EXPECT_EQ(doc.GetScreens()[1].elements.size(), 4u);  // the empty static text of a screen that was not current

    // tree in number order, the default text for an empty description
    ASSERT_EQ(ui.tree.size(), 3u);
    EXPECT_EQ(ui.tree[0].number, 1);
    EXPECT_EQ(ui.tree[1].number, 3);
    EXPECT_EQ(ui.tree[2].number, 7);
    EXPECT_EQ(ui.tree[2].text, LoadStr(61366) + "7");
    EXPECT_EQ(ui.selected, 1);

    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    EXPECT_EQ(doc.GetCurrentElements(), doc.GetScreens()[0].elements);
    EXPECT_EQ(Fields(doc).m_strDevice, "Dev");
    EXPECT_EQ(Fields(doc).m_strDllName, "ModBus Slave.dll");
    EXPECT_EQ(Fields(doc).m_addrGroups.size(), 4u);

    ASSERT_EQ(Fields(doc).m_alarmSegments.size(), 2u);
    const AlarmSegment& a = Fields(doc).m_alarmSegments[0];
    EXPECT_EQ(a.groupName, "M");
    EXPECT_EQ(a.startIndex, "2");
    EXPECT_EQ(a.station, "3");
    // Two alarms and the empty input row. The file holds the texts but not the names; those follow
    // from the start element M2, so the second is M3.
    ASSERT_EQ(a.entries.size(), 3u);
    EXPECT_EQ(a.entries[1].elementName, "M3");
    EXPECT_EQ(a.entries[1].text, std::string(24, 'a'));
    EXPECT_TRUE(a.entries[2].elementName.empty() && a.entries[2].text.empty());
    // a segment without alarms comes back on the first bit group at 0
    EXPECT_EQ(Fields(doc).m_alarmSegments[1].groupName, "X");
    EXPECT_EQ(Fields(doc).m_alarmSegments[1].startIndex, "0");
    EXPECT_EQ(Fields(doc).m_alarmSegments[1].entries.size(), 1u);
    EXPECT_EQ(Fields(doc).m_nAlarmSegSel, 1);
    // The second segment has no alarms and therefore gets no block.
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 1u);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startAddress, 2);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].alarmCount, 2);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].hasCoilCmds, 1);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].groupIndex, 1);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].texts[1], std::string(24, 'a'));

    ASSERT_EQ(Fields(doc).m_globalButtons.size(), 2u);
    EXPECT_EQ(Fields(doc).m_globalButtons[0].parameter, 0xBEEF);
    // The file holds an address and a group index; the element and group names are looked up again
    // in the device table.
    EXPECT_EQ(Fields(doc).m_globalButtons[0].elementName, "D5");
    EXPECT_EQ(Fields(doc).m_globalButtons[0].groupName, "D");
    EXPECT_EQ(Fields(doc).m_globalButtons[0].typeText, LoadStrGbk(61299));
    EXPECT_EQ(Fields(doc).m_globalButtons[1].parameter, -7);
    EXPECT_EQ(Fields(doc).m_globalButtons[1].targetScreen, 0x1234);
    EXPECT_EQ(Fields(doc).m_nGlobalBtnByte, 0x5A);

    ASSERT_EQ(Fields(doc).m_passwords.size(), 2u);
    EXPECT_EQ(Fields(doc).m_passwords[0].text, "0042");
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 3);
    EXPECT_EQ(ui.maxPwdLevel, 3);

    EXPECT_EQ(Fields(doc).m_nBaud485, 115200);
    EXPECT_EQ(Fields(doc).m_nParity485, 2);
    EXPECT_EQ(Fields(doc).m_nParity232, 1);
    EXPECT_EQ(Fields(doc).m_nDefaultPort, 1);
    EXPECT_EQ(Fields(doc).m_bAutoChange, 1);
    EXPECT_EQ(Fields(doc).m_bClearAfterChange, 1);
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "D");
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "D40");
    // One byte in the file, 12, gives both the number and the text with the COM prefix.
    EXPECT_EQ(Fields(doc).m_nComPort, 12);
    EXPECT_EQ(Fields(doc).m_strComPort, "COM12");
    EXPECT_EQ(Fields(doc).m_nProjPassword, 99999999);
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 300);
    EXPECT_EQ(Fields(doc).m_nFileVersion, 6);

    // the project is swapped in, then the pages relist the new table
    const std::vector<std::string> pages = {"loaded", "table"};
    EXPECT_EQ(ui.pageCalls, pages);

    // Positions 1 and 2 and five steps add up to the range's 7 for this three-screen project.
    const std::vector<std::string> progress = {"open 61375 61376", "range 0..7", "pos 1", "pos 2", "step", "step", "step", "step", "step", "close"};
    EXPECT_EQ(ui.progress, progress);
}

TEST_F(Loader, CanvasByteZeroClearsTheCanvasFlag)
{
    std::string f = empty;
    // Byte 2 is the canvas byte, right after the two version bytes; info.fileFlag passes it on.
    f[2] = 0;
    LoadInfo info;
    ASSERT_EQ(Load(f, &info), 1);
    EXPECT_EQ(info.fileFlag, 0);
}

TEST_F(Loader, OlderVersionIsRead)
{
    std::string v5 = empty;
    // The second version byte is a digit, so '5' is read as version 5. The rest of this file stays
    // as the writer laid it out.
    v5[1] = '5';
    ASSERT_EQ(Load(v5), 1);
    EXPECT_EQ(Fields(doc).m_nFileVersion, 5);
}

TEST_F(Loader, ChartSubtypeOtherThanOneIsABarGraph)
{
    CKelmTextDoc one;
    Fields(one).m_strDevice = "Dev";
    ProjectBuilder(one).Add(ELEM_CHART, new CChartElement(false));
    std::string bytes = ProjectFileBytes(one, 1, 1);
    // Without elements the alarms begin where a first element record would, so the same offset,
    // 26, finds the kind byte of the chart.
    const size_t kind = AlarmOffset();
    // The length is given because the second byte is a zero, which would otherwise end the
    // literal.
    ASSERT_EQ(bytes.substr(kind, 2), std::string("\x04\x00", 2));
    // The writer stores 0 for a bar graph; a 2 is put in by hand and has to read as one too.
    bytes[kind + 1] = 2;
    ASSERT_EQ(Load(bytes), 1);
    ASSERT_EQ(doc.GetScreens().front().elements.size(), 1u);
    EXPECT_FALSE(static_cast<CChartElement*>(doc.GetScreens().front().elements[0].element)->IsLineChart());
}

TEST_F(Loader, NewerVersionIsRefused)
{
    // One digit above the version the writer stores. It has its own message, 61329, instead of the
    // 61346 for damaged content.
    std::string v7 = rich;
    v7[1] = '7';
    EXPECT_EQ(Load(v7), 0);
    EXPECT_EQ(ui.messages, std::vector<int>{61329});
    ExpectUnchanged();
}

TEST_F(Loader, VersionOneButtonsHaveTheShortHead)
{
    // version 1, one screen without elements, one button of width 16 with one register
    const size_t buttons = AlarmOffset() + 2;
    std::string f = empty.substr(0, buttons);
    f[1] = '1';
    // The head has 14 bytes instead of 16: the target screen is one byte, here 09, and there is no
    // port, which therefore reads as 0. After the count come flags 0C, options 04, station 5, one
    // register, target 9, width 16, level 2, format 1, key 33, address 7, bit 0, group 2 and the
    // common byte 66, then three 16-bit values.
    f += Bytes({0x01, 0x0C, 0x04, 0x05, 0x01, 0x09, 16, 2, 1, 0x33, 7, 0, 0, 2, 0x66, 0x34, 0x12, 0x02, 0x00, 0x10, 0x00});
    f += empty.substr(buttons + 1);
    ASSERT_EQ(Load(f), 1);
    ASSERT_EQ(Fields(doc).m_globalButtons.size(), 1u);
    const GlobalButton& b = Fields(doc).m_globalButtons[0];
    EXPECT_EQ(b.flags, 0x0C);
    EXPECT_EQ(b.options, 0x04);
    EXPECT_EQ(b.station, 5);
    EXPECT_EQ(b.targetScreen, 9);
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(b.passwordLevel, 2);
    EXPECT_EQ(b.numberFormat, 1);
    EXPECT_EQ(b.keyCode, 0x33);
    EXPECT_EQ(b.elementName, "D7");
    EXPECT_EQ(b.port, 0);
    EXPECT_EQ(b.parameter, 0x1234);
    EXPECT_EQ(b.step, 2);
    EXPECT_EQ(b.limit, 0x10);
    EXPECT_EQ(Fields(doc).m_nGlobalBtnByte, 0x66);
}

TEST_F(Loader, PasswordsComeBackAsFourDigitsOrMore)
{
    const size_t pw = AlarmOffset() + 3;
    // Count 2, then four bytes per password. The value 42 is padded to "0042"; 39 30 is 0x3039,
    // that is 12345, and keeps its five digits. The levels 2 and 3 give the maximum 3.
    std::string f = empty.substr(0, pw) + Bytes({2, 1, 2, 42, 0, 2, 3, 0x39, 0x30}) + empty.substr(pw + 1);
    ASSERT_EQ(Load(f), 1);
    ASSERT_EQ(Fields(doc).m_passwords.size(), 2u);
    EXPECT_EQ(Fields(doc).m_passwords[0].text, "0042");
    EXPECT_EQ(Fields(doc).m_passwords[1].text, "12345");
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 3);
}

TEST_F(Loader, ScreensStoredThreeOneTwoGiveTheTreeInNumberOrder)
{
    CKelmTextDoc p;
    Fields(p).m_strDevice = "Dev";
    // The first record is the one a document starts with, renumbered.
    ProjectBuilder(p)
        .Records({NewScreen(3, DefaultScreenDescription(p.ScreenPrefixId(), 1)), NewScreen(1, ""), NewScreen(2, "two")})
        .Current(2);
    ASSERT_EQ(Load(ProjectFileBytes(p, 1, 1)), 1);
    EXPECT_EQ(doc.GetScreens()[0].number, 3);
    ASSERT_EQ(ui.tree.size(), 3u);
    EXPECT_EQ(ui.tree[0].number, 1);
    EXPECT_EQ(ui.tree[0].text, LoadStr(61366) + "1");
    EXPECT_EQ(ui.tree[1].number, 2);
    EXPECT_EQ(ui.tree[2].number, 3);
    // Screen 2 is neither the first record nor the lowest number, so a default choice could not
    // pass for the stored one.
    EXPECT_EQ(ui.selected, 2);
    EXPECT_EQ(doc.GetCurrentScreen(), 2);
}

TEST_F(Loader, CutAnywhereIsRefusedAndLeavesTheProjectAlone)
{
    // The 8-byte copy at the end is not read.
    for (size_t n = 0; n + 8 < rich.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Load(rich.substr(0, n)), 0);
        ASSERT_EQ(ui.messages, std::vector<int>{61346});
        ASSERT_EQ(ProjectFileBytes(doc, 1, 1), snapshot);
    }
    ExpectUnchanged();
    // The shortest length that loads: password and timeout are there once, while their copy and
    // the two closing zero bytes are gone.
    EXPECT_EQ(Load(rich.substr(0, rich.size() - 8)), 1);
}

TEST_F(Loader, DamagedFilesAreRefusedWithTheirMessage)
{
    const size_t screen = 10;  // first screen head of the one-screen project
    // Past the length, 5 bytes of text, the terminator and three 16-bit values stands the element
    // count; the record of a first element starts two bytes further on, at afterHead.
    const size_t elements = screen + 2 + 5 + 7;
    const size_t alarms = AlarmOffset();
    const size_t afterHead = elements + 2;
    // Puts bytes in place of drop bytes at an offset. With drop equal to their number the file
    // keeps its length, with drop 0 they are inserted.
    auto with = [&](size_t at, const std::string& bytes, size_t drop = 0) {
        return empty.substr(0, at) + bytes + empty.substr(at + drop);
    };
    // For a damaged element the count byte is first raised to 1 and a record then inserted at byte
    // 26. The current screen is patched at settings byte 17, after four bytes of empty sections.
    // Content errors give 61346, an unusable device 61250.
    struct Case {
        const char* what;
        std::string file;
        int message;
    } cases[] = {
        {"screen count 0", with(3, Bytes({0, 0}), 2), 61346},
        {"screen count 257", with(3, Bytes({0x01, 0x01}), 2), 61346},
        {"screen count larger than the blocks", with(3, Bytes({2, 0}), 2), 61346},
        {"description length past the end", with(screen, Bytes({0xFF, 0xFF}), 2), 61346},
        {"description of 1000 bytes", empty.substr(0, screen) + Bytes({0x03, 0xE8}) + std::string(1000, 'a') + empty.substr(screen + 2 + 5), 61346},
        {"screen number 0", with(screen + 8, Bytes({0, 0}), 2), 61346},
        {"kind byte 6", with(elements, Bytes({1}), 1).insert(afterHead, Bytes({6})), 61346},
        {"element count past the end", with(elements, Bytes({255}), 1), 61346},
        {"text subtype 2", with(elements, Bytes({1}), 1).insert(afterHead, Bytes({3, 2})), 61346},
        {"chart with its record cut", with(elements, Bytes({1}), 1).insert(afterHead, Bytes({4, 2})), 61346},
        {"picture whose width byte is not its size",
         with(elements, Bytes({1}), 1).insert(afterHead, Bytes({5, 0, 0, 8, 1, 32, 1, 1, 0, 16, 64, 0}) + std::string(64, '\0')), 61346},
        {"nine alarm segments", with(alarms, Bytes({9, 0}), 2), 61346},
        {"alarm text past the end", with(alarms, Bytes({1, 0, 0xFF, 0x00, 2, 1, 0, 0, 0xFF, 0, 200, 'x'}), 2), 61346},
        {"seventeen global buttons", with(alarms + 2, Bytes({17}), 1), 61346},
        {"passwords past the end", with(alarms + 3, Bytes({255}), 1), 61346},
        {"current screen missing", with(alarms + 4 + 17, Bytes({2, 0}), 2), 61346},
        {"device outside Device/", with(6, Bytes({5, '.', '.', '/', 'x', 'y'}), 4), 61250},
        {"device without a file", with(6, Bytes({3, 'N', 'o', 'p'}), 4), 61250},
        {"device file cut inside a group", with(6, Bytes({3, 'C', 'u', 't'}), 4), 61250},
        {"device address past 16 bits", with(6, Bytes({3, 'W', 'i', 'd'}), 4), 61250},
        {"device bit past F", with(6, Bytes({3, 'B', 'i', 't'}), 4), 61250},
    };
    // Each of the three tables has one defect. Here the END line is missing after X0; in the next,
    // 10001 read as hexadecimal is 65537 and exceeds 16 bits; in the third, the bit 11 lies above
    // F.
    modelfx::PutFile(AppDir() + "Device/CutCommunication.add", "DLLNAME:ModBus Slave.dll;\r\n[ADDRESS]\r\nLIST:X;0;0;1;\r\nX0=10.0;");
    modelfx::PutFile(AppDir() + "Device/WidCommunication.add", "DLLNAME:ModBus Slave.dll;\r\n[ADDRESS]\r\nLIST:D;16;1;1;\r\nD0=10001;\r\nEND:\r\n");
    modelfx::PutFile(AppDir() + "Device/BitCommunication.add", "DLLNAME:ModBus Slave.dll;\r\n[ADDRESS]\r\nLIST:X;0;0;1;\r\nX0=10.11;\r\nEND:\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.SetProjectPath("/somewhere/p.kdf");
        EXPECT_EQ(Load(c.file), 0);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back(), c.message);
        ExpectUnchanged();
    }
}

// The loader's counts on whole, well-formed files: 16 global buttons, 8 alarm segments and 256
// screens load; one more of each is refused, whatever follows it.
TEST_F(Loader, CountsAtTheirLimitLoadAndOneMoreIsRefused)
{
    // Sets the three counts independently. All segments are copies of one valid record, and so are
    // all buttons, so that the number alone can be the ground for a refusal.
    auto project = [](size_t screens, size_t segments, size_t buttons) {
        CKelmTextDoc p;
        Fields(p).m_strDevice = "Dev";
        Fields(p).m_addrGroups = FixtureTable();
        std::vector<int> numbers;
        for (size_t n = 1; n <= screens; ++n)
            numbers.push_back(int(n));
        ProjectBuilder(p).Screens(numbers);
        AlarmSegment seg;
        seg.station = "1";
        seg.port = "0";
        seg.groupName = "M";
        seg.startIndex = "2";
        seg.entries = {{"M2", "a"}, {"M3", "b"}, {}};
        Fields(p).m_alarmSegments.assign(segments, seg);
        GlobalButton b;
        b.flags = 0x08;
        b.registerCount = 1;
        b.width = 16;
        b.groupName = "D";
        b.elementName = "D1";
        b.typeText = LoadStrGbk(61299);
        Fields(p).m_globalButtons.assign(buttons, b);
        return ProjectFileBytes(p, 1, 1);
    };
    // The writer holds at most 256 screens: the 257th block is put in before the alarms, after
    // the 256 empty ones (no alarms, buttons or passwords follow in this file).
    std::string screens257 = project(256, 0, 0);
    ASSERT_FALSE(screens257.empty());
    // What follows the last screen here: two alarm bytes, two zero counts, 31 settings bytes and
    // the 14-byte tail, 49 in all.
    const size_t rest = 2 + 1 + 1 + 31 + 14;
    // An empty screen of 11 bytes with the number 257, which is 01 01, in all three of its 16-bit
    // fields.
    screens257.insert(screens257.size() - rest, Bytes({0, 0, 0, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0, 0}));
    // The screen count, 00 01 for 256 with the low byte first, becomes 01 01 for 257, so count and
    // blocks agree.
    screens257[3] = 0x01;
    screens257[4] = 0x01;

    const struct {
        const char* what;
        std::string file;
        size_t screens, segments, buttons;
    } loads[] = {
        {"256 screens", project(256, 0, 0), 256, 0, 0},
        {"8 alarm segments", project(1, 8, 0), 1, 8, 0},
        {"16 global buttons", project(1, 0, 16), 1, 0, 16},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        ASSERT_EQ(Load(c.file), 1);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(doc.GetScreens().size(), c.screens);
        EXPECT_EQ(Fields(doc).m_alarmSegments.size(), c.segments);
        EXPECT_EQ(Fields(doc).m_alarmBlocks.size(), c.segments);
        EXPECT_EQ(Fields(doc).m_globalButtons.size(), c.buttons);
        EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), c.file));
    }

    const struct {
        const char* what;
        std::string file;
    } refused[] = {
        {"257 screens", screens257},
        {"9 alarm segments", project(1, 9, 0)},
        {"17 global buttons", project(1, 0, 17)},
    };
    // The loads above have replaced the fixture's document. A known project is loaded and a new
    // snapshot taken, which is why the checks below do not use ExpectUnchanged with its fixed
    // values.
    ASSERT_EQ(LoadBytes(doc, rich), 1);
    snapshot = ProjectFileBytes(doc, 1, 1);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // The writer does produce these files, so the limits tested here are the loader's.
        ASSERT_FALSE(c.file.empty());
        doc.SetProjectPath("/somewhere/p.kdf");
        EXPECT_EQ(Load(c.file), 0);
        EXPECT_EQ(ui.messages, std::vector<int>{61346});
        EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), snapshot));
        EXPECT_EQ(doc.ProjectPath(), "/somewhere/p.kdf");
    }
}

// The screen text's limit from the other side: 999 bytes load whole (1000 are refused above).
TEST_F(Loader, DescriptionOf999BytesLoads)
{
    const size_t screen = 10;
    const std::string description(999, 'a');
    // 03 E7 is 999 with the high byte first; the old length and the 5 bytes of text after it are
    // replaced.
    ASSERT_EQ(Load(empty.substr(0, screen) + Bytes({0x03, 0xE7}) + description + empty.substr(screen + 2 + 5)), 1);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_FALSE(doc.GetScreens().empty());
    EXPECT_EQ(doc.GetScreens().front().description, description);
    EXPECT_NE(ProjectFileBytes(doc, 1, 1).find(description), std::string::npos);  // and is written back
}

TEST_F(Loader, DuplicateScreenNumbersAreRefused)
{
    CKelmTextDoc p;
    Fields(p).m_strDevice = "Dev";
    AddScreen(p, 2, "a");
    AddScreen(p, 3, "b");
    std::string f = ProjectFileBytes(p, 1, 1);
    // The header, screen 1 with its 5-byte text and screen 2 with one letter: 10 + 16 + 12 = 38.
    // The number of the third screen follows its length, letter and terminator, low byte first, at
    // byte 42.
    const size_t third = 10 + (11 + 5) + (11 + 1);
    f[third + 2 + 1 + 1] = 2;  // screen 3 becomes a second screen 2
    EXPECT_EQ(Load(f), 0);
    EXPECT_EQ(ui.messages, std::vector<int>{61346});
    ExpectUnchanged();
}

TEST_F(Loader, FlippedBytesNeverHalfLoad)
{
    // A fixed seed makes the 400 rounds the same on each run. The unsigned arithmetic wraps, which
    // is well defined.
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 400; ++round) {
        std::string f = rich;
        for (int k = 0; k < 3; ++k)
            f[next() % f.size()] ^= char(1u << (next() % 8));
        // Taken anew in each round, because a damaged file that still loads has replaced the
        // document.
        const std::string before = ProjectFileBytes(doc, 1, 1);
        if (Load(f) == 0) {
            ASSERT_EQ(ProjectFileBytes(doc, 1, 1), before);
        } else {
            // whatever was read writes back in a form that reads again
            const std::string again = ProjectFileBytes(doc, 1, 1);
            // A flipped file may load, for instance when a text was hit, but the result has to be
            // consistent. A second document reads it, so that doc stays as it is for the next
            // round.
            CKelmTextDoc other;
            ASSERT_EQ(LoadBytes(other, again), 1);
        }
    }
}

TEST_F(Loader, OpenByPathSetsOrKeepsThePath)
{
    const std::string path = dir.File("p.kdf");
    ASSERT_TRUE(WriteFileBytes(path, rich));
    ASSERT_EQ(LoadProjectFile(doc, path), 1);
    EXPECT_EQ(doc.ProjectPath(), path);
    ui.Clear();
    // The failed open reports 61226 and leaves the path of the project that is still open.
    EXPECT_EQ(LoadProjectFile(doc, dir.File("missing.kdf")), 0);
    EXPECT_EQ(doc.ProjectPath(), path);
    EXPECT_EQ(ui.messages, std::vector<int>{61226});
}

TEST_F(Loader, ProgressThatCannotOpenReadsNothing)
{
    ui.progressFails = true;
    EXPECT_EQ(Load(rich), 0);
    EXPECT_EQ(ui.messages, std::vector<int>{61248});
    EXPECT_EQ(ProjectFileBytes(doc, 1, 1), snapshot);
}

namespace {

using modelfx::Hex;

// Version, canvas byte, header of "Dev" and one screen 1 with an empty description.
constexpr size_t kAlarms = 10 + 11;

std::string PlainPrefix()
{
    return Bytes({0x01, '6', 0x01, 0x01, 0x00, 0x01, 0x03, 'D', 'e', 'v'}) + Bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00});
}


CFuncKeyElement* Key()
{
    auto* k = new CFuncKeyElement;
    k->m_strGroup = "M";
    k->m_strName = "M1";
    return k;
}

CRegisterElement* Register()
{
    auto* r = new CRegisterElement;
    r->m_strType = ToGbk(QStringLiteral("16位字元件"));
    r->m_nWidth = 16;
    r->m_strGroup = "D";
    r->m_strName = "D1";
    return r;
}

}  // namespace

// An alarm head binds its texts to consecutive elements of the group it names.
TEST(LoadProject, AlarmHeadsAreBoundAsRead)
{
    ProgramDir dir;
    CKelmTextDoc plain;
    Fields(plain).m_strDevice = "Dev";
    ProjectBuilder(plain).Description("");
    const std::string base = ProjectFileBytes(plain, 1, 1);
    ASSERT_EQ(base.substr(0, kAlarms), PlainPrefix());

    struct Entry {
        std::string name, text;
    };
    // group and start are what the segment shows, entries its texts with their element names, and
    // the last four numbers the block, all 0 where none is built. A start of -1 goes with texts
    // whose start element was not found. In the last case X7 is the final bit of the group: "a"
    // gets X7, "b" is kept without a name, and the segment gets no block.
    struct Case {
        const char* what;
        std::string section;
        std::string group, start;
        std::vector<Entry> entries;  // without the input row
        int blocks, blockAddress, blockBit, blockCoil;
    } cases[] = {
        {"bit group X at X5", Bytes({1, 0, 0x10, 0x00, 3, 3, 1, 0, 0, 5, 2, 'a', 'b', 0}), "X", "5", {{"X5", "ab"}, {"X6", ""}}, 1, 0x10, 5, 0},
        {"coil group M at M5", Bytes({1, 0, 0x05, 0x00, 2, 1, 0, 1, 1, 0, 1, 'm'}), "M", "5", {{"M5", "m"}}, 1, 5, 0, 1},
        // Alarms whose start element the table does not hold keep their texts on their address.
        {"no element with that bit", Bytes({1, 0, 0x10, 0x00, 2, 1, 0, 0, 0, 9, 2, 'z', 'z'}), "X", "-1", {{"", "zz"}}, 0, 0, 0, 0},
        {"group index FF", Bytes({1, 0, 0xFF, 0x00, 2, 1, 0, 0, 0xFF, 0, 1, 'q'}), "", "-1", {{"", "q"}}, 0, 0, 0, 0},
        {"empty segment, group index FF", Bytes({1, 0, 0xFF, 0x00, 1, 1, 0, 0, 0xFF, 0}), "X", "0", {}, 0, 0, 0, 0},
        // Saved, an empty segment names no group: one that names a group reads as its save does.
        {"empty segment naming M5", Bytes({1, 0, 0x05, 0x00, 1, 1, 0, 1, 1, 0}), "X", "0", {}, 0, 0, 0, 0},
        {"empty segment naming no element of M", Bytes({1, 0, 0x99, 0x00, 1, 1, 0, 1, 1, 0}), "X", "0", {}, 0, 0, 0, 0},
        // Kept, but no block reads past the end of the group.
        {"texts past the end of the group", Bytes({1, 0, 0x10, 0x00, 3, 1, 0, 0, 0, 7, 1, 'a', 1, 'b'}), "X", "7", {{"X7", "a"}, {"", "b"}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelmTextDoc doc;
        ASSERT_EQ(LoadBytes(doc, base.substr(0, kAlarms) + c.section + base.substr(kAlarms + 2)), 1);
        ASSERT_EQ(Fields(doc).m_alarmSegments.size(), 1u);
        const AlarmSegment& s = Fields(doc).m_alarmSegments[0];
        EXPECT_EQ(s.groupName, c.group);
        EXPECT_EQ(s.startIndex, c.start);
        ASSERT_EQ(s.entries.size(), c.entries.size() + 1);
        for (size_t k = 0; k < c.entries.size(); ++k) {
            EXPECT_EQ(s.entries[k].elementName, c.entries[k].name);
            EXPECT_EQ(s.entries[k].text, c.entries[k].text);
        }
        EXPECT_TRUE(s.entries.back().elementName.empty() && s.entries.back().text.empty());
        // A segment is kept even if no block comes of it: the text "zz" at bit 9 stays in the
        // entries.
        ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), size_t(c.blocks));
        if (c.blocks) {
            const AlarmBlock& blk = Fields(doc).m_alarmBlocks[0];
            EXPECT_EQ(blk.startAddress, c.blockAddress);
            EXPECT_EQ(blk.startBit, c.blockBit);
            EXPECT_EQ(blk.hasCoilCmds, c.blockCoil);
            EXPECT_EQ(blk.alarmCount, int(c.entries.size()));
        }
    }
}

// Byte 29's default port wins over byte 6's; the control element is looked up at bit 0.
TEST(LoadProject, SettingsNibblesAndControlBit)
{
    ProgramDir dir;
    CKelmTextDoc src;
    Fields(src).m_strDevice = "Dev";
    Fields(src).m_addrGroups = FixtureTable();
    ProjectBuilder(src).Description("");
    Fields(src).m_strCtrlGroup = "X";
    Fields(src).m_strCtrlElement = "X3";
    std::string f = ProjectFileBytes(src, 1, 1);
    const size_t settings = kAlarms + 2 + 1 + 1;
    // The settings store address and group index but no bit, so X3 is written like X0 and comes
    // back as X0.
    EXPECT_EQ(Hex(f.substr(settings + 19, 3)), Hex(Bytes({0x10, 0x00, 0x00})));
    // Port 0 in the high nibble, parity 2 in the low one. Byte 29 below says port 1 and parity 1,
    // and its port is the one kept.
    f[settings + 6] = 0x02;
    f[settings + 10] = 0x02;
    f[settings + 29] = 0x11;

    CKelmTextDoc doc;
    ASSERT_EQ(LoadBytes(doc, f), 1);
    EXPECT_EQ(Fields(doc).m_nDefaultPort, 1);
    EXPECT_EQ(Fields(doc).m_nParity485, 2);
    EXPECT_EQ(Fields(doc).m_nParity232, 1);
    EXPECT_EQ(Fields(doc).m_bAutoChange, 0);
    EXPECT_EQ(Fields(doc).m_bClearAfterChange, 1);
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "X");
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "X0");
}

// The password levels are refreshed once the passwords are read, while the working list is
// still the last screen of the file; the current screen is chosen only after the settings.
TEST(LoadProject, PasswordPagesSeeTheLastScreenRead)
{
    ProgramDir dir;
    enum Expect { KEY, REGISTER, NONE };
    struct Case {
        const char* what;
        void (*fillLast)(ScreenRecord&);
        Expect expect;
    } cases[] = {
        {"ends with a key", [](ScreenRecord& s) { s.elements = {{ELEM_REGISTER, Register()}, {ELEM_FUNCKEY, Key()}}; }, KEY},
        {"ends with a lamp", [](ScreenRecord& s) { s.elements = {{ELEM_FUNCKEY, Key()}, {ELEM_LAMP, new CLampElement}}; }, NONE},
        {"ends with an empty static text", [](ScreenRecord& s) { s.elements = {{ELEM_REGISTER, Register()}, {ELEM_TEXT, new CTextElement(false)}}; }, REGISTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelmTextDoc src;
        Fields(src).m_strDevice = "Dev";
        Fields(src).m_addrGroups = FixtureTable();
        ScreenRecord two = NewScreen(2, "last");
        c.fillLast(two);
        // Screen 1 stays current and ends with a register of its own, so a refresh made after the
        // switch to it would hand over a different pointer.
        ProjectBuilder(src).Add(ELEM_FUNCKEY, Key()).Add(ELEM_REGISTER, Register()).Record(two);
        const std::string f = ProjectFileBytes(src, 1, 1);

        ViewUi ui;
        CKelmTextDoc doc;
        ui.Attach(doc);
        ASSERT_EQ(LoadBytes(doc, f), 1);
        ASSERT_EQ(doc.GetCurrentScreen(), 1);
        EXPECT_EQ(ui.passwordCalls, 1);
        const std::vector<ElementRef>& last = doc.FindScreen(2)->elements;
        // The empty static text is gone by now, so that case has one element left instead of two.
        ASSERT_EQ(last.size(), 2u - (c.expect == REGISTER ? 1 : 0));
        if (c.expect == NONE) {
            // A lamp as the last element gives null, even though a key stands before it.
            EXPECT_EQ(ui.passwordElement, nullptr);
        } else {
            EXPECT_EQ(ui.passwordElement, last.back().element);
            EXPECT_EQ(ui.passwordKind, c.expect == KEY ? ELEM_FUNCKEY : ELEM_REGISTER);
        }
    }
}

// The committed seeds of the loader's fuzzer load under the devices the fuzzer provides.
TEST(LoaderCorpus, SeedsLoad)
{
    const std::vector<modelfx::DeviceTable> devices = modelfx::SeedDevices();
    // The constructor takes the first device, so the loop adds the rest from index 1.
    ProgramDir dir(devices[0].table, devices[0].name);
    for (size_t i = 1; i < devices.size(); ++i)
        dir.AddDevice(devices[i].name, devices[i].table);
    const QDir corpus(QStringLiteral(QUARN_SOURCE_DIR "/tests/fuzz/corpus/project_loader"));
    const QStringList seeds = corpus.entryList(QDir::Files);
    // QDir returns an empty list for a missing directory, and the loop would then pass without
    // testing a thing.
    ASSERT_FALSE(seeds.empty());
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        const std::string bytes = ReadFileBytes(corpus.filePath(name).toStdString());
        EXPECT_LT(bytes.size(), 2048u);
        CKelmTextDoc d;
        EXPECT_EQ(LoadBytes(d, bytes), 1);
    }
}

// The device a project names is the user's table of that name when there is one.
TEST(LoadProject, TheUsersDeviceTableWinsOverTheShippedOne)
{
    ProgramDir dir;
    CKelmTextDoc plain;
    Fields(plain).m_strDevice = "Dev";
    ProjectBuilder(plain).Description("");
    const std::string bytes = ProjectFileBytes(plain, 1, 1);

    // The same bytes are loaded twice: here with no user table present, which gives the shipped
    // one, and again after a table named "Dev" was written under the user's root.
    CKelmTextDoc shipped;
    ASSERT_EQ(LoadBytes(shipped, bytes), 1);
    EXPECT_EQ(Fields(shipped).m_addrGroups.Groups(), FixtureTable());

    const std::vector<AddrGroup> users = modelfx::SmallDeviceTable();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.UserFile("Device"))));
    ASSERT_TRUE(modelfx::WriteDeviceFile(dir.UserRoot(), "Dev", users));
    CKelmTextDoc doc;
    ASSERT_EQ(LoadBytes(doc, bytes), 1);
    EXPECT_EQ(Fields(doc).m_addrGroups.Groups(), users);
}
