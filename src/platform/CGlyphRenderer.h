#pragma once
// 16 x 16 monochrome glyphs of double-byte characters for the panel's flash image.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// 32 bytes per glyph: bytes 0-15 are columns 0-15 of rows 0-7, bytes 16-31 the same
// columns of rows 8-15; bit i of a byte is row 8 * band + i; a set bit is a dark pixel.
using Glyph = std::array<std::uint8_t, 32>;
// 16 rows of 16 pixels, most significant bit = column 0.
using GlyphCell = std::array<std::uint16_t, 16>;

class CGlyphRenderer {
public:
    // `faceName` is the face the download asks for: "simsun" (Simplified) or "MINGLIU"
    // (Traditional); any other name is looked up as it stands.
    explicit CGlyphRenderer(const std::string& faceName);
    ~CGlyphRenderer();
    CGlyphRenderer(const CGlyphRenderer&) = delete;
    CGlyphRenderer& operator=(const CGlyphRenderer&) = delete;

    // One renderer per face, loaded on first use and kept for the life of the program.
    static CGlyphRenderer& Shared(const std::string& faceName);

    // False when no font file could be loaded; every glyph is blank then.
    bool IsLoaded() const;

    // The cell of the GBK character `first`, `second`: the black box centred vertically,
    // kept at its horizontal origin. A bad byte pair or a character the face lacks is blank.
    GlyphCell RenderCell(std::uint8_t first, std::uint8_t second);
    Glyph Render(std::uint8_t first, std::uint8_t second) { return CellToGlyph(RenderCell(first, second)); }

    static Glyph CellToGlyph(const GlyphCell& cell);

private:
    struct Font;
    std::unique_ptr<Font> m_font;
    std::mutex m_lock;
};
