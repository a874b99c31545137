/*
 * Draws double-byte characters as 16 x 16 one-bit cells and packs them into the panel's byte
 * layout. The constructor picks a font file through fontconfig and opens it with FreeType;
 * RenderCell then decodes the GBK pair, renders the glyph, finds its inked box and places it in
 * the cell, and CellToGlyph turns rows into column bytes. A failure at any step gives a blank
 * cell, not an error. One lock guards the table of shared renderers, and another in each renderer
 * guards its face.
 */
#include "platform/CGlyphRenderer.h"

#include "platform/TextCodec.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QList>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <map>

namespace {

constexpr int kCell = 16;

// The faces the panel's glyphs were drawn with, and the Debian faces standing in for them.
struct FaceChoice {
    std::string family;
    const char* lang;
};

FaceChoice ChooseFace(const std::string& faceName)
{
    const QString name = QString::fromStdString(faceName);
    if (name.compare(QLatin1String("MINGLIU"), Qt::CaseInsensitive) == 0)
        return {"AR PL UMing TW", "zh-tw"};
    if (name.compare(QLatin1String("simsun"), Qt::CaseInsensitive) == 0)
        return {"AR PL UMing CN", "zh-cn"};
    return {faceName, "zh-cn"};
}

// Font file and face index of the best match for `family`; false when fontconfig finds none.
bool FindFontFile(const FaceChoice& choice, std::string& file, int& index)
{
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(choice.family.c_str()));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(choice.lang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kCell);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern. The
    // match is the nearest font, so an uninstalled family usually yields another face instead of a
    // failure.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    if (match) {
        FcChar8* path = nullptr;
        int faceIndex = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
            // `path` points into `match`, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
            index = faceIndex;
            found = true;
        }
        FcPatternDestroy(match);
    }
    return found;
}

// The Unicode code point of one GBK double-byte character, 0 when the pair is not one.
char32_t DecodeGbkPair(std::uint8_t first, std::uint8_t second)
{
    // Lead bytes run from 0x81 to 0xFE, trail bytes from 0x40 to 0xFE without 0x7F.
    if (first < 0x81 || first == 0xFF || second < 0x40 || second == 0x7F || second == 0xFF) return 0;
    const char bytes[2] = {char(first), char(second)};
    const QString text = FromGbk(bytes, 2);
    const auto points = text.toUcs4();
    // U+FFFD is the replacement character of a failed decoding. More than one code point, or an
    // ASCII one, means the bytes were not taken as one pair.
    if (points.size() != 1 || points[0] == 0xFFFD || points[0] < 0x80) return 0;
    return points[0];
}

} // namespace

struct CGlyphRenderer::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Font()
    {
        // The face goes first, since it belongs to the library.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

CGlyphRenderer::CGlyphRenderer(const std::string& faceName)
{
    std::string file;
    int index = 0;
    // Each early return leaves `m_font` null, which IsLoaded and RenderCell test; a half-opened
    // Font is released by its destructor.
    if (!FindFontFile(ChooseFace(faceName), file, index)) return;
    auto font = std::make_unique<Font>();
    if (FT_Init_FreeType(&font->library) != 0) return;
    if (FT_New_Face(font->library, file.c_str(), index, &font->face) != 0) return;
    // 16 pixels to the em: the face's own 16-pixel bitmaps are used where it has them.
    if (FT_Set_Pixel_Sizes(font->face, 0, kCell) != 0) return;
    m_font = std::move(font);
}

CGlyphRenderer::~CGlyphRenderer() = default;

CGlyphRenderer& CGlyphRenderer::Shared(const std::string& faceName)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<CGlyphRenderer>> renderers;
    // Held while a renderer is built, so two threads asking for the same face load it once.
    // Entries are never erased, so the returned reference stays valid after the lock is released.
    std::lock_guard guard(lock);
    auto& slot = renderers[faceName];
    if (!slot) slot = std::make_unique<CGlyphRenderer>(faceName);
    return *slot;
}

bool CGlyphRenderer::IsLoaded() const
{
    return m_font != nullptr;
}

GlyphCell CGlyphRenderer::RenderCell(std::uint8_t first, std::uint8_t second)
{
    GlyphCell cell{};
    const char32_t code = DecodeGbkPair(first, second);
    if (!code || !m_font) return cell;

    // FreeType renders into the one glyph slot of the face, and the next load overwrites it; the
    // lock must therefore last until the bitmap has been read.
    std::lock_guard guard(m_lock);
    FT_Face face = m_font->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the font's "missing glyph" shape, which would otherwise be drawn in place of a
    // blank.
    if (index == 0) return cell;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return cell;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || !bitmap.buffer) return cell;

    const int width = int(bitmap.width);
    const int height = int(bitmap.rows);
    auto pixel = [&](int row, int column) {
        const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        // Eight pixels to a byte, leftmost in the top bit: column 10 is bit 5 of byte 1.
        return (line[column >> 3] >> (7 - (column & 7))) & 1;
    };

    // The black box: embedded bitmaps may carry blank margins that an outline's box has not.
    int top = height, bottom = -1, left = width;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (pixel(row, column)) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, column);
            }
    // No dark pixel was found, as with a full-width space, so there is no box to place.
    if (bottom < 0) return cell;

    const int boxHeight = bottom - top + 1;
    const int originX = slot->bitmap_left + left;
    // A box 13 rows high starts at row 1 and ends at row 13. One 20 rows high starts at row -2,
    // and the loop drops the two rows above the cell and the two below it.
    const int firstRow = 8 - (boxHeight + 1) / 2;
    for (int r = 0; r < boxHeight; ++r) {
        const int cellRow = firstRow + r;
        if (cellRow < 0 || cellRow >= kCell) continue;
        // The first 16 pixels of the box row, column `left` as the most significant bit.
        std::uint32_t bits = 0;
        for (int i = 0; i < kCell && left + i < width; ++i)
            if (pixel(top + r, left + i)) bits |= 0x8000u >> i;
        // Moves the box to its horizontal origin: with originX 2, a pixel at 0x8000 goes to
        // 0x2000. Shifts are capped at 16, which already empties the cell and stays below the
        // 32-bit width; bits pushed out on the left are masked off next.
        bits = originX >= 0 ? bits >> std::min(originX, kCell) : bits << std::min(-originX, kCell);
        cell[cellRow] = std::uint16_t(bits & 0xFFFF);
    }
    return cell;
}

Glyph CGlyphRenderer::CellToGlyph(const GlyphCell& cell)
{
    Glyph glyph{};
    for (int band = 0; band < 2; ++band)
        for (int column = 0; column < kCell; ++column) {
            std::uint8_t byte = 0;
            // Gathers eight rows of one column into a byte, upper row in the low bit: row 10,
            // column 3 is band 1, i = 2, so bit 2 of glyph[19].
            for (int i = 0; i < 8; ++i)
                if (cell[8 * band + i] & (0x8000u >> column)) byte |= std::uint8_t(1u << i);
            glyph[16 * band + column] = byte;
        }
    return glyph;
}
