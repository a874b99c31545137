// The keypad simulator page against a Modbus PLC (libmodbus) on a pseudo-terminal: function keys
// and global buttons on coils, bits of words and registers, register editing with its password and
// write, screen switches that rebuild the poll list, the alarm display's queue, and keys that
// find no library stored.
#include "common/DownloadFixture.h"
#include "common/DocFields.h"
#include "common/PlcPeer.h"

#include "download/CPanelSerial.h"
#include "panel/CSimulatorDlg.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QTest>

using namespace dltest;

namespace {

class Simulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plc.Ready());
        Prepare(doc);
        Fields(doc).m_nHighFront = 1;
        ProjectBuilder(doc).Screen(one).Targets(1, 2);
        const int two = AddScreen(doc, 2, 1, 1);
        Put(doc, two, ELEM_LAMP, Lamp("M", "M9"));
        ASSERT_NE(serial.InitComm(plc.Bind(1), 19200, 8, 0, 1.0f, 300, 2048), 0);

        lib = Library(kModbus);
        SimulatorLinks links;
        links.serial = &serial;
        links.serialLock = &serialLock;
        links.pollLock = &pollLock;
        links.pollGroups = &pollGroups;
        links.queuedKey = &queuedKey;
        links.alarmFirstRow = &alarmFirstRow;
        links.activeAlarms = &activeAlarms;
        links.entryPoints = [this] { return &lib; };
        links.invalidateCanvas = [this] { ++repaints; };
        page = std::make_unique<CSimulatorDlg>(&doc, nullptr);
        page->SetLinks(links);
    }

    CFuncKeyElement* BindKey(int keyCode, int kind, const std::string& group, const std::string& name)
    {
        CFuncKeyElement* key = Put(doc, one, ELEM_FUNCKEY, Key(kind, group, name));
        key->SetKeyCode(keyCode);
        return key;
    }
    CRegisterElement* Settable(const std::string& name, bool isSigned = false)
    {
        CRegisterElement* reg = Put(doc, one, ELEM_REGISTER, Register("D", name));
        reg->SetSettable(1);
        reg->SetSigned(isSigned);
        reg->SetText(isSigned ? "+00000" : "00000");
        return reg;
    }

    PlcPeer plc;
    CKelmTextDoc doc;
    const int one = 1;
    CPanelSerial serial;
    std::mutex serialLock, pollLock;
    std::vector<PollGroup> pollGroups;
    std::atomic<int> queuedKey{-1};
    int alarmFirstRow = 0;
    std::vector<std::string> activeAlarms;
    ProtocolEntryPoints lib;
    int repaints = 0;
    std::unique_ptr<CSimulatorDlg> page;
    std::vector<QString> messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages.push_back(r.text);
        return QMessageBox::Ok;
    }};
};

TEST_F(Simulator, FunctionKeysOnCoilsAndBitsOfWords)
{
    // Digit keys 1..4 (editor codes 9..12) on coils, 5 and 6 on bits of word 100.
    BindKey(9, KindOf(KeyFunction::SetCoil), "M", "M4")->SetAction(CoilAction::On);
    BindKey(10, KindOf(KeyFunction::SetCoil), "M", "M5")->SetAction(CoilAction::Toggle);
    BindKey(11, KindOf(KeyFunction::SetCoil), "M", "M6")->SetAction(CoilAction::MomentaryOn);
    BindKey(13, KindOf(KeyFunction::SetCoil), "X", "X100.3")->SetAction(CoilAction::On);
    BindKey(14, KindOf(KeyFunction::SetCoil), "X", "X100.8")->SetAction(CoilAction::Toggle);
    plc.SetCoil(5, true);
    plc.SetRegister(100, 0x0101);

    page->OnKey1();
    EXPECT_TRUE(plc.Coil(4));
    page->OnKey2();
    EXPECT_FALSE(plc.Coil(5));  // it read on, so it writes off
    page->OnKey2();
    EXPECT_TRUE(plc.Coil(5));
    plc.ClearRequests();
    page->OnKey3();
    EXPECT_FALSE(plc.Coil(6));
    const auto momentary = plc.Requests();
    ASSERT_EQ(momentary.size(), 2u);  // on, then off
    EXPECT_EQ(momentary[0][4], 0xFF);
    EXPECT_EQ(momentary[1][4], 0x00);

    page->OnKey5();
    EXPECT_EQ(plc.Register(100), 0x0109);  // bit 3 set, the others kept
    page->OnKey6();
    EXPECT_EQ(plc.Register(100), 0x0009);  // bit 8 inverted
    EXPECT_TRUE(messages.empty());
    // Digit keys run functions without repainting.
    EXPECT_EQ(repaints, 0);
}

// A coil key on a bit of a PLC word changes that bit alone, whatever the device's word order.
TEST_F(Simulator, BitOfAWordKeepsTheOtherBitsInEveryWordOrder)
{
    BindKey(9, KindOf(KeyFunction::SetCoil), "X", "X101.3")->SetAction(CoilAction::On);
    BindKey(10, KindOf(KeyFunction::SetCoil), "X", "X101.9")->SetAction(CoilAction::Toggle);
    BindKey(11, KindOf(KeyFunction::SetCoil), "X", "X101.12")->SetAction(CoilAction::MomentaryOn);
    for (int highFront : {1, 0, 2}) {
        SCOPED_TRACE("HIGHFRONT " + std::to_string(highFront));
        Fields(doc).m_nHighFront = highFront;
        plc.SetRegister(101, 0x1200);
        plc.ClearRequests();
        page->OnKey1();
        page->OnKey2();
        page->OnKey3();
        // Each key reads the word and writes it back; the momentary key writes twice.
        EXPECT_EQ(plc.Requests().size(), 7u);
        // The word as the device's order reads it, with bit 3 set, bit 9 inverted, bit 12 left at 0.
        const std::uint16_t read = highFront != 0 ? 0x1200 : 0x0012;
        const std::uint16_t expected = std::uint16_t(((read | 0x0008) ^ 0x0200) & ~0x1000);
        const std::uint16_t stored = highFront != 0 ? expected : std::uint16_t(expected << 8 | expected >> 8);
        EXPECT_EQ(plc.Register(101), stored);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Simulator, RegisterKeysAndGlobalButtons)
{
    CFuncKeyElement* key = BindKey(6, KindOf(KeyFunction::SetRegister), "DL", "DL1000");
    key->m_nRegCount = 2;
    key->m_nValue = 0x12345678;
    BindKey(15, KindOf(KeyFunction::SetRegister), "D", "D7")->m_nValue = 0x1ABCD;  // digit 7
    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(1000), 0x1234);
    EXPECT_EQ(plc.Register(1001), 0x5678);
    page->OnKey7();
    EXPECT_EQ(plc.Register(7), 0xABCD);  // the low 16 bits

    // The low word first, on a device that wants it.
    Fields(doc).m_nHighFront = 0;
    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(1000), 0x5678);
    EXPECT_EQ(plc.Register(1001), 0x1234);

    // A global button on ENT (its key 3) replaces the screen's key: set register D8 to 77.
    GlobalButton b;
    b.keyCode = 3;
    b.SetFunction(KeyFunction::SetRegister);
    b.station = 1;
    b.registerCount = 1;
    b.groupName = "D";
    b.elementName = "D8";
    b.parameter = 77;
    Fields(doc).m_globalButtons.push_back(b);
    plc.SetRegister(1000, 0);
    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(8), 77);
    EXPECT_EQ(plc.Register(1000), 0);
    EXPECT_FALSE(page->ExecuteKey(CSimulatorDlg::kKeyF1));

    // Each function of a global button: toggle a coil (digit 1, its key 12), jump (F1, its key
    // 22), and increment (digit 2, its key 6), which the simulator does not run.
    GlobalButton toggle = b;
    toggle.keyCode = 12;
    toggle.SetFunction(KeyFunction::SetCoil);
    toggle.SetAction(CoilAction::Toggle);
    toggle.groupName = "M";
    toggle.elementName = "M4";
    GlobalButton jump = b;
    jump.keyCode = 22;
    jump.SetFunction(KeyFunction::ScreenJump);
    jump.targetScreen = 2;
    GlobalButton increment = b;
    increment.keyCode = 6;
    increment.SetFunction(KeyFunction::Increment);
    Fields(doc).m_globalButtons = {toggle, jump, increment};
    plc.SetCoil(4, true);
    page->OnKey1();
    EXPECT_FALSE(plc.Coil(4));
    plc.ClearRequests();
    EXPECT_TRUE(page->ExecuteKey(10));
    EXPECT_TRUE(plc.Requests().empty());
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    page->OnKeyF(1);
    EXPECT_EQ(doc.GetCurrentScreen(), 2);
}

// A set-register key or global button on a 32-bit element writes both of its words, in the
// word order the poll reads them in.
TEST_F(Simulator, RegisterKeysOnThirtyTwoBitElementsWriteBothWords)
{
    CFuncKeyElement* key = BindKey(CSimulatorDlg::kKeyEnt, KindOf(KeyFunction::SetRegister), "DL", "DL1004");
    key->m_nWidth = 32;
    key->m_nRegCount = 1;
    key->m_nValue = 0x12345678;
    GlobalButton b;
    b.keyCode = 22;  // F1
    b.SetFunction(KeyFunction::SetRegister);
    b.station = 1;
    b.registerCount = 1;
    b.width = 32;
    b.groupName = "DW";
    b.elementName = "DW2010";
    b.parameter = int(0x9ABCDEF0u);
    Fields(doc).m_globalButtons.push_back(b);

    for (int highFront : {1, 0, 2}) {
        SCOPED_TRACE("HIGHFRONT " + std::to_string(highFront));
        Fields(doc).m_nHighFront = highFront;
        for (int a : {1004, 1005, 2010, 2011})
            plc.SetRegister(a, 0);
        plc.ClearRequests();
        page->OnKeyEnt();
        page->OnKeyF(1);
        ASSERT_EQ(plc.Requests().size(), 2u);
        for (const auto& request : plc.Requests())
            EXPECT_EQ(request[1], 0x10);  // one write of two registers each
        const bool high = highFront != 0;
        EXPECT_EQ(plc.Register(1004), high ? 0x1234 : 0x5678);
        EXPECT_EQ(plc.Register(1005), high ? 0x5678 : 0x1234);
        EXPECT_EQ(plc.Register(2010), high ? 0x9ABC : 0xDEF0);
        EXPECT_EQ(plc.Register(2011), high ? 0xDEF0 : 0x9ABC);
    }
    EXPECT_TRUE(messages.empty());
}

// Of two elements of one name, a key writes to the one its binding was read at.
TEST_F(Simulator, KeysWriteToTheElementOfTheirNameTheyWereReadAt)
{
    for (AddrGroup& g : Fields(doc).m_addrGroups.Edit()) {
        for (AddrItem& item : g.items) {
            if (item.name == "D9")
                item.name = "D8";
            if (item.name == "M5")
                item.name = "M4";
        }
    }
    CFuncKeyElement* key = BindKey(CSimulatorDlg::kKeyEnt, KindOf(KeyFunction::SetRegister), "D", "D8");
    key->m_nValue = 55;
    key->m_boundAt = {9, 0};
    CFuncKeyElement* coil = BindKey(9, KindOf(KeyFunction::SetCoil), "M", "M4");  // digit 1
    coil->SetAction(CoilAction::On);
    coil->m_boundAt = {5, 0};
    GlobalButton b;
    b.keyCode = 22;  // F1
    b.SetFunction(KeyFunction::SetRegister);
    b.station = 1;
    b.registerCount = 1;
    b.groupName = "D";
    b.elementName = "D8";
    b.boundAt = {9, 0};
    b.parameter = 66;
    Fields(doc).m_globalButtons.push_back(b);

    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(9), 55);
    page->OnKey1();
    EXPECT_TRUE(plc.Coil(5));
    EXPECT_FALSE(plc.Coil(4));
    page->OnKeyF(1);
    EXPECT_EQ(plc.Register(9), 66);
    EXPECT_EQ(plc.Register(8), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Simulator, SetWalksTheSettableRegisters)
{
    Put(doc, one, ELEM_LAMP, Lamp("M", "M1"));
    Put(doc, one, ELEM_REGISTER, Register("D", "D1"));  // not settable
    CRegisterElement* a = Settable("D2");
    Put(doc, one, ELEM_LAMP, Lamp("M", "M2"));
    Put(doc, one, ELEM_LAMP, Lamp("M", "M3"));
    CRegisterElement* b = Settable("D3");
    for (CRegisterElement* expected : {a, b, a}) {
        page->OnKeySet();
        EXPECT_EQ(page->m_pEditRegister, expected);
        EXPECT_EQ(expected->m_bEditing, 1);
    }
    EXPECT_EQ(b->m_bEditing, 0);  // released when the next one was chosen
    // An index left from a longer list starts the search at this list's end.
    page->m_nEditIndex = 40;
    page->OnKeySet();
    EXPECT_EQ(page->m_pEditRegister, a);
    EXPECT_EQ(page->m_nEditIndex, 3);
}

TEST_F(Simulator, EditingWritesTheRegister)
{
    CRegisterElement* reg = Settable("D5", true);
    page->OnKeySet();
    ASSERT_EQ(page->m_bEditing, 1);
    // Below -32768: nothing written, editing goes on.
    reg->SetText("-32769");
    plc.ClearRequests();
    page->OnKeyEnt();
    EXPECT_TRUE(plc.Requests().empty());
    EXPECT_EQ(page->m_bEditing, 1);
    reg->SetText("-00012");
    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(5), 0xFFF4);
    EXPECT_EQ(page->m_bEditing, 0);
    EXPECT_EQ(reg->m_bEditing, 0);

    // A 32-bit register, and one that the library refuses (station 250).
    CRegisterElement* wide = Put(doc, one, ELEM_REGISTER, Register("DL", "DL1002", 1, 32));
    wide->SetSettable(1);
    wide->m_nDigits = 6;
    page->OnKeySet();
    ASSERT_EQ(page->m_pEditRegister, wide);
    wide->SetText("070000");
    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(1002), 0x0001);
    EXPECT_EQ(plc.Register(1003), 0x1170);
    wide->SetStation(250);
    page->OnKeySet();
    page->OnKeySet();
    ASSERT_EQ(page->m_pEditRegister, wide);
    page->OnKeyEnt();
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("写寄存器失败!")});
    EXPECT_EQ(page->m_bEditing, 1);
}

// Digits and decimals come from the project file: a one-word HEX text above FFFF writes nothing
// and editing goes on, with or without the range check, as a decimal above 65535 does; decimals
// that make the product infinite or not a number are refused.
TEST_F(Simulator, RegisterTextsBeyondTheirWidthDoNotOverflow)
{
    CRegisterElement* reg = Settable("D5");
    reg->SetHex(1);
    plc.SetRegister(5, 0x5555);
    for (int rangeCheck : {0, 1}) {
        reg->SetRangeCheck(rangeCheck);
        reg->m_nRawMax = 0xFFFF;
        for (const char* text : {"10000", "1ABCD", "123456789ABCDEF01234"}) {
            SCOPED_TRACE(std::string(text) + (rangeCheck ? " with the range check" : ""));
            page->OnKeyEsc();
            page->OnKeySet();
            ASSERT_EQ(page->m_pEditRegister, reg);
            reg->SetText(text);
            plc.ClearRequests();
            page->OnKeyEnt();
            EXPECT_TRUE(plc.Requests().empty());
            EXPECT_EQ(page->m_bEditing, 1);
            EXPECT_EQ(plc.Register(5), 0x5555);
        }
    }
    // FFFF itself is one word.
    reg->SetText("0000000000000000FFFF");
    page->OnKeyEnt();
    EXPECT_EQ(plc.Register(5), 0xFFFF);
    EXPECT_EQ(page->m_bEditing, 0);
    plc.ClearRequests();

    page->OnKeyEsc();
    reg->SetHex(0);
    reg->SetRangeCheck(0);
    reg->m_nDecimals = 60;
    for (const char* text : {"00000", "00001"}) {
        page->OnKeySet();
        reg->SetText(text);
        page->OnKeyEnt();
        EXPECT_TRUE(plc.Requests().empty()) << text;
        EXPECT_EQ(page->m_bEditing, 1) << text;
        page->OnKeyEsc();
    }
}

TEST_F(Simulator, PasswordBeforeAnEncryptedRegister)
{
    CRegisterElement* reg = Settable("D6");
    reg->SetEncrypted(1);
    reg->m_nPwdLevel = 2;  // 高级
    Fields(doc).m_passwords = {{1, 1, "1111"}, {2, 3, "1234"}};
    page->OnKeySet();
    ASSERT_EQ(page->m_bPasswordMode, 1);
    EXPECT_EQ(reg->m_bEditing, 0);
    for (int d : {1, 2, 3, 4, 5})
        page->OnKeyDigit(d);
    EXPECT_EQ(page->m_nPwdDigits, 4);
    EXPECT_EQ(page->m_nPwdValue, 1234);
    page->OnKeyClr();
    EXPECT_EQ(page->m_nPwdDigits, 3);
    EXPECT_EQ(page->m_nPwdValue, 123);
    page->OnKeyDigit(4);
    page->OnKeyEnt();
    EXPECT_EQ(page->m_bPasswordMode, 0);
    EXPECT_EQ(reg->m_bEditing, 1);
    EXPECT_TRUE(messages.empty());
}

// The register holds the index of its level in the page's list (0 低级, 1 中级, 2 高级); a
// password its level (1 低级 .. 3 高级). A password of the register's level or a higher one opens it.
TEST_F(Simulator, APasswordOfTheRegistersLevelOrHigherOpensIt)
{
    CRegisterElement* reg = Settable("D6");
    reg->SetEncrypted(1);
    Fields(doc).m_passwords = {{1, 1, "1111"}, {2, 2, "2222"}, {3, 3, "3333"}};
    struct Case {
        int registerLevel;
        int digit;  // typed four times
        bool opens;
    } cases[] = {
        {0, 1, true}, {0, 2, true}, {0, 3, true},
        {1, 1, false}, {1, 2, true}, {1, 3, true},
        {2, 1, false}, {2, 2, false}, {2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("register level " + std::to_string(c.registerLevel) + ", password " + std::to_string(c.digit * 1111));
        reg->m_nPwdLevel = c.registerLevel;
        messages.clear();
        page->OnKeyEsc();
        page->OnKeySet();
        ASSERT_EQ(page->m_bPasswordMode, 1);
        for (int i = 0; i < 4; ++i)
            page->OnKeyDigit(c.digit);
        page->OnKeyEnt();
        EXPECT_EQ(reg->m_bEditing, c.opens ? 1 : 0);
        EXPECT_EQ(page->m_bEditing, c.opens ? 1 : 0);
        EXPECT_EQ(messages, c.opens ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("密码出错!")});
    }
}

TEST_F(Simulator, ScreenKeysSwitchAndRebuildThePollList)
{
    Put(doc, one, ELEM_LAMP, Lamp("M", "M1"));
    page->OnKeyDown();
    EXPECT_EQ(doc.GetCurrentScreen(), 2);
    ASSERT_EQ(pollGroups.size(), 1u);  // the lamp of screen 2
    EXPECT_EQ(pollGroups[0].bindings.at(0).screenIndex, 1);

    // A target that no screen has: 61291, the screen stays.
    doc.SetScreenTargets(2, 9, doc.FindScreen(2)->downScreen);
    page->OnKeyUp();
    EXPECT_EQ(doc.GetCurrentScreen(), 2);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("控件元件地址不存在!")});

    // A jump key, and one whose jump the simulator does not carry out.
    doc.SetScreenTargets(2, 1, doc.FindScreen(2)->downScreen);
    page->OnKeyUp();
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    CFuncKeyElement* jump = BindKey(CSimulatorDlg::kKeyF1, KindOf(KeyFunction::ScreenJump), "", "");
    jump->m_nTargetScreen = 2;
    jump->SetNoJump(1);
    page->OnKeyF(1);
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    jump->SetNoJump(0);
    page->OnKeyF(1);
    EXPECT_EQ(doc.GetCurrentScreen(), 2);
}

TEST_F(Simulator, AlarmDisplayQueuesClickedKeys)
{
    BindKey(CSimulatorDlg::kKeyEnt, KindOf(KeyFunction::SetCoil), "M", "M4");
    page->show();
    page->m_bAlarmMode = 1;
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(450, 310));  // ENT
    QApplication::processEvents();
    EXPECT_EQ(queuedKey, 20);
    EXPECT_FALSE(plc.Coil(4));
    EXPECT_TRUE(plc.Requests().empty());

    // Down, the ENT click posts the key to the page itself.
    page->m_bAlarmMode = 0;
    queuedKey = -1;
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(450, 310));
    EXPECT_FALSE(plc.Coil(4));
    QApplication::processEvents();
    EXPECT_TRUE(plc.Coil(4));
    EXPECT_EQ(queuedKey, -1);

    // ALM with no key on it raises the display; the arrows then page its rows by four.
    activeAlarms.assign(10, "A");
    page->OnKeyAlm();
    EXPECT_EQ(page->m_bAlarmMode, 1);
    page->OnKeyDown();
    page->OnKeyDown();
    EXPECT_EQ(alarmFirstRow, 8);
    page->OnKeyDown();
    EXPECT_EQ(alarmFirstRow, 8);
    page->OnKeyUp();
    EXPECT_EQ(alarmFirstRow, 4);
    page->OnKeyEsc();
    EXPECT_EQ(page->m_bAlarmMode, 0);
    EXPECT_EQ(CSimulatorDlg::KeyAt(120, 260), 1145);
    EXPECT_EQ(CSimulatorDlg::KeyAt(560, 70), 1269);
    EXPECT_EQ(CSimulatorDlg::KeyAt(500, 200), 0);
}

TEST_F(Simulator, NoLibraryStoredEndsKeysQuietly)
{
    lib = {};
    BindKey(9, KindOf(KeyFunction::SetCoil), "M", "M4");
    CRegisterElement* reg = Settable("D5");
    EXPECT_TRUE(page->ExecuteKey(9));
    page->OnKeySet();
    reg->SetText("00042");
    page->OnKeyEnt();
    EXPECT_EQ(page->m_bEditing, 1);
    page->OnKeyEsc();
    page->OnKeyDown();  // switches, with no poll list to build
    EXPECT_EQ(doc.GetCurrentScreen(), 2);
    EXPECT_TRUE(pollGroups.empty());
    EXPECT_TRUE(plc.Requests().empty());
    EXPECT_TRUE(messages.empty());
}

} // namespace
