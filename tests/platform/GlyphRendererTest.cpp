#include <gtest/gtest.h>

#include "platform/CGlyphRenderer.h"
#include "platform/TextCodec.h"

#include <QString>

#include <set>

namespace {

Glyph RenderText(CGlyphRenderer& renderer, const char* utf8)
{
    const std::string gbk = ToGbk(QString::fromUtf8(utf8));
    EXPECT_EQ(gbk.size(), 2u);
    return renderer.Render(std::uint8_t(gbk[0]), std::uint8_t(gbk[1]));
}

bool Dark(const Glyph& glyph, int row, int column)
{
    return (glyph[16 * (row / 8) + column] >> (row % 8)) & 1;
}

int DarkCount(const Glyph& glyph)
{
    int n = 0;
    for (auto byte : glyph) n += __builtin_popcount(byte);
    return n;
}

} // namespace

TEST(GlyphRenderer, CellBecomesColumnBandsWithTopRowInLowBit)
{
    GlyphCell cell{};
    cell[0] = 0x8000;  // row 0, column 0
    cell[7] = 0x0001;  // row 7, column 15
    cell[8] = 0x4000;  // row 8, column 1
    cell[15] = 0xFFFF; // row 15, every column
    const Glyph glyph = CGlyphRenderer::CellToGlyph(cell);

    Glyph expected{};
    expected[0] = 0x01;
    expected[15] = 0x80;
    for (int c = 0; c < 16; ++c) expected[16 + c] = 0x80;
    expected[17] |= 0x01;
    EXPECT_EQ(glyph, expected);
}

TEST(GlyphRenderer, CommonCharactersAreDistinctAndFillTheCell)
{
    for (const char* face : {"simsun", "MINGLIU"}) {
        SCOPED_TRACE(face);
        CGlyphRenderer& renderer = CGlyphRenderer::Shared(face);
        ASSERT_TRUE(renderer.IsLoaded());
        std::set<Glyph> seen;
        for (const char* text : {"画", "面", "地", "址", "报", "警"}) {
            SCOPED_TRACE(text);
            const Glyph glyph = RenderText(renderer, text);
            EXPECT_GT(DarkCount(glyph), 30);
            EXPECT_TRUE(seen.insert(glyph).second);
            // A full-width character spans most of the cell both ways.
            int top = 16, bottom = -1, left = 16, right = -1;
            for (int r = 0; r < 16; ++r)
                for (int c = 0; c < 16; ++c)
                    if (Dark(glyph, r, c)) {
                        top = std::min(top, r), bottom = std::max(bottom, r);
                        left = std::min(left, c), right = std::max(right, c);
                    }
            EXPECT_GE(bottom - top + 1, 13);
            EXPECT_GE(right - left + 1, 12);
        }
    }
}

TEST(GlyphRenderer, OneIsAHorizontalStrokeAcrossTheMiddle)
{
    const Glyph glyph = RenderText(CGlyphRenderer::Shared("simsun"), "一");
    int strokeRow = -1, longest = 0;
    for (int r = 0; r < 16; ++r) {
        int n = 0;
        for (int c = 0; c < 16; ++c) n += Dark(glyph, r, c);
        if (n > longest) longest = n, strokeRow = r;
        if (r < 5 || r > 10) EXPECT_EQ(n, 0) << "row " << r;
    }
    EXPECT_GE(longest, 12);
    // Black box centred vertically: the stroke sits on row 7 or 8, in the low band bits 7 / high band bit 0.
    EXPECT_TRUE(strokeRow == 7 || strokeRow == 8) << strokeRow;
}

TEST(GlyphRenderer, BadPairsAndMissingCharactersAreBlank)
{
    CGlyphRenderer& renderer = CGlyphRenderer::Shared("simsun");
    const Glyph blank{};
    const std::uint8_t pairs[][2] = {
        {0x80, 0x41}, // 0x80 lead byte: coded but never a character
        {0x41, 0x42}, // single-byte text
        {0xB0, 0x20}, // trail byte out of range
        {0xB0, 0x7F},
        {0xFF, 0xFF},
        {0xA1, 0xA1}, // full-width space: nothing to draw
        {0xAA, 0xA1}, // user-defined area, not in the face
        {0x00, 0x00},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << int(pair[0]) << " " << int(pair[1]));
        EXPECT_EQ(renderer.Render(pair[0], pair[1]), blank);
    }
}

TEST(GlyphRenderer, UnknownFaceStillRendersOrStaysBlank)
{
    CGlyphRenderer renderer("no such face");
    const Glyph glyph = RenderText(renderer, "画");
    // Whatever face fontconfig substitutes, the result is a whole glyph and nothing crashes.
    EXPECT_EQ(glyph.size(), 32u);
}
