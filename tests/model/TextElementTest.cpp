/*
 * Pins down the text element in its static and dynamic form: flag bits, entry list, saved record,
 * copying and drawing. The record tests compare exact bytes in both directions, so writer and
 * reader are held to a fixed layout and cannot drift together unnoticed. The first byte of a
 * record tells the kind, 0 for static and 1 for dynamic, and tests that call ReadRecord directly
 * consume it beforehand. After a successful read the document's working list refers to the
 * element, which is why tests keep a raw pointer for their checks.
 */
#include "ElementFixture.h"
#include "common/DocFields.h"

#include "model/CTextElement.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"

#include <stdexcept>

namespace {

// Adds nothing to the record fixture; it only gives these tests a suite name of their own.
class TextElementTest : public ElementRecordTest {};

// Sample shared by the record, cut-record, copy and drawing tests. Entry B has no value: it counts
// in memory, giving three entries, but is left out of the saved record, which has two.
std::unique_ptr<CTextElement> Dynamic()
{
    auto e = std::make_unique<CTextElement>(true);
    e->SetPos(0, 0);
    e->SetSize(8, 16);
    e->SetStation(3);
    e->m_nWidth = 0;
    e->m_strGroup = "M";
    e->m_strName = "M5";
    e->SetHex(false);
    e->SetReverse(true);
    e->AddEntry("A", "0");
    e->AddEntry("B", "");
    e->AddEntry("C", "1");
    return e;
}

}  // namespace

TEST_F(TextElementTest, ConstructorFlagsAndAccessors)
{
    CTextElement s(false), d(true);
    EXPECT_EQ(s.m_flags, 0);
    EXPECT_EQ(d.m_flags, CTextElement::kFlagDynamic);
    EXPECT_TRUE(d.IsDynamic());
    EXPECT_TRUE(d.IsHex());
    EXPECT_EQ(d.m_strAddr, "0");
    EXPECT_EQ(d.m_nWidth, 16);
    EXPECT_EQ(d.m_nCurEntry, 0);

    d.SetHex(false);
    // The low two bits hold the number format, with 1 for decimal. Once signed is added, the whole
    // value is 0x31.
    EXPECT_EQ(d.m_flags & 0x03, 1);
    EXPECT_FALSE(d.IsHex());
    d.SetSigned(true);
    EXPECT_EQ(d.m_flags, 0x10 | 0x20 | 0x01);
    d.SetReverse(true);
    // Reverse exchanges the two colours, and switching it off must restore both.
    EXPECT_EQ(d.m_crFore, 0xFFFFFFu);
    EXPECT_EQ(d.m_crBack, 0x323232u);
    d.SetReverse(false);
    EXPECT_EQ(d.m_crFore, 0x323232u);
    EXPECT_EQ(d.m_crBack, 0xFFFFFFu);
    // The mode follows from format and sign together: 2 for signed decimal, 1 for unsigned
    // decimal, 3 for hex.
    EXPECT_EQ(d.ListValueMode(), 2);
    d.SetSigned(false);
    EXPECT_EQ(d.ListValueMode(), 1);
    d.SetHex(true);
    EXPECT_EQ(d.ListValueMode(), 3);
}

TEST_F(TextElementTest, EntryAccessRanges)
{
    CTextElement d(true);
    d.AddEntry("on", "1");
    // Filled with other texts first, so the checks prove that an index outside the list overwrites
    // both fields with "" and "0" instead of leaving them alone.
    DynTextEntry out{"x", "y"};
    d.GetEntry(1, &out);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(out.value, "0");
    d.GetEntry(-1, &out);
    EXPECT_EQ(out.value, "0");
    d.GetEntry(0, &out);
    EXPECT_EQ(out.text, "on");
    EXPECT_EQ(out.value, "1");
    // The list has one entry, so 1 is just past its end. Unlike GetEntry, these calls throw on a
    // bad index, and for SetEntry the wording of the exception is fixed as well.
    for (int bad : {-1, 1}) {
        try {
            d.SetEntry(bad, "t", "2");
            ADD_FAILURE() << "SetEntry(" << bad << ") did not throw";
        } catch (const std::out_of_range& ex) {
            EXPECT_STREQ(ex.what(), "invalid vector<T> subscript");
        }
        EXPECT_THROW(d.GetEntryText(bad), std::out_of_range);
        EXPECT_THROW(d.GetEntryValue(bad), std::out_of_range);
    }
    d.SetEntry(0, "off", "0");
    EXPECT_EQ(d.GetEntryText(0), "off");
    EXPECT_EQ(d.GetEntryCount(), 1);
}

TEST_F(TextElementTest, EntryTextKeptToItsField)
{
    CTextElement d(true);
    const std::string ascii24(24, 'W');
    // 26 bytes go in and the first 24 stay.
    d.AddEntry(ascii24 + "XY", "0");
    EXPECT_EQ(d.GetEntryText(0), ascii24);
    // 23 ASCII bytes and a double-byte character: the character would be split, so it goes.
    const std::string cut = std::string(23, 'a') + ToGbk(QStringLiteral("中"));
    d.AddEntry(cut, "1");
    EXPECT_EQ(d.GetEntryText(1), std::string(23, 'a'));
    // Twelve double-byte characters are exactly 24 bytes, so they stay whole: the limit counts
    // bytes and not characters.
    const std::string chinese12 = ToGbk(QStringLiteral("一二三四五六七八九十百千"));
    ASSERT_EQ(chinese12.size(), 24u);
    d.AddEntry(chinese12, "2");
    EXPECT_EQ(d.GetEntryText(2), chinese12);
}

TEST_F(TextElementTest, SelectEntryByValue)
{
    CTextElement d(true);
    d.SetHex(false);
    d.AddEntry("a", "0");
    d.AddEntry("b", "");
    d.AddEntry("c", "-1");
    d.AddEntry("d", "65535");
    d.AddEntry("e", "7");
    // Values are compared by their low 16 bits and the first match wins. Polled 0xFFFF fits both
    // "-1" and "65535" and selects entry 2, the earlier one; 0x10007 is cut to 7 and selects entry
    // 4. A value without a match gives -1.
    const struct { int polled; int entry; } cases[] = {
        {0, 0}, {0xFFFF, 2}, {7, 4}, {8, -1}, {0x10007, 4},
    };
    for (const auto& c : cases) {
        d.SelectEntryByValue(c.polled);
        EXPECT_EQ(d.m_nCurEntry, c.entry) << c.polled;
    }
    // Value texts are decimal in HEX format too.
    d.SetHex(true);
    d.SelectEntryByValue(7);
    EXPECT_EQ(d.m_nCurEntry, 4);
}

TEST_F(TextElementTest, HexTextToInt)
{
    // Empty text counts as 0 and both letter cases are read, so "1A" is 1 * 16 + 10 = 26. One
    // character that is no hex digit turns the whole result into -1.
    EXPECT_EQ(CTextElement::HexTextToInt(""), 0);
    EXPECT_EQ(CTextElement::HexTextToInt("1A"), 26);
    EXPECT_EQ(CTextElement::HexTextToInt("ff"), 255);
    EXPECT_EQ(CTextElement::HexTextToInt("1G"), -1);
}

TEST_F(TextElementTest, StaticRecordByteForByte)
{
    auto e = std::make_unique<CTextElement>(false);
    e->SetPos(8, 16);
    e->SetSize(48, 16);
    e->SetText(ToGbk(QStringLiteral("文本串")));
    // The order is kind, x, y, width, height, flags, text length in two bytes with the high one
    // first, the text and a closing zero. Three double-byte characters make the length 6 and the
    // record 15 bytes.
    const std::string expected =
        Bytes({0x00, 8, 16, 48, 16, 0x00, 0x00, 0x06, 0xCE, 0xC4, 0xB1, 0xBE, 0xB4, 0xAE, 0x00});
    EXPECT_EQ(Hex(Write(e.get())), Hex(expected));

    auto r = std::make_unique<CTextElement>(false);
    CTextElement* raw = r.get();
    Read(expected, r, true);
    EXPECT_EQ(raw->GetPos(), QPoint(8, 16));
    EXPECT_EQ(raw->GetSize(), QSize(48, 16));
    EXPECT_EQ(FromGbk(raw->GetText()), QStringLiteral("文本串"));
    EXPECT_FALSE(raw->IsReverse());
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentElements()[0], (ElementRef{ELEM_TEXT, raw}));
    // The read must reach the screen's own record as well as the working list; both have to hold
    // the same element.
    EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
}

TEST_F(TextElementTest, StaticLongestTextsRoundTrip)
{
    // The widths match the texts: 24 bytes at 8 pixels are 192, and 12 bytes at double size, 16
    // pixels each, are 192 again. In the flags, 0x01 is double size and 0x02 is reverse, so both
    // together give 0x03.
    const struct { std::string text; bool dbl; bool rev; int cx, cy; int flags; } cases[] = {
        {std::string(24, 'Z'), false, false, 192, 16, 0x00},
        {ToGbk(QStringLiteral("一二三四五六七八九十百千")), false, true, 192, 16, 0x02},
        {ToGbk(QStringLiteral("一二三四五六")), true, true, 192, 32, 0x03},
        {std::string(), true, false, 16, 32, 0x01},
    };
    for (const auto& c : cases) {
        CTextElement e(false);
        e.SetSize(c.cx, c.cy);
        e.SetText(c.text);
        e.SetDoubleSize(c.dbl);
        e.SetReverse(c.rev);
        const std::string rec = Write(&e);
        // Eight bytes come before the text and one zero after it, so 24 letters make a record of
        // 33 bytes.
        ASSERT_EQ(rec.size(), 9 + c.text.size());
        EXPECT_EQ(uint8_t(rec[5]), c.flags);
        EXPECT_EQ(uint8_t(rec[6]) << 8 | uint8_t(rec[7]), int(c.text.size()));
        auto r = std::make_unique<CTextElement>(false);
        CTextElement* raw = r.get();
        Read(rec, r, true);
        EXPECT_EQ(raw->GetText(), c.text);
        EXPECT_EQ(raw->IsDoubleSize(), c.dbl);
        EXPECT_EQ(raw->IsReverse(), c.rev);
        EXPECT_EQ(raw->m_crFore, c.rev ? 0xFFFFFFu : 0x323232u);
    }
}

TEST_F(TextElementTest, DynamicRecordByteForByte)
{
    auto e = Dynamic();
    // The head takes 13 bytes, the last two being the entry count and the bit number. Each entry
    // then has its value in two bytes, the text length, the text and a zero. B is left out, so the
    // count is 2.
    const std::string expected = Bytes({0x01, 0, 0, 8, 16, 3, 0,  // subtype, position, size, station, width
                                        0x00, 0x20, 0x01,          // address of M5, group index
                                        0x02,                      // reverse, decimal, unsigned
                                        0x02, 0x05,                // two entries written, bit 5
                                        0x00, 0x00, 0x01, 'A', 0x00,
                                        0x00, 0x01, 0x01, 'C', 0x00});
    EXPECT_EQ(Hex(Write(e.get())), Hex(expected));

    auto r = std::make_unique<CTextElement>(true);
    CTextElement* raw = r.get();
    // Set to an entry that does not exist, so the check for 0 below proves that reading resets the
    // selection.
    raw->m_nCurEntry = 5;
    Read(expected, r, true);
    EXPECT_EQ(raw->GetStation(), 3);
    EXPECT_EQ(raw->m_nWidth, 0);
    // The record holds only an address, a group index and a bit. The group, the element name and
    // the type text are all looked up from these three during the read.
    EXPECT_EQ(raw->m_strGroup, "M");
    EXPECT_EQ(raw->m_strName, "M5");
    EXPECT_EQ(raw->m_strType, LoadStrGbk(61298));
    EXPECT_TRUE(raw->IsReverse());
    EXPECT_FALSE(raw->IsHex());
    EXPECT_FALSE(raw->IsSigned());
    EXPECT_FALSE(raw->IsDoubleSize());
    ASSERT_EQ(raw->GetEntryCount(), 2);
    EXPECT_EQ(raw->GetEntryText(0), "A");
    EXPECT_EQ(raw->GetEntryValue(0), "0");
    EXPECT_EQ(raw->GetEntryText(1), "C");
    EXPECT_EQ(raw->GetEntryValue(1), "1");
    EXPECT_EQ(raw->m_nCurEntry, 0);
    EXPECT_EQ(raw->ListValueMode(), 1);
}

TEST_F(TextElementTest, DynamicBindingBytes)
{
    // A group with coil commands writes bit 0; an unknown binding 00 FF FF; a word group's index.
    const struct { const char* group; const char* name; int width; int hi, lo, gi, bit; } cases[] = {
        {"Y", "Y3", 0, 0x00, 0x30, 0x02, 0},
        {"M", "nope", 0, 0x00, 0xFF, 0x01, 0},
        {"X", "X1", 0, 0x00, 0xFF, 0xFF, 0},
        {"D", "D300", 16, 0x01, 0x2C, 0x00, 0},
    };
    for (const auto& c : cases) {
        CTextElement e(true);
        e.m_strGroup = c.group;
        e.m_strName = c.name;
        e.m_nWidth = c.width;
        const std::string rec = Write(&e);
        // Without entries the record is the 13-byte head alone.
        ASSERT_EQ(rec.size(), 13u);
        EXPECT_EQ(Hex(rec.substr(7, 3)), Hex(Bytes({c.hi, c.lo, c.gi}))) << c.group << "/" << c.name;
        EXPECT_EQ(uint8_t(rec[12]), c.bit);
    }
}

TEST_F(TextElementTest, DynamicValuesSignedAndUnsigned)
{
    // -1 and 65535 both become FF FF, and -32768 and 32768 both become 80 00. The bytes alone
    // cannot tell them apart, so the signed flag must be saved and read with them.
    const struct { bool isSigned; const char* value; int hi, lo; const char* back; } cases[] = {
        {true, "-1", 0xFF, 0xFF, "-1"},
        {false, "65535", 0xFF, 0xFF, "65535"},
        {true, "-32768", 0x80, 0x00, "-32768"},
        {false, "32768", 0x80, 0x00, "32768"},
        {true, "32767", 0x7F, 0xFF, "32767"},
    };
    for (const auto& c : cases) {
        CTextElement e(true);
        e.SetHex(false);
        e.SetSigned(c.isSigned);
        e.AddEntry("t", c.value);
        const std::string rec = Write(&e);
        ASSERT_EQ(rec.size(), 13u + 5u);
        // The flag byte in the record has its own numbering, different from m_flags: 0x08 is
        // signed here, and 0x01 is double size, whereas in m_flags 0x01 means decimal.
        EXPECT_EQ(uint8_t(rec[10]), c.isSigned ? 0x08 : 0x00);
        EXPECT_EQ(Hex(rec.substr(13, 2)), Hex(Bytes({c.hi, c.lo}))) << c.value;
        auto r = std::make_unique<CTextElement>(true);
        CTextElement* raw = r.get();
        Read(rec, r, true);
        EXPECT_EQ(raw->GetEntryValue(0), c.back);
        EXPECT_EQ(raw->IsSigned(), c.isSigned);
    }
}

TEST_F(TextElementTest, VersionFiveHeadHasNoBitByte)
{
    Fields(doc).m_nFileVersion = 5;
    // The same binding bytes as M5 but no bit byte: bit 0 gives the element M0.
    const std::string rec = Bytes({0x01, 4, 0, 16, 16, 1, 0, 0x00, 0x20, 0x01, 0x04, 0x01,
                                   0x00, 0x00, 0x02, 'o', 'n', 0x00});
    auto r = std::make_unique<CTextElement>(true);
    CTextElement* raw = r.get();
    Read(rec, r, true);
    EXPECT_EQ(raw->m_strName, "M0");
    EXPECT_EQ(raw->m_strGroup, "M");
    EXPECT_TRUE(raw->IsHex());
    ASSERT_EQ(raw->GetEntryCount(), 1);
    EXPECT_EQ(raw->GetEntryText(0), "on");
}

TEST_F(TextElementTest, PlainAddressMode)
{
    UseMode(0);
    CTextElement e(true);
    e.m_strAddr = "40";
    e.m_nAddrByte = 2;
    e.m_strGroup = "M";
    e.m_strName = "M5";  // the bit byte still follows the names
    e.SetDoubleSize(true);
    e.AddEntry("x", "9");
    // The text "40" is decimal and becomes 0x28, followed by the 2 from m_nAddrByte and a zero.
    // Flags 0x05 are double size and hex, hex being the constructor's default. The last 0x05 in
    // the head is the bit taken from M5.
    const std::string rec = Write(&e);
    EXPECT_EQ(Hex(rec), Hex(Bytes({0x01, 0, 0, 0, 0, 1, 16, 0x28, 0x02, 0x00, 0x05, 0x01, 0x05,
                                   0x00, 0x09, 0x01, 'x', 0x00})));
    auto r = std::make_unique<CTextElement>(true);
    CTextElement* raw = r.get();
    Read(rec, r, true);
    EXPECT_EQ(raw->m_strAddr, "40");
    EXPECT_EQ(raw->m_nAddrByte, 2);
    // In this mode the record holds no group index, so the names given to the writer do not come
    // back.
    EXPECT_EQ(raw->m_strGroup, "");
    EXPECT_EQ(raw->m_strType, "");
    EXPECT_TRUE(raw->IsDoubleSize());
}

TEST_F(TextElementTest, CutRecordsAreRefusedAndNothingRegistered)
{
    CTextElement s(false);
    s.SetText("hello");
    const std::string records[] = {Write(&s), Write(Dynamic().get())};
    for (const std::string& rec : records) {
        const bool dynamic = rec[0] == 1;
        // Tries every shorter length of the record. It starts at 1 because the kind byte is
        // consumed before ReadRecord is called.
        for (size_t len = 1; len < rec.size(); ++len) {
            CTextElement e(dynamic);
            CFile f;
            f.OpenBytes(rec.substr(0, len));
            f.ReadByte();
            EXPECT_THROW(CTextElement::ReadRecord(&f, &e, 0, *io), CFileException) << "length " << len;
            EXPECT_TRUE(doc.GetCurrentElements().empty());
            // This holds even when the cut falls inside the second entry: the complete first one
            // must not stay behind in the element.
            EXPECT_EQ(e.GetEntryCount(), 0);
        }
    }
}

TEST_F(TextElementTest, OverLargeCountsAndLengths)
{
    // A static length far beyond the file: refused before anything is allocated.
    {
        CTextElement e(false);
        CFile f;
        // The length bytes announce 65535 bytes of text, while only two bytes follow.
        f.OpenBytes(Bytes({0, 0, 0, 8, 16, 0, 0xFF, 0xFF, 'a', 0}));
        f.ReadByte();
        EXPECT_THROW(CTextElement::ReadRecord(&f, &e, 0, *io), CFileException);
    }
    // Entry counts: 50 (what a preset table can give) is read, 51 refused.
    for (int count : {50, 51}) {
        // The count is byte 11 and the bit number byte 12. Each entry added below is five bytes:
        // value 0 to 50 in two bytes, length 1, one letter and a zero.
        std::string rec = Bytes({1, 0, 0, 8, 16, 1, 16, 0, 0, 0, 0, count, 0});
        for (int i = 0; i < count; ++i)
            rec += Bytes({0, i, 1, 'a' + i % 26, 0});
        auto e = std::make_unique<CTextElement>(true);
        if (count == 50) {
            CTextElement* raw = e.get();
            Read(rec, e, true);
            EXPECT_EQ(raw->GetEntryCount(), 50);
        } else {
            // The refused record is read directly, so the element stays with e and is freed here,
            // whereas the accepted one passes to the document.
            CFile f;
            f.OpenBytes(rec);
            f.ReadByte();
            EXPECT_THROW(CTextElement::ReadRecord(&f, e.get(), 0, *io), CFileException);
        }
    }
    // The writer never writes more entries than the reader takes back.
    {
        CTextElement many(true);
        for (int i = 0; i < 60; ++i)
            many.AddEntry("t", std::to_string(i));
        const std::string rec = Write(&many);
        // Of the 60 entries, the first 50 fit the record; the count byte and the length of the
        // record must agree on that.
        EXPECT_EQ(uint8_t(rec[11]), 50);
        EXPECT_EQ(rec.size(), 13u + 50u * 5u);
    }
    // An entry text longer than the entry's field is read whole and kept to 24 bytes.
    std::string rec = Bytes({1, 0, 0, 8, 16, 1, 16, 0, 0, 0, 0, 1, 0, 0, 5, 30});
    // All 30 announced bytes and the closing zero are present, so the text is valid in the record
    // and only its stored form is shortened, to 24 bytes.
    rec += std::string(30, 'q') + std::string(1, '\0');
    auto e = std::make_unique<CTextElement>(true);
    CTextElement* raw = e.get();
    Read(rec, e, true);
    EXPECT_EQ(raw->GetEntryText(0), std::string(24, 'q'));
}

TEST_F(TextElementTest, ScreenIndexOutsideThrowsAfterAppending)
{
    CTextElement s(false);
    const std::string rec = Write(&s);
    auto e = std::make_unique<CTextElement>(false);
    CFile f;
    f.OpenBytes(rec);
    f.ReadByte();
    // The document has one screen, at index 0, so index 1 is outside. The element joins the
    // working list before that index is used, and the exception does not take it out again.
    try {
        CTextElement::ReadRecord(&f, e.get(), 1, *io);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& ex) {
        EXPECT_STREQ(ex.what(), "invalid vector<T> subscript");
    }
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    // Without this the element would be deleted twice, once here and once by the document.
    e.release();  // the working list holds it now
}

TEST_F(TextElementTest, CopyToLeavesPlainAddressOut)
{
    auto src = Dynamic();
    // These values differ from what the constructor sets, so a field left out of the copy is
    // noticed.
    src->m_strAddr = "77";
    src->m_nAddrByte = 4;
    src->m_strType = "T";
    src->SetDoubleSize(true);
    src->m_nCurEntry = 2;
    CTextElement dst(true);
    src->CopyTo(&dst);
    EXPECT_EQ(dst.GetPos(), src->GetPos());
    EXPECT_EQ(dst.GetSize(), src->GetSize());
    EXPECT_EQ(dst.GetStation(), 3);
    EXPECT_EQ(dst.m_flags, src->m_flags);
    EXPECT_EQ(dst.m_crFore, src->m_crFore);
    EXPECT_EQ(dst.m_crBack, src->m_crBack);
    EXPECT_EQ(dst.m_strGroup, "M");
    EXPECT_EQ(dst.m_strName, "M5");
    EXPECT_EQ(dst.m_strType, "T");
    EXPECT_EQ(dst.m_nCurEntry, 2);
    EXPECT_TRUE(dst.IsDoubleSize());
    // The target keeps its constructor values "0" and 0 although the source has "77" and 4.
    EXPECT_EQ(dst.m_strAddr, "0");
    EXPECT_EQ(dst.m_nAddrByte, 0);
    // Entry B is copied although it has no value; a saved record would leave it out.
    ASSERT_EQ(dst.GetEntryCount(), 3);
    // Entries are copied by value, so a later change to the source must not reach the target.
    src->SetEntry(0, "changed", "5");
    EXPECT_EQ(dst.GetEntryText(0), "A");
}

TEST_F(TextElementTest, DrawingStaysInsideTheElement)
{
    CTextElement s(false);
    s.SetPos(8, 16);
    s.SetSize(48, 16);
    s.SetText(ToGbk(QStringLiteral("文本串")));
    DrawOnCanvas(s, "text-static");

    CTextElement big(false);
    big.SetPos(40, 24);
    big.SetSize(64, 32);
    big.SetDoubleSize(true);
    big.SetReverse(true);
    big.SetText("AB12");
    const QImage img = DrawOnCanvas(big, "text-double-reverse");
    // Reverse video: the band is dark; one canvas row at the top is left free.
    const QRect rc = big.CanvasRect(QRect(0, 0, 486, 178));
    EXPECT_EQ(img.pixelColor(rc.right() - 1, rc.top() + 3), QColor(0x32, 0x32, 0x32));
    EXPECT_EQ(img.pixelColor(rc.left() + 3, rc.top()), QColor(255, 0, 255));

    auto d = Dynamic();
    d->SetPos(120, 40);
    d->SetSize(32, 16);
    d->SetReverse(false);
    // Selects B, whose missing value keeps it out of the record but not off the canvas.
    d->SetCurEntry(1);
    DrawOnCanvas(*d, "text-dynamic");

    // No entry to show, or no cells: nothing but the empty band, or nothing at all.
    CTextElement none(true);
    none.SetPos(0, 0);
    none.SetSize(4, 16);
    QImage blank(486, 178, QImage::Format_RGB32);
    blank.fill(Qt::magenta);
    QPainter p(&blank);
    none.Draw(QRect(0, 0, 486, 178), &p);
    p.end();
    // The point lies within the element, so a band drawn there would have covered the magenta.
    EXPECT_EQ(blank.pixelColor(2, 8), QColor(Qt::magenta));
}
