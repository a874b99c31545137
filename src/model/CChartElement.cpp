/*
 * Draws, writes and reads one chart element that is either a bar graph or a line chart, as the
 * line flag says. Draw scales the panel rectangle to the canvas and passes it to DrawBar, which
 * shows a fixed fill, or to DrawLine, which plots m_samples. BuildPreviewPoints fills those points
 * with a made-up curve and AddValue appends polled values to them. WriteRecord and ReadRecord
 * mirror each other field by field, except that the writer also emits the subtype byte.
 * Is16BitForm sets how wide the scales are in a record, so width and register count must be known
 * before scales are read.
 */
#include "model/CChartElement.h"

#include "model/Converters.h"

#include "model/ElemRecordIo.h"
#include "platform/CFile.h"
#include "res/StringTable.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Just under one third, so truncation can drop a pixel: in the DirUp case a height of 48 gives
// 15.99 and thus 15 rows.
constexpr double kBarFraction = 0.3333333;  // the editor always shows a third
constexpr int kScaleBand = 6;               // room of the scale beside the bar

// Record flag byte.
constexpr std::uint8_t kRecHex = 0x01;
constexpr std::uint8_t kRecSigned = 0x02;

// Lines of the 2-pixel pen: the pen covers the pixel row (column) before the
// coordinate and the one at it; the end point is left out as a line does.
void HLine(QPainter* p, int x0, int x1, int y, const QColor& c)
{
    if (x1 < x0)
        std::swap(x0, x1);
    // The end is exclusive, so equal ends draw nothing.
    if (x1 > x0)
        p->fillRect(QRect(x0, y - 1, x1 - x0, 2), c);
}

void VLine(QPainter* p, int x, int y0, int y1, const QColor& c)
{
    if (y1 < y0)
        std::swap(y0, y1);
    if (y1 > y0)
        p->fillRect(QRect(x - 1, y0, 2, y1 - y0), c);
}

// A rectangle (right and bottom exclusive) filled with `brush` and framed by the 2-pixel pen.
void FramedRect(QPainter* p, int l, int t, int r, int b, const QColor& pen, const QColor& brush)
{
    // Empty or inverted rectangles draw nothing, so callers need not test a fill that has shrunk
    // away.
    if (r <= l || b <= t)
        return;
    p->fillRect(QRect(l, t, r - l, b - t), brush);
    // The frame is never thicker than the rectangle itself: a fill one row high gets a one-pixel
    // frame and nothing spills outside.
    const int pw = std::min({2, r - l, b - t});
    p->fillRect(QRect(l, t, r - l, pw), pen);
    p->fillRect(QRect(l, b - pw, r - l, pw), pen);
    p->fillRect(QRect(l, t, pw, b - t), pen);
    p->fillRect(QRect(r - pw, t, pw, b - t), pen);
}

// Five ticks left of a bar (or of the line chart's vertical axis), ending at left + 6.
void LeftScale(QPainter* p, int l, int t, int b, const QColor& c)
{
    // Ticks sit at the quarters of the height: with t = 0 and b = 40 they are at 0, 10, 20, 30 and
    // 39. The last uses b - 1 because HLine paints the rows y - 1 and y, which keeps both rows
    // above the exclusive bottom.
    const int h = b - t;
    const int end = l + kScaleBand;
    HLine(p, l, end, t, c);
    // The quarter ticks start 3 pixels further in, which makes them half as long as those at the
    // ends and the middle.
    HLine(p, l + 3, end, t + h / 4, c);
    HLine(p, l, end, t + h / 2, c);
    HLine(p, l + 3, end, t + h * 3 / 4, c);
    HLine(p, l, end, b - 1, c);
}

// Five ticks below a bar, starting at bottom - 6.
void BottomScale(QPainter* p, int l, int r, int b, const QColor& c)
{
    const int w = r - l;
    const int start = b - kScaleBand;
    VLine(p, l, start, b, c);
    // Here the quarter ticks are shortened at their lower end, so all five still start at the bar.
    VLine(p, l + w / 4, start, b - 3, c);
    VLine(p, l + w / 2, start, b, c);
    VLine(p, l + w * 3 / 4, start, b - 3, c);
    VLine(p, r - 1, start, b, c);
}

// Most significant byte first: the bytes 00 01 00 00 give 65536.
std::uint32_t ReadBE32(CFile* f)
{
    std::uint8_t b[4];
    f->ReadExact(b, 4);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// Writing the high half before the low one, each big-endian, gives the byte order that ReadBE32
// expects.
void WriteBE32(CFile* f, std::uint32_t v)
{
    f->WriteBE16(std::uint16_t(v >> 16));
    f->WriteBE16(std::uint16_t(v));
}

// Zero goes before full, in two bytes each for the 16-bit form and four otherwise. ReadScales must
// keep the same order and the same test, or all that follows in the file shifts.
void WriteScales(CFile* f, const CChartElement* e)
{
    if (e->Is16BitForm()) {
        f->WriteBE16(std::uint16_t(e->m_nZero));
        f->WriteBE16(std::uint16_t(e->m_nFull));
    } else {
        WriteBE32(f, std::uint32_t(e->m_nZero));
        WriteBE32(f, std::uint32_t(e->m_nFull));
    }
}

// Subtype, register count, position, size and station: the head of either chart's record.
void WriteHead(CFile* f, const CChartElement* e, int subtype, int regCount)
{
    // Each field keeps only its low 8 bits, so a value of 256 would be stored as 0.
    f->WriteByte(std::uint8_t(subtype));
    f->WriteByte(std::uint8_t(regCount));
    f->WriteByte(std::uint8_t(e->m_x));
    f->WriteByte(std::uint8_t(e->m_y));
    f->WriteByte(std::uint8_t(e->m_cx));
    f->WriteByte(std::uint8_t(e->m_cy));
    f->WriteByte(std::uint8_t(e->m_nStation));
}

// The register count and m_nWidth of e must already be set, since Is16BitForm uses them to choose
// how many bytes to take. BuildPreviewPoints and DrawLine narrow signed 16-bit scales themselves,
// so they do not depend on sign extension here.
void ReadScales(CFile* f, CChartElement* e)
{
    if (e->Is16BitForm()) {
        e->m_nZero = f->ReadBE16();
        e->m_nFull = f->ReadBE16();
    } else {
        e->m_nZero = int(ReadBE32(f));
        e->m_nFull = int(ReadBE32(f));
    }
}

// Names and type text of a binding read in address-table mode.
void ReadBinding(CChartElement* e, int address, int groupIndex, const ElementRecordIo& io)
{
    // m_nWidth must already hold the width from the record; any width other than 16 gets the
    // 32-bit type text.
    e->m_strType = LoadStrGbk(e->m_nWidth == 16 ? kStrWord16Type : kStrWord32Type);
    e->m_strGroup = io.ElementName(address, groupIndex, 0, 0);
    e->m_strName = io.ElementName(address, groupIndex, 0, 1);
    // Needs the name looked up just above, so this stays last.
    e->m_boundAt = io.BoundAt(e->m_strName, address, 0);
}

}  // namespace

CChartElement::CChartElement(bool bLine) : m_bLine(bLine ? 1 : 0)
{
    BuildPreviewPoints();
}

CChartElement::~CChartElement() = default;

int CChartElement::SetDirection(int direction)
{
    if (IsLineChart())
        return 0;
    m_nDirection = direction;
    return 1;
}

bool CChartElement::Is16BitForm() const
{
    // The two chart kinds keep separate register counts; testing the wrong one would change the
    // size of the scales in the record.
    const int regs = IsLineChart() ? m_nLineRegCount : m_nRegCount;
    return regs == 1 && m_nWidth == 16;
}

// For a positive sample count this yields m_nSamples + 1 points, which DrawLine spreads from the
// axis to the right edge. The defaults (0 to 65535, 4 samples) give 0, 43690, 21845, 32767, 21845.
void CChartElement::BuildPreviewPoints()
{
    m_samples.clear();
    if (IsSigned() && Is16BitForm()) {
        // Narrowing to 16 bits first makes a stored 0xFFFF count as -1 rather than 65535.
        const int z = std::int16_t(m_nZero);
        const int r = int(std::int16_t(m_nFull)) - z;
        m_samples.push_back(z);
        m_samples.push_back(z + 2 * (r / 3));
        for (int i = 1; i < m_nSamples; ++i)
            m_samples.push_back(z + ((i & 1) ? r / 3 : r / 2));
    } else {
        // Unsigned arithmetic avoids signed overflow on wide spans and still suits signed scales
        // with full above zero: -100 to 200 gives r = 300 and the points -100, 100, 0, 50, 0.
        // Dividing before doubling keeps 2 * (r / 3) within 32 bits.
        const std::uint32_t z = std::uint32_t(m_nZero);
        const std::uint32_t r = std::uint32_t(m_nFull) - z;
        m_samples.push_back(int(z));
        m_samples.push_back(int(z + 2 * (r / 3)));
        for (int i = 1; i < m_nSamples; ++i)
            m_samples.push_back(int(z + ((i & 1) ? r / 3 : r / 2)));
    }
}

void CChartElement::AddValue(int value, int bits)
{
    // Hex values are taken as they come, with no clamping to the scales and no look at bits.
    if (IsHex()) {
        m_nValue = value;
    } else if (bits == 32) {
        if (IsSigned())
            m_nValue = value < m_nZero ? m_nZero : (value > m_nFull ? m_nFull : value);
        else {
            // Compared as unsigned, 0x80000000 lies above a full scale of 65535 and is clamped to
            // it; a signed comparison would see a negative number and clamp to zero scale instead.
            const std::uint32_t v = std::uint32_t(value), lo = std::uint32_t(m_nZero), hi = std::uint32_t(m_nFull);
            m_nValue = int(v < lo ? lo : (v > hi ? hi : v));
        }
    } else if (bits == 16) {
        // Sign-extends a 16-bit reading: 0xFFFE is 65534, less 65536 gives -2.
        if (IsSigned() && (value & 0x8000))
            value -= 0x10000;
        m_nValue = value < m_nZero ? m_nZero : (value > m_nFull ? m_nFull : value);
    } else {
        // Any other width leaves both the value and the points unchanged.
        return;
    }
    if (IsLineChart()) {
        // Slides the window: with 4 samples up to five points are held, and a sixth pushes out the
        // oldest. One point at most is dropped per call, so a list that is already longer keeps
        // its length.
        if (m_nSamples >= 0 && m_samples.size() >= size_t(m_nSamples) + 1 && !m_samples.empty())
            m_samples.erase(m_samples.begin());
        m_samples.push_back(m_nValue);
    }
}

void CChartElement::CopyTo(CChartElement* pDst) const
{
    if (!pDst || pDst == this)
        return;
    pDst->SetPos(m_x, m_y);
    pDst->SetSize(m_cx, m_cy);
    pDst->SetStation(m_nStation);
    // Copying the line flag can turn the target from one chart kind into the other, which is why
    // the settings of both kinds are copied whatever this element is.
    pDst->m_bLine = m_bLine;
    pDst->m_bHex = m_bHex;
    pDst->m_bSigned = m_bSigned;
    pDst->m_nRegCount = m_nRegCount;
    pDst->m_nWidth = m_nWidth;
    pDst->m_strType = m_strType;
    pDst->m_strGroup = m_strGroup;
    pDst->m_strName = m_strName;
    pDst->m_boundAt = m_boundAt;
    pDst->m_nFull = m_nFull;
    pDst->m_nZero = m_nZero;
    pDst->m_nValue = m_nValue;
    pDst->m_nDirection = m_nDirection;
    pDst->m_nSamples = m_nSamples;
    pDst->m_nInterval = m_nInterval;
    pDst->m_nLineRegCount = m_nLineRegCount;
    // The points are copied too, so the target shows the same curve without a rebuild.
    pDst->m_samples = m_samples;
}

void CChartElement::Draw(QRect rcCanvas, QPainter* pDC)
{
    if (!pDC)
        return;
    const QRect rc = CanvasRect(rcCanvas);
    if (rc.width() <= 0 || rc.height() <= 0)
        return;
    pDC->save();
    // Tick lines reach one pixel outside the rectangle and DrawLine lets far-off values run past
    // it; the clip cuts both. Intersecting keeps any clip the caller has set, and restore() undoes
    // it.
    pDC->setClipRect(rc, Qt::IntersectClip);
    pDC->setRenderHint(QPainter::Antialiasing, false);
    if (IsLineChart())
        DrawLine(pDC, rc);
    else
        DrawBar(pDC, rc, m_nDirection);
    pDC->restore();
}

void CChartElement::DrawBar(QPainter* pDC, const QRect& rc, int direction)
{
    const int l = rc.left(), t = rc.top();
    // QRect::right() and bottom() name the last pixel inside, so the exclusive edges are built
    // from width and height.
    const int r = l + rc.width(), b = t + rc.height();
    const int w = r - l, h = b - t;
    const QColor fore = ToQColor(m_crFore), back = ToQColor(m_crBack);
    // Equal scales leave no span to divide, so the bar is shown completely filled.
    const bool full = m_nFull == m_nZero;

    switch (direction) {
    case DirUp: {
        // The empty frame goes first and the fill over it; the other way round, the background
        // would cover the fill.
        FramedRect(pDC, l + kScaleBand, t, r, b, fore, back);
        // Grows from the bottom: with b = 64 and h = 64 the fill is 21 rows high and starts at row
        // 43.
        const int top = full ? t : b - int(std::floor(h * kBarFraction));
        FramedRect(pDC, l + kScaleBand, top, r, b, fore, fore);
        LeftScale(pDC, l, t, b, fore);
        break;
    }
    case DirDown: {
        FramedRect(pDC, l + kScaleBand, t, r, b, fore, back);
        const int bottom = full ? b : int(h * kBarFraction + t);
        FramedRect(pDC, l + kScaleBand, t, r, bottom, fore, fore);
        LeftScale(pDC, l, t, b, fore);
        break;
    }
    case DirLeft: {
        // Horizontal bars give up the band at the bottom instead of the left, where BottomScale
        // puts its ticks.
        FramedRect(pDC, l, t, r, b - kScaleBand, fore, back);
        const int left = full ? l : int(r - w * kBarFraction);
        FramedRect(pDC, left, t, r, b - kScaleBand, fore, fore);
        BottomScale(pDC, l, r, b, fore);
        break;
    }
    case DirRight: {
        FramedRect(pDC, l, t, r, b - kScaleBand, fore, back);
        const int right = full ? r : int(w * kBarFraction + l);
        FramedRect(pDC, l, t, right, b - kScaleBand, fore, fore);
        BottomScale(pDC, l, r, b, fore);
        break;
    }
    // SetDirection stores whatever byte a record holds, so an unlisted direction ends up here and
    // draws neither bar nor scale.
    default:
        break;
    }
}

void CChartElement::DrawLine(QPainter* pDC, const QRect& rc)
{
    const int l = rc.left(), t = rc.top();
    const int r = l + rc.width(), b = t + rc.height();
    const int w = r - l, h = b - t;
    const QColor fore = ToQColor(m_crFore), back = ToQColor(m_crBack);

    pDC->fillRect(QRect(l, t, w, h), back);
    VLine(pDC, l + kScaleBand, t, b, fore);
    HLine(pDC, l + kScaleBand, r, b, fore);
    LeftScale(pDC, l, t, b, fore);

    const bool equal = m_nFull == m_nZero;
    // Maps a value to a row, zero scale at the bottom and full scale at the top. The values must
    // be widened to double according to sign and form, as the same bits mean different numbers:
    // 0xFFFF is -1 in the signed 16-bit form.
    auto yOf = [&](int v) -> int {
        double dv, dz, df;
        if (IsSigned() && Is16BitForm()) {
            dv = std::int16_t(v), dz = std::int16_t(m_nZero), df = std::int16_t(m_nFull);
        } else if (IsSigned()) {
            dv = v, dz = m_nZero, df = m_nFull;
        } else {
            dv = std::uint32_t(v), dz = std::uint32_t(m_nZero), df = std::uint32_t(m_nFull);
        }
        const double f = df == dz ? 0.0 : (dv - dz) / (df - dz);
        // With b = 50, h = 50 and scales 0 to 65535, the value 43690 gives f = 0.667 and y =
        // 16.67, so row 16.
        const double y = b - f * h;
        // Far-off values only need to leave the rectangle; keep them within int.
        return int(std::clamp(y, double(t - h - 8), double(b + h + 8)));
    };

    QPen pen(fore, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pDC->setPen(pen);
    pDC->setBrush(Qt::NoBrush);
    // The curve starts on the axis. With equal scales yOf returns the bottom for this point while
    // the later ones go to the top, so the line rises once and then runs flat.
    QPoint at(l + kScaleBand, m_samples.empty() ? b - 1 : yOf(m_samples.front()));
    // A record may hold a sample count of 0, which must not become the divisor.
    const int divisor = m_nSamples > 0 ? m_nSamples : 1;
    for (size_t i = 1; i < m_samples.size(); ++i) {
        // Point i lies i / divisor of the way across the plot: 100 pixels and 4 samples give
        // offsets 25, 50, 75 and 100. The product is formed in 64 bits so that it cannot overflow
        // int.
        const int x = int(static_cast<long long>(w - kScaleBand) * static_cast<long long>(i) / divisor) + l + kScaleBand;
        const QPoint next(x, equal ? t : yOf(m_samples[i]));
        pDC->drawLine(at, next);
        at = next;
    }
}

int CChartElement::WriteRecord(CFile* pFile, CChartElement* pElem, const ElementRecordIo& io)
{
    if (!pFile || !pElem)
        return 1;
    std::uint8_t flags = 0;
    if (pElem->IsHex())
        flags |= kRecHex;
    if (pElem->IsSigned())
        flags |= kRecSigned;
    const bool table = io.AddressMode() == 1;

    if (pElem->IsLineChart()) {
        std::uint8_t addr[3];
        // In table mode the address bytes are looked up from group and name; otherwise they come
        // from the address text.
        if (table) {
            io.AddressBlock(pElem->m_strGroup, pElem->m_strName, pElem->m_boundAt, addr);
        } else {
            const int v = AtoiText(pElem->m_strAddr);
            // High byte first, so address 300 is stored as 01 2C; the third byte takes the place
            // of the group index.
            addr[0] = std::uint8_t(v >> 8);
            addr[1] = std::uint8_t(v);
            addr[2] = 0;
        }
        WriteHead(pFile, pElem, 1, pElem->m_nLineRegCount);
        pFile->Write(addr, 3);
        pFile->WriteByte(flags);
        pFile->WriteByte(std::uint8_t(pElem->m_nSamples));
        // The interval is little-endian although the scales are big-endian; ReadRecord assembles
        // it the same way.
        pFile->WriteLE16(std::uint16_t(pElem->m_nInterval));
        // The width has to precede the scales, because the reader needs it to know their size.
        pFile->WriteByte(std::uint8_t(pElem->m_nWidth));
        WriteScales(pFile, pElem);
        return 1;
    }

    WriteHead(pFile, pElem, 0, pElem->m_nRegCount);
    if (table) {
        std::uint8_t addr[3];
        io.AddressBlock(pElem->m_strGroup, pElem->m_strName, pElem->m_boundAt, addr);
        pFile->Write(addr, 3);
    } else {
        const std::string& a = pElem->m_strAddr;
        // The length goes into a single byte, so text beyond 255 bytes is cut off.
        const size_t n = std::min<size_t>(a.size(), 0xFF);
        pFile->WriteByte(std::uint8_t(n));
        pFile->Write(a.data(), n);
    }
    pFile->WriteByte(flags);
    pFile->WriteByte(std::uint8_t(pElem->m_nDirection));
    pFile->WriteByte(std::uint8_t(pElem->m_nWidth));
    WriteScales(pFile, pElem);
    return 1;
}

int CChartElement::ReadRecord(CFile* pFile, CChartElement* pElem, int nScreen, const ElementRecordIo& io)
{
    if (!pFile || !pElem)
        throw CFileException("no chart element to read");
    const bool table = io.AddressMode() == 1;
    // Everything is read into locals first, so a cut record leaves the element as it was.
    CChartElement tmp(pElem->IsLineChart());
    // Both counts are carried over and the one for this chart kind is replaced below; Is16BitForm
    // on tmp relies on it.
    tmp.m_nRegCount = pElem->m_nRegCount;
    tmp.m_nLineRegCount = pElem->m_nLineRegCount;
    int address = 0, groupIndex = 0;
    std::string addrText;
    std::uint8_t flags = 0;

    const int regs = pFile->ReadByte();
    std::uint8_t pos[5];
    if (pElem->IsLineChart()) {
        tmp.m_nLineRegCount = regs;
        // Five bytes of position, size and station, two of address, then group index, flags,
        // samples, two of interval and the width.
        std::uint8_t h[13];
        pFile->ReadExact(h, sizeof h);
        std::copy(h, h + 5, pos);
        address = h[5] * 256 + h[6];
        groupIndex = h[7];
        flags = h[8];
        tmp.m_nSamples = h[9];
        // Low byte first: 2C 01 gives 300.
        tmp.m_nInterval = h[10] | h[11] << 8;
        tmp.m_nWidth = h[12];
        addrText = std::to_string(address);
    } else {
        tmp.m_nRegCount = regs;
        if (table) {
            std::uint8_t h[11];
            pFile->ReadExact(h, sizeof h);
            std::copy(h, h + 5, pos);
            address = h[5] * 256 + h[6];
            groupIndex = h[7];
            flags = h[8];
            tmp.m_nDirection = h[9];
            tmp.m_nWidth = h[10];
        } else {
            // The sixth byte is the length of the address text that follows; the flags, direction
            // and width come after the text.
            std::uint8_t h[6];
            pFile->ReadExact(h, sizeof h);
            std::copy(h, h + 5, pos);
            addrText.resize(h[5]);
            pFile->ReadExact(addrText.data(), addrText.size());
            std::uint8_t t[3];
            pFile->ReadExact(t, sizeof t);
            flags = t[0];
            tmp.m_nDirection = t[1];
            tmp.m_nWidth = t[2];
        }
    }
    // tmp now has its register count and width, which ReadScales needs.
    ReadScales(pFile, &tmp);

    // The last read is done, so the element may change from here on. An assignment moved above
    // ReadScales would leave it half updated when a read throws.
    pElem->SetPos(pos[0], pos[1]);
    pElem->SetSize(pos[2], pos[3]);
    pElem->SetStation(pos[4]);
    pElem->m_nWidth = tmp.m_nWidth;
    if (pElem->IsLineChart()) {
        pElem->m_nLineRegCount = tmp.m_nLineRegCount;
        pElem->m_nSamples = tmp.m_nSamples;
        pElem->m_nInterval = tmp.m_nInterval;
    } else {
        pElem->m_nRegCount = tmp.m_nRegCount;
        pElem->SetDirection(tmp.m_nDirection);
    }
    // Runs after m_nWidth has been copied, since ReadBinding picks the type text from it.
    if (table)
        ReadBinding(pElem, address, groupIndex, io);
    else
        pElem->m_strAddr = addrText;
    pElem->SetHex(flags & kRecHex);
    pElem->SetSigned(flags & kRecSigned);
    pElem->m_nZero = tmp.m_nZero;
    pElem->m_nFull = tmp.m_nFull;
    // The curve depends on the sign flag, scales, width and counts, so it is rebuilt once all of
    // them are in place.
    if (pElem->IsLineChart())
        pElem->BuildPreviewPoints();
    io.RegisterReadElement(ELEM_CHART, pElem, nScreen);
    return 1;
}
