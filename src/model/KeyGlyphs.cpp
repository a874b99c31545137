/*
 * Draws the key and lamp pictures and keeps them in one map under their resource numbers.
 * KeyGlyphId turns a key code and variant into such a number, and ElementBitmap looks the picture
 * up, building the whole map on its first call. A key is painted once, black on white, and its
 * other two variants are computed from those pixels. The legends are text, so a QGuiApplication
 * must exist before that first call.
 */
#include "model/KeyGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <map>

namespace {

enum class Shape { RoundedSquare, Circle };
enum class Arrow { None, Left, Right, Up, Down };

struct KeyDef {
    const char* legend;  // empty for an arrow
    // Decides what goes inside the outline: NormalKey draws the legend only when this is None.
    Arrow arrow;
    Shape shape;
    // Resource numbers of the three pictures. They must differ across the table and from the kBmp
    // numbers, because BuildBitmaps assigns by number and a repeat would replace the earlier
    // picture.
    int normal, reverse, invisible;
};

// Indexed by key code.
const KeyDef kKeys[kKeyCount] = {
    {"", Arrow::Left, Shape::RoundedSquare, 140, 134, 190},
    {"", Arrow::Right, Shape::RoundedSquare, 139, 133, 191},
    {"", Arrow::Up, Shape::RoundedSquare, 138, 135, 192},
    {"", Arrow::Down, Shape::RoundedSquare, 137, 136, 189},
    {"ESC", Arrow::None, Shape::RoundedSquare, 142, 141, 187},
    {"SET", Arrow::None, Shape::RoundedSquare, 144, 143, 188},
    {"ENT", Arrow::None, Shape::RoundedSquare, 146, 145, 186},
    {"ALM", Arrow::None, Shape::RoundedSquare, 148, 147, 183},
    {"0", Arrow::None, Shape::Circle, 149, 150, 173},
    {"1", Arrow::None, Shape::Circle, 152, 151, 174},
    {"2", Arrow::None, Shape::Circle, 154, 153, 175},
    {"3", Arrow::None, Shape::Circle, 156, 176, 155},
    {"4", Arrow::None, Shape::Circle, 158, 157, 177},
    {"5", Arrow::None, Shape::Circle, 160, 159, 178},
    {"6", Arrow::None, Shape::Circle, 162, 161, 179},
    {"7", Arrow::None, Shape::Circle, 164, 163, 180},
    {"8", Arrow::None, Shape::Circle, 166, 165, 181},
    {"9", Arrow::None, Shape::Circle, 168, 167, 182},
    {"+/-", Arrow::None, Shape::Circle, 170, 169, 184},
    {"CLR", Arrow::None, Shape::RoundedSquare, 172, 171, 185},
    {"F1", Arrow::None, Shape::RoundedSquare, 202, 220, 214},
    {"F2", Arrow::None, Shape::RoundedSquare, 203, 219, 207},
    {"F3", Arrow::None, Shape::RoundedSquare, 205, 218, 215},
    {"F4", Arrow::None, Shape::RoundedSquare, 206, 216, 217},
    {"F5", Arrow::None, Shape::RoundedSquare, 242, 243, 244},
};

QImage BlankImage(bool white)
{
    // A new QImage has uninitialised pixels, so the fill is needed before anything is drawn or
    // dotted on it.
    QImage img(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    img.fill(white ? Qt::white : Qt::black);
    return img;
}

// Keeps the bitmaps two-coloured: every pixel darker than mid-grey is black.
void Threshold(QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        // The cast relies on a 32-bit format, here the RGB32 of BlankImage.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qGray(line[x]) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
}

void DrawArrow(QPainter& p, Arrow arrow)
{
    // An arrow pointing right, turned as needed about the centre.
    QPolygonF poly;
    // The shape spans 24 - 13 = 11 to 24 + 13 = 37 across and 13 to 35 down, symmetric about (24,
    // 24), so it stays centred after a turn.
    poly << QPointF(11, 20) << QPointF(25, 20) << QPointF(25, 13) << QPointF(37, 24)
         << QPointF(25, 35) << QPointF(25, 28) << QPointF(11, 28);
    // Qt's y axis points down and positive angles turn clockwise, hence 90 for down and 270 for
    // up. Right keeps 0.
    qreal angle = 0;
    switch (arrow) {
    case Arrow::Left: angle = 180; break;
    case Arrow::Up: angle = 270; break;
    case Arrow::Down: angle = 90; break;
    default: break;
    }
    p.save();
    // The call made last acts on the points first: centre to origin, turn, then back. For Down the
    // tip (37, 24) goes to (13, 0), (0, 13) and ends at (24, 37).
    p.translate(24, 24);
    p.rotate(angle);
    p.translate(-24, -24);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(poly);
    p.restore();
}

void DrawLegend(QPainter& p, const char* legend)
{
    const QString text = QString::fromLatin1(legend);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // "7" gets 24 pixels, "F1" 17 and "ESC" 13; legends of three characters are also narrowed to
    // 90 percent.
    font.setPixelSize(text.size() >= 3 ? 13 : (text.size() == 2 ? 17 : 24));
    if (text.size() >= 3)
        font.setStretch(90);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, text);
}

QImage NormalKey(const KeyDef& key)
{
    QImage img = BlankImage(true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The pen is centred on the outline: 3 wide around 3.5 it covers 2 to 5, and around 44.5 it
    // covers 43 to 46, which leaves 2 pixels free on every side.
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::white);
    if (key.shape == Shape::Circle)
        p.drawEllipse(QRectF(3.5, 3.5, 41, 41));
    else
        p.drawRoundedRect(QRectF(3.5, 3.5, 41, 41), 9, 9);
    if (key.arrow != Arrow::None)
        DrawArrow(p, key.arrow);
    else
        DrawLegend(p, key.legend);
    // Painting has to end before Threshold writes to the pixels directly. It removes the greys
    // that antialiasing left, which Inverted and Dotted count on.
    p.end();
    Threshold(img);
    return img;
}

QImage Inverted(const QImage& src)
{
    // Works on a deep copy, since BuildBitmaps still needs the normal picture for Dotted.
    QImage img = src.copy();
    img.invertPixels();
    return img;
}

// Outline and legend as white dots on black.
QImage Dotted(const QImage& normal)
{
    // A checkerboard picks the dots: a black pixel at (10, 10) turns white because 20 is even, one
    // at (11, 10) stays black.
    QImage img = BlankImage(false);
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (qGray(normal.pixel(x, y)) < 128 && (x + y) % 2 == 0)
                img.setPixel(x, y, qRgb(255, 255, 255));
    return img;
}

QImage Hand()
{
    // A hand pointing right with its index finger.
    QImage img = BlankImage(true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    // cuff
    p.drawRect(QRectF(4, 17, 7, 20));
    // palm with the folded fingers
    QPainterPath palm;
    // Runs along the top of the index finger to its rounded tip, back underneath, then down over
    // three bulges for the folded fingers to the cuff at x = 11.
    palm.moveTo(11, 19);
    palm.lineTo(20, 15);
    palm.lineTo(42, 15);
    palm.quadTo(46, 18, 42, 21);
    palm.lineTo(27, 21);
    palm.lineTo(29, 24);
    palm.quadTo(31, 27, 28, 28);
    palm.quadTo(31, 31, 27, 32);
    palm.quadTo(30, 35, 26, 36);
    palm.lineTo(20, 36);
    palm.lineTo(11, 35);
    palm.closeSubpath();
    p.drawPath(palm);
    // thumb line and finger creases
    p.drawLine(QPointF(20, 21), QPointF(27, 21));
    // Both creases end where two bulges of the outline meet, at (28, 28) and (27, 32); move them
    // together with the path.
    p.drawLine(QPointF(20, 28), QPointF(28, 28));
    p.drawLine(QPointF(20, 32), QPointF(27, 32));
    p.end();
    Threshold(img);
    return img;
}

QImage Lamp(bool round, bool dark)
{
    QImage img = BlankImage(true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer(3.5, 3.5, 41, 41);
    // Uses whatever pen and brush are set on the painter at the call, so these must be set first.
    auto shape = [&](const QRectF& r) {
        if (round)
            p.drawEllipse(r);
        else
            p.drawRoundedRect(r, 8, 8);
    };
    if (dark) {
        // Black body with a white rim and highlight.
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::black);
        shape(outer);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        // The rim lies 4 inside the body's outline, leaving a black edge around it.
        shape(outer.adjusted(4, 4, -4, -4));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this runs from 100 to 160 degrees, at the upper left.
        p.drawArc(QRectF(12, 12, 24, 24), 100 * 16, 60 * 16);
    } else {
        // White body with a black rim and highlight.
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(Qt::white);
        shape(outer);
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(12, 12, 24, 24), 100 * 16, 60 * 16);
    }
    p.end();
    Threshold(img);
    return img;
}

std::map<int, QImage> BuildBitmaps()
{
    std::map<int, QImage> m;
    for (const KeyDef& key : kKeys) {
        // One painting serves all three numbers, so a change in NormalKey shows in each variant.
        const QImage normal = NormalKey(key);
        m[key.normal] = normal;
        m[key.reverse] = Inverted(normal);
        m[key.invisible] = Dotted(normal);
    }
    m[kBmpHand] = Hand();
    m[kBmpLampRoundDark] = Lamp(true, true);
    m[kBmpLampRoundLight] = Lamp(true, false);
    m[kBmpLampSquareDark] = Lamp(false, true);
    m[kBmpLampSquareLight] = Lamp(false, false);
    return m;
}

}  // namespace

int KeyGlyphId(int keyCode, KeyGlyphVariant variant)
{
    // The -1 is no key of the bitmap map, so passing it on to ElementBitmap gives the null image.
    if (keyCode < 0 || keyCode >= kKeyCount)
        return -1;
    const KeyDef& key = kKeys[keyCode];
    switch (variant) {
    case KeyGlyphVariant::Reverse: return key.reverse;
    case KeyGlyphVariant::Invisible: return key.invisible;
    default: return key.normal;
    }
}

const QImage& ElementBitmap(int id)
{
    // Built once, on the first call, and never changed afterwards, so returned references stay
    // valid until the program's statics are destroyed.
    static const std::map<int, QImage> bitmaps = BuildBitmaps();
    static const QImage none;
    const auto it = bitmaps.find(id);
    return it == bitmaps.end() ? none : it->second;
}
