#pragma once
// Common base of the six kinds of screen element.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>

class QPainter;
class QColor;

// Colour as 0x00BBGGRR, the layout the stored projects and the panel image use.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
QColor ToQColor(COLORREF cr);

// Kind of an element: the kind half of every ElementRef and the kind byte of
// every element record of the project file.
enum ElementKind : int {
    ELEM_FUNCKEY = 0,   // CFuncKeyElement
    ELEM_LAMP = 1,      // CLampElement
    ELEM_REGISTER = 2,  // CRegisterElement
    ELEM_TEXT = 3,      // CTextElement (static or dynamic)
    ELEM_CHART = 4,     // CChartElement (bar graph or line chart)
    ELEM_PICTURE = 5,   // CPictureElement
};

class CElement;

// Where a binding was read: the address and bit of its element. Of the elements of one name
// in a group, the binding keeps the one there; address -1 (or none of the name there): the
// first of the name.
struct BoundAddress {
    int address = -1;
    int bit = 0;
};

// One entry of an element list. Copies share the element object; the document owns it.
struct ElementRef {
    int kind = ELEM_FUNCKEY;
    CElement* element = nullptr;
    bool operator==(const ElementRef&) const = default;
};

constexpr COLORREF kElemForeDefault = 0x323232;
constexpr COLORREF kElemBackDefault = 0xFFFFFF;

class CElement {
public:
    CElement();

    // Virtual operations, in slot order.
    // Draws the element into pDC, scaled from the 192 x 64 panel into rcCanvas.
    virtual void Draw(QRect rcCanvas, QPainter* pDC);
    virtual bool Reserved1(int);
    virtual bool Reserved2(int);
    virtual void SetSize(int cx, int cy);
    virtual ~CElement();

    void SetPos(int x, int y);
    QPoint GetPos() const;
    QSize GetSize() const;
    void SetStation(int station);
    int GetStation() const;

    // The element's rectangle on a canvas of rcCanvas's size (origin not added).
    QRect CanvasRect(const QRect& rcCanvas) const;
    // The same scaling for any panel rectangle; the canvas uses it for hit tests.
    static QRect ScaleToCanvas(const QRect& rcCanvas, int x, int y, int cx, int cy);

    // Reverse video: white on dark when set, dark on white when cleared.
    void SetReverseColours(bool reverse);

    // Text cells (register and text): cx/8 cells when cy is 16, else cx/16.
    int CellCount() const;
    // Draws GBK text left-aligned, vertically centred, in the cell font of rc.
    void DrawCellText(QPainter* pDC, const QRect& rc, const std::string& gbkText) const;

    int m_bSelected = 0;
    int m_nAddrRadix = 1;  // 0 octal, 1 decimal, 2 hexadecimal; never saved nor copied
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;
    int m_nStation = 1;
    COLORREF m_crFore = kElemForeDefault;
    COLORREF m_crBack = kElemBackDefault;
    BoundAddress m_boundAt;  // of the kinds with a binding
};
