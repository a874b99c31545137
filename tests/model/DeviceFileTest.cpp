/*
 * Checks device address files: how a table of address groups becomes text, how it is parsed back,
 * which names may form a path and which files are refused. Format, ParseHeader and
 * ParseAddressSection work on strings, while CKelmTextDoc goes through real files and reports
 * failures as message numbers, which RecordingUi keeps in order for comparison. The DeviceDir
 * fixture points the application and user folders at a temporary folder, so a test builds its
 * paths after SetUp. Names are GBK bytes in the document and UTF-8 in file names, which many cases
 * turn on.
 */
#include "common/ModelFixture.h"
#include "common/DocFields.h"
#include "common/FifoGuard.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "model/PresetFiles.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using modelfx::PutFile;
using modelfx::ReadFileBytes;
using modelfx::RecordingUi;

// The arguments follow the order of a LIST line: name, width, coil commands, step. Group("E", 32,
// 1, 2, {}) is written as "LIST:E;32;1;2;".
AddrGroup Group(const std::string& name, int width, int coil, int step, std::vector<AddrItem> items)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.hasCoilCmds = coil;
    g.addrStep32 = step;
    g.items = std::move(items);
    return g;
}

// Gives each test an empty folder with a Device folder in it, and a document whose messages land
// in ui. The preset folders are not made here; a test that needs them creates them first.
class DeviceDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The application folder has to be read before it is replaced, while SetUserDataDir hands
        // back the previous folder itself. TearDown needs both, as the folders are shared by the
        // whole process.
        m_saved = AppDir();
        SetAppDir(m_dir.path().toStdString() + "/");
        m_savedUser = SetUserDataDir(m_dir.path().toStdString() + "/user/");
        QDir(m_dir.path()).mkdir("Device");
        doc.SetUi(&ui);
    }
    void TearDown() override
    {
        SetAppDir(m_saved);
        SetUserDataDir(m_savedUser);
    }

    QTemporaryDir m_dir;
    std::string m_saved;
    std::string m_savedUser;
    // Declared before doc, which is given its address: members are destroyed in reverse order, so
    // ui outlives doc.
    RecordingUi ui;
    CKelmTextDoc doc;
};

// The header Format writes for the library "ModBus Slave.dll", buffer length 30 and high-front 0.
// It ends with the marker line, 11 bytes with its line end, so a test appends LIST blocks to get a
// whole file or cuts 11 bytes to lose the marker.
const std::string kHead = ToGbk(QStringLiteral("版本号:1")) + ";\r\nDLLNAME:ModBus Slave.dll;\r\nCANEDIT:1;\r\nCOMMBUFFLTH:30;\r\nHIGHFRONT:0;\r\n[ADDRESS]\r\n";

}  // namespace

TEST(DeviceFileFormat, ExactBytes)
{
    // Only X, of width 0 and without coil commands, carries bits: address 0x1A and bit 15 give
    // "1a.f". Bit 2 of D0 leaves no trace in the file. A group without items still gets its empty
    // item line.
    const std::vector<AddrGroup> groups = {
        Group("X", 0, 0, 1, {{"X0", 0x1A, 15}, {"X1", 0, 0}}),
        Group("M", 0, 1, 1, {{"M0", 0x1A, 3}}),  // coil group: no bit written
        Group("D", 16, 1, 1, {{"D0", 0xABCD, 2}}),
        Group("E", 32, 1, 2, {}),
    };
    const auto text = DeviceFile::Format("ModBus Slave.dll", 30, 0, groups);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, kHead
        + "LIST:X;0;0;1;\r\nX0=1a.f;X1=0.0;\r\nEND:\r\n"
        + "LIST:M;0;1;1;\r\nM0=1a;\r\nEND:\r\n"
        + "LIST:D;16;1;1;\r\nD0=abcd;\r\nEND:\r\n"
        + "LIST:E;32;1;2;\r\n\r\nEND:\r\n");

    // A device without groups: the header and the marker alone.
    EXPECT_EQ(*DeviceFile::Format("ModBus Slave.dll", 30, 0, {}), kHead);
}

TEST(DeviceFileFormat, ItemLinesOf101And100)
{
    auto items = [](int n) {
        std::vector<AddrItem> v;
        for (int i = 0; i < n; ++i)
            v.push_back({"a", i, 0});
        return v;
    };
    auto body = [&](int n) {
        // Everything up to the end of the LIST line is dropped, so that only the item lines and
        // END are compared.
        std::string s = *DeviceFile::Format("l", 30, 0, {Group("G", 16, 1, 1, items(n))});
        s = s.substr(s.find("LIST:"));
        return s.substr(s.find("\r\n") + 2);
    };
    auto line = [](int from, int to) {
        std::string s;
        char buf[32];
        for (int i = from; i < to; ++i) {
            std::snprintf(buf, sizeof buf, "a=%x;", i);
            s += buf;
        }
        return s;
    };
    // A line break follows the items with index 100 and 200, so the first line holds 101 items and
    // the next 100. The line end before END is written in any case: 101 or 201 items therefore
    // leave an empty line, while 102 items do not.
    EXPECT_EQ(body(101), line(0, 101) + "\r\n\r\nEND:\r\n");
    EXPECT_EQ(body(102), line(0, 101) + "\r\n" + line(101, 102) + "\r\nEND:\r\n");
    EXPECT_EQ(body(201), line(0, 101) + "\r\n" + line(101, 201) + "\r\n\r\nEND:\r\n");
}

TEST(DeviceFileFormat, NamesTheFormatCannotCarryAreRefused)
{
    // ";" ends a field, "=" parts an item's name from its address and a line end closes the line,
    // so a name holding one of them would read back as something else. Format then returns no text
    // at all.
    EXPECT_FALSE(DeviceFile::Format("a;b", 30, 0, {}));
    EXPECT_FALSE(DeviceFile::Format("a\nb", 30, 0, {}));
    EXPECT_FALSE(DeviceFile::Format("l", 30, 0, {Group("G;H", 16, 1, 1, {})}));
    EXPECT_FALSE(DeviceFile::Format("l", 30, 0, {Group("G", 16, 1, 1, {{"a=b", 1, 0}})}));
    EXPECT_FALSE(DeviceFile::Format("l", 30, 0, {Group("G", 16, 1, 1, {{"a\r\n", 1, 0}})}));
    // An item name at the start of a line would be read as a line of the file's own.
    for (const char* key : {"END:", " LIST:x", "[ADDRESS]", "DLLNAME:x", "HIGHFRONT:"})
        EXPECT_FALSE(DeviceFile::Format("l", 30, 0, {Group("G", 16, 1, 1, {{key, 1, 0}})})) << key;
}

// What the reader refuses is never written: addresses past 16 bits, bits past F where the file
// carries them.
TEST(DeviceFileFormat, ElementsBeyondTheGroupsRangeAreRefused)
{
    // Width 0 with coil 0 is a bit group, whose bits run from 0 to 15. The last address is 0xFFFF
    // in both kinds of group; 0x10000 needs a 17th bit.
    struct Case {
        int width, coils;
        AddrItem item;
        bool written;
    } cases[] = {
        {16, 1, {"D", 0xFFFF, 0}, true},  {16, 1, {"D", 0x10000, 0}, false}, {16, 1, {"D", -1, 0}, false},
        {0, 0, {"X", 0xFFFF, 15}, true},  {0, 0, {"X", 1, 16}, false},       {0, 0, {"X", 1, -1}, false},
        {16, 1, {"D", 1, 16}, true},      {0, 1, {"M", 1, -1}, true},        // no bit in the file
    };
    for (const Case& c : cases) {
        const auto text = DeviceFile::Format("l", 30, 0, {Group("G", c.width, c.coils, 1, {c.item})});
        EXPECT_EQ(text.has_value(), c.written) << c.item.address << "." << c.item.bit << " width " << c.width;
    }
}

// Names of any length: the editor's writer ends a line every 100 names, and every line reads
// back whole, the next group too.
TEST_F(DeviceDir, LongNamesOnLongLinesReadBackWhole)
{
    // 101 items are just what the first line takes. Each name starts with its index, which keeps
    // it distinct, and is padded to 3000 bytes.
    AddrGroup big = Group("Big", 0, 0, 1, {});
    for (int i = 0; i < 101; ++i)
        big.items.push_back({std::to_string(i) + std::string(3000 - std::to_string(i).size(), 'n'), i / 16, i % 16});
    const AddrGroup normal = Group("D", 16, 1, 1, {{"D0", 1, 0}, {"D1", 2, 0}});
    Fields(doc).m_strDllName = "ModBus Slave.dll";
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{big, normal};
    const std::string path = DeviceFile::DevicePath("Long");
    ASSERT_TRUE(doc.WriteAddressTable(path));
    const std::string bytes = ReadFileBytes(path);
    // The start of the item line: past the line end that closes the LIST line of "Big".
    const size_t first = bytes.find("\r\n", bytes.find("LIST:Big")) + 2;
    // 101 names of 3000 bytes make 303000, and the addresses, bits and separators come on top.
    EXPECT_GT(bytes.find("\r\n", first) - first, size_t(303000));  // the 101 names on one line

    // A second document does the reading, so the table compared can only come from the file.
    CKelmTextDoc back;
    back.SetUi(&ui);
    ASSERT_TRUE(back.LoadDeviceFile(path));
    EXPECT_TRUE(Fields(back).m_addrGroups == (std::vector<AddrGroup>{big, normal}));
    EXPECT_TRUE(ui.messages.empty());
}

// A hand-made file: one line of 200,000 bytes, items split across it and the next line.
TEST_F(DeviceDir, LineOf200000BytesIsReadWhole)
{
    std::string line;
    std::vector<AddrItem> items;
    for (int i = 0;; ++i) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "E%d=%x;", i, i & 0xFFFF);
        if (line.size() + std::strlen(buf) > 199900)
            break;
        items.push_back({"E" + std::to_string(i), i & 0xFFFF, 0});
        line += buf;
    }
    // Blanks fill the line up to 199994 bytes, and "tail=1" brings it to exactly 200000. The next
    // line starts with "A;", so the item's address joins across the line end to 1A. The blanks in
    // front must not become part of the name.
    line.resize(200000 - 6, ' ');
    line += "tail=1";
    items.push_back({"tail", 0x1A, 0});
    const std::string path = DeviceFile::DevicePath("Hand");
    PutFile(path, kHead + "LIST:E;16;1;1;\r\n" + line + "\r\nA;\r\nEND:\r\nLIST:F;16;1;1;\r\nF0=2;\r\nEND:\r\n");
    ASSERT_TRUE(doc.LoadDeviceFile(path));
    ASSERT_EQ(Fields(doc).m_addrGroups.size(), 2u);
    EXPECT_TRUE(Fields(doc).m_addrGroups[0].items == items);
    EXPECT_EQ(Fields(doc).m_addrGroups[1].items.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DeviceDir, WriteReadBackSameTableAndBytes)
{
    std::vector<AddrGroup> groups = {
        Group("X", 0, 0, 1, {}),
        Group(ToGbk(QStringLiteral("输入")), 0, 1, 1, {}),
        Group("D", 16, 1, 1, {}),
        Group("L", 32, 1, 2, {}),
        Group("Empty", 16, 1, 1, {}),
    };
    // 300 items cross both line breaks, after 101 and after 201 items. X spreads over bits (X17 is
    // address 1, bit 1), D counts down from the largest address, and L takes every second address,
    // in keeping with its step of 2.
    for (int i = 0; i < 300; ++i) {
        groups[0].items.push_back({"X" + std::to_string(i), i / 16, i % 16});
        groups[1].items.push_back({ToGbk(QStringLiteral("点")) + std::to_string(i), i, 0});
        groups[2].items.push_back({"D" + std::to_string(i), 0xFFFF - i, 0});
        groups[3].items.push_back({"L" + std::to_string(i), 2 * i, 0});
    }
    Fields(doc).m_strDllName = "ModBus Slave.dll";
    Fields(doc).m_nCommBuffLen = 256;
    Fields(doc).m_nHighFront = 1;
    Fields(doc).m_addrGroups = groups;
    const std::string path = DeviceFile::DevicePath("Round trip");
    ASSERT_TRUE(doc.WriteAddressTable(path));
    const std::string first = ReadFileBytes(path);

    CKelmTextDoc back;
    back.SetUi(&ui);
    ASSERT_TRUE(back.LoadDeviceFile(path));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Fields(back).m_strDllName, "ModBus Slave.dll");
    // The test does not set this member; the file's header carries CANEDIT:1.
    EXPECT_EQ(Fields(back).m_nCanEdit, 1);
    EXPECT_EQ(Fields(back).m_nCommBuffLen, 256);
    EXPECT_EQ(Fields(back).m_nHighFront, 1);
    EXPECT_TRUE(Fields(back).m_addrGroups == groups);
    // Writing the table that was just read must give the same bytes, so neither direction may drop
    // or reorder anything.
    ASSERT_TRUE(back.WriteAddressTable(path));
    EXPECT_EQ(ReadFileBytes(path), first);
}

TEST_F(DeviceDir, FailedWriteLeavesOldFileWhole)
{
    const std::string path = DeviceFile::DevicePath("Keep");
    Fields(doc).m_strDllName = "lib.so";
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{Group("D", 16, 1, 1, {{"D0", 0, 0}})};
    ASSERT_TRUE(doc.WriteAddressTable(path));
    const std::string before = ReadFileBytes(path);

    // Edit() gives write access to the stored groups. The "=" in the name makes the table
    // impossible to write, at a time when a good file already lies at the path; that file must
    // keep its bytes.
    Fields(doc).m_addrGroups.Edit()[0].items[0].name = "D=0";
    EXPECT_FALSE(doc.WriteAddressTable(path));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(ui.messages, std::vector<int>{61250});

    ui.messages.clear();
    // A missing folder is not created; the write fails with the same message number.
    EXPECT_FALSE(doc.WriteAddressTable(m_dir.path().toStdString() + "/no/such/dir/x.add"));
    EXPECT_EQ(ui.messages, std::vector<int>{61250});
}

TEST(DevicePath, NamesAreJudgedByCharactersNotBytes)
{
    // The literals here are UTF-8 and the names under test GBK. The bytes of three characters are
    // asserted first, because the cases below prove something only if a trail byte really equals a
    // separator.
    const auto gbk = [](const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); };
    // 東 is 0x96 0x7C, 纜 0xC0 0x7C and 淺 0x9C 0x5C: trail bytes that equal "|" and "\".
    ASSERT_EQ(gbk("東"), std::string("\x96\x7C", 2));
    ASSERT_EQ(gbk("纜"), std::string("\xC0\x7C", 2));
    ASSERT_EQ(gbk("淺"), std::string("\x9C\x5C", 2));
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"Modbus RTU", true},
        {"", true},  // names Device/Communication.add, which need not exist
        {gbk("東"), true},
        {gbk("纜"), true},
        {gbk("淺"), true},
        {gbk("億禱縷 PLC"), true},
        {"v1..2", true},
        {"..", true},  // "..Communication.add" stays inside Device/
        {gbk("東") + "..", true},
        {std::string("\x81\x5C", 2), true},
        {"a/b", false},
        {"../x", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"a:b", false},
        {"a*", false},
        {"a?", false},
        {"a\"b", false},
        {"a<b>", false},
        {"a|b", false},
        {"a\rb", false},
        {"a\nb", false},
        {gbk("東") + "|", false},
        {gbk("淺") + "\\x", false},
        // A lead byte without a trail in range is one character, and what follows is judged alone.
        {"\x81/x", false},
        {std::string("\x81\0", 2), false},
        {"x\x81", true},
    };
    for (const Case& c : cases) {
        // The name is turned back into UTF-8 for the failure message, where GBK bytes would be
        // unreadable.
        SCOPED_TRACE(FromGbk(c.name).toStdString());
        EXPECT_EQ(DeviceFile::IsValidDeviceName(c.name), c.valid);
        // A refused name gives an empty path, for device and preset files alike, so a caller can
        // recognise it by that.
        EXPECT_EQ(DeviceFile::DevicePath(c.name).empty(), !c.valid);
        EXPECT_EQ(PresetFiles::RegPath(c.name).empty(), !c.valid);
        // With the suffix both rules agree: "" and ".." become ".dll" and "...dll", which are
        // plain file names. Without it they differ, as the last loop shows.
        EXPECT_EQ(DeviceFile::IsValidLibraryName(c.name + ".dll"), c.valid);
    }
    // The file name is the name's own characters.
    const std::string path = DeviceFile::DevicePath(gbk("東"));
    // Only the end of the path is compared, as the folder in front depends on where the
    // application folder points.
    EXPECT_EQ(path.substr(path.size() - std::string("/Device/東Communication.add").size()), "/Device/東Communication.add");
    EXPECT_EQ(DeviceFile::FileNamePart(gbk("纜")), "纜");

    EXPECT_TRUE(DeviceFile::IsValidLibraryName("ModBus Slave.dll"));
    EXPECT_TRUE(DeviceFile::IsValidLibraryName(" lib"));
    EXPECT_TRUE(DeviceFile::IsValidLibraryName("v1..2.dll"));
    // A library name is the whole file name: "." and ".." would name folders.
    for (const char* bad : {"", ".", "..", "../evil.so", "/lib/evil.so", "a/b", "a\\b", "a|b.dll"})
        EXPECT_FALSE(DeviceFile::IsValidLibraryName(bad)) << bad;
}

TEST_F(DeviceDir, OverLongNameFailsCleanly)
{
    // 300 letters are a valid name by its characters, so the path is not empty. The file name is
    // longer than the 255 bytes common file systems allow, so each call fails only when it touches
    // the file.
    const std::string path = DeviceFile::DevicePath(std::string(300, 'n'));
    ASSERT_FALSE(path.empty());
    Fields(doc).m_strDllName = "lib.so";
    EXPECT_FALSE(doc.WriteAddressTable(path));
    EXPECT_FALSE(doc.LoadDeviceFile(path));
    EXPECT_FALSE(doc.ReadAddressTable(path));
    // Writing and loading report 61250, reading the address table alone reports 61252.
    EXPECT_EQ(ui.messages, (std::vector<int>{61250, 61250, 61252}));
}

TEST_F(DeviceDir, BadAndOddFiles)
{
    const std::string okGroup = "LIST:D;16;1;1;\r\nD0=1;D1=2;\r\nEND:\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        // One 61250 means that the header gave no usable library name. Two mean that the header
        // passed and the address section then failed.
        std::vector<int> messages;
        // Groups closed by END before the failure stay in the document, so a refused file can
        // still leave one.
        size_t groups;
    };
    // "100000000" is 2 to the power of 32, whose low 32 bits are 0; a range check after wrapping
    // would let it pass. A missing END is no failure as long as a later group is closed: E gets
    // lost, F is read, and with D that makes 2 groups.
    const std::vector<Case> cases = {
        {"whole", kHead + okGroup, true, {}, 1},
        {"empty file", "", false, {61250}, 0},
        {"cut in the header", kHead.substr(0, 20), false, {61250}, 0},
        {"cut before the marker", kHead.substr(0, kHead.size() - 11), false, {61250, 61250}, 0},
        // A file that ends inside a group or an item is no shorter table.
        {"cut inside a group head", kHead + "LIST:D;1", false, {61250, 61250}, 0},
        {"cut inside the items", kHead + okGroup + "LIST:E;16;1;1;\r\nE0=1;E1", false, {61250, 61250}, 1},
        {"cut before END", kHead + okGroup + "LIST:E;16;1;1;\r\nE0=1;\r\n", false, {61250, 61250}, 1},
        {"an item without its ; at the end", kHead + "LIST:D;16;1;1;\r\nD0=1;D2=3\r\nEND:\r\n", false, {61250, 61250}, 1},
        {"missing END of the last group", kHead + okGroup + "LIST:E;16;1;1;\r\nE0=1;\r\nLIST:F;16;1;1;\r\nF0=2;\r\nEND:\r\n", true, {}, 2},
        {"bad hex", kHead + okGroup + "LIST:E;16;1;1;\r\nE0=1g;\r\nEND:\r\n", false, {61250, 61250}, 1},
        {"blank inside the address", kHead + "LIST:E;16;1;1;\r\nE0=1 2;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"item without =", kHead + "LIST:E;16;1;1;\r\nE0;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"name with =", kHead + "LIST:E;16;1;1;\r\na=b=1;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"no DLLNAME", "CANEDIT:1;\r\n[ADDRESS]\r\n", false, {61250}, 0},
        {"empty DLLNAME", "DLLNAME:;\r\n[ADDRESS]\r\n", false, {61250}, 0},
        {"DLLNAME without ;", "DLLNAME:lib\r\n[ADDRESS]\r\n", false, {61250}, 0},
        {"DLLNAME with a path", "DLLNAME:../../tmp/evil.so;\r\n[ADDRESS]\r\n", false, {61250}, 0},
        // Only what a group can address: 16-bit addresses, bits 0 to F, leading zeros allowed.
        {"address of 17 bits", kHead + okGroup + "LIST:E;16;1;1;\r\nE0=10000;\r\nEND:\r\n", false, {61250, 61250}, 1},
        {"address that wraps to 0", kHead + "LIST:E;16;1;1;\r\nE0=100000000;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"bit 16", kHead + "LIST:X;0;0;1;\r\nX0=10.10;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"bit that is no number", kHead + "LIST:X;0;0;1;\r\nX0=10.z;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"bit with a second dot", kHead + "LIST:X;0;0;1;\r\nX0=10.1.2;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"bit 16 in a word group", kHead + "LIST:D;16;1;1;\r\nD0=1.10;\r\nEND:\r\n", false, {61250, 61250}, 0},
        {"the largest address and bit", kHead + "LIST:X;0;0;1;\r\nX0=0000ffff.0f;X1=FFFF.F;X2=0.;\r\nEND:\r\n", true, {}, 1},
        {"NULs and high bytes", std::string("DLLNAME:l;\r\n[ADDRESS]\r\nLIST:\0\xff;\r\n\xff\xfe=\0;\r\nEND:\r\n", 43), false, {61250, 61250}, 0},
        {"a line of any length is read", "DLLNAME:l;\r\n" + std::string(65535, 'x') + "\r\n[ADDRESS]\r\n" + okGroup, true, {}, 1},
    };
    const std::string path = DeviceFile::DevicePath("Case");
    for (const Case& c : cases) {
        PutFile(path, c.text);
        // A new document and message list per case, so that groups or messages of one case cannot
        // count for the next. Only the file's path is reused.
        CKelmTextDoc d;
        RecordingUi u;
        d.SetUi(&u);
        EXPECT_EQ(d.LoadDeviceFile(path), c.ok) << c.what;
        EXPECT_EQ(u.messages, c.messages) << c.what;
        EXPECT_EQ(Fields(d).m_addrGroups.size(), c.groups) << c.what;
    }
}

TEST(DeviceFileRead, SectionRules)
{
    std::vector<AddrGroup> g;
    // Mixes "\n" and "\r\n", which must both end a line. Two groups come out, because "Early"
    // stands before the marker; the second marker, between the groups, changes nothing.
    const std::string text =
        "LIST:Early;16;1;1;\nE0=1;\nEND:\n"  // before the marker: ignored
        "  [ADDRESS] rest ignored\n"
        "END:\n"                               // outside a group: ignored
        "garbage outside a group\n"
        "LIST:  Bits  ;0;0;1;\r\n"
        "X0=1\n"                               // split item: name, "=", 1 ...
        "A;X1 = 2.f ;\r\n"                     // ... then A and ";"
        "\r\n"
        "x2=;X3=ff.;\n"                        // empty address passes, empty bit is 0
        "END:\n"
        "[ADDRESS]\n"
        "LIST:W;16;1;1\n"                      // last field without ';'
        "w=FFFF;\n"
        "END:\n";
    ASSERT_EQ(DeviceFile::ParseAddressSection(text, g), DeviceFile::ReadResult::Ok);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].name, "Bits");
    EXPECT_EQ(g[0].width, 0);
    EXPECT_EQ(g[0].hasCoilCmds, 0);
    // "1" and "A" from two lines join to 0x1A. "X1 = 2.f " loses the blanks around its name and
    // value and gives address 2, bit 15. The letter case of "x2" is kept.
    EXPECT_EQ(g[0].items, (std::vector<AddrItem>{{"X0", 0x1A, 0}, {"X1", 2, 15}, {"x2", 0, 0}, {"X3", 0xFF, 0}}));
    EXPECT_EQ(g[1].addrStep32, 1);
    EXPECT_EQ(g[1].items, (std::vector<AddrItem>{{"w", 0xFFFF, 0}}));

    // Items gathered before a LIST whose group has no END go to the next group.
    g.clear();
    ASSERT_EQ(DeviceFile::ParseAddressSection("[ADDRESS]\nLIST:A;16;1;1;\na=1;\nLIST:B;16;1;1;\nb=2;\nEND:\n", g),
              DeviceFile::ReadResult::Ok);
    // It is END that adds a group, so A, which has none, does not appear. Its item "a" was already
    // gathered and ends up in B beside "b".
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].name, "B");
    EXPECT_EQ(g[0].items.size(), 2u);

    g.clear();
    EXPECT_EQ(DeviceFile::ParseAddressSection("LIST:A;16;1;1;\nEND:\n", g), DeviceFile::ReadResult::NoSection);
    EXPECT_TRUE(g.empty());
}

TEST(DeviceFileRead, HeaderRules)
{
    // Blanks before a key are skipped, but keys are matched by case, so "dllname" does not replace
    // the last DLLNAME. The blank after a colon does not disturb a number (" 64" is 64) but stays
    // in the library name. "CANEDIT:x" holds no number and reads as 0.
    const auto h = DeviceFile::ParseHeader(
        "  DLLNAME: first.dll;\r\n"
        "COMMBUFFLTH: 64;\r\n"
        "CANEDIT:x;\r\n"
        "[ADDRESS]\r\n"
        "HIGHFRONT:1;\r\n"   // after the marker: still read
        "DLLNAME: last.dll;\r\n"
        "dllname:lower.dll;\r\n");
    EXPECT_TRUE(h.hasDllName);
    EXPECT_EQ(h.dllName, " last.dll");  // blank kept, last one wins
    EXPECT_EQ(h.commBuffLen, 64);
    EXPECT_EQ(h.canEdit, 0);
    EXPECT_EQ(h.highFront, 1);

    CKelmTextDoc doc;  // absent keys keep the members
    const auto none = DeviceFile::ParseHeader("DLLNAME:l;\n");
    EXPECT_FALSE(none.canEdit || none.commBuffLen || none.highFront);
}

TEST_F(DeviceDir, MissingFileKeepsTable)
{
    // The table is filled first, so that one surviving group shows that a missing file leaves the
    // table in memory alone.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{Group("D", 16, 1, 1, {})};
    EXPECT_FALSE(doc.ReadAddressTable(DeviceFile::DevicePath("Absent")));
    EXPECT_EQ(ui.messages, std::vector<int>{61252});
    EXPECT_EQ(Fields(doc).m_addrGroups.size(), 1u);
}

TEST_F(DeviceDir, PathNamesNeverReachOutsideTheFolder)
{
    // A device file one level up, where "../x" would lead.
    const std::string outside = m_dir.path().toStdString() + "/xCommunication.add";
    PutFile(outside, kHead);
    Fields(doc).m_strDllName = "lib.so";
    // DevicePath refuses "../x" and returns an empty path, so loading and writing both fail
    // without reaching the file above. That file is a whole header naming another library, hence
    // the checks that its bytes and the document's "lib.so" are unchanged.
    EXPECT_FALSE(doc.LoadDeviceFile(DeviceFile::DevicePath("../x")));
    EXPECT_FALSE(doc.WriteAddressTable(DeviceFile::DevicePath("../x")));
    EXPECT_EQ(ReadFileBytes(outside), kHead);
    EXPECT_EQ(ui.messages, (std::vector<int>{61250, 61250}));
    EXPECT_EQ(Fields(doc).m_strDllName, "lib.so");
}

TEST(DevicePath, GbkNamesBecomeUtf8FileNames)
{
    const std::string gbk = ToGbk(QString::fromUtf8("设备甲"));
    // The document's GBK bytes must not reach the disk as they are: the file name carries the same
    // characters in UTF-8.
    const std::string path = DeviceFile::DevicePath(gbk);
    EXPECT_EQ(path.substr(path.size() - std::string("设备甲Communication.add").size()), "设备甲Communication.add");
    EXPECT_NE(PresetFiles::DTextPath(gbk).find("PreSetDText/设备甲PreSetDText.psd"), std::string::npos);
}

TEST_F(DeviceDir, ProjectOnADeviceNamedEastFindsItsFileAndPresets)
{
    // 東 is 0x96 0x7C in GBK: its trail byte is a "|".
    const std::string east = ToGbk(QString::fromUtf8("東"));
    // The fixture makes only the Device folder, so both preset folders have to exist before files
    // are put into them.
    QDir(m_dir.path()).mkdir("PreSetDText");
    QDir(m_dir.path()).mkdir("PreSetReg");
    const std::string root = m_dir.path().toStdString() + "/";
    PutFile(root + "Device/東Communication.add", kHead + "LIST:D;16;1;1;\r\nD0=0;\r\nEND:\r\n");
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end. The literals are split before the letter D because a hex escape takes all hex
    // digits that follow: "\x02D" would be a single escape.
    PutFile(root + "PreSetDText/東PreSetDText.psd", std::string("\x00\x01\x02" "DX" "\x00\x07\x00\x00\x02", 10));
    PutFile(root + "PreSetReg/東PreSetReg.psd", std::string("\x00\x01\x00\x01" "D" "\x00\x05\x01\x01\x04\x01", 11));

    CKelmTextDoc source;
    Fields(source).m_strDevice = east;
    // The project exists in memory only and names the device. The address table and the presets
    // checked below come from the files found through that name while the project loads.
    CFile f;
    f.OpenBytes(ProjectFileBytes(source, 1, 1));
    // On failure the first message number is printed, as the return value alone does not tell
    // which step refused.
    ASSERT_EQ(LoadProject(doc, f), 1) << (ui.messages.empty() ? 0 : ui.messages.front());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Fields(doc).m_strDevice, east);
    ASSERT_EQ(Fields(doc).m_addrGroups.size(), 1u);
    EXPECT_EQ(Fields(doc).m_addrGroups[0].name, "D");
    EXPECT_EQ(Fields(doc).m_presetDTexts.size(), 1u);
    ASSERT_EQ(Fields(doc).m_presetRegs.size(), 1u);
    EXPECT_EQ(Fields(doc).m_presetRegs[0].address, 5);
}

// Device and preset files are read only when they are regular files within their bound: a FIFO
// is refused without waiting for a writer, a device or an over-long file without reading it.
TEST_F(DeviceDir, OnlyRegularFilesWithinTheBoundAreRead)
{
    const std::string fifoPath = DeviceFile::DevicePath("Fifo");
    // A FIFO without a writer would hold up a plain open for reading. The guard creates it, and
    // Blocked() is asked after all reads have been tried.
    testcommon::FifoGuard fifo(fifoPath);
    ASSERT_TRUE(fifo.Made());
    const std::string zeroPath = DeviceFile::DevicePath("Zero");
    // /dev/zero never ends, so reading up to the end would not finish. The link has an ordinary
    // device file name, which leaves the kind of file behind it as the reason to refuse.
    ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(zeroPath)));
    // A good table followed by a hole and a line end, one byte past the bound.
    const std::string longPath = DeviceFile::DevicePath("Long");
    PutFile(longPath, kHead + "LIST:D;16;1;1;\r\nD0=1;\r\nEND:\r\n");
    {
        // The inner block closes the file, so its full length is on disk before the readers open
        // it.
        QFile f(QString::fromStdString(longPath));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Writing two bytes from position kMaxFileBytes - 1 makes the file kMaxFileBytes + 1 long.
        // The table at its start is a good one, so only the length can be the reason for the
        // refusal.
        ASSERT_TRUE(f.seek(qint64(DeviceFile::kMaxFileBytes) - 1));
        f.write("\r\n");
    }
    for (const std::string& path : {fifoPath, zeroPath, longPath}) {
        CKelmTextDoc d;
        RecordingUi u;
        d.SetUi(&u);
        EXPECT_FALSE(d.LoadDeviceFile(path)) << path;
        EXPECT_FALSE(d.ReadAddressTable(path)) << path;
        // Both readers refuse the same path, each with its own number: LoadDeviceFile first, then
        // ReadAddressTable.
        EXPECT_EQ(u.messages, (std::vector<int>{61250, 61252})) << path;
        EXPECT_EQ(Fields(d).m_addrGroups.size(), 0u) << path;
    }

    // The preset files the same.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("PreSetDText"));
    testcommon::FifoGuard presets(PresetFiles::DTextPath("Fifo"));
    ASSERT_TRUE(presets.Made());
    // Starts with one record, to show that a failed read empties the list and does not leave old
    // presets in it.
    std::vector<PreSetDTextRecord> records(1);
    EXPECT_FALSE(PresetFiles::ReadDText(PresetFiles::DTextPath("Fifo"), records));
    EXPECT_TRUE(records.empty());

    EXPECT_FALSE(fifo.Blocked());
    EXPECT_FALSE(presets.Blocked());

    // What the reader would refuse is not written either.
    Fields(doc).m_strDllName = "lib.so";
    // The name alone is as long as the whole bound, so header and separators push the text past
    // it. It consists of plain letters, so the size is the only thing to refuse.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{Group("D", 16, 1, 1, {{std::string(DeviceFile::kMaxFileBytes, 'n'), 1, 0}})};
    const std::string bigPath = DeviceFile::DevicePath("Big");
    EXPECT_FALSE(doc.WriteAddressTable(bigPath));
    EXPECT_EQ(ui.messages, std::vector<int>{61250});
    // A refused table must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(bigPath)));
}
