/*
 * Paints the command icons (16 × 16) and the program's icon (32 × 32) with QPainter calls instead
 * of loading image files. CommandIcon starts from a transparent image, looks the id up in a table
 * of drawing functions and runs the one found, or draws a plain frame. The drawing functions share
 * small helpers for boxes, lines, letters and recurring shapes, all in pixel coordinates from the
 * top left. Pen, brush and render hints persist from one helper to the next within an icon, so
 * shapes that set a brush clear it again; a new icon starts with a new painter. Later shapes cover
 * earlier ones, so the order of calls is part of the picture.
 */
#include "res/ToolIcons.h"

#include "res/MenuResource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>
#include <map>

namespace {
// The classic 16-colour tool-bar palette.
const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGrey(128, 128, 128), kSilver(192, 192, 192);
const QColor kNavy(0, 0, 128), kBlue(0, 0, 255), kRed(255, 0, 0), kMaroon(128, 0, 0);
const QColor kYellow(255, 255, 0), kOlive(128, 128, 0), kGreen(0, 128, 0), kLime(0, 255, 0), kTeal(0, 128, 128);

// A 3 × 5 pixel font for the few letters the icons carry; no font files are needed.
const std::map<char, const char*>& Glyphs()
{
    // A glyph is 15 characters, five rows of three from the top down, where '1' marks a filled
    // cell. A new entry must have exactly that length, because Text reads indices 0 to 14 without
    // looking at the length. The map is built at the first call and then shared.
    static const std::map<char, const char*> glyphs = {
        {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
        {'3', "111001111001111"}, {'A', "010101111101101"}, {'F', "111100110100100"},
        {'?', "111001011000010"}, {'i', "010000010010010"}, {'b', "100100111101111"},
        {'T', "111010010010010"},
    };
    return glyphs;
}

// Draws `text` with its top left corner at (x, y). A character takes 3 * scale pixels plus a gap
// of one scale, so "123" at x = 2 and scale 1 starts its digits at columns 2, 6 and 10 and ends at
// column 12.
void Text(QPainter& p, int x, int y, const char* text, const QColor& colour, int scale = 1)
{
    for (; *text; ++text, x += 4 * scale) {
        // A character without a glyph draws nothing but still takes its width, since the loop
        // header advances x even on `continue`.
        auto it = Glyphs().find(*text);
        if (it == Glyphs().end())
            continue;
        // Cell (r, c) is character r * 3 + c, so the bottom row is read from indices 12 to 14. A
        // set cell becomes a square of scale × scale pixels.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (it->second[r * 3 + c] == '1')
                    p.fillRect(x + c * scale, y + r * scale, scale, scale, colour);
    }
}

// A rectangle whose outline covers exactly the pixels (x, y) to (x + w - 1, y + h - 1).
void Box(QPainter& p, int x, int y, int w, int h, const QColor& line, const QColor& fill = Qt::transparent)
{
    // The fill comes first so that the outline lies on top of it. The default transparent fill
    // leaves the pixels below unchanged.
    p.fillRect(x, y, w, h, fill);
    p.setPen(line);
    // Qt draws a one-pixel outline one pixel wider and higher than the size given, hence the - 1.
    // This call also fills with the current brush, so a brush left set by an earlier shape would
    // paint over the fill just made.
    p.drawRect(x, y, w - 1, h - 1);
}

// Passing a colour to setPen also resets the pen to a solid line of width 1. The colour stays set
// after the call.
void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour)
{
    p.setPen(colour);
    p.drawLine(x1, y1, x2, y2);
}

// A sheet 11 pixels wide and 14 high whose top right corner is cut by 3 pixels; the two lines at
// the end draw the folded corner.
void Page(QPainter& p, int x, int y)
{
    QPolygon page({QPoint(x, y), QPoint(x + 7, y), QPoint(x + 10, y + 3), QPoint(x + 10, y + 13), QPoint(x, y + 13)});
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(page);
    p.setBrush(Qt::NoBrush);
    Line(p, x + 7, y, x + 7, y + 3, kBlack);
    Line(p, x + 7, y + 3, x + 10, y + 3, kBlack);
}

// Fills rows and columns 1 to 14, and is shared by the save and save-as icons.
void Floppy(QPainter& p)
{
    Box(p, 1, 1, 14, 14, kBlack, kNavy);
    p.fillRect(4, 2, 8, 5, kWhite);
    p.fillRect(4, 10, 8, 4, kSilver);
    p.fillRect(9, 11, 2, 2, kNavy);
}

// Takes 12 columns and 11 rows including the foot, so in a 16-pixel icon y can be at most 5 and x
// at most 4.
void Monitor(QPainter& p, int x, int y)
{
    Box(p, x, y, 12, 9, kBlack, kSilver);
    p.fillRect(x + 2, y + 2, 8, 5, kTeal);
    p.fillRect(x + 4, y + 9, 4, 1, kBlack);
    p.fillRect(x + 2, y + 10, 8, 1, kBlack);
}

void Cross(QPainter& p, int x, int y, int n)
{
    p.setPen(QPen(kRed, 2));
    p.drawLine(x, y, x + n, y + n);
    p.drawLine(x + n, y, x, y + n);
    // Leaves a thin black pen, whatever pen was set before the call; without this the width of 2
    // would carry over to later shapes drawn with the same pen.
    p.setPen(QPen(kBlack, 1));
}

// A capital A of strokes, `h` pixels high with its top at (x + h / 2, y).
void LetterA(QPainter& p, int x, int y, int h, const QColor& colour)
{
    p.setPen(QPen(colour, h >= 10 ? 2 : 1));
    // Integer arithmetic fixes the shape. For h = 14 the width is 10, the tip is at x + 5, and the
    // bar lies at y + 9 from x + 2 to x + 8. Such a tall letter gets strokes of 2 pixels, one
    // below 10 pixels high gets 1.
    const int w = h * 3 / 4;
    p.drawLine(x + w / 2, y, x, y + h - 1);
    p.drawLine(x + w / 2, y, x + w, y + h - 1);
    p.drawLine(x + w / 4, y + h * 2 / 3, x + w - w / 4, y + h * 2 / 3);
    p.setPen(QPen(kBlack, 1));
}

// The fallback picture: an empty grey outline on pixels 2 to 13, visible but plain.
void Frame(QPainter& p)
{
    Box(p, 2, 2, 12, 12, kGrey);
}

using Painter = std::function<void(QPainter&)>;

// Maps a command id to the function that draws it. HasCommandIcon and CommandIcon both consult
// this table, so adding an entry here is enough to give a command its picture. Ids must be unique,
// as the map keeps one entry for each key. The functions capture nothing and may be called any
// number of times.
const std::map<int, Painter>& Painters()
{
    static const std::map<int, Painter> painters = {
        {ID_FILE_NEW, [](QPainter& p) { Page(p, 3, 1); }},
        {ID_FILE_OPEN, [](QPainter& p) {
             Box(p, 1, 4, 11, 10, kBlack, kOlive);
             p.fillRect(2, 3, 4, 1, kOlive);
             p.setPen(kBlack);
             p.setBrush(kYellow);
             // The open front is drawn over the olive back, reaching column 15, the last one of
             // the icon.
             p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
             p.setBrush(Qt::NoBrush);
         }},
        {ID_FILE_SAVE, [](QPainter& p) { Floppy(p); }},
        {ID_FILE_SAVE_AS, [](QPainter& p) {
             Floppy(p);
             // Two parallel strokes, one pixel apart, make the pencil across the disk.
             Line(p, 9, 14, 15, 8, kRed);
             Line(p, 10, 14, 15, 9, kMaroon);
         }},
        {32774, [](QPainter& p) { // lamp
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(kBlack);
             p.setBrush(kYellow);
             // With antialiasing on, a coordinate ending in .5 is the centre of a pixel, so the
             // one-pixel outline stays sharp where it touches its extremes instead of spreading
             // over two pixels.
             p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
             p.setBrush(Qt::NoBrush);
             p.setRenderHint(QPainter::Antialiasing, false);
             p.fillRect(6, 11, 5, 1, kGrey);
             p.fillRect(6, 12, 5, 1, kBlack);
             p.fillRect(6, 13, 5, 1, kGrey);
             p.fillRect(7, 14, 3, 1, kBlack);
             p.fillRect(6, 4, 2, 2, kWhite);
         }},
        {32775, [](QPainter& p) { // function key
             Box(p, 1, 2, 14, 12, kBlack, kSilver);
             // White along the top and left and grey along the bottom and right make the key look
             // raised.
             Line(p, 2, 3, 13, 3, kWhite);
             Line(p, 2, 3, 2, 12, kWhite);
             Line(p, 3, 12, 13, 12, kGrey);
             Line(p, 13, 4, 13, 12, kGrey);
             Text(p, 4, 5, "F1", kBlack);
         }},
        {32776, [](QPainter& p) { LetterA(p, 2, 1, 14, kBlack); }}, // static text
        {32777, [](QPainter& p) { // dynamic text
             // At height 12 the letter is 9 wide and leaves columns 11 to 15 for the double arrow.
             LetterA(p, 0, 2, 12, kBlue);
             Line(p, 13, 2, 13, 13, kRed);
             Line(p, 11, 4, 13, 2, kRed);
             Line(p, 15, 4, 13, 2, kRed);
             Line(p, 11, 11, 13, 13, kRed);
             Line(p, 15, 11, 13, 13, kRed);
         }},
        {32778, [](QPainter& p) { // register
             Box(p, 0, 3, 16, 10, kBlack, kWhite);
             Text(p, 2, 5, "123", kBlack);
         }},
        {32779, [](QPainter& p) { // bar graph
             Line(p, 1, 1, 1, 14, kBlack);
             Line(p, 1, 14, 15, 14, kBlack);
             // Each bar's top plus its height gives 14 (8 + 6, 3 + 11, 6 + 8), so they all end on
             // row 13, directly above the axis. Keep that sum when changing a height.
             p.fillRect(3, 8, 3, 6, kBlue);
             p.fillRect(7, 3, 3, 11, kRed);
             p.fillRect(11, 6, 3, 8, kGreen);
         }},
        {32780, [](QPainter& p) { // line chart
             Line(p, 1, 1, 1, 14, kBlack);
             Line(p, 1, 14, 15, 14, kBlack);
             p.setPen(QPen(kBlue, 1));
             p.drawPolyline(QPolygon({QPoint(2, 11), QPoint(5, 6), QPoint(8, 9), QPoint(11, 3), QPoint(14, 7)}));
         }},
        {32781, [](QPainter& p) { // picture
             Box(p, 0, 2, 16, 12, kBlack, QColor(128, 192, 255));
             p.fillRect(11, 4, 3, 3, kYellow);
             p.setPen(kGreen);
             // Pen and brush have the same green, so the hills show no separate outline.
             p.setBrush(kGreen);
             p.drawPolygon(QPolygon({QPoint(1, 12), QPoint(6, 6), QPoint(9, 9), QPoint(11, 7), QPoint(14, 12)}));
             p.setBrush(Qt::NoBrush);
         }},
        {32782, [](QPainter& p) { // new screen
             Monitor(p, 0, 2);
             // The two bars of the plus sign cross at (12, 3), beside the monitor's top right
             // corner.
             p.fillRect(12, 0, 1, 7, kRed);
             p.fillRect(9, 3, 7, 1, kRed);
         }},
        {32783, [](QPainter& p) { // copy screen
             Monitor(p, 4, 0);
             // Drawn second, so that it stands in front; its foot ends on row 15, the last one.
             Monitor(p, 0, 5);
         }},
        {32791, [](QPainter& p) { // delete screen
             Monitor(p, 0, 2);
             Cross(p, 9, 8, 6);
         }},
        {32793, [](QPainter& p) { Cross(p, 3, 3, 10); }}, // delete element
        {32800, [](QPainter& p) { // screen attributes
             Monitor(p, 0, 2);
             Box(p, 9, 6, 7, 9, kBlack, kWhite);
             Line(p, 10, 8, 14, 8, kBlue);
             Line(p, 10, 10, 14, 10, kBlue);
             Line(p, 10, 12, 14, 12, kBlue);
         }},
        {32792, [](QPainter& p) { // grid
             // Dots at 1, 4, 7, 10 and 13 in both directions, 25 in all.
             for (int y = 1; y < 16; y += 3)
                 for (int x = 1; x < 16; x += 3)
                     p.fillRect(x, y, 1, 1, kBlack);
         }},
        {32785, [](QPainter& p) { // download: arrow into the panel
             Box(p, 1, 10, 14, 6, kBlack, kSilver);
             p.fillRect(3, 12, 10, 2, kTeal);
             p.setPen(kBlack);
             p.setBrush(kLime);
             // The arrow's tip is at row 9, just above the panel that starts at row 10.
             p.drawPolygon(QPolygon({QPoint(6, 0), QPoint(9, 0), QPoint(9, 4), QPoint(12, 4), QPoint(7, 9), QPoint(3, 4), QPoint(6, 4)}));
             p.setBrush(Qt::NoBrush);
         }},
        {32790, [](QPainter& p) { // alarm list: bell
             p.setPen(kBlack);
             p.setBrush(kYellow);
             p.drawPolygon(QPolygon({QPoint(7, 1), QPoint(8, 1), QPoint(11, 4), QPoint(12, 10), QPoint(14, 12), QPoint(1, 12), QPoint(3, 10), QPoint(4, 4)}));
             p.setBrush(Qt::NoBrush);
             p.fillRect(6, 13, 3, 2, kBlack);
             Line(p, 0, 3, 1, 1, kRed);
             Line(p, 14, 1, 15, 3, kRed);
         }},
        {32801, [](QPainter& p) { // system settings: gear
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(kBlack);
             p.setBrush(kSilver);
             QPainterPath gear;
             // Each tooth is drawn upright above the origin and turned by i * 45 degrees about (8,
             // 8), the centre of the icon. Saving and restoring the painter keeps the turns from
             // adding up.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(8, 8);
                 p.rotate(i * 45);
                 p.drawRect(QRectF(-1.5, -7.5, 3, 3));
                 p.restore();
             }
             // The teeth reach from 4.5 to 7.5 pixels off the centre. This disc, 5.5 in radius,
             // comes after them and hides their inner ends.
             p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
             p.setBrush(kWhite);
             p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
             p.setBrush(Qt::NoBrush);
         }},
        {32794, [](QPainter& p) { // device: a PLC with its terminals
             Box(p, 1, 2, 14, 12, kBlack, kSilver);
             for (int x = 3; x < 14; x += 2) {
                 p.fillRect(x, 3, 1, 2, kBlack);
                 p.fillRect(x, 11, 1, 2, kBlack);
             }
             p.fillRect(4, 7, 2, 2, kLime);
             p.fillRect(8, 7, 2, 2, kRed);
         }},
        {32802, [](QPainter& p) { // download port: a plug
             Box(p, 2, 4, 12, 7, kBlack, kSilver);
             // Five pins in the upper row and four in the lower, which are offset by one pixel to
             // sit between them.
             for (int x = 4; x < 13; x += 2)
                 p.fillRect(x, 6, 1, 1, kBlack);
             for (int x = 5; x < 12; x += 2)
                 p.fillRect(x, 8, 1, 1, kBlack);
             p.fillRect(7, 11, 2, 5, kGrey);
         }},
        {32834, [](QPainter& p) { // global buttons: a key before a globe
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(kNavy);
             p.setBrush(QColor(128, 192, 255));
             p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(3.5, 0.5, 5, 11));
             p.drawLine(QPointF(1, 6), QPointF(11, 6));
             // Needed before Box: with antialiasing, an outline at whole coordinates would blur
             // across two pixels.
             p.setRenderHint(QPainter::Antialiasing, false);
             Box(p, 8, 8, 8, 8, kBlack, kSilver);
             Line(p, 9, 9, 14, 9, kWhite);
             Line(p, 9, 9, 9, 14, kWhite);
         }},
        {32839, [](QPainter& p) { // copy register
             Box(p, 0, 1, 12, 8, kBlack, kWhite);
             Text(p, 2, 2, "12", kGrey);
             // The front box starts at row 7, below the grey digits on rows 2 to 6, so the copy
             // behind remains readable.
             Box(p, 4, 7, 12, 8, kBlack, kWhite);
             Text(p, 6, 8, "12", kBlack);
         }},
        {32842, [](QPainter& p) { // preset dynamic texts
             // At height 9 the letter uses the thin stroke and is 6 wide, which keeps it left of
             // the list at column 8.
             LetterA(p, 0, 1, 9, kBlue);
             Box(p, 8, 3, 8, 12, kBlack, kWhite);
             for (int y = 5; y < 14; y += 2)
                 Line(p, 10, y, 13, y, kBlack);
         }},
        {32844, [](QPainter& p) { // preset registers
             Text(p, 0, 1, "12", kBlue);
             Box(p, 8, 3, 8, 12, kBlack, kWhite);
             for (int y = 5; y < 14; y += 2)
                 Line(p, 10, y, 13, y, kBlack);
         }},
        // Tool buttons without a menu entry or a tip: plain marks that tell them apart.
        {32789, [](QPainter& p) {
             for (int i = 1; i < 15; i += 2) {
                 p.fillRect(i, 2, 1, 1, kBlack);
                 p.fillRect(i, 13, 1, 1, kBlack);
                 p.fillRect(1, i, 1, 1, kBlack);
                 p.fillRect(14, i, 1, 1, kBlack);
             }
             p.fillRect(5, 6, 6, 4, kNavy);
         }},
        {32831, [](QPainter& p) {
             p.setPen(kBlack);
             p.setBrush(kTeal);
             p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 8), QPoint(8, 14), QPoint(2, 8)}));
             p.setBrush(Qt::NoBrush);
         }},
        {32846, [](QPainter& p) {
             p.setPen(kBlack);
             p.setBrush(kMaroon);
             p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 13), QPoint(2, 13)}));
             p.setBrush(Qt::NoBrush);
         }},
        {32845, [](QPainter& p) { Text(p, 2, 1, "?", kNavy, 4); }}, // help contents
        {ID_APP_ABOUT, [](QPainter& p) { Text(p, 5, 1, "i", kNavy, 3); }},
    };
    return painters;
}

QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}
} // namespace

bool HasCommandIcon(int id) { return Painters().count(id) != 0; }

// Paints a new image on each call; nothing is cached here. An unknown id still gives a visible
// icon, so a caller who needs to tell the difference has to ask HasCommandIcon.
QImage CommandIcon(int id)
{
    QImage image = Blank(16);
    QPainter p(&image);
    auto it = Painters().find(id);
    if (it != Painters().end())
        it->second(p);
    else
        Frame(p);
    return image;
}

QImage AppIcon()
{
    QImage image = Blank(32);
    QPainter p(&image);
    // A small operator panel: a 192 × 64 screen above a row of keys.
    Box(p, 1, 4, 30, 24, kBlack, kSilver);
    p.fillRect(4, 7, 24, 9, kTeal);
    Text(p, 6, 9, "T", kWhite);
    Text(p, 10, 9, "123", kWhite);
    // Four keys, at x = 4, 10, 16 and 22, each 5 wide with a gap of one pixel.
    for (int x = 4; x < 28; x += 6)
        Box(p, x, 19, 5, 6, kBlack, kWhite);
    return image;
}

QImage ResourceIcon(int number)
{
    return number == 128 ? AppIcon() : QImage();
}
