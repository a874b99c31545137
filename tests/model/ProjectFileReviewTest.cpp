/*
 * Compares project files with bytes and field values worked out by hand, in both directions. One
 * test fills a document and checks the whole written file; the others write a small project, two
 * of them altering its bytes, and load it into a second document. The altered offsets hold because
 * that base project has one screen with no description and no elements, which puts the alarm
 * section at byte 21. Loading looks up the device "Dev", so the loading tests first set up a
 * ProgramDir that lives until they end.
 */
#include "ProjectFixture.h"

#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"

namespace rvfile {

using modelfx::Bytes;
using modelfx::Hex;

// Version, canvas byte, header of "Dev" and one screen 1 with an empty description.
constexpr size_t kAlarms = 10 + 11;

std::string PlainPrefix()
{
    // The first group ends with the screen count 01 00 (low byte first), address mode 1, the name
    // length 3 and the name. The screen block has the description length, its terminating zero,
    // the screen number 01 00, two more 16-bit values, the element count and one last byte.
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

}  // namespace rvfile

using namespace rvfile;

// Sections 5 to 9 worked out by hand from the field tables.
TEST(ProjectFileReview, AlarmButtonPasswordSettingsAndTailBytes)
{
    CKelmTextDoc doc;
    doc.m_strDevice = "Dev";
    doc.m_addrGroups = FixtureTable();
    doc.m_screens.front().description.clear();

    AlarmSegment seg;
    seg.station = "3";
    seg.port = "1";
    seg.groupName = "X";
    seg.startIndex = "5";
    // The last, empty entry is the input row. It counts towards n, hence 3, but two texts are
    // written: 02 'a' 'b' for X5 and a lone 00 for X6.
    seg.entries = {{"X5", "ab"}, {"X6", ""}, {}};
    doc.m_alarmSegments.push_back(seg);
    // Wider than its one byte in the file: 0x102 is stored as 02.
    doc.m_nAlarmSegSel = 0x102;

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
    // With one register the values take 16 bits, so this step is written as 05 00; the
    // two-register copy below keeps all of it as 05 00 FF FF.
    b.step = int(0xFFFF0005u);
    b.limit = -1;
    GlobalButton b2 = b;
    b2.registerCount = 2;
    b2.groupName = "X";
    b2.elementName = "X3";
    doc.m_globalButtons = {b, b2};
    doc.m_nGlobalBtnByte = 0x15A;

    // The texts are stored as 16-bit numbers, low byte first: "0042" becomes 2A 00 and "9999"
    // becomes 0F 27. The 300 is cut to its low byte 2C.
    doc.m_passwords = {{1, 2, "0042"}, {300, 3, "9999"}};

    doc.m_nBaud485 = 115200;
    doc.m_nDataBits485 = 7;
    doc.m_nStopBits485 = 2;
    // Shares a byte with m_nParity485, port in the high nibble: 1 and 2 give 12. The port appears
    // a second time with m_nParity232, as 11.
    doc.m_nDefaultPort = 1;
    doc.m_nParity485 = 2;
    doc.m_nSaverAction = 0;
    doc.m_nSaverTime = 4;
    doc.m_nStation = 17;
    doc.m_bAutoChange = 1;
    doc.m_bClearAfterChange = 1;
    doc.m_nAutoPort = 1;
    doc.m_bReportScreen = 1;
    doc.m_nSaverScreen = 0x0203;
    doc.m_nStartScreen = 7;
    doc.m_strCtrlGroup = "D";
    doc.m_strCtrlElement = "D40";
    doc.m_bEncrypt = 1;
    doc.m_nBaud232 = 4800;
    doc.m_nDataBits232 = 8;
    doc.m_nStopBits232 = 1;
    doc.m_nParity232 = 1;
    doc.m_strComPort = "COM12";
    // 99999999 is 0x05F5E0FF, written low byte first as FF E0 F5 05, while the timeout 1000 after
    // it is written high byte first as 03 E8. The pair appears twice, followed by two zero bytes.
    doc.m_nProjPassword = 99999999;
    doc.m_nCommTimeout = 1000;

    const std::string expected = PlainPrefix()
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

// An alarm head binds its texts to consecutive elements of the group it names.
TEST(ProjectFileReview, AlarmHeadsAreBoundAsRead)
{
    ProgramDir dir;
    CKelmTextDoc plain;
    plain.m_strDevice = "Dev";
    plain.m_screens.front().description.clear();
    const std::string base = ProjectFileBytes(plain, 1, 1);
    ASSERT_EQ(base.substr(0, kAlarms), PlainPrefix());

    struct Entry {
        std::string name, text;
    };
    // A section starts with segment count and selection; then come address (low byte first), n,
    // station, port, coil flag, group index and bit, followed by n - 1 texts, each with its length
    // in front. The block fields are 0 where no block is expected.
    struct Case {
        const char* what;
        std::string section;
        std::string group, start;
        std::vector<Entry> entries;  // without the input row
        int blocks, blockAddress, blockBit, blockCoil;
    } cases[] = {
        {"bit group X at X5", Bytes({1, 0, 0x10, 0x00, 3, 3, 1, 0, 0, 5, 2, 'a', 'b', 0}), "X", "5", {{"X5", "ab"}, {"X6", ""}}, 1, 0x10, 5, 0},
        {"coil group M at M5", Bytes({1, 0, 0x05, 0x00, 2, 1, 0, 1, 1, 0, 1, 'm'}), "M", "5", {{"M5", "m"}}, 1, 5, 0, 1},
        {"no element with that bit", Bytes({1, 0, 0x10, 0x00, 2, 1, 0, 0, 0, 9, 2, 'z', 'z'}), "", "0", {}, 0, 0, 0, 0},
        {"group index FF", Bytes({1, 0, 0xFF, 0x00, 2, 1, 0, 0, 0xFF, 0, 1, 'q'}), "X", "0", {{"X0", "q"}}, 1, 0x10, 0, 0},
        {"texts past the end of the group", Bytes({1, 0, 0x10, 0x00, 3, 1, 0, 0, 0, 7, 1, 'a', 1, 'b'}), "X", "7", {{"X7", "a"}}, 1, 0x10, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelmTextDoc doc;
        // Replaces the two zero bytes of the empty alarm section and keeps the rest of the file.
        ASSERT_EQ(LoadBytes(doc, base.substr(0, kAlarms) + c.section + base.substr(kAlarms + 2)), 1);
        ASSERT_EQ(doc.m_alarmSegments.size(), 1u);
        const AlarmSegment& s = doc.m_alarmSegments[0];
        EXPECT_EQ(s.groupName, c.group);
        EXPECT_EQ(s.startIndex, c.start);
        ASSERT_EQ(s.entries.size(), c.entries.size() + 1);
        for (size_t k = 0; k < c.entries.size(); ++k) {
            EXPECT_EQ(s.entries[k].elementName, c.entries[k].name);
            EXPECT_EQ(s.entries[k].text, c.entries[k].text);
        }
        EXPECT_TRUE(s.entries.back().elementName.empty() && s.entries.back().text.empty());
        ASSERT_EQ(doc.m_alarmBlocks.size(), size_t(c.blocks));
        if (c.blocks) {
            const AlarmBlock& blk = doc.m_alarmBlocks[0];
            EXPECT_EQ(blk.startAddress, c.blockAddress);
            EXPECT_EQ(blk.startBit, c.blockBit);
            EXPECT_EQ(blk.hasCoilCmds, c.blockCoil);
            EXPECT_EQ(blk.alarmCount, int(c.entries.size()));
        }
    }
}

// Byte 29's default port wins over byte 6's; the control element is looked up at bit 0.
TEST(ProjectFileReview, SettingsNibblesAndControlBit)
{
    ProgramDir dir;
    CKelmTextDoc src;
    src.m_strDevice = "Dev";
    src.m_addrGroups = FixtureTable();
    src.m_screens.front().description.clear();
    src.m_strCtrlGroup = "X";
    src.m_strCtrlElement = "X3";
    std::string f = ProjectFileBytes(src, 1, 1);
    // Past the empty sections: two alarm bytes, one button count and one password count, which
    // makes 25.
    const size_t settings = kAlarms + 2 + 1 + 1;
    // Address 0x10, then group index 0. Bit 3 of X3 has no place here, which is why the name is
    // expected back as X0.
    EXPECT_EQ(Hex(f.substr(settings + 19, 3)), Hex(Bytes({0x10, 0x00, 0x00})));
    // Port 0 in the high nibble against the port 1 written to byte 29 below, so the expected 1 has
    // to come from there.
    f[settings + 6] = 0x02;
    // Bit 0 is the automatic change, bit 1 the clearing after it; here just the second is set.
    f[settings + 10] = 0x02;
    f[settings + 29] = 0x11;

    CKelmTextDoc doc;
    ASSERT_EQ(LoadBytes(doc, f), 1);
    EXPECT_EQ(doc.m_nDefaultPort, 1);
    EXPECT_EQ(doc.m_nParity485, 2);
    EXPECT_EQ(doc.m_nParity232, 1);
    EXPECT_EQ(doc.m_bAutoChange, 0);
    EXPECT_EQ(doc.m_bClearAfterChange, 1);
    EXPECT_EQ(doc.m_strCtrlGroup, "X");
    EXPECT_EQ(doc.m_strCtrlElement, "X0");
}

// The password levels are refreshed once the passwords are read, while the working list is
// still the last screen of the file; the current screen is chosen only after the settings.
TEST(ProjectFileReview, PasswordPagesSeeTheLastScreenRead)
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
        src.m_strDevice = "Dev";
        src.m_addrGroups = FixtureTable();
        // Screen 1 ends with a register of its own. Had the pages been given this screen, the
        // pointer comparison below would fail.
        src.m_curElements = {{ELEM_FUNCKEY, Key()}, {ELEM_REGISTER, Register()}};
        c.fillLast(AddScreen(src, 2, "last"));
        const std::string f = ProjectFileBytes(src, 1, 1);

        ViewUi ui;
        CKelmTextDoc doc;
        ui.Attach(doc);
        ASSERT_EQ(LoadBytes(doc, f), 1);
        ASSERT_EQ(doc.m_nCurScreen, 1);
        EXPECT_EQ(ui.passwordCalls, 1);
        const std::vector<ElementRef>& last = doc.FindScreen(2)->elements;
        // The empty static text is expected to be dropped, which leaves the register as the one
        // element of that case.
        ASSERT_EQ(last.size(), 2u - (c.expect == REGISTER ? 1 : 0));
        if (c.expect == NONE) {
            EXPECT_EQ(ui.passwordElement, nullptr);
        } else {
            EXPECT_EQ(ui.passwordElement, last.back().element);
            EXPECT_EQ(ui.passwordKind, c.expect == KEY ? ELEM_FUNCKEY : ELEM_REGISTER);
        }
    }
}
