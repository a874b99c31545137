// Function-key records of every function and coil action, the tests that run while records are
// built, and the element each failure selects.
#include "common/DownloadFixture.h"
#include "common/DocFields.h"

#include "res/StringTable.h"

#include <functional>

using namespace dltest;
using K = CFuncKeyElement;

namespace {

struct KeyCase {
    const char* name;
    std::function<CFuncKeyElement*()> make;
    Bytes modbus;  // the record with our Modbus library
    Bytes other;   // with the made-up library (empty: not checked)
};

// The record of one key alone on screen 1 (screen 2 exists as a jump target).
Compiled CompileKey(CFuncKeyElement* key, const std::string& library, int highFront = 0)
{
    CKelmTextDoc doc;
    Prepare(doc, library);
    Fields(doc).m_nHighFront = highFront;
    AddScreen(doc, 2, 1, 1);
    Put(doc, 1, ELEM_FUNCKEY, key);
    return Compile(doc);
}

CFuncKeyElement* Coil(int action, const std::string& name = "M7", int keyCode = 4)
{
    CFuncKeyElement* k = Key(KindOf(KeyFunction::SetCoil), name.rfind("X", 0) == 0 ? "X" : "M", name);
    k->SetCoilAction(action);
    k->SetKeyCode(keyCode);
    return k;
}

// Head: type 7, position 0,0, encryption, panel key, flags, 0, class.
Bytes Head(int panelKey, int flags, int cls, int encrypted = 0) { return B({7, 0, 0, encrypted, panelKey, flags, 0, cls}); }

const Bytes kReadX100 = Mb({1, 3, 0, 100, 0, 1});
const Bytes kOtherReadX100 = Ot("01R006401");

} // namespace

TEST(KeyRecords, EveryFunctionAndCoilAction)
{
    const KeyCase cases[] = {
        {"set coil ON, F1", [] { return Coil(RadioOf(CoilAction::On), "M7", 20); },
         Head(23, 0x10, 0) + Cmd(Mb({1, 5, 0, 7, 0xFF, 0})), Head(23, 0x10, 0) + Cmd(Ot("01S00071"))},
        {"set coil OFF, digit 0", [] { return Coil(RadioOf(CoilAction::Off), "M7", 8); }, Head(15, 0x10, 0) + Cmd(Mb({1, 5, 0, 7, 0, 0})), {}},
        // Toggle at 37 reads 16 coils from 32; coil 37 is bit 5 of reply byte 3 (Modbus), bit 1 of
        // position 7 + 5 / 4 = 8 (made-up library).
        {"toggle coil, ENT", [] { return Coil(RadioOf(CoilAction::Toggle), "M37", 6); },
         Head(18, 0x10, 1) + Cmd(Mb({1, 1, 0, 32, 0, 16})) + B({5, 3}) + Cmd(Mb({1, 5, 0, 37, 0, 0})) +
             Cmd(Mb({1, 5, 0, 37, 0xFF, 0})),
         Head(18, 0x10, 1) + Cmd(Ot("01B002010")) + B({1, 8}) + Cmd(Ot("01S00250")) + Cmd(Ot("01S00251"))},
        {"momentary coil ON", [] { return Coil(RadioOf(CoilAction::MomentaryOn)); },
         Head(4, 0x10, 3) + Cmd(Mb({1, 5, 0, 7, 0xFF, 0})) + Cmd(Mb({1, 5, 0, 7, 0, 0})),
         Head(4, 0x10, 3) + Cmd(Ot("01S00071")) + Cmd(Ot("01S00070"))},
        {"momentary coil OFF", [] { return Coil(RadioOf(CoilAction::MomentaryOff)); },
         Head(4, 0x10, 3) + Cmd(Mb({1, 5, 0, 7, 0, 0})) + Cmd(Mb({1, 5, 0, 7, 0xFF, 0})), {}},
        // Bits of words: read the word (format, header length, bit), then writes of the mask
        // 2^3 (low byte first) or zeros, each with its header length.
        {"bit ON", [] { return Coil(RadioOf(CoilAction::On), "X100.3"); },
         Head(4, 0x10, 4) + Cmd(kReadX100) + B({0, 3, 3}) + Cmd(Mb({1, 6, 0, 100, 8, 0})) + B({4, 1}),
         Head(4, 0x10, 4) + Cmd(kOtherReadX100) + B({1, 7, 3}) + Cmd(Ot("01W0064010800")) + B({5, 1})},
        {"bit OFF", [] { return Coil(RadioOf(CoilAction::Off), "X100.3"); },
         Head(4, 0x10, 4) + Cmd(kReadX100) + B({0, 3, 3}) + Cmd(Mb({1, 6, 0, 100, 0, 0})) + B({4, 0}), {}},
        {"bit toggle", [] { return Coil(RadioOf(CoilAction::Toggle), "X100.3"); },
         Head(4, 0x10, 5) + Cmd(kReadX100) + B({0, 3, 3}) + Cmd(Mb({1, 6, 0, 100, 0, 0})) + B({4}) +
             Cmd(Mb({1, 6, 0, 100, 8, 0})) + B({4}),
         {}},
        {"bit momentary ON", [] { return Coil(RadioOf(CoilAction::MomentaryOn), "X100.3"); },
         Head(4, 0x10, 6) + Cmd(kReadX100) + B({0, 3, 3}) + Cmd(Mb({1, 6, 0, 100, 8, 0})) + B({4}) +
             Cmd(Mb({1, 6, 0, 100, 0, 0})) + B({4}),
         Head(4, 0x10, 6) + Cmd(kOtherReadX100) + B({1, 7, 3}) + Cmd(Ot("01W0064010800")) + B({5}) +
             Cmd(Ot("01W0064010000")) + B({5})},
        {"bit momentary OFF", [] { return Coil(RadioOf(CoilAction::MomentaryOff), "X100.3"); },
         Head(4, 0x10, 6) + Cmd(kReadX100) + B({0, 3, 3}) + Cmd(Mb({1, 6, 0, 100, 0, 0})) + B({4}) +
             Cmd(Mb({1, 6, 0, 100, 8, 0})) + B({4}),
         {}},
        {"set register 16 bits, unsigned, encrypted and every look",
         [] {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::SetRegister), "D", "D10", 16);
             k->m_nValue = 0x1234;
             k->SetFormat(1);
             k->SetEncrypted(1);
             k->SetInvisible(1);
             k->SetHandShape(1);
             k->SetReverse(1);
             k->SetDoubleSize(1);
             k->SetKeyCode(24);
             return k;
         },
         Head(24, 0x20 + 8 + 4 + 2 + 1, 0, 1) + Cmd(Mb({1, 6, 0, 10, 0x12, 0x34})),
         Head(24, 0x20 + 8 + 4 + 2 + 1, 0, 1) + Cmd(Ot("01W000A011234"))},
        // 32 bits: low word first unless the device puts the high word first (next test).
        {"set register 32 bits",
         [] {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::SetRegister), "DL", "DL1000", 32);
             k->m_nValue = int(0xB3B2B1B0u);
             return k;
         },
         Head(4, 0x10, 0) + Cmd(Mb({1, 0x10, 3, 0xE8, 0, 2, 4, 0xB1, 0xB0, 0xB3, 0xB2})), {}},
        {"screen jump", [] {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::ScreenJump));
             k->m_nTargetScreen = 2;
             return k;
         },
         Head(4, 0x10, 2) + Le16(1), Head(4, 0x10, 2) + Le16(1)},
        // Width code 2, limit and step of 2 bytes; read and write with format and header length.
        {"increment HEX 16 bits",
         [] {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::Increment), "D", "D10", 16);
             k->m_nLimit = 900;
             k->m_nStep = 5;
             return k;
         },
         Head(4, 0x00, 8) + B({2}) + Le16(900) + Le16(5) + Cmd(Mb({1, 3, 0, 10, 0, 1})) + B({0, 3}) +
             Cmd(Mb({1, 6, 0, 10, 0, 0})) + B({0, 4}),
         Head(4, 0x00, 8) + B({2}) + Le16(900) + Le16(5) + Cmd(Ot("01R000A01")) + B({1, 7}) +
             Cmd(Ot("01W000A010000")) + B({2, 5})},
        // Kind 4 keeps its bit 2 in the flags: (4 + signed 2) * 32 + wide 16.
        {"decrement signed 32 bits",
         [] {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::Decrement), "DL", "DL1000", 32);
             k->SetFormat(2);
             k->m_nLimit = 100000;
             k->m_nStep = 7;
             return k;
         },
         Head(4, 0xD0, 8) + B({4}) + Le32(100000) + Le32(7) + Cmd(Mb({1, 3, 3, 0xE8, 0, 2})) + B({0, 3}) +
             Cmd(Mb({1, 0x10, 3, 0xE8, 0, 2, 4, 0, 0, 0, 0})) + B({0, 4}),
         {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled mb = CompileKey(c.make(), kModbus);
        ASSERT_TRUE(mb.ok) << mb.failure.message;
        EXPECT_TRUE(SameBytes(Tail(mb.data, 8), c.modbus + B({0, 0, 0, 0, 0, 0, 0, 0, 0})));
        if (c.other.empty())
            continue;
        const Compiled ot = CompileKey(c.make(), kOther);
        ASSERT_TRUE(ot.ok) << ot.failure.message;
        EXPECT_TRUE(SameBytes(Tail(ot.data, 8), c.other + B({0, 0, 0, 0, 0, 0, 0, 0, 0})));
    }
}

TEST(KeyRecords, WordOrderAndArrowKeys)
{
    CFuncKeyElement* k = Key(KindOf(KeyFunction::SetRegister), "DL", "DL1000", 32);
    k->m_nValue = int(0xB3B2B1B0u);
    const Compiled c = CompileKey(k, kModbus, 1);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(SameBytes(Bytes(c.data.begin() + 16, c.data.begin() + 30),
                          Cmd(Mb({1, 0x10, 3, 0xE8, 0, 2, 4, 0xB3, 0xB2, 0xB1, 0xB0}))));
    // Only 1 puts the key record's high word first (the poll and the simulator take any non-zero).
    CFuncKeyElement* k2 = Key(KindOf(KeyFunction::SetRegister), "DL", "DL1000", 32);
    k2->m_nValue = int(0xB3B2B1B0u);
    const Compiled other = CompileKey(k2, kModbus, 2);
    ASSERT_TRUE(other.ok);
    EXPECT_TRUE(SameBytes(Bytes(other.data.begin() + 16, other.data.begin() + 30),
                          Cmd(Mb({1, 0x10, 3, 0xE8, 0, 2, 4, 0xB1, 0xB0, 0xB3, 0xB2}))));

    // A key on the down key makes the screen its own down-key target, whatever the key does.
    CKelmTextDoc doc;
    Prepare(doc);
    AddScreen(doc, 2, 1, 1);
    AddScreen(doc, 3, 1, 1);
    const int three = 3;
    CFuncKeyElement* down = Put(doc, three, ELEM_FUNCKEY, Coil(RadioOf(CoilAction::On), "M7", 3));
    (void)down;
    const Compiled d = Compile(doc);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(SameBytes(Bytes(d.data.begin() + 16, d.data.begin() + 24), B({1, 0, 0, 0, 2, 0, 0, 0})));
}

// Each test that runs while the records are built: its message, the element it selects and
// whether the selection comes before the message.
TEST(ElementRecords, FailuresSelectTheirElement)
{
    struct Case {
        const char* name;
        std::function<void(CKelmTextDoc&, int)> fill;
        int message;
        int kind;       // page kind, -1: nothing selected
        bool selectFirst;
        QString text;   // empty: the string alone
        int element = 1;
    };
    const auto key = [](CKelmTextDoc& doc, int s, CFuncKeyElement* k) { Put(doc, s, ELEM_FUNCKEY, k); };
    const Case cases[] = {
        {"key without address", [&](CKelmTextDoc& d, int s) { key(d, s, Coil(RadioOf(CoilAction::On), "M999")); },
         61258, 0, false, QStringLiteral("S1上的按钮地址有错!")},
        {"jump to no screen",
         [&](CKelmTextDoc& d, int s) {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::ScreenJump));
             k->m_nTargetScreen = 42;
             key(d, s, k);
         },
         61261, 0, false, {}},
        {"increment step above its limit",
         [&](CKelmTextDoc& d, int s) {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::Increment), "D", "D1", 16);
             k->m_nStep = 10;
             k->m_nLimit = 9;
             key(d, s, k);
         },
         61390, 0, false, {}},
        {"library refuses a coil write (station 250)",
         [&](CKelmTextDoc& d, int s) {
             CFuncKeyElement* k = Coil(RadioOf(CoilAction::On));
             k->SetStation(250);
             key(d, s, k);
         },
         61259, 0, true, {}},
        {"library refuses a key's register write",
         [&](CKelmTextDoc& d, int s) {
             CFuncKeyElement* k = Key(KindOf(KeyFunction::SetRegister), "D", "D1", 16);
             k->SetStation(250);
             key(d, s, k);
         },
         61245, 0, true, {}},
        {"lamp of the panel's own group", [](CKelmTextDoc& d, int s) { Put(d, s, ELEM_LAMP, Lamp("TN-B", "TN-B0")); },
         61294, 1, true, {}},
        {"register limits reversed (signed: 0xFFFF is -1)",
         [](CKelmTextDoc& d, int s) {
             CRegisterElement* r = Put(d, s, ELEM_REGISTER, Register("D", "D1"));
             r->SetSigned(1);
             r->m_nRawMax = 0xFFFF;
             r->m_nRawMin = 0;
             r->m_nEngMax = 10;
         },
         61370, 2, false, {}},
        {"dynamic text on a word with values 1, empty, 1",
         [](CKelmTextDoc& d, int s) {
             Put(d, s, ELEM_TEXT, DynText("D", "D1", 16, {{"a", "1"}, {"b", ""}, {"c", "1"}}));
         },
         61379, 3, false, {}},
        {"chart scale reversed",
         [](CKelmTextDoc& d, int s) { Put(d, s, ELEM_CHART, Chart(false, "D", "D1", 5, 6)); }, 61369, 4, false, {}},
        {"line charts of 200 + 200 samples",
         [](CKelmTextDoc& d, int s) {
             for (int i = 0; i < 2; ++i)
                 Put(d, s, ELEM_CHART, Chart(true, "D", "D" + std::to_string(i), 9, 0))->m_nSamples = 200;
         },
         61387, 4, false, {}, 2},
        {"lamp address unknown", [](CKelmTextDoc& d, int s) { Put(d, s, ELEM_LAMP, Lamp("M", "nothing")); },
         61269, 1, false, QStringLiteral("S1上的灯地址有错!")},
        {"settable register without a write command (station 0: not read, no address)",
         [](CKelmTextDoc& d, int s) {
             CRegisterElement* r = Put(d, s, ELEM_REGISTER, Register("D", "nothing"));
             r->SetStation(0);
             r->SetSettable(1);
         },
         61245, -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKelmTextDoc doc;
        Prepare(doc);
        const int s = 1;
        // The faulty element follows a static text.
        Put(doc, s, ELEM_TEXT, StaticText("x"));
        c.fill(doc, s);
        const Compiled r = Compile(doc);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.failure.message, c.message);
        EXPECT_EQ(r.failure.text, c.text.isEmpty() ? LoadStr(c.message) : c.text);
        if (c.kind < 0) {
            EXPECT_FALSE(r.failure.HasSelection());
            continue;
        }
        EXPECT_EQ(r.failure.screenIndex, 0);
        EXPECT_EQ(r.failure.elementIndex, c.element);
        EXPECT_EQ(r.failure.pageKind, c.kind);
        EXPECT_EQ(r.failure.selectFirst, c.selectFirst);
    }
}

// A screen's line charts hold at most 384 samples together: exactly 384 compile, 385 are refused.
TEST(ElementRecords, LineSamplesOfAScreenEndAt384)
{
    for (const auto& [second, fits] : {std::pair{184, true}, std::pair{185, false}}) {
        SCOPED_TRACE(200 + second);
        CKelmTextDoc doc;
        Prepare(doc);
        const int s = 1;
        Put(doc, s, ELEM_CHART, Chart(true, "D", "D0", 9, 0))->m_nSamples = 200;
        Put(doc, s, ELEM_CHART, Chart(true, "D", "D1", 9, 0))->m_nSamples = second;
        const Compiled r = Compile(doc);
        EXPECT_EQ(r.ok, fits);
        EXPECT_EQ(r.failure.message, fits ? 0 : 61387);
    }
}

TEST(ElementRecords, RegisterLimitsAndCounts)
{
    CKelmTextDoc doc;
    Prepare(doc);
    const int s = 1;
    // Unsigned, neither settable nor scaled: 0xFFFF and 0 whatever its limits. Station 0: offset 99.
    CRegisterElement* a = Put(doc, s, ELEM_REGISTER, Register("D", "D1"));
    a->m_nRawMax = 0xFFFF;
    a->m_nRawMin = 5;
    a->SetStation(0);
    // Signed two words, scaled: raw and engineering limits of 4 bytes each.
    CRegisterElement* b = Put(doc, s, ELEM_REGISTER, Register("DL", "DL1000", 1, 32));
    b->SetSigned(1);
    b->SetScaled(1);
    b->m_nRawMax = 100;
    b->m_nRawMin = -100;
    b->m_nEngMax = 10;
    b->m_nEngMin = -10;
    b->SetAlign(1);
    b->SetEncrypted(1);
    b->m_nPwdLevel = 2;
    // Signed one word, not settable: 0x7FFF and 0.
    CRegisterElement* c = Put(doc, s, ELEM_REGISTER, Register("D", "D3"));
    c->SetSigned(1);
    c->m_nRawMax = c->m_nEngMax = 0x7FFF;
    const Compiled r = Compile(doc);
    ASSERT_TRUE(r.ok) << r.failure.message;
    EXPECT_EQ(r.data[1], 0x83);  // three registers, none settable
    const size_t records = r.data.size() - 1 - (11 + 4) - (11 + 16) - (11 + 4);
    const Bytes expected = B({9, 0, 0, 0, 0, 2, 0, 99, 0x04, 0x05, 0}) + Le16(0xFFFF) + Le16(0) +
                           B({9, 0, 0, 3, 0, 3, 0, 1, 0x80 | 0x40 | 0x20 | 0x10 | 0x0C, 0x05, 1}) + Le32(100) +
                           Le32(std::uint32_t(-100)) + Le32(10) + Le32(std::uint32_t(-10)) +
                           B({9, 0, 0, 0, 0, 2, 0, 3, 0x0C, 0x05, 2}) + Le16(0x7FFF) + Le16(0) + B({0});
    EXPECT_TRUE(SameBytes(Tail(r.data, records), expected));
}

TEST(ElementRecords, PicturesPackInBandsOfEightRows)
{
    // 24 bits, 10 x 10: 2 bands of 10 columns, a record of 28 bytes.
    PictureBitmap bm;
    bm.bmBitsPixel = 24;
    Bytes pixels(10 * 30, 0xFF);
    for (int y = 0; y < 10; ++y)
        pixels[size_t(y * 30 + y * 3)] = 0;  // the diagonal is dark
    auto* p24 = new CPictureElement;
    p24->Assign(10, 10, 0, 0, bm, pixels.data(), pixels.size());

    // 1 bit, 8 wide: rows of one used byte and one padding byte, a 0 bit dark. A padding byte
    // that is not 0 is not passed over: the next row starts there.
    bm.bmBitsPixel = 1;
    const Bytes rows = B({0x0F, 0x00, 0xF0, 0xAA, 0xFF, 0x00});
    auto* p1 = new CPictureElement;
    p1->Assign(8, 3, 0, 0, bm, rows.data(), rows.size());

    CKelmTextDoc doc;
    Prepare(doc);
    Put(doc, 1, ELEM_PICTURE, p24, 3, 4);
    Put(doc, 1, ELEM_PICTURE, p1);
    const Compiled r = Compile(doc);
    ASSERT_TRUE(r.ok);
    Bytes bands(20, 0);
    for (int y = 0; y < 10; ++y)
        bands[size_t((y / 8) * 10 + y)] |= std::uint8_t(1 << (y % 8));
    // Rows: 0x0F (columns 0-3 dark), then 0xF0 (4-7 dark), then 0xAA read from the padding byte.
    Bytes one(8, 0);
    for (int x = 0; x < 8; ++x) {
        if (x < 4)
            one[size_t(x)] |= 1;
        else
            one[size_t(x)] |= 2;
        if (!((0xAA >> (7 - x)) & 1))
            one[size_t(x)] |= 4;
    }
    EXPECT_TRUE(SameBytes(Tail(r.data, 8), B({2, 3, 4, 10, 10, 3}) + Le16(20) + bands + B({2, 0, 0, 8, 3, 0}) + Le16(8) +
                                               one + B({0})));
}
