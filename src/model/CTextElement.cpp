#include "model/CTextElement.h"

#include "model/Converters.h"
#include "model/ElemRecordIo.h"
#include "platform/CFile.h"
#include "res/StringTable.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowSubscript()
{
    throw std::out_of_range("invalid vector<T> subscript");
}

// Record flag byte (offset 5 static, 10 dynamic).
constexpr std::uint8_t kRecDouble = 0x01;
constexpr std::uint8_t kRecReverse = 0x02;
constexpr std::uint8_t kRecHex = 0x04;
constexpr std::uint8_t kRecSigned = 0x08;

}  // namespace

CTextElement::CTextElement(bool bDynamic)
{
    SetDynamic(bDynamic);
}

CTextElement::~CTextElement() = default;

void CTextElement::SetDynamic(bool b)
{
    m_flags = b ? (m_flags | kFlagDynamic) : (m_flags & ~kFlagDynamic);
}
bool CTextElement::IsDynamic() const { return (m_flags & kFlagDynamic) != 0; }

void CTextElement::SetHex(bool b)
{
    m_flags = (m_flags & ~kFlagFormatMask) | (b ? 0 : 1);
}
bool CTextElement::IsHex() const { return (m_flags & kFlagFormatMask) == 0; }

void CTextElement::SetSigned(bool b)
{
    m_flags = b ? (m_flags | kFlagSigned) : (m_flags & ~kFlagSigned);
}
bool CTextElement::IsSigned() const { return (m_flags & kFlagSigned) != 0; }

void CTextElement::SetReverse(bool b)
{
    m_flags = b ? (m_flags | kFlagReverse) : (m_flags & ~kFlagReverse);
    SetReverseColours(b);
}
bool CTextElement::IsReverse() const { return (m_flags & kFlagReverse) != 0; }

void CTextElement::SetDoubleSize(bool b) { m_bDoubleSize = b ? 1 : 0; }
bool CTextElement::IsDoubleSize() const { return m_bDoubleSize != 0; }

void CTextElement::SetText(const std::string& text) { m_strText = text; }
const std::string& CTextElement::GetText() const { return m_strText; }

void CTextElement::AddEntry(const std::string& text, const std::string& value)
{
    m_entries.push_back({CutGbk(text, DynTextEntry::kMaxTextBytes), value});
}

void CTextElement::SetEntry(int i, const std::string& text, const std::string& value)
{
    if (i < 0 || i >= GetEntryCount())
        ThrowSubscript();
    m_entries[size_t(i)] = {CutGbk(text, DynTextEntry::kMaxTextBytes), value};
}

void CTextElement::GetEntry(int i, DynTextEntry* out) const
{
    if (!out)
        return;
    if (i < 0 || i >= GetEntryCount())
        *out = {std::string(), "0"};
    else
        *out = m_entries[size_t(i)];
}

const std::string& CTextElement::GetEntryText(int i) const
{
    if (i < 0 || i >= GetEntryCount())
        ThrowSubscript();
    return m_entries[size_t(i)].text;
}

const std::string& CTextElement::GetEntryValue(int i) const
{
    if (i < 0 || i >= GetEntryCount())
        ThrowSubscript();
    return m_entries[size_t(i)].value;
}

int CTextElement::GetEntryCount() const { return int(m_entries.size()); }
void CTextElement::SetCurEntry(int i) { m_nCurEntry = i; }

void CTextElement::SelectEntryByValue(int value)
{
    // Value texts are decimal in every number format; compare the 16-bit patterns so that
    // an unsigned text of 65535 and a signed one of -1 both match the polled 0xFFFF.
    const int polled = value & 0xFFFF;
    m_nCurEntry = -1;
    for (int i = 0; i < GetEntryCount(); ++i) {
        const std::string& v = m_entries[size_t(i)].value;
        if (v.empty())
            continue;
        if ((AtoiText(v) & 0xFFFF) == polled) {
            m_nCurEntry = i;
            return;
        }
    }
}

int CTextElement::ListValueMode() const
{
    if (IsSigned())
        return 2;
    return IsHex() ? 3 : 1;
}

int CTextElement::HexTextToInt(const std::string& text)
{
    return ::HexTextToInt(text);
}

void CTextElement::CopyTo(CTextElement* pDst) const
{
    if (!pDst || pDst == this)
        return;
    pDst->m_crFore = m_crFore;
    pDst->m_crBack = m_crBack;
    pDst->m_nWidth = m_nWidth;
    pDst->m_strName = m_strName;
    pDst->m_boundAt = m_boundAt;
    pDst->m_strGroup = m_strGroup;
    pDst->m_strType = m_strType;
    pDst->m_nCurEntry = m_nCurEntry;
    pDst->m_entries = m_entries;
    pDst->m_strText = m_strText;
    pDst->m_bDoubleSize = m_bDoubleSize;
    pDst->m_flags = m_flags;
    pDst->SetPos(m_x, m_y);
    pDst->SetSize(m_cx, m_cy);
    pDst->SetStation(m_nStation);
}

void CTextElement::Draw(QRect rcCanvas, QPainter* pDC)
{
    if (!pDC)
        return;
    DrawContent(CanvasRect(rcCanvas), pDC);
}

void CTextElement::DrawContent(const QRect& rc, QPainter* pDC)
{
    if (!pDC || CellCount() <= 0 || rc.width() <= 0 || rc.height() <= 2)
        return;
    std::string text;
    if (IsDynamic()) {
        DynTextEntry entry;
        GetEntry(m_nCurEntry, &entry);
        text = entry.text;
    } else {
        text = m_strText;
    }
    // The cell band leaves one canvas pixel free at the top and at the bottom.
    const QRect band(rc.left(), rc.top() + 1, rc.width(), rc.height() - 2);
    pDC->save();
    pDC->setClipRect(rc, Qt::IntersectClip);
    DrawCellText(pDC, band, text);
    pDC->restore();
}

int CTextElement::WriteRecord(CFile* pFile, CTextElement* pElem, const ElementRecordIo& io)
{
    if (!pFile || !pElem)
        return 1;
    std::uint8_t flags = 0;
    if (pElem->IsDoubleSize())
        flags |= kRecDouble;
    if (pElem->IsReverse())
        flags |= kRecReverse;

    if (!pElem->IsDynamic()) {
        const std::string& text = pElem->m_strText;
        const size_t n = std::min<size_t>(text.size(), 0xFFFF);
        pFile->WriteByte(0);
        pFile->WriteByte(std::uint8_t(pElem->m_x));
        pFile->WriteByte(std::uint8_t(pElem->m_y));
        pFile->WriteByte(std::uint8_t(pElem->m_cx));
        pFile->WriteByte(std::uint8_t(pElem->m_cy));
        pFile->WriteByte(flags);
        pFile->WriteBE16(std::uint16_t(n));
        pFile->Write(text.data(), n);
        pFile->WriteByte(0);
        return 1;
    }

    if (pElem->IsHex())
        flags |= kRecHex;
    if (pElem->IsSigned())
        flags |= kRecSigned;

    std::uint8_t addr[3];
    if (io.AddressMode() == 1) {
        io.AddressBlock(pElem->m_strGroup, pElem->m_strName, pElem->m_boundAt, addr);
    } else {
        addr[0] = std::uint8_t(AtoiText(pElem->m_strAddr));
        addr[1] = std::uint8_t(pElem->m_nAddrByte);
        addr[2] = 0;
    }

    // Never more entries than a reader takes back.
    std::vector<const DynTextEntry*> written;
    for (const DynTextEntry& e : pElem->m_entries)
        if (!e.value.empty() && written.size() < size_t(kMaxReadEntries))
            written.push_back(&e);
    const int m = int(written.size());

    pFile->WriteByte(1);
    pFile->WriteByte(std::uint8_t(pElem->m_x));
    pFile->WriteByte(std::uint8_t(pElem->m_y));
    pFile->WriteByte(std::uint8_t(pElem->m_cx));
    pFile->WriteByte(std::uint8_t(pElem->m_cy));
    pFile->WriteByte(std::uint8_t(pElem->m_nStation));
    pFile->WriteByte(std::uint8_t(pElem->m_nWidth));
    pFile->Write(addr, 3);
    pFile->WriteByte(flags);
    pFile->WriteByte(std::uint8_t(m));
    pFile->WriteByte(std::uint8_t(io.BindingBit(pElem->m_strGroup, pElem->m_strName, pElem->m_boundAt)));
    for (const DynTextEntry* pe : written) {
        const DynTextEntry& e = *pe;
        const size_t k = std::min(e.text.size(), DynTextEntry::kMaxTextBytes);
        pFile->WriteBE16(std::uint16_t(AtoiText(e.value) & 0xFFFF));
        pFile->WriteByte(std::uint8_t(k));
        pFile->Write(e.text.data(), k);
        pFile->WriteByte(0);
    }
    return 1;
}

int CTextElement::ReadRecord(CFile* pFile, CTextElement* pElem, int nScreen, const ElementRecordIo& io)
{
    if (!pFile || !pElem)
        throw CFileException("no text element to read");

    if (!pElem->IsDynamic()) {
        std::uint8_t head[7];
        pFile->ReadExact(head, sizeof head);
        const size_t n = size_t(head[5]) << 8 | head[6];
        if (n + 1 > pFile->Remaining())
            throw CFileException("static text runs past the end of the file");
        std::string text(n + 1, '\0');
        pFile->ReadExact(text.data(), n + 1);
        text.resize(std::min(n, text.find('\0')));
        pElem->SetPos(head[0], head[1]);
        pElem->SetSize(head[2], head[3]);
        pElem->SetDoubleSize(head[4] & kRecDouble);
        pElem->SetReverse(head[4] & kRecReverse);
        pElem->m_strText = std::move(text);
        io.RegisterReadElement(ELEM_TEXT, pElem, nScreen);
        return 1;
    }

    // Files before version 6 have no bit byte in the head.
    std::uint8_t head[12] = {};
    const size_t headLen = io.FileVersion() < 6 ? 11 : 12;
    pFile->ReadExact(head, headLen);
    const int bit = headLen == 12 ? head[11] : 0;
    const int count = head[10];
    if (count > kMaxReadEntries)
        throw CFileException("dynamic text holds too many entries");

    // Parse every entry before anything of the element changes.
    const bool isSigned = head[9] & kRecSigned;
    std::vector<DynTextEntry> entries;
    entries.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        std::uint8_t e[3];
        pFile->ReadExact(e, sizeof e);
        const size_t k = e[2];
        if (k + 1 > pFile->Remaining())
            throw CFileException("dynamic text entry runs past the end of the file");
        std::string text(k + 1, '\0');
        pFile->ReadExact(text.data(), k + 1);
        text.resize(std::min(k, text.find('\0')));
        const int raw = e[0] << 8 | e[1];
        const int value = isSigned ? int(std::int16_t(raw)) : raw;
        entries.push_back({CutGbk(text, DynTextEntry::kMaxTextBytes), std::to_string(value)});
    }

    pElem->SetPos(head[0], head[1]);
    pElem->SetSize(head[2], head[3]);
    pElem->SetStation(head[4]);
    pElem->m_nWidth = head[5];
    if (io.AddressMode() == 1) {
        const int address = head[6] * 256 + head[7];
        const int groupIndex = head[8];
        pElem->m_strType = LoadStrGbk(pElem->m_nWidth == 0 ? kStrBitType : kStrWord16Type);
        pElem->m_strGroup = io.ElementName(address, groupIndex, bit, 0);
        pElem->m_strName = io.ElementName(address, groupIndex, bit, 1);
        pElem->m_boundAt = io.BoundAt(pElem->m_strName, address, bit);
    } else {
        pElem->m_strAddr = std::to_string(head[6]);
        pElem->m_nAddrByte = head[7];
    }
    pElem->SetDoubleSize(head[9] & kRecDouble);
    pElem->SetReverse(head[9] & kRecReverse);
    pElem->SetHex(head[9] & kRecHex);
    pElem->SetSigned(isSigned);
    pElem->m_entries = std::move(entries);
    pElem->m_nCurEntry = 0;
    io.RegisterReadElement(ELEM_TEXT, pElem, nScreen);
    return 1;
}
