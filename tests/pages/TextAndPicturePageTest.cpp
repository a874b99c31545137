/*
 * Checks the property pages of a static text and of a picture by typing into their controls and
 * reading the element back. The expected numbers follow from an area of 192 by 64 that the element
 * must stay within, so its largest position is the area less its size. A text's width is 8 per
 * byte, or 16 with double size, so editing the text can also move it.
 */
#include "PagesFixture.h"

#include "model/CPictureElement.h"
#include "model/CTextElement.h"
#include "pages/CPicturePropDlg.h"
#include "pages/CStaticTextPropDlg.h"
#include "platform/TextCodec.h"

namespace pagefx {
namespace {

class StaticTextPage : public PageTest {
protected:
    StaticTextPage() : page(&doc, &host)
    {
        page.Create();
        text = Add(new CTextElement(false), ELEM_TEXT);
        // Four bytes of 8 make the width 32; at x 150 the text ends at 182, inside the right edge.
        text->SetText("abcd");
        text->SetSize(32, 16);
        text->SetPos(150, 10);
        page.Bind(text);
    }
    CStaticTextPropDlg page;
    CTextElement* text = nullptr;
};

TEST_F(StaticTextPage, BindingShowsTheText)
{
    EXPECT_EQ(page.GetDlgItemText(1002), "abcd");
    EXPECT_EQ(page.GetDlgItemText(1029), "150");
    EXPECT_FALSE(page.IsDlgButtonChecked(1033));
}

TEST_F(StaticTextPage, TextLimitsCountBytesAndWidthFollows)
{
    struct Case {
        QString typed;
        std::string stored;
        int width;
        int x;
    };
    // The cases run in order on one element and x carries over: 150 + 48 passes 192, so x drops to
    // 144; 24 bytes fill the width and force x to 0, where the empty text leaves it. A two-byte
    // character that would pass 24 bytes is refused whole.
    const Case cases[] = {
        {"abcde", "abcde", 40, 150},
        {"abcdef", "abcdef", 48, 144},  // grown past the right edge: moved left
        {QString(24, 'a'), std::string(24, 'a'), 192, 0},
        {QString(25, 'a'), std::string(24, 'a'), 192, 0},  // a 25th byte is refused
        {QStringLiteral("一二三四五六七八九十一二"), ToGbk(QStringLiteral("一二三四五六七八九十一二")), 192, 0},
        {QStringLiteral("一二三四五六七八九十一二三"), ToGbk(QStringLiteral("一二三四五六七八九十一二")), 192, 0},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(page, 1002, c.typed);
        EXPECT_EQ(text->GetText(), c.stored);
        EXPECT_EQ(text->GetSize().width(), c.width);
        EXPECT_EQ(text->GetPos().x(), c.x);
        EXPECT_EQ(page.GetDlgItemText(1002), FromGbk(c.stored));
    }
}

TEST_F(StaticTextPage, DoubleSizeCutsWithoutSplittingACharacter)
{
    // 14 bytes whose bytes 11 and 12 form one character: cut to 11.
    const std::string fourteen = "abcdefghijk" + ToGbk(QStringLiteral("中")) + "z";
    ASSERT_EQ(fourteen.size(), 14u);
    text->SetText(fourteen);
    text->SetSize(112, 16);
    text->SetPos(0, 0);
    page.Bind(text);
    // Double size allows 12 bytes, but a cut there would keep half of the character, so 11 remain:
    // 11 * 16 = 176 wide. Switching back gives 11 * 8 = 88.
    Click(page, 1033);
    EXPECT_EQ(text->GetText(), "abcdefghijk");
    EXPECT_EQ(text->GetSize(), QSize(176, 32));
    EXPECT_EQ(page.GetDlgItemText(1002), "abcdefghijk");
    Click(page, 1033);
    EXPECT_EQ(text->GetSize(), QSize(88, 16));
    EXPECT_EQ(text->GetText(), "abcdefghijk");  // stays cut

    // With 倍角 a 13th byte is refused.
    Click(page, 1033);
    Type(page, 1002, QString(12, 'b'));
    EXPECT_EQ(text->GetText(), std::string(12, 'b'));
    Type(page, 1002, QString(13, 'b'));
    EXPECT_EQ(text->GetText(), std::string(12, 'b'));
}

TEST_F(StaticTextPage, TwentyBytesCutToTwelveMoveToTheLeftEdge)
{
    text->SetText(std::string(20, 'x'));
    text->SetSize(160, 16);
    text->SetPos(20, 0);
    page.Bind(text);
    // 12 * 16 = 192 fills the whole width, so x can only be 0.
    Click(page, 1033);
    EXPECT_EQ(text->GetSize(), QSize(192, 32));
    EXPECT_EQ(text->GetPos(), QPoint(0, 0));
}

TEST_F(StaticTextPage, InverseAndPosition)
{
    doc.SetProjModified(false);
    Click(page, 1034);
    EXPECT_TRUE(text->IsReverse());
    EXPECT_TRUE(doc.IsModified());
    // A text 32 wide can start at 160 at most; 161 is refused and the field shows 160 again.
    Type(page, 1029, "160");
    EXPECT_EQ(text->GetPos().x(), 160);
    Type(page, 1029, "161");
    EXPECT_EQ(text->GetPos().x(), 160);
    EXPECT_EQ(page.GetDlgItemText(1029), "160");
    Type(page, 1030, "-1");
    EXPECT_EQ(text->GetPos().y(), 10);
}

TEST(PicturePage, PositionWithinTheImageSizeAndTheSizeShown)
{
    CKelmTextDoc doc;
    QWidget host;
    CPicturePropDlg page(&doc, &host);
    page.Create();
    auto* picture = new CPictureElement;
    picture->SetSize(100, 30);
    doc.AddElement({ELEM_PICTURE, picture});
    page.Bind(picture);
    EXPECT_EQ(page.GetDlgItemText(1002), "100");
    EXPECT_EQ(page.GetDlgItemText(1003), "30");
    EXPECT_FALSE(page.Edit(1002)->isEnabled());
    // The largest positions are 192 - 100 = 92 and, further down, 64 - 30 = 34; one more leaves
    // the picture where it was.
    Type(page, 1029, "92");
    EXPECT_EQ(picture->GetPos().x(), 92);
    Type(page, 1029, "93");
    EXPECT_EQ(picture->GetPos().x(), 92);
    EXPECT_EQ(page.GetDlgItemText(1029), "92");
    Type(page, 1030, "34");
    EXPECT_EQ(picture->GetPos().y(), 34);
    Type(page, 1030, "35");
    EXPECT_EQ(picture->GetPos().y(), 34);
}

}  // namespace
}  // namespace pagefx
