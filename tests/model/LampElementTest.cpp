#include "ElementFixture.h"

#include "model/CLampElement.h"
#include "model/KeyGlyphs.h"
#include "res/StringTable.h"

namespace {

using LampRecordTest = KeyLampRegTest;

TEST_F(LampRecordTest, AddressTableModeRecordByteForByte)
{
    CLampElement l;
    l.SetPos(100, 40);
    l.SetSize(16, 16);
    l.m_strGroup = "Y";
    l.m_strName = "Y5";
    l.SetDoubleSize(1);
    l.SetRound(0);
    l.SetPositive(1);
    l.SetStation(200);
    const std::string expected = Bytes({100, 40, 16, 16, 0x01, 0x23, 0x05, 0x03, 0x05, 200, 0});
    EXPECT_EQ(Hex(Write(l)), Hex(expected));

    size_t used = 0;
    CLampElement* r = ReadNew<CLampElement>(expected + Bytes({1, 2, 3}), &used);
    EXPECT_EQ(used, 11u);
    EXPECT_EQ(r->GetPos(), QPoint(100, 40));
    EXPECT_EQ(r->GetSize(), QSize(16, 16));
    EXPECT_EQ(r->m_strGroup, "Y");
    EXPECT_EQ(r->m_strName, "Y5");
    EXPECT_EQ(r->m_strType, LoadStrGbk(61298));
    EXPECT_EQ(r->IsDoubleSize(), 1);
    EXPECT_EQ(r->IsRound(), 0);
    EXPECT_EQ(r->IsPositive(), 1);
    EXPECT_EQ(r->GetStation(), 200);
    EXPECT_EQ(r->m_nWidth, 0);
    EXPECT_EQ(doc.GetCurrentElements(), (std::vector<ElementRef>{{ELEM_LAMP, r}}));
    EXPECT_EQ(doc.GetScreens()[0].elements, doc.GetCurrentElements());
}

TEST_F(LampRecordTest, BitByteIsZeroInCoilGroupsAndUnknownBindingsReadAsPanelMemory)
{
    CLampElement l;
    l.m_strGroup = "M";
    l.m_strName = "M0";
    EXPECT_EQ(Hex(Write(l).substr(4, 4)), Hex(Bytes({0x01, 0x23, 0x00, 0x01})));
    EXPECT_EQ(ReadNew<CLampElement>(Write(l))->m_strName, "M0");

    l.m_strGroup = "nowhere";
    const std::string rec = Write(l);
    EXPECT_EQ(Hex(rec.substr(4, 4)), Hex(Bytes({0x00, 0xFF, 0x00, 0xFF})));
    CLampElement* r = ReadNew<CLampElement>(rec);
    EXPECT_EQ(r->m_strGroup, "TN-B");
    EXPECT_EQ(r->m_strName, "");
}

TEST_F(LampRecordTest, PlainAddressModeRecordByteForByte)
{
    UseMode(0);
    CLampElement l;
    l.SetPos(1, 2);
    l.SetSize(32, 32);
    l.m_strAddr = "12";
    l.m_nAddrByte = 3;
    l.m_strGroup = "Y";  // not used in this mode
    l.m_strName = "Y5";
    const std::string expected = Bytes({1, 2, 32, 32, 12, 3, 0, 0, 0x02, 1, 0});
    EXPECT_EQ(Hex(Write(l)), Hex(expected));

    // The next element record starts right after the lamp's 11 bytes.
    CFile f;
    f.OpenBytes(expected + expected);
    auto* a = new CLampElement;
    a->ReadRecord(&f, a, 0, *io);
    auto* b = new CLampElement;
    b->ReadRecord(&f, b, 0, *io);
    EXPECT_EQ(f.Remaining(), 0u);
    for (CLampElement* r : {a, b}) {
        EXPECT_EQ(r->m_strAddr, "12");
        EXPECT_EQ(r->m_nAddrByte, 3);
        EXPECT_EQ(r->GetSize(), QSize(32, 32));
        EXPECT_EQ(r->IsRound(), 1);
        EXPECT_EQ(r->m_strGroup, "TN-B");
    }
    EXPECT_EQ(doc.GetScreens()[0].elements.size(), 2u);
}

TEST_F(LampRecordTest, CutRecordThrows)
{
    CLampElement l;
    ExpectCutRecordsThrow<CLampElement>(Write(l));
}

TEST(LampElement, BitmapFollowsShapeLogicAndState)
{
    struct Case {
        int round, positive, state, id;
    } cases[] = {
        {1, 1, 1, kBmpLampRoundLight}, {1, 1, 0, kBmpLampRoundDark},
        {1, 0, 0, kBmpLampRoundLight}, {1, 0, 5, kBmpLampRoundDark},
        {1, 0, 1, kBmpLampRoundDark},  {0, 1, 1, kBmpLampSquareLight},
        {0, 1, 0, kBmpLampSquareDark}, {0, 0, 0, kBmpLampSquareLight},
        {0, 0, -3, kBmpLampSquareDark},
    };
    for (const Case& c : cases) {
        CLampElement l;
        l.SetRound(c.round);
        l.SetPositive(c.positive);
        l.SetState(c.state);
        EXPECT_EQ(l.LampBitmapId(), c.id) << c.round << c.positive << c.state;
    }
    // The dark lamp is mostly black, the light one mostly white.
    EXPECT_GT(CountDark(ElementBitmap(kBmpLampRoundDark)), 48 * 48 / 3);
    EXPECT_LT(CountDark(ElementBitmap(kBmpLampRoundLight)), 48 * 48 / 4);
}

TEST(LampElement, DefaultsAndCopyTo)
{
    CLampElement src;
    EXPECT_EQ(src.m_nState, 1);
    EXPECT_EQ(src.IsRound(), 1);
    EXPECT_EQ(src.IsPositive(), 0);
    EXPECT_EQ(src.m_strAddr, "0");
    src.SetPos(5, 6);
    src.SetSize(16, 16);
    src.SetStation(4);
    src.SetState(0);
    src.m_strName = "X0";
    src.m_strGroup = "X";
    src.m_strType = "b";
    src.m_nAddrByte = 9;
    src.m_nWidth = 0;
    src.SetPositive(1);
    src.SetRound(0);
    src.SetDoubleSize(1);
    src.m_strAddr = "77";
    CLampElement dst;
    src.CopyTo(&dst);
    EXPECT_EQ(dst.GetPos(), QPoint(5, 6));
    EXPECT_EQ(dst.GetSize(), QSize(16, 16));
    EXPECT_EQ(dst.GetStation(), 4);
    EXPECT_EQ(dst.m_nState, 0);
    EXPECT_EQ(dst.m_strName, "X0");
    EXPECT_EQ(dst.m_strGroup, "X");
    EXPECT_EQ(dst.m_strType, "b");
    EXPECT_EQ(dst.m_nAddrByte, 9);
    EXPECT_EQ(dst.IsPositive(), 1);
    EXPECT_EQ(dst.IsRound(), 0);
    EXPECT_EQ(dst.IsDoubleSize(), 1);
    EXPECT_EQ(dst.m_strAddr, "0");
}

TEST(LampElement, DrawsInsideItsRectangleOnly)
{
    CLampElement l;
    l.SetPos(60, 20);
    l.SetSize(16, 16);
    ExpectDarkOnlyInside(DrawOnWhite(l), l.CanvasRect(QRect(0, 0, 486, 178)));
    l.SetRound(0);
    l.SetPositive(1);
    ExpectDarkOnlyInside(DrawOnWhite(l), l.CanvasRect(QRect(0, 0, 486, 178)));
}

}  // namespace
