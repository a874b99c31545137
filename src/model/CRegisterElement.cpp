#include "model/CRegisterElement.h"

#include "model/Converters.h"

#include "model/ElemRecordIo.h"
#include "model/ValueText.h"
#include "platform/CFile.h"
#include "res/StringTable.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdio>

CRegisterElement::CRegisterElement() = default;
CRegisterElement::~CRegisterElement() = default;

void CRegisterElement::SetFlag(std::uint8_t mask, int on)
{
    m_flags = on ? std::uint8_t(m_flags | mask) : std::uint8_t(m_flags & ~mask);
}

void CRegisterElement::SetReverse(int on)
{
    SetFlag(0x80, on);
    SetReverseColours(on != 0);
}

void CRegisterElement::CopyTo(CRegisterElement* pDst) const
{
    if (!pDst || pDst == this)
        return;
    const std::string addr = pDst->m_strAddr;
    const int selected = pDst->m_bSelected;
    const int radix = pDst->m_nAddrRadix;
    *pDst = *this;
    pDst->m_strAddr = addr;
    pDst->m_bSelected = selected;
    pDst->m_nAddrRadix = radix;
}

// ---- drawing

void CRegisterElement::DrawValueText(QPainter* pDC, const QRect& rc, int charWidth) const
{
    if (!m_strText.empty() && !rc.isEmpty()) {
        // Text is clipped to the element, the cursor line is not.
        pDC->save();
        pDC->setClipRect(rc, Qt::IntersectClip);
        DrawCellText(pDC, rc, m_strText);
        pDC->restore();
    }
    if (m_bEditing) {
        QPen pen(ToQColor(m_crFore));
        pen.setWidth(3);
        pDC->setPen(pen);
        const int right = rc.left() + rc.width();
        const int y = rc.top() + rc.height() - 2;
        pDC->drawLine(right - m_nCursor * charWidth, y, right - (m_nCursor + 1) * charWidth, y);
    }
}

void CRegisterElement::Draw(QRect rcCanvas, QPainter* pDC)
{
    if (!pDC)
        return;
    const QRect rc = CanvasRect(rcCanvas);
    const int cells = CellCount();
    const int charWidth = cells > 0 ? rc.width() / cells : (m_bDoubleSize ? 40 : 20);
    pDC->save();
    DrawValueText(pDC, rc, charWidth);
    pDC->restore();
}

// ---- keypad

int CRegisterElement::CursorIndex() const
{
    const int len = int(m_strText.size());
    if (m_nCursor < 0 || m_nCursor >= len)
        return -1;
    return len - 1 - m_nCursor;
}

void CRegisterElement::CursorLeft()
{
    const int n = m_nDigits, d = m_nDecimals;
    const int highest = (d > 0 && d < n) ? n : n - 1;
    if (m_nCursor < highest)
        m_nCursor += (d > 0 && m_nCursor + 1 == d) ? 2 : 1;
}

void CRegisterElement::CursorRight()
{
    if (m_nCursor <= 0)
        return;
    const int d = m_nDecimals;
    m_nCursor -= (d > 0 && m_nCursor == d + 1) ? 2 : 1;
    if (m_nCursor < 0)
        m_nCursor = 0;
}

namespace {
std::string LastChars(const std::string& s, int count)
{
    if (count <= 0)
        return {};
    return int(s.size()) <= count ? s : s.substr(s.size() - size_t(count));
}

std::string WithoutPoint(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '.')
            out += c;
    return out;
}
}  // namespace

void CRegisterElement::EnterDigit(char ch)
{
    if (m_strText.empty())
        return;
    if (m_nCursor > 0) {
        const int i = CursorIndex();
        if (i >= 0)
            m_strText[size_t(i)] = ch;
        return;
    }
    if (IsHex()) {
        m_strText.erase(0, 1);
        m_strText.push_back(ch);
        return;
    }
    const int n = m_nDigits, d = m_nDecimals;
    std::string sign;
    std::string body = m_strText;
    if (IsSigned()) {
        sign = body.substr(0, 1);
        body = body.substr(1);
    }
    if (d > 0 && d == n) {
        const size_t point = body.find('.');
        const std::string fraction = point == std::string::npos ? body : body.substr(point + 1);
        body.assign("0.");
        body.append(LastChars(fraction, n - 1));
        body.push_back(ch);
    } else if (d > 0 && d < n) {
        std::string digits = LastChars(WithoutPoint(body), n - 1);
        digits.push_back(ch);
        const size_t at = size_t(n - d) < digits.size() ? size_t(n - d) : digits.size();
        digits.insert(at, 1, '.');
        body = digits;
    } else {
        body = LastChars(body, n - 1);
        body.push_back(ch);
    }
    sign.append(body);
    m_strText = sign;
}

void CRegisterElement::ClearDigits()
{
    for (size_t i = IsSigned() ? 1 : 0; i < m_strText.size(); ++i)
        if (m_strText[i] != '.')
            m_strText[i] = '0';
}

void CRegisterElement::StepDigit(int delta)
{
    const int i = CursorIndex();
    if (i < 0)
        return;
    char& c = m_strText[size_t(i)];
    if (IsHex()) {
        static const char kHex[] = "0123456789ABCDEF";
        int v = -1;
        for (int k = 0; k < 16; ++k)
            if (kHex[k] == c || (k >= 10 && kHex[k] + ('a' - 'A') == c))
                v = k;
        if (v >= 0)
            c = kHex[(v + delta + 16) % 16];
    } else if (c >= '0' && c <= '9') {
        c = char('0' + (c - '0' + delta + 10) % 10);
    }
}

void CRegisterElement::IncrementDigit() { StepDigit(1); }
void CRegisterElement::DecrementDigit() { StepDigit(-1); }

void CRegisterElement::ToggleSign()
{
    if (!IsSigned() || m_strText.empty())
        return;
    m_strText[0] = m_strText[0] == '-' ? '+' : '-';
}

// ---- polled values

void CRegisterElement::SetRawValue(int value, int bits)
{
    if (m_bEditing)
        return;
    const bool hex = IsHex();
    const bool sgn = IsSigned() && !hex;
    std::uint32_t pattern = std::uint32_t(value);
    if (bits == 16)
        pattern &= 0xFFFF;

    if (IsScaled() && m_nRawMax != m_nRawMin) {
        // The spans are taken exactly (limits such as -1 and 2147483647 pass the int range).
        const float factor = float(double(m_nEngMax) - double(m_nEngMin)) / float(double(m_nRawMax) - double(m_nRawMin));
        // The product is a single-precision one, as the factor.
        float v;
        if (!sgn)
            v = float(pattern);
        else if (bits == 16)
            v = float(std::int16_t(std::uint16_t(pattern)));
        else
            v = float(std::int32_t(pattern));
        const float product = v * factor;
        double scaled = std::trunc(double(product));
        // Keep the result inside what a 32-bit pattern can hold.
        if (!(scaled == scaled))
            scaled = 0;
        scaled = std::fmax(double(kMinSigned32), std::fmin(double(kMaxUnsigned32), scaled));
        pattern = scaled < 0 ? std::uint32_t(std::int32_t(std::int64_t(scaled)))
                             : std::uint32_t(std::int64_t(scaled));
        if (sgn && bits == 16)
            pattern &= 0xFFFF;
    }

    char buf[16];
    std::string sign;
    if (hex) {
        std::snprintf(buf, sizeof buf, "%X", pattern);
    } else if (sgn) {
        sign = "+";
        std::uint32_t magnitude = pattern;
        if (bits == 32 && (pattern & 0x80000000u)) {
            sign = "-";
            magnitude = 0u - pattern;
        } else if (bits == 16 && (pattern & 0x8000u)) {
            sign = "-";
            magnitude = 0x10000u - (pattern & 0xFFFFu);
        }
        std::snprintf(buf, sizeof buf, "%u", magnitude);
    } else {
        std::snprintf(buf, sizeof buf, "%u", pattern);
    }

    const int n = m_nDigits > 0 ? m_nDigits : 0;
    std::string digits = buf;
    if (int(digits.size()) < n)
        digits.insert(0, size_t(n) - digits.size(), '0');
    else if (int(digits.size()) > n)
        digits.resize(size_t(n));

    const int d = m_nDecimals;
    if (!hex && d > 0) {
        if (d == n)
            digits = "0." + digits;
        else if (d < n)
            digits.insert(size_t(n - d), 1, '.');
    }
    m_strText = sign + digits;
}

// ---- record

namespace {
void WriteBE32(CFile* f, int v)
{
    f->WriteBE16(std::uint16_t(std::uint32_t(v) >> 16));
    f->WriteBE16(std::uint16_t(std::uint32_t(v) & 0xFFFF));
}

int BE16At(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
int BE32At(const std::uint8_t* p)
{
    return int((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]);
}
}  // namespace

int CRegisterElement::WriteRecord(CFile* pFile, CRegisterElement* pElem, const ElementRecordIo& io)
{
    const CRegisterElement& e = *pElem;
    std::uint8_t head[15];
    head[0] = std::uint8_t(e.m_nRegCount);
    head[1] = std::uint8_t(e.m_x);
    head[2] = std::uint8_t(e.m_y);
    head[3] = std::uint8_t(e.m_cx);
    head[4] = std::uint8_t(e.m_cy);
    head[5] = std::uint8_t(e.m_nPwdLevel);
    if (io.AddressMode() == 1) {
        io.AddressBlock(e.m_strGroup, e.m_strName, e.m_boundAt, head + 6);
    } else {
        const int address = AtoiText(e.m_strAddr);
        head[6] = std::uint8_t(address >> 8);
        head[7] = std::uint8_t(address);
        head[8] = 0;
    }
    head[9] = std::uint8_t(e.m_nDigits);
    head[10] = std::uint8_t(e.m_nDecimals);
    head[11] = std::uint8_t((e.m_bDoubleSize ? 0x01 : 0) | (e.IsReverse() ? 0x02 : 0) | (e.IsHex() ? 0x04 : 0)
                            | (e.IsSigned() ? 0x08 : 0) | (e.IsScaled() ? 0x10 : 0) | (e.m_nAlign ? 0x20 : 0));
    head[12] = std::uint8_t(e.m_nStation);
    head[13] = std::uint8_t((e.IsSettable() ? 0x01 : 0) | (e.IsEncrypted() ? 0x04 : 0));
    head[14] = std::uint8_t(e.m_nWidth);
    pFile->Write(head, sizeof head);

    if (e.m_nRegCount == 1 && e.m_nWidth == 16) {
        pFile->WriteBE16(std::uint16_t(e.m_nRawMax));
        pFile->WriteBE16(std::uint16_t(e.m_nRawMin));
        pFile->WriteBE16(std::uint16_t(e.m_nEngMax));
        pFile->WriteBE16(std::uint16_t(e.m_nEngMin));
    } else {
        WriteBE32(pFile, e.m_nRawMax);
        WriteBE32(pFile, e.m_nRawMin);
        WriteBE32(pFile, e.m_nEngMax);
        WriteBE32(pFile, e.m_nEngMin);
    }
    // The length is one byte and readers take at most 99 bytes: cut, never wrap.
    const size_t n = std::min(e.m_strText.size(), kMaxTextBytes);
    pFile->WriteByte(std::uint8_t(n));
    pFile->Write(e.m_strText.data(), n);
    pFile->WriteByte(0);
    return 1;
}

int CRegisterElement::ReadRecord(CFile* pFile, CRegisterElement* pElem, int nScreen, const ElementRecordIo& io)
{
    CRegisterElement& e = *pElem;
    std::uint8_t head[15];
    pFile->ReadExact(head, sizeof head);
    const int regCount = head[0];
    const int width = head[14];
    const bool narrow = regCount == 1 && width == 16;
    std::uint8_t limits[17];
    const size_t limitBytes = narrow ? 9 : 17;
    pFile->ReadExact(limits, limitBytes);
    const size_t n = limits[limitBytes - 1];
    std::string text(n + 1, '\0');  // n < 256
    pFile->ReadExact(text.data(), n + 1);

    e.m_nRegCount = regCount;
    e.SetPos(head[1], head[2]);
    e.SetSize(head[3], head[4]);
    e.m_nPwdLevel = head[5];
    e.m_nWidth = width;
    const int address = BE16At(head + 6);
    if (io.AddressMode() == 1) {
        const int groupIndex = head[8];
        e.m_strType = LoadStrGbk(width == 16 ? kStrWord16Type : kStrWord32Type);
        e.m_strGroup = io.ElementName(address, groupIndex, 0, 0);
        e.m_strName = io.ElementName(address, groupIndex, 0, 1);
        e.m_boundAt = io.BoundAt(e.m_strName, address, 0);
    } else {
        e.m_strAddr = std::to_string(address);
    }
    e.SetDigits(head[9]);
    e.SetDecimals(head[10]);
    e.SetStation(head[12]);
    e.SetDoubleSize(head[11] & 0x01);
    e.SetReverse(head[11] & 0x02);
    e.SetHex(head[11] & 0x04);
    e.SetSigned(head[11] & 0x08);
    e.SetScaled(head[11] & 0x10);
    e.SetAlign((head[11] & 0x20) ? 1 : 0);
    e.SetSettable(head[13] & 0x01);
    e.SetEncrypted(head[13] & 0x04);
    if (narrow) {
        e.m_nRawMax = BE16At(limits);
        e.m_nRawMin = BE16At(limits + 2);
        e.m_nEngMax = BE16At(limits + 4);
        e.m_nEngMin = BE16At(limits + 6);
    } else {
        e.m_nRawMax = BE32At(limits);
        e.m_nRawMin = BE32At(limits + 4);
        e.m_nEngMax = BE32At(limits + 8);
        e.m_nEngMin = BE32At(limits + 12);
    }
    e.SetText(std::string(text.c_str()));
    io.RegisterReadElement(ELEM_REGISTER, pElem, nScreen);
    return 1;
}
