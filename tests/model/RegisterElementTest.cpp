#include "ElementFixture.h"

#include "model/CRegisterElement.h"
#include "res/StringTable.h"

namespace {

using RegisterRecordTest = KeyLampRegTest;

TEST_F(RegisterRecordTest, NewRegisterIsThirtyBytes)
{
    CRegisterElement r;
    r.SetPos(1, 2);
    r.SetSize(40, 16);
    r.m_strGroup = "D";
    r.m_strName = "D300";
    const std::string expected = Bytes({0x01, 1, 2, 40, 16, 0, 0x01, 0x2C, 0x02, 5, 0, 0x00, 1, 0x00, 16,
                                        0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
                                        5, '1', '2', '3', '4', '5', 0});
    ASSERT_EQ(expected.size(), 30u);
    EXPECT_EQ(Hex(Write(r)), Hex(expected));

    size_t used = 0;
    CRegisterElement* e = ReadNew<CRegisterElement>(expected + "x", &used);
    EXPECT_EQ(used, 30u);
    EXPECT_EQ(e->m_strGroup, "D");
    EXPECT_EQ(e->m_strName, "D300");
    EXPECT_EQ(e->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(e->GetText(), "12345");
    EXPECT_EQ(e->m_nRawMax, 0xFFFF);
    EXPECT_EQ(e->m_nEngMax, 0xFFFF);
    EXPECT_EQ(e->m_nRawMin, 0);
    EXPECT_EQ(Write(*e), expected);
    EXPECT_EQ(doc.GetCurrentElements(), (std::vector<ElementRef>{{ELEM_REGISTER, e}}));
}

TEST_F(RegisterRecordTest, WideFormWithEveryFlagInBothModes)
{
    CRegisterElement r;
    r.m_nRegCount = 1;
    r.m_nWidth = 32;
    r.SetPos(8, 9);
    r.SetSize(64, 32);
    r.m_nPwdLevel = 3;
    r.m_strGroup = "L";
    r.m_strName = "L0";
    r.m_strAddr = "300";
    r.SetDigits(8);
    r.SetDecimals(2);
    r.SetDoubleSize(1);
    r.SetReverse(1);
    r.SetHex(1);
    r.SetSigned(1);
    r.SetScaled(1);
    r.SetAlign(1);
    r.SetStation(17);
    r.SetSettable(1);
    r.SetEncrypted(1);
    r.m_nRawMax = 100000;
    r.m_nRawMin = -5;
    r.m_nEngMax = 0x01020304;
    r.m_nEngMin = 0;
    r.SetText("+1.5");
    const std::string tail = Bytes({8, 2, 0x3F, 17, 0x05, 32,
                                    0x00, 0x01, 0x86, 0xA0, 0xFF, 0xFF, 0xFF, 0xFB,
                                    0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00,
                                    4, '+', '1', '.', '5', 0});
    struct Mode {
        int mode;
        std::string address;  // offsets 6..8
    } modes[] = {{1, Bytes({0x02, 0x00, 0x04})}, {0, Bytes({0x01, 0x2C, 0x00})}};
    for (const Mode& m : modes) {
        UseMode(m.mode);
        const std::string expected = Bytes({1, 8, 9, 64, 32, 3}) + m.address + tail;
        ASSERT_EQ(expected.size(), 33u + 4u);
        EXPECT_EQ(Hex(Write(r)), Hex(expected)) << m.mode;

        CRegisterElement* e = ReadNew<CRegisterElement>(expected);
        EXPECT_EQ(e->m_nRegCount, 1);
        EXPECT_EQ(e->m_nWidth, 32);
        EXPECT_EQ(e->GetPos(), QPoint(8, 9));
        EXPECT_EQ(e->GetSize(), QSize(64, 32));
        EXPECT_EQ(e->m_nPwdLevel, 3);
        EXPECT_EQ(e->m_nDigits, 8);
        EXPECT_EQ(e->m_nDecimals, 2);
        EXPECT_EQ(e->IsDoubleSize(), 1);
        EXPECT_EQ(e->IsReverse(), 1);
        EXPECT_EQ(e->m_crBack, 0x323232u);
        EXPECT_EQ(e->IsHex(), 1);
        EXPECT_EQ(e->IsSigned(), 1);
        EXPECT_EQ(e->IsScaled(), 1);
        EXPECT_EQ(e->GetAlign(), 1);
        EXPECT_EQ(e->GetStation(), 17);
        EXPECT_EQ(e->IsSettable(), 1);
        EXPECT_EQ(e->IsEncrypted(), 1);
        EXPECT_EQ(e->m_nRawMax, 100000);
        EXPECT_EQ(e->m_nRawMin, -5);
        EXPECT_EQ(e->m_nEngMax, 0x01020304);
        EXPECT_EQ(e->GetText(), "+1.5");
        if (m.mode == 1) {
            EXPECT_EQ(e->m_strGroup, "L");
            EXPECT_EQ(e->m_strName, "L0");
            EXPECT_EQ(e->m_strType, LoadStrGbk(61300));
        } else {
            EXPECT_EQ(e->m_strAddr, "300");
            EXPECT_EQ(e->m_strGroup, "");
        }
        EXPECT_EQ(Write(*e), expected);
    }
}

TEST_F(RegisterRecordTest, TwoRegistersOfSixteenBitsUseTheWideForm)
{
    CRegisterElement r;
    r.m_nRegCount = 2;
    r.SetText("");
    EXPECT_EQ(Write(r).size(), 33u);
    // Only the low 16 bits of a negative limit fit the narrow form.
    r.m_nRegCount = 1;
    r.m_nRawMin = -1;
    const std::string rec = Write(r);
    ASSERT_EQ(rec.size(), 25u);
    EXPECT_EQ(Hex(rec.substr(17, 2)), "FF FF ");
    EXPECT_EQ(ReadNew<CRegisterElement>(rec)->m_nRawMin, 65535);
}

TEST_F(RegisterRecordTest, UnknownBindingAndTextLengths)
{
    CRegisterElement r;
    r.m_strGroup = "D";
    r.m_strName = "D9";
    std::string rec = Write(r);
    EXPECT_EQ(Hex(rec.substr(6, 3)), Hex(Bytes({0x00, 0xFF, 0x02})));
    EXPECT_EQ(ReadNew<CRegisterElement>(rec)->m_strName, "");

    // A text longer than a record may carry is cut, the length byte stays true.
    r.SetText(std::string(300, '7'));
    rec = Write(r);
    ASSERT_EQ(rec.size(), 25u + CRegisterElement::kMaxTextBytes);
    EXPECT_EQ(std::uint8_t(rec[23]), CRegisterElement::kMaxTextBytes);
    EXPECT_EQ(ReadNew<CRegisterElement>(rec)->GetText(), std::string(99, '7'));

    // A long length from another writer is read whole; the text ends at its first 0.
    std::string foreign = rec.substr(0, 23) + Bytes({200}) + "12" + std::string(1, '\0') + std::string(198, 'z');
    size_t used = 0;
    CRegisterElement* e = ReadNew<CRegisterElement>(foreign, &used);
    EXPECT_EQ(used, foreign.size());
    EXPECT_EQ(e->GetText(), "12");
}

TEST_F(RegisterRecordTest, CutRecordThrows)
{
    CRegisterElement r;
    ExpectCutRecordsThrow<CRegisterElement>(Write(r));
    r.m_nWidth = 32;
    ExpectCutRecordsThrow<CRegisterElement>(Write(r));
    // A length byte that promises more than the file holds.
    std::string rec = Write(r);
    rec[31] = char(250);
    CFile f;
    f.OpenBytes(rec);
    CRegisterElement e;
    EXPECT_THROW(e.ReadRecord(&f, &e, 0, *io), CFileException);
    EXPECT_TRUE(doc.GetCurrentElements().empty());
}

TEST(RegisterElement, DefaultsFlagsAndCopyTo)
{
    CRegisterElement r;
    EXPECT_EQ(r.m_nDigits, 5);
    EXPECT_EQ(r.m_nWidth, 16);
    EXPECT_EQ(r.m_nRawMax, 0xFFFF);
    EXPECT_EQ(r.GetText(), "12345");
    EXPECT_EQ(r.m_flags, 0);
    struct Flag {
        void (CRegisterElement::*set)(int);
        int (CRegisterElement::*is)() const;
        std::uint8_t bit;
    } flags[] = {
        {&CRegisterElement::SetHex, &CRegisterElement::IsHex, 0x01},
        {&CRegisterElement::SetSigned, &CRegisterElement::IsSigned, 0x02},
        {&CRegisterElement::SetScaled, &CRegisterElement::IsScaled, 0x04},
        {&CRegisterElement::SetSettable, &CRegisterElement::IsSettable, 0x08},
        {&CRegisterElement::SetEncrypted, &CRegisterElement::IsEncrypted, 0x10},
        {&CRegisterElement::SetRangeCheck, &CRegisterElement::IsRangeCheck, 0x20},
        {&CRegisterElement::SetReverse, &CRegisterElement::IsReverse, 0x80},
    };
    for (const Flag& f : flags) {
        CRegisterElement e;
        (e.*f.set)(2);
        EXPECT_EQ((e.*f.is)(), 1);
        EXPECT_EQ(e.m_flags, f.bit);
        (e.*f.set)(0);
        EXPECT_EQ(e.m_flags, 0);
    }
    r.SetSigned(1);
    EXPECT_EQ(r.IsHexOrSigned(), 1);

    r.SetPos(2, 3);
    r.SetReverse(1);
    r.m_strAddr = "44";
    r.m_strGroup = "D";
    r.m_nEngMin = -7;
    r.m_nCursor = 2;
    r.SetText("+0001");
    CRegisterElement dst;
    r.CopyTo(&dst);
    EXPECT_EQ(dst.GetPos(), QPoint(2, 3));
    EXPECT_EQ(dst.m_flags, r.m_flags);
    EXPECT_EQ(dst.m_crFore, 0xFFFFFFu);  // colours are copied
    EXPECT_EQ(dst.m_strGroup, "D");
    EXPECT_EQ(dst.m_nEngMin, -7);
    EXPECT_EQ(dst.m_nCursor, 2);
    EXPECT_EQ(dst.GetText(), "+0001");
    EXPECT_EQ(dst.m_strAddr, "0");
}

TEST(RegisterElement, SetRawValue)
{
    enum { U, S, H };
    struct Case {
        int kind, digits, decimals, value, bits;
        const char* text;
    } cases[] = {
        {S, 5, 2, 0xFF9C, 16, "-001.00"},
        {U, 5, 2, 0xFF9C, 16, "654.36"},
        {H, 4, 0, 0xFF9C, 16, "FF9C"},
        {H, 4, 2, 0xFF9C, 16, "FF9C"},        // no point in HEX
        {U, 5, 0, 123456, 32, "12345"},       // first five digits
        {U, 5, 0, 42, 16, "00042"},
        {S, 5, 0, 42, 16, "+00042"},
        {S, 5, 0, -42, 32, "-00042"},
        {S, 10, 0, int(0x80000000u), 32, "-2147483648"},
        {U, 3, 3, 7, 16, "0.007"},
        {S, 5, 1, 0x18000, 16, "-3276.8"},    // only the low 16 bits count
    };
    for (const Case& c : cases) {
        CRegisterElement r;
        r.SetHex(c.kind == H);
        r.SetSigned(c.kind == S);
        r.SetDigits(c.digits);
        r.SetDecimals(c.decimals);
        r.SetRawValue(c.value, c.bits);
        EXPECT_EQ(r.GetText(), c.text) << c.value;
    }
}

TEST(RegisterElement, SetRawValueScalingAndEditing)
{
    CRegisterElement r;
    r.SetScaled(1);
    r.m_nRawMin = 0;
    r.m_nRawMax = 1000;
    r.m_nEngMin = 0;
    r.m_nEngMax = 100;
    r.SetRawValue(555, 16);
    EXPECT_EQ(r.GetText(), "00055");
    // A signed 16-bit value scales as a negative number.
    r.SetSigned(1);
    r.SetRawValue(0xFC18, 16);  // -1000
    EXPECT_EQ(r.GetText(), "-00100");
    // An empty raw range does not divide by zero: the value is shown unscaled.
    r.m_nRawMax = r.m_nRawMin;
    r.SetRawValue(12, 16);
    EXPECT_EQ(r.GetText(), "+00012");
    // Nothing changes while the simulator edits.
    r.m_bEditing = 1;
    r.SetRawValue(99, 16);
    EXPECT_EQ(r.GetText(), "+00012");
}

// Engineering 0..7 over raw 0..10: the factor is 0.7f and the product a single-precision
// one, so 10 scales to 7 (a double product of 6.99999988 would cut to 6).
TEST(RegisterElement, ScaledValueIsASinglePrecisionProduct)
{
    enum { U, S, H };
    const struct {
        int kind, digits, value, bits;
        const char* text;
    } cases[] = {
        {U, 5, 10, 16, "00007"},
        {S, 5, 0xFFF6, 16, "-00007"},  // -10
        {S, 5, 20, 32, "+00014"},      // 20 x 0.7f rounds to 14.0f
        {H, 4, 10, 16, "0007"},
    };
    for (const auto& c : cases) {
        CRegisterElement r;
        r.SetScaled(1);
        r.SetHex(c.kind == H);
        r.SetSigned(c.kind == S);
        r.SetDigits(c.digits);
        r.m_nRawMin = 0;
        r.m_nRawMax = 10;
        r.m_nEngMin = 0;
        r.m_nEngMax = 7;
        r.SetRawValue(c.value, c.bits);
        EXPECT_EQ(r.GetText(), c.text) << "value " << c.value << " bits " << c.bits;
    }
}

// Limits at the ends of the int range: their spans are taken exactly, never wrapped.
TEST(RegisterElement, ScalingOverLimitsAtTheEndsOfTheIntRange)
{
    enum { U, S };
    constexpr int kMin = -2147483647 - 1, kMax = 2147483647;
    const struct {
        int rawMin, rawMax, engMin, engMax, kind, value, bits;
        const char* text;
    } cases[] = {
        {-1, kMax, 0, kMax, U, 1000, 32, "0000001000"},         // factor 2^31 / 2^31
        {0, 100, kMin, kMax, U, 1, 16, "0042949672"},           // (2^32 - 1) / 100 as a float
        {kMax, kMin, 0, 0xFFFF, S, kMin, 32, "+0000032767"},    // a falling raw range
        {kMin, kMax, kMin, kMax, S, -5, 32, "-0000000005"},
        {kMin, kMax, -1, kMax, S, 0x7FFF, 16, "+0000016383"},  // (2^31) / (2^32 - 1) rounds to 0.5
    };
    for (const auto& c : cases) {
        CRegisterElement r;
        r.SetScaled(1);
        r.SetSigned(c.kind == S);
        r.SetDigits(10);
        r.m_nRawMin = c.rawMin;
        r.m_nRawMax = c.rawMax;
        r.m_nEngMin = c.engMin;
        r.m_nEngMax = c.engMax;
        r.SetRawValue(c.value, c.bits);
        EXPECT_EQ(r.GetText(), c.text) << c.rawMin << ".." << c.rawMax << " to " << c.engMin << ".." << c.engMax;
    }
}

TEST(RegisterElement, Keypad)
{
    CRegisterElement r;
    r.SetSigned(1);
    r.SetDigits(5);
    r.SetDecimals(2);
    r.SetText("+012.34");
    r.EnterDigit('7');
    EXPECT_EQ(r.GetText(), "+123.47");
    r.ToggleSign();
    EXPECT_EQ(r.GetText(), "-123.47");
    r.ToggleSign();
    EXPECT_EQ(r.GetText(), "+123.47");

    // Cursor steps skip the point and stop at the highest digit.
    r.m_nCursor = 1;
    r.CursorLeft();
    EXPECT_EQ(r.m_nCursor, 3);
    r.CursorLeft();
    r.CursorLeft();
    EXPECT_EQ(r.m_nCursor, 5);
    r.CursorLeft();
    EXPECT_EQ(r.m_nCursor, 5);
    r.m_nCursor = 3;
    r.CursorRight();
    EXPECT_EQ(r.m_nCursor, 1);
    r.CursorRight();
    r.CursorRight();
    EXPECT_EQ(r.m_nCursor, 0);

    // Digit at the cursor: replace, step with wrap-around.
    r.m_nCursor = 3;
    r.EnterDigit('9');
    EXPECT_EQ(r.GetText(), "+129.47");
    r.IncrementDigit();
    EXPECT_EQ(r.GetText(), "+120.47");
    r.DecrementDigit();
    EXPECT_EQ(r.GetText(), "+129.47");
    r.m_nCursor = 40;  // outside the text: nothing happens
    r.EnterDigit('1');
    r.IncrementDigit();
    EXPECT_EQ(r.GetText(), "+129.47");
    r.ClearDigits();
    EXPECT_EQ(r.GetText(), "+000.00");

    CRegisterElement h;
    h.SetHex(1);
    h.SetDigits(4);
    h.SetText("09AF");
    h.m_nCursor = 0;
    h.IncrementDigit();
    EXPECT_EQ(h.GetText(), "09A0");
    h.DecrementDigit();
    EXPECT_EQ(h.GetText(), "09AF");
    h.m_nCursor = 2;
    h.IncrementDigit();
    EXPECT_EQ(h.GetText(), "0AAF");
    h.DecrementDigit();
    EXPECT_EQ(h.GetText(), "09AF");
    h.m_nCursor = 0;
    h.EnterDigit('C');
    EXPECT_EQ(h.GetText(), "9AFC");
    h.ToggleSign();  // not signed
    EXPECT_EQ(h.GetText(), "9AFC");

    CRegisterElement f;
    f.SetDigits(3);
    f.SetDecimals(3);
    f.SetText("0.123");
    f.EnterDigit('4');
    EXPECT_EQ(f.GetText(), "0.234");
    f.SetDecimals(0);
    f.SetText("123");
    f.EnterDigit('4');
    EXPECT_EQ(f.GetText(), "234");
    f.SetText("");
    f.EnterDigit('4');
    EXPECT_EQ(f.GetText(), "");
}

TEST(RegisterElement, DrawsInsideItsRectangleOnly)
{
    CRegisterElement r;
    r.SetPos(40, 24);
    r.SetSize(40, 16);
    const QRect canvas(0, 0, 486, 178);
    ExpectDarkOnlyInside(DrawOnWhite(r), r.CanvasRect(canvas));
    r.SetReverse(1);
    r.SetDoubleSize(1);
    r.SetSize(80, 32);
    r.SetText("+1.25");
    r.m_bEditing = 1;
    r.m_nCursor = 1;
    ExpectDarkOnlyInside(DrawOnWhite(r), r.CanvasRect(canvas));
}

}  // namespace
