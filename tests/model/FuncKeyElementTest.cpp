/*
 * Tests the function key element through its saved record, its packed flags and its drawing. A
 * filled key is written, compared with bytes built by hand, then read back into a new key that the
 * reader registers with the document. The four binding bytes depend on the address mode, so the
 * same key is written once through the address table and once with a plain address, while the 26
 * bytes after them stay the same. The tests at the end need no document and cover the flags,
 * copying, the split into hand and key, and the choice of glyph.
 */
#include "ElementFixture.h"

#include "model/CFuncKeyElement.h"
#include "model/KeyGlyphs.h"
#include "res/StringTable.h"

namespace {

class FuncKeyRecordTest : public KeyLampRegTest {
protected:
    // Every field set apart from its default.
    static void Fill(CFuncKeyElement& k)
    {
        k.SetPos(10, 20);
        k.SetSize(32, 16);
        k.m_strGroup = "Y";
        k.m_strName = "Y5";
        k.m_strAddr = "300";
        k.m_nAddrByte = 7;
        k.SetDoubleSize(1);
        k.SetReverse(1);
        k.SetStation(7);
        k.SetCoilAction(2);
        k.SetFunctionKind(3);
        k.SetHandShape(1);
        k.SetEncrypted(1);
        k.SetKeyCode(2);
        k.m_nPwdLevel = 2;
        k.m_nTargetScreen = 300;
        k.SetFormat(2);
        k.m_nValue = 0x12345678;
        k.m_nWidth = 16;
        k.m_nRegCount = 2;
        k.m_nStep = 0x01020304;
        k.m_nLimit = -2;
    }
    // Bytes 6 to 31 of the record, shared by both address modes. Numbers of several bytes are
    // stored low byte first: target screen 300 is 0x012C, so 2C 01, and limit -2 is FE FF FF FF.
    // Byte 10 holds the hand and encrypted flags, 1 + 4 = 5, and byte 11 holds 4, the file code of
    // key code 2.
    static std::string Tail()
    {
        return Bytes({0x03, 0x07, 0x02, 0x03, 0x05, 0x04, 0x02, 0x2C, 0x01, 0x02, 0x78, 0x56, 0x34, 0x12,
                      0x20, 0x10, 0x10, 0x02, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF});
    }
    static void ExpectSameFields(const CFuncKeyElement& k)
    {
        EXPECT_EQ(k.GetPos(), QPoint(10, 20));
        EXPECT_EQ(k.GetSize(), QSize(32, 16));
        EXPECT_EQ(k.IsDoubleSize(), 1);
        EXPECT_EQ(k.IsReverse(), 1);
        EXPECT_EQ(k.m_crFore, 0xFFFFFFu);
        EXPECT_EQ(k.m_crBack, 0x323232u);
        EXPECT_EQ(k.GetStation(), 7);
        EXPECT_EQ(k.GetCoilAction(), 2);
        EXPECT_EQ(k.GetFunctionKind(), 3);
        EXPECT_EQ(k.IsHandShape(), 1);
        EXPECT_EQ(k.IsInvisible(), 0);
        EXPECT_EQ(k.IsEncrypted(), 1);
        EXPECT_EQ(k.GetKeyCode(), 2);
        EXPECT_EQ(k.m_nPwdLevel, 2);
        EXPECT_EQ(k.m_nTargetScreen, 300);
        EXPECT_EQ(k.GetFormat(), 2);
        EXPECT_EQ(k.m_nValue, 0x12345678);
        EXPECT_EQ(k.m_nWidth, 16);
        EXPECT_EQ(k.m_nRegCount, 2);
        EXPECT_EQ(k.m_nStep, 0x01020304);
        EXPECT_EQ(k.m_nLimit, -2);
    }
};

TEST_F(FuncKeyRecordTest, AddressTableModeRecordByteForByte)
{
    CFuncKeyElement k;
    Fill(k);
    // Position 10, 20, then the binding of Y5: address 0x0123 with the high byte first, unlike the
    // numbers in the tail, then bit 5 and group index 3. The plain address "300" has no place in
    // this form, so the reader leaves m_strAddr at its default "0".
    const std::string expected = Bytes({0x0A, 0x14, 0x01, 0x23, 0x05, 0x03}) + Tail();
    ASSERT_EQ(expected.size(), size_t(CFuncKeyElement::kRecordSize));
    EXPECT_EQ(Hex(Write(k)), Hex(expected));

    size_t used = 0;
    // The extra bytes show that reading stops at the end of the record and leaves what follows
    // alone.
    CFuncKeyElement* r = ReadNew<CFuncKeyElement>(expected + "next", &used);
    EXPECT_EQ(used, expected.size());
    ExpectSameFields(*r);
    EXPECT_EQ(r->m_strGroup, "Y");
    EXPECT_EQ(r->m_strName, "Y5");
    EXPECT_EQ(r->m_strType, LoadStrGbk(61299));
    EXPECT_EQ(r->m_strAddr, "0");
    EXPECT_EQ(r->m_nWidth, 16);
    // Registered with the working list and screen 0.
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentElements()[0], (ElementRef{ELEM_FUNCKEY, r}));
    EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
}

TEST_F(FuncKeyRecordTest, PlainAddressModeRecordByteForByte)
{
    UseMode(0);
    CFuncKeyElement k;
    Fill(k);
    // Low byte of 300, then the kept second byte; no bit, no group.
    const std::string expected = Bytes({0x0A, 0x14, 0x2C, 0x07, 0x00, 0x00}) + Tail();
    EXPECT_EQ(Hex(Write(k)), Hex(expected));

    CFuncKeyElement* r = ReadNew<CFuncKeyElement>(expected);
    ExpectSameFields(*r);
    // 300 is 0x012C and just 0x2C was stored, so the address comes back as 44.
    EXPECT_EQ(r->m_strAddr, "44");
    EXPECT_EQ(r->m_nAddrByte, 7);
    EXPECT_EQ(r->m_strGroup, "");
    EXPECT_EQ(r->m_strName, "");
    EXPECT_EQ(r->m_strType, "");
}

TEST_F(FuncKeyRecordTest, BindingBytesFollowTheTable)
{
    // An unknown name in a known group still writes the group's index, 3 for Y, but with address
    // 0x00FF. An unknown group writes 0xFF as the index too. Both read back without a binding.
    struct Case {
        const char* group;
        const char* name;
        std::string bytes;  // offsets 2..5
        const char* readGroup;
        const char* readName;
    } cases[] = {
        {"Y", "Y5", Bytes({0x01, 0x23, 0x05, 0x03}), "Y", "Y5"},
        {"M", "M0", Bytes({0x01, 0x23, 0x00, 0x01}), "M", "M0"},  // coil commands: bit 0
        {"D", "D300", Bytes({0x01, 0x2C, 0x00, 0x02}), "D", "D300"},
        {"Q", "Q1", Bytes({0x00, 0xFF, 0x00, 0xFF}), "", ""},    // unknown group
        {"Y", "Y9", Bytes({0x00, 0xFF, 0x00, 0x03}), "", ""},    // unknown element
    };
    for (const Case& c : cases) {
        CFuncKeyElement k;
        k.m_strGroup = c.group;
        k.m_strName = c.name;
        const std::string rec = Write(k);
        EXPECT_EQ(Hex(rec.substr(2, 4)), Hex(c.bytes)) << c.group << c.name;
        CFuncKeyElement* r = ReadNew<CFuncKeyElement>(rec);
        EXPECT_EQ(r->m_strGroup, c.readGroup);
        EXPECT_EQ(r->m_strName, c.readName);
    }
}

TEST_F(FuncKeyRecordTest, KeyCodesRenumberOnlyTheFirstFive)
{
    // The index is the key code, the value its byte in the file. The first five values rearrange 0
    // to 4 without repeats, so the reader can undo the change; from 5 on the two numbers are
    // equal.
    const int fileCodes[kKeyCount] = {1, 2, 4, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    for (int key = 0; key < kKeyCount; ++key) {
        CFuncKeyElement k;
        k.SetKeyCode(key);
        const std::string rec = Write(k);
        EXPECT_EQ(std::uint8_t(rec[11]), fileCodes[key]) << key;
        EXPECT_EQ(ReadNew<CFuncKeyElement>(rec)->GetKeyCode(), key);
    }
    // No such key: written as 0, a file code past the table reads as ESC.
    CFuncKeyElement k;
    // 0 is also the file code of key 4, so a key outside the table turns into ESC once it is saved
    // and read.
    k.SetKeyCode(31);
    std::string rec = Write(k);
    EXPECT_EQ(rec[11], 0);
    rec[11] = char(200);
    EXPECT_EQ(ReadNew<CFuncKeyElement>(rec)->GetKeyCode(), 4);
}

TEST_F(FuncKeyRecordTest, ReaderKeepsKindForBadByteAndOnlyLowFlagBits)
{
    CFuncKeyElement k;
    std::string rec = Write(k);
    rec[9] = 7;                   // function kind past 4
    rec[10] = char(0xF8);         // only bits 0..2 carry flags
    rec[6] = char(0xFC);          // only bits 0..1 carry flags
    CFuncKeyElement* r = ReadNew<CFuncKeyElement>(rec);
    EXPECT_EQ(r->GetFunctionKind(), 0);
    EXPECT_EQ(r->IsHandShape() + r->IsInvisible() + r->IsEncrypted(), 0);
    EXPECT_EQ(r->IsDoubleSize() + r->IsReverse(), 0);
    // The stray high bits were dropped on reading, so writing again gives the same bytes as the
    // untouched key.
    EXPECT_EQ(Write(*r), Write(k));
}

TEST_F(FuncKeyRecordTest, CutRecordThrows)
{
    CFuncKeyElement k;
    Fill(k);
    ExpectCutRecordsThrow<CFuncKeyElement>(Write(k));
}

TEST_F(FuncKeyRecordTest, ScreenIndexOutsideTheVectorThrowsAfterAppending)
{
    CFuncKeyElement k;
    CFile f;
    f.OpenBytes(Write(k));
    // Not deleted here: the working list receives the pointer before the screen is looked up, so
    // after the throw it still refers to this element.
    auto* e = new CFuncKeyElement;
    EXPECT_THROW(e->ReadRecord(&f, e, 1, *io), std::out_of_range);
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);  // the document owns it now
    EXPECT_TRUE(doc.GetScreens()[0].elements.empty());
}

TEST(FuncKeyElement, DefaultsAndFlagAccessors)
{
    CFuncKeyElement k;
    EXPECT_EQ(k.GetKeyCode(), 4);
    EXPECT_EQ(k.m_strAddr, "0");
    EXPECT_EQ(k.m_nRegCount, 1);
    EXPECT_EQ(k.m_nTargetScreen, 1);
    EXPECT_EQ(k.m_nStep, 1);
    EXPECT_EQ(k.m_flags, 0);

    k.SetHandShape(5);
    k.SetEncrypted(1);
    k.SetFunctionKind(4);
    EXPECT_EQ(k.IsHandShape(), 1);
    EXPECT_EQ(k.GetFunctionKind(), 4);
    // Hand shape is bit 0, encrypted bit 2, and the function kind starts at bit 3: 1 + 4 + 32 =
    // 37. SetHandShape(5) sets one bit only; storing 5 as it is would also have set the encrypted
    // bit.
    EXPECT_EQ(k.m_flags, 0x01 | 0x04 | (4 << 3));
    // 5 and 7 would still fit into three bits, while 8 would spill into the bit above. They are
    // refused alike, and the kind set earlier stays.
    for (int bad : {5, 7, 8, -1}) {
        k.SetFunctionKind(bad);
        EXPECT_EQ(k.GetFunctionKind(), 4) << bad;
    }
    EXPECT_EQ(k.m_flags, 0x01 | 0x04 | (4 << 3));
    // The old kind has to be cleared before the new one goes in: merging 2 into 4 would give 6.
    k.SetFunctionKind(2);
    EXPECT_EQ(k.m_flags, 0x01 | 0x04 | (2 << 3));

    k.SetReverse(1);
    EXPECT_EQ(k.m_flags & 0x80, 0x80);
    EXPECT_EQ(k.m_crFore, 0xFFFFFFu);
    k.SetReverse(0);
    EXPECT_EQ(k.m_crFore, 0x323232u);
    EXPECT_EQ(k.m_crBack, 0xFFFFFFu);
    k.SetInvisible(1);
    k.SetHandShape(0);
    EXPECT_EQ(k.m_flags, 0x02 | 0x04 | (2 << 3));
}

TEST(FuncKeyElement, CopyToTakesEverythingButAddressTextAndColours)
{
    CFuncKeyElement src;
    src.SetPos(3, 4);
    src.SetSize(16, 16);
    src.SetStation(9);
    src.SetDoubleSize(1);
    src.SetReverse(1);
    src.SetFunctionKind(1);
    src.SetCoilAction(3);
    src.SetKeyCode(20);
    src.m_strGroup = "D";
    src.m_strType = "t";
    src.m_strName = "D0";
    src.m_strAddr = "55";
    src.m_nWidth = 32;
    src.m_nValue = -9;
    src.m_nAddrByte = 6;
    src.SetNoJump(0);
    src.m_nTargetScreen = 12;
    src.m_nRegCount = 2;
    src.SetFormat(1);
    src.m_nPwdLevel = 3;
    src.m_nStep = 5;
    src.m_nLimit = 100;
    CFuncKeyElement dst;
    src.CopyTo(&dst);
    EXPECT_EQ(dst.GetPos(), QPoint(3, 4));
    EXPECT_EQ(dst.GetSize(), QSize(16, 16));
    EXPECT_EQ(dst.GetStation(), 9);
    EXPECT_EQ(dst.m_flags, src.m_flags);
    EXPECT_EQ(dst.IsDoubleSize(), 1);
    EXPECT_EQ(dst.GetCoilAction(), 3);
    EXPECT_EQ(dst.GetKeyCode(), 20);
    EXPECT_EQ(dst.m_strGroup, "D");
    EXPECT_EQ(dst.m_strType, "t");
    EXPECT_EQ(dst.m_strName, "D0");
    EXPECT_EQ(dst.m_nWidth, 32);
    EXPECT_EQ(dst.m_nValue, -9);
    EXPECT_EQ(dst.m_nAddrByte, 6);
    EXPECT_EQ(dst.m_nTargetScreen, 12);
    EXPECT_EQ(dst.m_nRegCount, 2);
    EXPECT_EQ(dst.GetFormat(), 1);
    EXPECT_EQ(dst.m_nPwdLevel, 3);
    EXPECT_EQ(dst.m_nStep, 5);
    EXPECT_EQ(dst.m_nLimit, 100);
    EXPECT_EQ(dst.m_strAddr, "0");
    // The reverse bit arrived with m_flags, yet the colours are still the target's own. Copying
    // does not swap them as SetReverse does.
    EXPECT_EQ(dst.m_crFore, 0x323232u);
}

TEST(FuncKeyElement, HandShapeSplitsTheKey)
{
    CFuncKeyElement k;
    k.SetSize(32, 16);
    k.SetHandShape(1);
    QRect hand, key;
    // The key is 32 x 2.53125 = 81 pixels wide. Hand and key get 40 each, and the key starts where
    // the hand ends.
    k.GlyphRects(QRect(0, 0, 486, 178), &hand, &key);
    EXPECT_EQ(hand.left(), 0);
    EXPECT_EQ(hand.left() + hand.width(), 40);
    EXPECT_EQ(key.left(), 40);
    EXPECT_EQ(key.left() + key.width(), 80);
    EXPECT_EQ(hand.top(), 0);
    EXPECT_EQ(key.height(), 44);  // trunc(16 * 2.78125)
}

TEST(FuncKeyElement, DrawsInsideItsRectangleOnly)
{
    CFuncKeyElement k;
    k.SetPos(20, 10);
    k.SetSize(32, 32);
    const QRect canvas(0, 0, 486, 178);
    // At 20, 10 with size 32 x 32 the rectangle starts at pixel 50, 27 and is 81 x 89 pixels
    // large.
    ExpectDarkOnlyInside(DrawOnWhite(k), k.CanvasRect(canvas));
    k.SetHandShape(1);
    k.SetKeyCode(12);
    ExpectDarkOnlyInside(DrawOnWhite(k), k.CanvasRect(canvas));
}

TEST(FuncKeyElement, GlyphVariantFollowsInvisibleThenReverse)
{
    // On a 192 x 64 canvas a 48 x 48 key shows its bitmap pixel for pixel.
    struct Case {
        int invisible, reverse;
        KeyGlyphVariant variant;
    } cases[] = {
        {0, 0, KeyGlyphVariant::Normal},
        {0, 1, KeyGlyphVariant::Reverse},
        {1, 0, KeyGlyphVariant::Invisible},
        {1, 1, KeyGlyphVariant::Invisible},
    };
    for (const Case& c : cases) {
        CFuncKeyElement k;
        k.SetSize(48, 48);
        k.SetKeyCode(11);
        k.SetInvisible(c.invisible);
        k.SetReverse(c.reverse);
        QImage img(192, 64, QImage::Format_RGB32);
        // Gray differs from both black and white, so a glyph pixel of either colour that was not
        // drawn would show up in the comparison.
        img.fill(Qt::gray);
        {
            QPainter p(&img);
            k.Draw(QRect(0, 0, 192, 64), &p);
        }
        const QImage& want = ElementBitmap(KeyGlyphId(11, c.variant));
        ASSERT_FALSE(want.isNull());
        // Both sides are brought to one pixel format first, so the comparison is about colours and
        // not about how the bitmap is stored.
        EXPECT_EQ(img.copy(0, 0, 48, 48).convertToFormat(QImage::Format_RGB32),
                  want.convertToFormat(QImage::Format_RGB32))
            << c.invisible << c.reverse;
    }
    // Every key has three distinct bitmaps; a key code outside the table draws nothing.
    for (int key = 0; key < kKeyCount; ++key) {
        const QImage& n = ElementBitmap(KeyGlyphId(key, KeyGlyphVariant::Normal));
        const QImage& r = ElementBitmap(KeyGlyphId(key, KeyGlyphVariant::Reverse));
        const QImage& i = ElementBitmap(KeyGlyphId(key, KeyGlyphVariant::Invisible));
        ASSERT_EQ(n.size(), QSize(48, 48)) << key;
        EXPECT_NE(n, r);
        EXPECT_NE(n, i);
    }
    // Key codes run from 0 to 24, so 25 is the first one without a bitmap.
    EXPECT_EQ(KeyGlyphId(25, KeyGlyphVariant::Normal), -1);
    CFuncKeyElement k;
    k.SetSize(48, 48);
    k.SetKeyCode(99);
    QImage img(192, 64, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    k.Draw(QRect(0, 0, 192, 64), &p);
    p.end();
    EXPECT_EQ(CountDark(img), 0);
}

}  // namespace
