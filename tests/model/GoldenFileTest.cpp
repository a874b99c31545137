// Project and device files against files worked out by hand from the format: the files of
// tests/data/golden, each explained field by field in the .txt beside it. The writer's
// output must equal them byte for byte, and the reader must give back what they hold.
#include "common/ProjectFixture.h"
#include "common/DocFields.h"

#include "model/DeviceFile.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"

#include <functional>

namespace golden {

using modelfx::ModbusRtuTable;
using modelfx::SmallDeviceTable;

// Taken from the source tree, not from the golden folder: the device file in the data folder is
// itself the expected result for the Modbus RTU table. QUARN_SOURCE_DIR has to be a string
// literal, since it is joined to the path by the compiler.
const std::string kShippedDevice = QUARN_SOURCE_DIR "/data/Device/Modbus RTUCommunication.add";

// Returns the whole file as bytes. A missing file gives an empty string and a recorded failure,
// not an abort, because the ASSERT macros cannot be used in a function that returns a value; the
// caller's comparison then runs against nothing.
std::string Golden(const std::string& name)
{
    const std::string bytes = ReadFileBytes(QUARN_SOURCE_DIR "/tests/data/golden/" + name);
    EXPECT_FALSE(bytes.empty()) << name << " is missing";
    return bytes;
}

// The literals in this source are UTF-8, while the document keeps its texts as GBK bytes, so the
// text goes through a QString. Lengths differ between the two: a three-character title takes 9
// bytes in UTF-8 and 6 in GBK.
std::string Gbk(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// A program folder holding the committed device files, not the writer's.
class GoldenDir : public ProgramDir {
public:
    // The base constructor runs first, so the files put here replace whatever it left under the
    // same names. The reading tests therefore do not depend on the device file writer being right.
    GoldenDir() : ProgramDir(SmallDeviceTable(), "Small")
    {
        modelfx::PutFile(File("Device/SmallCommunication.add"), Golden("SmallCommunication.add"));
        modelfx::PutFile(File("Device/Modbus RTUCommunication.add"), ReadFileBytes(kShippedDevice));
    }
};

// Smallest project: one lamp on screen 1. Things left unset are part of the test as well, because
// the file must then hold the defaults, such as the round shape and the default screen title that
// OneLampReads looks for.
void BuildOneLamp(CKelmTextDoc& doc)
{
    Fields(doc).m_strDevice = "Modbus RTU";
    Fields(doc).m_addrGroups = ModbusRtuTable();
    auto* lamp = Put(doc, 1, ELEM_LAMP, new CLampElement);
    lamp->SetPos(8, 16);
    lamp->SetSize(16, 16);
    lamp->m_strGroup = "M";
    lamp->m_strName = "M5";
    lamp->m_strType = Gbk("位元件");
    lamp->SetPositive(1);
}

// Fills a document with each element kind of the format plus alarms, global buttons, passwords and
// settings. Values are chosen to differ from the defaults and from each other where possible, so
// that swapped or skipped fields show. A value changed here has to change in the golden file and
// in EveryKindReads too.
void BuildEveryKind(CKelmTextDoc& doc)
{
    Fields(doc).m_strDevice = "Small";
    Fields(doc).m_addrGroups = SmallDeviceTable();

    // The screens are built as local records and reach the document only through ProjectBuilder at
    // the end of the screen part, so each element must be put on its screen before that.
    ScreenRecord s1 = NewScreen(1, Gbk("主画面"));
    // Neighbours are given by screen number, not by position, and may name screens that come
    // later: 1 points to 2 and 3 before either of them exists.
    s1.upScreen = 2;
    s1.downScreen = 3;
    s1.port = 1;

    auto* key = Put(s1, ELEM_FUNCKEY, new CFuncKeyElement);
    key->SetSize(16, 16);
    key->m_strGroup = "D";
    key->m_strName = "D100";
    key->m_strType = Gbk("16位字元件");
    key->m_nWidth = 16;
    key->SetReverse(1);
    key->SetStation(2);
    // A coil action next to a register function: the two are stored apart, and the reader must
    // return both whatever the function is.
    key->SetAction(CoilAction::MomentaryOn);
    key->SetFunction(KeyFunction::SetRegister);
    key->SetHandShape(1);
    key->SetEncrypted(1);
    key->SetKeyCode(2);
    key->m_nPwdLevel = 1;
    // 300 does not fit into one byte, so this shows that the target screen is stored in two.
    key->m_nTargetScreen = 300;
    key->SetFormat(2);
    key->m_nValue = -2;
    key->m_nStep = 5;
    key->m_nLimit = 1000;

    auto* lamp = Put(s1, ELEM_LAMP, new CLampElement);
    lamp->SetPos(16, 0);
    lamp->SetSize(32, 32);
    lamp->m_strGroup = "X";
    lamp->m_strName = "X1F";
    lamp->m_strType = Gbk("位元件");
    lamp->SetDoubleSize(1);
    lamp->SetRound(0);
    lamp->SetPositive(1);
    lamp->SetStation(3);

    auto* reg = Put(s1, ELEM_REGISTER, new CRegisterElement);
    reg->SetPos(48, 0);
    reg->SetSize(64, 16);
    reg->m_nPwdLevel = 2;
    reg->m_strGroup = "DL";
    reg->m_strName = "DL4";
    reg->m_strType = Gbk("32位字元件");
    reg->m_nWidth = 32;
    reg->SetDigits(8);
    reg->SetDecimals(2);
    reg->SetSigned(1);
    reg->SetScaled(1);
    reg->SetAlign(1);
    reg->SetStation(4);
    reg->SetSettable(1);
    reg->SetEncrypted(1);
    // The raw range goes past 16 bits (100000 is more than 65535) and below zero, so it needs the
    // full 32-bit fields of the record.
    reg->m_nRawMax = 100000;
    reg->m_nRawMin = -100;
    reg->m_nEngMax = 5000;
    reg->m_nEngMin = 0;
    // Eight digits as set above, two of them decimals; the sign and the point are not counted.
    reg->SetText("+000123.45");

    // The constructor argument picks the form: false gives one fixed text, true a list of texts,
    // each with the value that selects it.
    auto* st = Put(s1, ELEM_TEXT, new CTextElement(false));
    st->SetPos(0, 32);
    st->SetSize(48, 16);
    st->SetReverse(true);
    st->SetText(Gbk("文本串"));

    ScreenRecord s3 = NewScreen(3, "");
    s3.upScreen = 1;
    s3.downScreen = 2;

    auto* bitText = Put(s3, ELEM_TEXT, new CTextElement(true));
    bitText->SetSize(16, 16);
    bitText->SetStation(5);
    // Width 0 goes with a binding to a bit; the word bindings here use 16 and 32.
    bitText->m_nWidth = 0;
    bitText->m_strGroup = "X";
    bitText->m_strName = "X2";
    bitText->m_strType = Gbk("位元件");
    // Set explicitly because hexadecimal is the default of this form, as the text in plain mode
    // shows when it is read back.
    bitText->SetHex(false);
    bitText->AddEntry(Gbk("关"), "0");
    bitText->AddEntry(Gbk("开"), "1");

    auto* wordText = Put(s3, ELEM_TEXT, new CTextElement(true));
    wordText->SetPos(32, 0);
    wordText->SetSize(64, 16);
    wordText->m_strGroup = "D";
    wordText->m_strName = "D1";
    wordText->m_strType = Gbk("16位字元件");
    wordText->SetHex(false);
    wordText->SetSigned(true);
    wordText->SetReverse(true);
    wordText->AddEntry(Gbk("负一"), "-1");
    // Stands in the middle on purpose. An entry without a value is left out on saving, so the
    // later ones move up: 0 comes back at index 1 and 32767 at index 2. The entry for "0" shows
    // that zero is not taken for a missing value.
    wordText->AddEntry(Gbk("空"), "");
    wordText->AddEntry(Gbk("零"), "0");
    wordText->AddEntry(Gbk("最大"), "32767");

    auto* bar = Put(s3, ELEM_CHART, new CChartElement(false));
    bar->SetPos(100, 0);
    bar->SetSize(16, 48);
    bar->SetStation(6);
    bar->m_strGroup = "D";
    bar->m_strName = "D300";
    bar->m_strType = Gbk("16位字元件");
    bar->SetSigned(true);
    bar->SetDirection(CChartElement::DirLeft);
    // Negative in a 16-bit chart: the stored word is 65536 - 100 = 65436, and the reader does not
    // turn it back into -100.
    bar->m_nZero = -100;
    bar->m_nFull = 1000;

    auto* line = Put(s3, ELEM_CHART, new CChartElement(true));
    line->SetPos(120, 0);
    line->SetSize(56, 48);
    line->SetStation(7);
    line->m_strGroup = "DL";
    line->m_strName = "DL2";
    line->m_strType = Gbk("32位字元件");
    line->m_nWidth = 32;
    line->SetHex(true);
    line->m_nSamples = 6;
    line->m_nInterval = 300;
    line->m_nZero = 0;
    line->m_nFull = 100000;
    line->BuildPreviewPoints();

    ScreenRecord s2 = NewScreen(2, "Pic");
    s2.upScreen = 3;
    s2.downScreen = 1;
    auto* pic = Put(s2, ELEM_PICTURE, new CPictureElement);
    // 16 pixels at 1 bit make 2 bytes per row, and 4 rows make the 8 bytes given below. If width,
    // height or depth change, the row length and the data must change with them.
    pic->m_bm = PictureBitmap{0, 16, 4, 2, 1, 1, 0};
    pic->m_bits = {0xF0, 0x0F, 0x0F, 0xF0, 0xAA, 0x55, 0x00, 0xFF};
    pic->SetPos(8, 8);
    pic->SetSize(16, 4);

    // Screen 3 comes before screen 2 so that file order and number order differ. With 1, 2, 3 a
    // reader that mixed up position and number would pass unnoticed.
    ProjectBuilder(doc).Records({s1, s3, s2});

    AlarmSegment x;
    x.station = "3";
    x.port = "1";
    x.groupName = "X";
    x.startIndex = "1";
    // The list ends with a blank entry after the real alarms, and the loaded segments have it
    // again.
    x.entries = {{"X1", Gbk("报警一")}, {"X2", "b"}, {}};
    AlarmSegment empty;
    empty.station = "1";
    empty.port = "0";
    empty.groupName = "Y";
    empty.startIndex = "0";
    // Just the blank entry, so this segment has no alarms. Its group cannot be found again from
    // the file, which is why it is read back under another one.
    empty.entries = {{}};
    AlarmSegment y;
    y.station = "255";
    y.port = "1";
    y.groupName = "Y";
    // The start index is a position within the group and not the number in the name: index 2 goes
    // with Y26.
    y.startIndex = "2";
    y.entries = {{"Y26", "z"}, {}};
    Fields(doc).m_alarmSegments = {x, empty, y};
    Fields(doc).m_nAlarmSegSel = 2;

    GlobalButton set;
    // The function starts at bit 2 here, one bit lower than in the flags of the key element: 2 <<
    // 2 is 8 and stands for SetRegister.
    set.flags = 2 << 2;
    set.options = 0x04;
    set.station = 2;
    set.registerCount = 1;
    set.targetScreen = 0;
    set.port = 1;
    set.width = 16;
    set.passwordLevel = 1;
    set.numberFormat = 1;
    set.keyCode = 20;
    set.groupName = "D";
    set.elementName = "D100";
    set.typeText = Gbk("16位字元件");
    set.parameter = 0xBEEF;
    set.step = 2;
    // Above 32767, as is the parameter 0xBEEF, so a reader that took these for signed 16-bit
    // numbers would return negative values.
    set.limit = 60000;
    GlobalButton coil;
    // Function 1 and action 2 in one byte: 4 + 64 = 68. They read back as SetCoil and Toggle.
    coil.flags = (1 << 2) | (2 << 5);
    coil.station = 1;
    coil.registerCount = 1;
    coil.targetScreen = 3;
    coil.keyCode = 5;
    coil.groupName = "X";
    coil.elementName = "X1F";
    coil.typeText = Gbk("位元件");
    coil.parameter = 0x12345678;
    coil.step = -1;
    coil.limit = 7;
    Fields(doc).m_globalButtons = {set, coil};
    Fields(doc).m_nGlobalBtnByte = 0x5A;

    // Number, level and text of each password. The second has three digits on purpose: it comes
    // back as "0123", filled up to four.
    Fields(doc).m_passwords = {{1, 1, "0042"}, {2, 2, "123"}, {3, 3, "9999"}};
    Fields(doc).m_nMaxPwdLevel = 3;

    // Fills in the common settings first. The assignments below must follow it, or it could
    // overwrite them.
    SetRichSettings(doc);
    Fields(doc).m_nSaverScreen = 2;
    Fields(doc).m_nStartScreen = 3;
    Fields(doc).m_strCtrlElement = "D300";
    Fields(doc).m_nBaud232 = 9600;
    Fields(doc).m_nProjPassword = 12345678;
    Fields(doc).m_nCommTimeout = 1500;
}

// Project for address mode 0, where elements are bound by the address text and an extra byte and
// not by group and name. The table is set all the same, and the reader consults it for the lamp.
void BuildPlainMode(CKelmTextDoc& doc)
{
    Fields(doc).m_strDevice = "Small";
    Fields(doc).m_addrGroups = SmallDeviceTable();
    ScreenRecord s = NewScreen(1, "plain");

    auto* key = Put(s, ELEM_FUNCKEY, new CFuncKeyElement);
    key->SetSize(16, 16);
    // The same text is given to the register and the line chart below. They return it whole, while
    // the key has room for its low byte only.
    key->m_strAddr = "300";
    key->m_nAddrByte = 1;
    key->SetDoubleSize(1);
    key->SetFunction(KeyFunction::Increment);
    key->SetInvisible(1);
    key->SetKeyCode(4);
    key->m_nWidth = 16;
    key->m_nRegCount = 2;
    key->m_nStep = 10;
    key->m_nLimit = 9999;

    auto* lamp = Put(s, ELEM_LAMP, new CLampElement);
    lamp->SetPos(16, 0);
    lamp->SetSize(16, 16);
    lamp->m_strAddr = "12";
    lamp->m_nAddrByte = 3;

    auto* reg = Put(s, ELEM_REGISTER, new CRegisterElement);
    reg->SetPos(32, 0);
    reg->SetSize(40, 16);
    reg->m_strAddr = "300";
    reg->SetDigits(4);
    reg->SetHex(1);
    reg->SetText("ABCD");

    auto* dyn = Put(s, ELEM_TEXT, new CTextElement(true));
    dyn->SetPos(0, 16);
    dyn->SetSize(32, 16);
    dyn->m_strAddr = "40";
    dyn->m_nAddrByte = 2;
    dyn->AddEntry("A", "10");
    dyn->AddEntry("B", "20");

    auto* bar = Put(s, ELEM_CHART, new CChartElement(false));
    bar->SetPos(40, 16);
    bar->SetSize(16, 48);
    bar->m_strAddr = "123";
    bar->SetDirection(CChartElement::DirDown);
    bar->m_nFull = 500;

    auto* line = Put(s, ELEM_CHART, new CChartElement(true));
    line->SetPos(64, 16);
    line->SetSize(56, 48);
    line->m_strAddr = "300";
    line->m_nLineRegCount = 2;
    line->SetSigned(true);
    line->m_nZero = -50;
    line->m_nFull = 50;
    line->BuildPreviewPoints();

    ProjectBuilder(doc).Records({s});
}

// One row for the writer test: the golden file, the function that builds the matching document,
// and the address mode it has to be written in.
struct GoldenProject {
    const char* file;
    void (*build)(CKelmTextDoc&);
    int addressMode;
};

// The mode belongs to the file. Written in the other mode, the same document would get different
// binding bytes and the comparison would fail.
const GoldenProject kProjects[] = {
    {"one_lamp.kdf", BuildOneLamp, 1},
    {"every_kind.kdf", BuildEveryKind, 1},
    {"plain_mode.kdf", BuildPlainMode, 0},
};

// Loads a golden project into a document that shows it through `ui`.
void LoadGolden(CKelmTextDoc& doc, ViewUi& ui, const char* file, LoadInfo* info)
{
    ui.Attach(doc);
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Otherwise they would go on to check a document that
    // was not loaded.
    ASSERT_EQ(LoadBytes(doc, Golden(file), info), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// Finds an element by screen number and by its position on that screen. Returns null if the screen
// does not exist, the position is past the end or the kind differs. The kind is checked because
// static_cast checks nothing, so T must be the class that belongs to the kind passed in.
template <class T>
T* ElementAt(CKelmTextDoc& doc, int screen, size_t index, int kind)
{
    const ScreenRecord* s = doc.FindScreen(screen);
    if (!s || index >= s->elements.size() || s->elements[index].kind != kind)
        return nullptr;
    return static_cast<T*>(s->elements[index].element);
}

}  // namespace golden

using namespace golden;

TEST(GoldenFile, WriterGivesTheProjectBytes)
{
    ProgramDir dir;
    for (const GoldenProject& p : kProjects) {
        SCOPED_TRACE(p.file);
        // A new document for every project, so nothing left by the previous builder can reach the
        // next file.
        CKelmTextDoc doc;
        p.build(doc);
        EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, p.addressMode), Golden(p.file)));
        const std::string path = dir.File(p.file);
        // Saved to disk as well, so the path through a real file must give the same bytes as the
        // one in memory.
        ASSERT_EQ(SaveProjectFile(doc, path, 1, {p.addressMode, false}), 1);
        EXPECT_TRUE(SameBytes(ReadFileBytes(path), Golden(p.file)));
    }
}

TEST(GoldenFile, WriterGivesTheDeviceBytes)
{
    const auto small = DeviceFile::Format("ModBus Slave.dll", 64, 0, SmallDeviceTable());
    // The result may be empty, so it is tested before it is dereferenced in the comparison.
    ASSERT_TRUE(small);
    EXPECT_TRUE(SameBytes(*small, Golden("SmallCommunication.add")));
    const auto shipped = DeviceFile::Format("ModBus Slave.dll", 256, 1, ModbusRtuTable());
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(SameBytes(*shipped, ReadFileBytes(kShippedDevice)));

    // and through the document's writer into a file
    ProgramDir dir;
    CKelmTextDoc doc;
    // WriteAddressTable takes nothing but a path. The library name, buffer length and byte order
    // flag passed to Format above come from the document's fields here, so they must be set before
    // the call.
    Fields(doc).m_strDllName = "ModBus Slave.dll";
    Fields(doc).m_nCommBuffLen = 64;
    Fields(doc).m_nHighFront = 0;
    Fields(doc).m_addrGroups = SmallDeviceTable();
    ASSERT_TRUE(doc.WriteAddressTable(dir.File("Device/SmallCommunication.add")));
    EXPECT_TRUE(SameBytes(ReadFileBytes(dir.File("Device/SmallCommunication.add")), Golden("SmallCommunication.add")));
}

TEST(GoldenFile, DeviceFilesRead)
{
    GoldenDir dir;
    struct Case {
        const char* device;
        int commBuffLen, highFront;
        std::vector<AddrGroup> table;
    } cases[] = {
        {"Small", 64, 0, SmallDeviceTable()},
        {"Modbus RTU", 256, 1, ModbusRtuTable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Declared before the document so that it is destroyed after it: the document keeps a
        // pointer to it.
        modelfx::RecordingUi ui;
        CKelmTextDoc doc;
        doc.SetUi(&ui);
        // DevicePath gets only the device name, so the folder has to be in place already; this is
        // what dir above is for.
        ASSERT_TRUE(doc.LoadDeviceFile(DeviceFile::DevicePath(c.device)));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Fields(doc).m_strDllName, "ModBus Slave.dll");
        EXPECT_EQ(Fields(doc).m_nCanEdit, 1);
        EXPECT_EQ(Fields(doc).m_nCommBuffLen, c.commBuffLen);
        EXPECT_EQ(Fields(doc).m_nHighFront, c.highFront);
        EXPECT_TRUE(Fields(doc).m_addrGroups == c.table);
    }
}

TEST(GoldenFile, OneLampReads)
{
    GoldenDir dir;
    ViewUi ui;
    CKelmTextDoc doc;
    LoadInfo info;
    ASSERT_NO_FATAL_FAILURE(LoadGolden(doc, ui, "one_lamp.kdf", &info));
    EXPECT_EQ(info.addressMode, 1);
    EXPECT_EQ(info.fileFlag, 1);
    EXPECT_EQ(Fields(doc).m_nFileVersion, 6);
    EXPECT_EQ(Fields(doc).m_strDevice, "Modbus RTU");
    // BuildOneLamp sets no buffer length. 256 is the value from the Modbus RTU device file, so
    // loading a project also loads the file of the device it names.
    EXPECT_EQ(Fields(doc).m_nCommBuffLen, 256);
    ASSERT_EQ(doc.GetScreens().size(), 1u);
    EXPECT_EQ(doc.GetScreens()[0].description, Gbk("画面1"));
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    auto* lamp = ElementAt<CLampElement>(doc, 1, 0, ELEM_LAMP);
    ASSERT_TRUE(lamp);
    // The working list and the screen hold the same pointer, not two copies, so a change made
    // through one is seen through the other.
    EXPECT_EQ(doc.GetCurrentElements()[0].element, lamp);
    EXPECT_EQ(lamp->GetPos(), QPoint(8, 16));
    EXPECT_EQ(lamp->GetSize(), QSize(16, 16));
    EXPECT_EQ(lamp->m_strGroup, "M");
    EXPECT_EQ(lamp->m_strName, "M5");
    EXPECT_EQ(lamp->m_strType, Gbk("位元件"));
    EXPECT_EQ(lamp->IsRound(), 1);
    EXPECT_EQ(lamp->IsPositive(), 1);
    EXPECT_EQ(lamp->IsDoubleSize(), 0);
    EXPECT_EQ(lamp->GetStation(), 1);
    EXPECT_TRUE(Fields(doc).m_alarmSegments.empty() && Fields(doc).m_globalButtons.empty() && Fields(doc).m_passwords.empty());
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "");
    EXPECT_EQ(Fields(doc).m_strComPort, "COM1");
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 300);
    // what was read writes the same file again
    EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), Golden("one_lamp.kdf")));
}

TEST(GoldenFile, EveryKindReads)
{
    GoldenDir dir;
    ViewUi ui;
    CKelmTextDoc doc;
    // Pictures are read at the display's depth; the golden picture is 1 bit per pixel.
    LoadInfo info;
    // Has to be set before loading. At a depth of 32 the 16-pixel row would take 16 x 32 / 8 = 64
    // bytes instead of 2, and the picture checks below would fail.
    info.colorDepth = 1;
    ASSERT_NO_FATAL_FAILURE(LoadGolden(doc, ui, "every_kind.kdf", &info));
    EXPECT_EQ(info.addressMode, 1);
    EXPECT_EQ(Fields(doc).m_strDevice, "Small");
    EXPECT_TRUE(Fields(doc).m_addrGroups == SmallDeviceTable());

    // screens in file order, tree items by number
    ASSERT_EQ(doc.GetScreens().size(), 3u);
    const struct {
        int number, up, down, port;
        std::string description;
        size_t elements;
    } screens[] = {{1, 2, 3, 1, Gbk("主画面"), 4}, {3, 1, 2, 0, "", 4}, {2, 3, 1, 0, "Pic", 1}};
    for (size_t i = 0; i < 3; ++i) {
        const ScreenRecord& s = doc.GetScreens()[i];
        EXPECT_EQ(s.number, screens[i].number);
        EXPECT_EQ(s.upScreen, screens[i].up);
        EXPECT_EQ(s.downScreen, screens[i].down);
        EXPECT_EQ(s.port, screens[i].port);
        EXPECT_EQ(s.description, screens[i].description);
        EXPECT_EQ(s.elements.size(), screens[i].elements);
    }
    ASSERT_EQ(ui.tree.size(), 3u);
    EXPECT_EQ(ui.tree[0].number, 1);
    EXPECT_EQ(ui.tree[1].number, 2);
    EXPECT_EQ(ui.tree[2].number, 3);
    // Screen 3 has an empty description, so the tree shows a label made from its number, while the
    // record itself keeps the empty text.
    EXPECT_EQ(ui.tree[2].text, QStringLiteral("画面3"));
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    // After loading, the working list is that of the current screen, here the first in the file.
    EXPECT_EQ(doc.GetCurrentElements(), doc.GetScreens()[0].elements);

    auto* key = ElementAt<CFuncKeyElement>(doc, 1, 0, ELEM_FUNCKEY);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetPos(), QPoint(0, 0));
    EXPECT_EQ(key->GetSize(), QSize(16, 16));
    EXPECT_EQ(key->m_strGroup, "D");
    EXPECT_EQ(key->m_strName, "D100");
    EXPECT_EQ(key->m_strType, Gbk("16位字元件"));
    EXPECT_EQ(key->IsDoubleSize(), 0);
    EXPECT_EQ(key->IsReverse(), 1);
    EXPECT_EQ(key->m_crFore, 0xFFFFFFu);
    EXPECT_EQ(key->GetStation(), 2);
    EXPECT_EQ(key->GetAction(), CoilAction::MomentaryOn);
    EXPECT_EQ(key->GetFunction(), KeyFunction::SetRegister);
    EXPECT_EQ(key->IsHandShape(), 1);
    EXPECT_EQ(key->IsInvisible(), 0);
    EXPECT_EQ(key->IsEncrypted(), 1);
    EXPECT_EQ(key->GetKeyCode(), 2);
    EXPECT_EQ(key->m_nPwdLevel, 1);
    EXPECT_EQ(key->m_nTargetScreen, 300);
    EXPECT_EQ(key->GetFormat(), 2);
    EXPECT_EQ(key->m_nValue, -2);
    EXPECT_EQ(key->m_nWidth, 16);
    EXPECT_EQ(key->m_nRegCount, 1);
    EXPECT_EQ(key->m_nStep, 5);
    EXPECT_EQ(key->m_nLimit, 1000);

    auto* lamp = ElementAt<CLampElement>(doc, 1, 1, ELEM_LAMP);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->GetPos(), QPoint(16, 0));
    EXPECT_EQ(lamp->GetSize(), QSize(32, 32));
    EXPECT_EQ(lamp->m_strGroup, "X");
    EXPECT_EQ(lamp->m_strName, "X1F");
    EXPECT_EQ(lamp->IsDoubleSize(), 1);
    EXPECT_EQ(lamp->IsRound(), 0);
    EXPECT_EQ(lamp->IsPositive(), 1);
    EXPECT_EQ(lamp->GetStation(), 3);

    auto* reg = ElementAt<CRegisterElement>(doc, 1, 2, ELEM_REGISTER);
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->GetPos(), QPoint(48, 0));
    EXPECT_EQ(reg->GetSize(), QSize(64, 16));
    EXPECT_EQ(reg->m_nPwdLevel, 2);
    EXPECT_EQ(reg->m_strGroup, "DL");
    EXPECT_EQ(reg->m_strName, "DL4");
    EXPECT_EQ(reg->m_strType, Gbk("32位字元件"));
    EXPECT_EQ(reg->m_nWidth, 32);
    EXPECT_EQ(reg->m_nRegCount, 1);
    EXPECT_EQ(reg->m_nDigits, 8);
    EXPECT_EQ(reg->m_nDecimals, 2);
    EXPECT_EQ(reg->IsSigned(), 1);
    EXPECT_EQ(reg->IsScaled(), 1);
    EXPECT_EQ(reg->IsHex(), 0);
    EXPECT_EQ(reg->IsReverse(), 0);
    EXPECT_EQ(reg->GetAlign(), 1);
    EXPECT_EQ(reg->GetStation(), 4);
    EXPECT_EQ(reg->IsSettable(), 1);
    EXPECT_EQ(reg->IsEncrypted(), 1);
    EXPECT_EQ(reg->m_nRawMax, 100000);
    EXPECT_EQ(reg->m_nRawMin, -100);
    EXPECT_EQ(reg->m_nEngMax, 5000);
    EXPECT_EQ(reg->m_nEngMin, 0);
    EXPECT_EQ(reg->GetText(), "+000123.45");

    auto* st = ElementAt<CTextElement>(doc, 1, 3, ELEM_TEXT);
    ASSERT_TRUE(st);
    EXPECT_FALSE(st->IsDynamic());
    EXPECT_EQ(st->GetPos(), QPoint(0, 32));
    EXPECT_EQ(st->GetSize(), QSize(48, 16));
    EXPECT_TRUE(st->IsReverse());
    EXPECT_FALSE(st->IsDoubleSize());
    EXPECT_EQ(st->GetText(), Gbk("文本串"));

    auto* bitText = ElementAt<CTextElement>(doc, 3, 0, ELEM_TEXT);
    ASSERT_TRUE(bitText);
    EXPECT_TRUE(bitText->IsDynamic());
    EXPECT_EQ(bitText->GetStation(), 5);
    EXPECT_EQ(bitText->m_nWidth, 0);
    EXPECT_EQ(bitText->m_strGroup, "X");
    EXPECT_EQ(bitText->m_strName, "X2");
    EXPECT_EQ(bitText->m_strType, Gbk("位元件"));
    EXPECT_FALSE(bitText->IsHex());
    EXPECT_FALSE(bitText->IsSigned());
    ASSERT_EQ(bitText->GetEntryCount(), 2);
    EXPECT_EQ(bitText->GetEntryText(0), Gbk("关"));
    EXPECT_EQ(bitText->GetEntryValue(0), "0");
    EXPECT_EQ(bitText->GetEntryText(1), Gbk("开"));
    EXPECT_EQ(bitText->GetEntryValue(1), "1");

    // the entry without a value was not saved
    auto* wordText = ElementAt<CTextElement>(doc, 3, 1, ELEM_TEXT);
    ASSERT_TRUE(wordText);
    EXPECT_EQ(wordText->GetPos(), QPoint(32, 0));
    EXPECT_EQ(wordText->m_strName, "D1");
    EXPECT_TRUE(wordText->IsSigned());
    EXPECT_TRUE(wordText->IsReverse());
    EXPECT_FALSE(wordText->IsHex());
    ASSERT_EQ(wordText->GetEntryCount(), 3);
    EXPECT_EQ(wordText->GetEntryValue(0), "-1");
    EXPECT_EQ(wordText->GetEntryText(0), Gbk("负一"));
    EXPECT_EQ(wordText->GetEntryValue(1), "0");
    EXPECT_EQ(wordText->GetEntryValue(2), "32767");
    EXPECT_EQ(wordText->GetEntryText(2), Gbk("最大"));

    auto* bar = ElementAt<CChartElement>(doc, 3, 2, ELEM_CHART);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->IsLineChart());
    EXPECT_EQ(bar->GetPos(), QPoint(100, 0));
    EXPECT_EQ(bar->GetSize(), QSize(16, 48));
    EXPECT_EQ(bar->GetStation(), 6);
    EXPECT_EQ(bar->m_strName, "D300");
    EXPECT_EQ(bar->m_strType, Gbk("16位字元件"));
    EXPECT_TRUE(bar->IsSigned());
    EXPECT_EQ(bar->GetDirection(), CChartElement::DirLeft);
    EXPECT_EQ(bar->m_nZero, 0xFF9C);  // the 16-bit form reads its scales back as 0..65535
    EXPECT_EQ(bar->m_nFull, 1000);

    auto* line = ElementAt<CChartElement>(doc, 3, 3, ELEM_CHART);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->IsLineChart());
    EXPECT_EQ(line->GetPos(), QPoint(120, 0));
    EXPECT_EQ(line->GetStation(), 7);
    EXPECT_EQ(line->m_strName, "DL2");
    EXPECT_EQ(line->m_strType, Gbk("32位字元件"));
    EXPECT_TRUE(line->IsHex());
    EXPECT_EQ(line->GetSamples(), 6);
    EXPECT_EQ(line->GetInterval(), 300);
    EXPECT_EQ(line->m_nWidth, 32);
    EXPECT_EQ(line->m_nZero, 0);
    EXPECT_EQ(line->m_nFull, 100000);
    // One point more than the sample count: 6 samples give 7 points.
    EXPECT_EQ(line->m_samples.size(), 7u);

    auto* pic = ElementAt<CPictureElement>(doc, 2, 0, ELEM_PICTURE);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->GetPos(), QPoint(8, 8));
    EXPECT_EQ(pic->GetSize(), QSize(16, 4));
    EXPECT_EQ(pic->m_bm.bmBitsPixel, 1);
    EXPECT_EQ(pic->m_bm.bmWidth, 16);
    EXPECT_EQ(pic->m_bm.bmHeight, 4);
    EXPECT_EQ(pic->m_bm.bmWidthBytes, 2);
    EXPECT_EQ(pic->m_bits, (std::vector<std::uint8_t>{0xF0, 0x0F, 0x0F, 0xF0, 0xAA, 0x55, 0x00, 0xFF}));

    // alarms: the segment without alarms comes back bound to the first bit group
    ASSERT_EQ(Fields(doc).m_alarmSegments.size(), 3u);
    EXPECT_EQ(Fields(doc).m_nAlarmSegSel, 2);
    const struct {
        std::string group, start, station, port;
        std::vector<AlarmEntry> alarms;
    } segments[] = {
        {"X", "1", "3", "1", {{"X1", Gbk("报警一")}, {"X2", "b"}}},
        {"X", "0", "1", "0", {}},
        {"Y", "2", "255", "1", {{"Y26", "z"}}},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AlarmSegment& s = Fields(doc).m_alarmSegments[i];
        EXPECT_EQ(s.groupName, segments[i].group);
        EXPECT_EQ(s.startIndex, segments[i].start);
        EXPECT_EQ(s.station, segments[i].station);
        EXPECT_EQ(s.port, segments[i].port);
        // One more than the alarms, for the blank entry at the end.
        ASSERT_EQ(s.entries.size(), segments[i].alarms.size() + 1);
        for (size_t k = 0; k < segments[i].alarms.size(); ++k) {
            EXPECT_EQ(s.entries[k].elementName, segments[i].alarms[k].elementName);
            EXPECT_EQ(s.entries[k].text, segments[i].alarms[k].text);
        }
        EXPECT_TRUE(s.entries.back().elementName.empty() && s.entries.back().text.empty());
    }
    // Three segments but two blocks: a segment without alarms gets none, so positions in the two
    // lists do not match. The segment for Y is number 2, its block number 1.
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 2u);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startAddress, 0x10);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startBit, 1);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].alarmCount, 2);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].hasCoilCmds, 0);
    // 0x1A is 26, the address of Y26, the first alarm of that segment.
    EXPECT_EQ(Fields(doc).m_alarmBlocks[1].startAddress, 0x1A);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[1].station, 255);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[1].hasCoilCmds, 1);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[1].groupIndex, 1);

    ASSERT_EQ(Fields(doc).m_globalButtons.size(), 2u);
    const GlobalButton& set = Fields(doc).m_globalButtons[0];
    EXPECT_EQ(set.Function(), KeyFunction::SetRegister);
    EXPECT_TRUE(set.IsEncrypted());
    EXPECT_EQ(set.station, 2);
    EXPECT_EQ(set.registerCount, 1);
    EXPECT_EQ(set.targetScreen, 0);
    EXPECT_EQ(set.port, 1);
    EXPECT_EQ(set.width, 16);
    EXPECT_EQ(set.passwordLevel, 1);
    EXPECT_EQ(set.numberFormat, 1);
    EXPECT_EQ(set.keyCode, 20);
    EXPECT_EQ(set.groupName, "D");
    EXPECT_EQ(set.elementName, "D100");
    EXPECT_EQ(set.typeText, Gbk("16位字元件"));
    EXPECT_EQ(set.parameter, 0xBEEF);
    EXPECT_EQ(set.step, 2);
    EXPECT_EQ(set.limit, 60000);
    const GlobalButton& coil = Fields(doc).m_globalButtons[1];
    EXPECT_EQ(coil.Function(), KeyFunction::SetCoil);
    EXPECT_EQ(coil.Action(), CoilAction::Toggle);
    EXPECT_EQ(coil.targetScreen, 3);
    EXPECT_EQ(coil.groupName, "X");
    EXPECT_EQ(coil.elementName, "X1F");
    EXPECT_EQ(coil.typeText, Gbk("位元件"));
    EXPECT_EQ(coil.parameter, 0x12345678);
    EXPECT_EQ(coil.step, -1);
    EXPECT_EQ(coil.limit, 7);
    EXPECT_EQ(Fields(doc).m_nGlobalBtnByte, 0x5A);

    ASSERT_EQ(Fields(doc).m_passwords.size(), 3u);
    EXPECT_EQ(Fields(doc).m_passwords[0].text, "0042");
    EXPECT_EQ(Fields(doc).m_passwords[1].id, 2);
    EXPECT_EQ(Fields(doc).m_passwords[1].level, 2);
    EXPECT_EQ(Fields(doc).m_passwords[1].text, "0123");
    EXPECT_EQ(Fields(doc).m_passwords[2].text, "9999");
    EXPECT_EQ(Fields(doc).m_nMaxPwdLevel, 3);

    EXPECT_EQ(Fields(doc).m_nBaud485, 115200);
    EXPECT_EQ(Fields(doc).m_nDataBits485, 7);
    EXPECT_EQ(Fields(doc).m_nStopBits485, 2);
    EXPECT_EQ(Fields(doc).m_nParity485, 2);
    EXPECT_EQ(Fields(doc).m_nDefaultPort, 1);
    EXPECT_EQ(Fields(doc).m_nSaverAction, 0);
    EXPECT_EQ(Fields(doc).m_nSaverTime, 4);
    EXPECT_EQ(Fields(doc).m_nStation, 17);
    EXPECT_EQ(Fields(doc).m_bAutoChange, 1);
    EXPECT_EQ(Fields(doc).m_bClearAfterChange, 1);
    EXPECT_EQ(Fields(doc).m_nAutoPort, 1);
    EXPECT_EQ(Fields(doc).m_bReportScreen, 1);
    EXPECT_EQ(Fields(doc).m_nSaverScreen, 2);
    EXPECT_EQ(Fields(doc).m_nStartScreen, 3);
    EXPECT_EQ(Fields(doc).m_strCtrlGroup, "D");
    EXPECT_EQ(Fields(doc).m_strCtrlElement, "D300");
    EXPECT_EQ(Fields(doc).m_bEncrypt, 1);
    EXPECT_EQ(Fields(doc).m_nBaud232, 9600);
    EXPECT_EQ(Fields(doc).m_nDataBits232, 8);
    EXPECT_EQ(Fields(doc).m_nStopBits232, 1);
    EXPECT_EQ(Fields(doc).m_nParity232, 1);
    EXPECT_EQ(Fields(doc).m_nComPort, 12);
    // Port number and port name have to agree; 12 also shows that two digits are handled.
    EXPECT_EQ(Fields(doc).m_strComPort, "COM12");
    EXPECT_EQ(Fields(doc).m_nProjPassword, 12345678);
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 1500);

    // Written again, only the coil-command flag of the empty segment differs: it is
    // written from the segment's group and not read back (Y had coil commands, X has none).
    std::string expected = Golden("every_kind.kdf");
    const size_t emptySegmentCoilFlag = 283 + 2 + 17 + 5;
    // Makes sure that the offset, 307 in all, still points at the flag before it is changed.
    // Anything that makes the golden file longer or shorter ahead of this place moves the flag,
    // and the sum above must then be adjusted.
    ASSERT_EQ(std::uint8_t(expected[emptySegmentCoilFlag]), 0x01);
    expected[emptySegmentCoilFlag] = 0x00;
    EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 1), expected));
}

TEST(GoldenFile, PlainModeReads)
{
    GoldenDir dir;
    ViewUi ui;
    CKelmTextDoc doc;
    LoadInfo info;
    ASSERT_NO_FATAL_FAILURE(LoadGolden(doc, ui, "plain_mode.kdf", &info));
    EXPECT_EQ(info.addressMode, 0);
    // The document keeps the mode it was loaded with.
    EXPECT_EQ(Fields(doc).m_nAddressMode, 0);
    ASSERT_EQ(doc.GetScreens().size(), 1u);
    EXPECT_EQ(doc.GetScreens()[0].description, "plain");
    ASSERT_EQ(doc.GetScreens()[0].elements.size(), 6u);

    // The key's address field holds one byte: "300" comes back as 44 (0x2C).
    auto* key = ElementAt<CFuncKeyElement>(doc, 1, 0, ELEM_FUNCKEY);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->m_strAddr, "44");
    EXPECT_EQ(key->m_nAddrByte, 1);
    EXPECT_EQ(key->m_strGroup, "");
    EXPECT_EQ(key->m_strType, "");
    EXPECT_EQ(key->IsDoubleSize(), 1);
    EXPECT_EQ(key->GetFunction(), KeyFunction::Increment);
    EXPECT_EQ(key->IsInvisible(), 1);
    EXPECT_EQ(key->GetKeyCode(), 4);
    EXPECT_EQ(key->m_nRegCount, 2);
    EXPECT_EQ(key->m_nStep, 10);
    EXPECT_EQ(key->m_nLimit, 9999);

    // No element of group 0 sits at address 0, bit 0: the lamp reads as the panel's own bits.
    auto* lamp = ElementAt<CLampElement>(doc, 1, 1, ELEM_LAMP);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->m_strAddr, "12");
    EXPECT_EQ(lamp->m_nAddrByte, 3);
    EXPECT_EQ(lamp->m_strGroup, "TN-B");
    EXPECT_EQ(lamp->m_strName, "");
    EXPECT_EQ(lamp->m_strType, Gbk("位元件"));
    EXPECT_EQ(lamp->IsRound(), 1);
    EXPECT_EQ(lamp->IsPositive(), 0);

    auto* reg = ElementAt<CRegisterElement>(doc, 1, 2, ELEM_REGISTER);
    ASSERT_TRUE(reg);
    // Both bytes of the address are stored for a register, so 300 comes back whole.
    EXPECT_EQ(reg->m_strAddr, "300");
    EXPECT_EQ(reg->m_strGroup, "");
    EXPECT_EQ(reg->IsHex(), 1);
    EXPECT_EQ(reg->m_nDigits, 4);
    EXPECT_EQ(reg->m_nRawMax, 0xFFFF);
    EXPECT_EQ(reg->GetText(), "ABCD");

    auto* dyn = ElementAt<CTextElement>(doc, 1, 3, ELEM_TEXT);
    ASSERT_TRUE(dyn);
    EXPECT_EQ(dyn->m_strAddr, "40");
    EXPECT_EQ(dyn->m_nAddrByte, 2);
    // BuildPlainMode does not set this: hexadecimal is the default for texts chosen by value.
    EXPECT_TRUE(dyn->IsHex());
    ASSERT_EQ(dyn->GetEntryCount(), 2);
    EXPECT_EQ(dyn->GetEntryValue(1), "20");
    EXPECT_EQ(dyn->GetEntryText(1), "B");

    auto* bar = ElementAt<CChartElement>(doc, 1, 4, ELEM_CHART);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->m_strAddr, "123");
    EXPECT_EQ(bar->GetDirection(), CChartElement::DirDown);
    EXPECT_EQ(bar->m_nFull, 500);

    auto* line = ElementAt<CChartElement>(doc, 1, 5, ELEM_CHART);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->m_strAddr, "300");
    EXPECT_EQ(line->m_nLineRegCount, 2);
    EXPECT_TRUE(line->IsSigned());
    // The sign survives here, unlike the zero point of the 16-bit bar in every_kind.kdf: this
    // chart covers two registers.
    EXPECT_EQ(line->m_nZero, -50);
    EXPECT_EQ(line->m_nFull, 50);

    // Equal even though the key's address is now 44 and no longer 300: both have the low byte
    // 0x2C, which is all that is written. The mode must be 0 again, as in the file.
    EXPECT_TRUE(SameBytes(ProjectFileBytes(doc, 1, 0), Golden("plain_mode.kdf")));
}
