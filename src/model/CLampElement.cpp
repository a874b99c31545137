/*
 * Draws an indicator lamp from its state, shape and logic, and moves its settings to and from an
 * eleven-byte record. The bitmap number is worked out afresh from the current fields at each
 * drawing, so a state change needs no other update. Writing and reading must agree on byte offsets
 * and flag bits, and in both the address mode of ElementRecordIo decides how the address bytes are
 * used.
 */
#include "model/CLampElement.h"

#include "model/Converters.h"

#include "model/ElemRecordIo.h"
#include "model/KeyGlyphs.h"
#include "platform/CFile.h"
#include "res/StringTable.h"

#include <QPainter>

CLampElement::CLampElement() = default;
CLampElement::~CLampElement() = default;

int CLampElement::LampBitmapId() const
{
    // Positive logic lights the lamp on a nonzero state, the other logic on zero. With the default
    // fields, m_nState 1 and m_bPositive 0, the lamp is dark.
    const bool light = (m_bPositive && m_nState != 0) || (!m_bPositive && m_nState == 0);
    if (m_bRound)
        return light ? kBmpLampRoundLight : kBmpLampRoundDark;
    return light ? kBmpLampSquareLight : kBmpLampSquareDark;
}

void CLampElement::DrawLamp(QPainter* pDC, const QRect& rc) const
{
    if (rc.isEmpty())
        return;
    pDC->save();
    pDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    pDC->drawImage(rc, ElementBitmap(LampBitmapId()));
    pDC->restore();
}

void CLampElement::Draw(QRect rcCanvas, QPainter* pDC)
{
    if (pDC)
        DrawLamp(pDC, CanvasRect(rcCanvas));
}

void CLampElement::CopyTo(CLampElement* pDst) const
{
    if (!pDst || pDst == this)
        return;
    pDst->m_nState = m_nState;
    pDst->m_strName = m_strName;
    pDst->m_boundAt = m_boundAt;
    pDst->m_nAddrByte = m_nAddrByte;
    pDst->m_nWidth = m_nWidth;
    pDst->m_strGroup = m_strGroup;
    pDst->m_strType = m_strType;
    pDst->m_bPositive = m_bPositive;
    pDst->m_bRound = m_bRound;
    pDst->m_bDoubleSize = m_bDoubleSize;
    pDst->m_x = m_x;
    pDst->m_y = m_y;
    pDst->m_cx = m_cx;
    pDst->m_cy = m_cy;
    pDst->m_nStation = m_nStation;
}

int CLampElement::WriteRecord(CFile* pFile, CLampElement* pElem, const ElementRecordIo& io)
{
    const CLampElement& e = *pElem;
    std::uint8_t rec[kRecordSize];
    rec[0] = std::uint8_t(e.m_x);
    rec[1] = std::uint8_t(e.m_y);
    rec[2] = std::uint8_t(e.m_cx);
    rec[3] = std::uint8_t(e.m_cy);
    if (io.AddressMode() == 1) {
        std::uint8_t block[3];
        io.AddressBlock(e.m_strGroup, e.m_strName, e.m_boundAt, block);
        rec[4] = block[0];
        rec[5] = block[1];
        rec[6] = std::uint8_t(io.BindingBit(e.m_strGroup, e.m_strName, e.m_boundAt));
        rec[7] = block[2];
    } else {
        rec[4] = std::uint8_t(AtoiText(e.m_strAddr));
        rec[5] = std::uint8_t(e.m_nAddrByte);
        rec[6] = 0;
        rec[7] = 0;
    }
    // Bit 0 is double size, bit 1 round and bit 2 positive logic, so a round lamp with positive
    // logic stores 6. ReadRecord tests the same masks.
    rec[8] = std::uint8_t((e.m_bDoubleSize ? 0x01 : 0) | (e.m_bRound ? 0x02 : 0) | (e.m_bPositive ? 0x04 : 0));
    rec[9] = std::uint8_t(e.m_nStation);
    rec[10] = std::uint8_t(e.m_nWidth);
    pFile->Write(rec, sizeof rec);
    return 1;
}

int CLampElement::ReadRecord(CFile* pFile, CLampElement* pElem, int nScreen, const ElementRecordIo& io)
{
    CLampElement& e = *pElem;
    std::uint8_t rec[kRecordSize];
    // Filled into a local buffer first, so a cut record throws before any field of the element has
    // changed.
    pFile->ReadExact(rec, sizeof rec);

    e.SetPos(rec[0], rec[1]);
    e.SetSize(rec[2], rec[3]);
    int address = 0, groupIndex = 0;
    const int bit = rec[6];
    if (io.AddressMode() == 1) {
        // High byte first: bytes 1 and 44 give 300.
        address = rec[4] * 256 + rec[5];
        groupIndex = rec[7];
    } else {
        e.m_strAddr = std::to_string(rec[4]);
        e.m_nAddrByte = rec[5];
    }
    e.SetDoubleSize(rec[8] & 0x01);
    e.SetRound(rec[8] & 0x02);
    e.SetPositive(rec[8] & 0x04);
    e.SetStation(rec[9]);
    e.m_nWidth = rec[10];

    // The name has to be found before the binding, because BoundAt takes it. Outside mode 1 the
    // address and group index passed here are still 0.
    e.m_strGroup = io.ElementName(address, groupIndex, bit, 0);
    e.m_strName = io.ElementName(address, groupIndex, bit, 1);
    e.m_boundAt = io.BoundAt(e.m_strName, address, bit);
    e.m_strType = LoadStrGbk(kStrBitType);
    if (e.m_strGroup.empty())
        e.m_strGroup = "TN-B";
    io.RegisterReadElement(ELEM_LAMP, pElem, nScreen);
    return 1;
}
