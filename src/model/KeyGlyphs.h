#pragma once
// The 48 x 48 monochrome bitmaps of the function keys and lamps, drawn once by
// our own code and looked up by their resource number.
#include <QImage>

constexpr int kGlyphSize = 48;
constexpr int kBmpHand = 194;
constexpr int kBmpLampRoundDark = 195;
constexpr int kBmpLampRoundLight = 196;
constexpr int kBmpLampSquareDark = 197;
constexpr int kBmpLampSquareLight = 198;

enum class KeyGlyphVariant { Normal, Reverse, Invisible };

// Number of panel keys (key codes 0..kKeyCount-1).
constexpr int kKeyCount = 25;

// Resource number of a key's glyph, or -1 for a key code outside 0..24.
int KeyGlyphId(int keyCode, KeyGlyphVariant variant);

// The bitmap of a resource number; a null image for an unknown number.
const QImage& ElementBitmap(int id);
