/*
 * Models a function key on the panel: its packed option flags, its picture and its record in the
 * project file. The flag setters and getters all work on the single byte m_flags, which
 * WriteRecord spreads over several record bytes and ReadRecord rebuilds through the setters. Draw
 * asks GlyphRects where the optional hand and the key glyph go, then paints them from bitmaps. The
 * record has a fixed length of 32 bytes, a 6-byte head and a 26-byte body, so both record methods
 * must change together.
 */
#include "model/CFuncKeyElement.h"

#include "model/Converters.h"

#include "model/ElemRecordIo.h"
#include "model/KeyGlyphs.h"
#include "model/PanelKeys.h"
#include "platform/CFile.h"

#include "res/StringTable.h"

#include <QPainter>
#include <utility>

namespace {
constexpr std::uint8_t kHand = 0x01;
constexpr std::uint8_t kInvisible = 0x02;
constexpr std::uint8_t kEncrypted = 0x04;
// Bits 3 to 5 hold the function kind as a number from 0 to 7; kind 5 is stored as 0x28.
constexpr std::uint8_t kKindMask = 0x38;
constexpr std::uint8_t kReverse = 0x80;
}  // namespace

CFuncKeyElement::CFuncKeyElement() = default;
CFuncKeyElement::~CFuncKeyElement() = default;

void CFuncKeyElement::SetFlag(std::uint8_t mask, int on)
{
    m_flags = on ? std::uint8_t(m_flags | mask) : std::uint8_t(m_flags & ~mask);
}

void CFuncKeyElement::SetHandShape(int on) { SetFlag(kHand, on); }
int CFuncKeyElement::IsHandShape() const { return (m_flags & kHand) ? 1 : 0; }
void CFuncKeyElement::SetInvisible(int on) { SetFlag(kInvisible, on); }
int CFuncKeyElement::IsInvisible() const { return (m_flags & kInvisible) ? 1 : 0; }
void CFuncKeyElement::SetEncrypted(int on) { SetFlag(kEncrypted, on); }
int CFuncKeyElement::IsEncrypted() const { return (m_flags & kEncrypted) ? 1 : 0; }

void CFuncKeyElement::SetFunctionKind(int kind)
{
    // A kind without a function leaves the old one in place. The shift below is not masked, so
    // accepted kinds must stay within 0 to 7: 16 would land on kReverse.
    if (!FunctionOfKind(kind))
        return;
    m_flags = std::uint8_t((m_flags & ~kKindMask) | (kind << 3));
}

int CFuncKeyElement::GetFunctionKind() const { return (m_flags & kKindMask) >> 3; }

void CFuncKeyElement::SetReverse(int on)
{
    // The flag selects the glyph variant and the call below sets the colours, so reverse is to be
    // changed here and not through SetFlag alone.
    SetFlag(kReverse, on);
    SetReverseColours(on != 0);
}

int CFuncKeyElement::IsReverse() const { return (m_flags & kReverse) ? 1 : 0; }

int CFuncKeyElement::FileCodeOfKey(int keyCode) { return ::FileCodeOfKey(keyCode); }

// No such key: ESC, the code an unknown key is written with.
int CFuncKeyElement::KeyOfFileCode(int fileCode) { return ::KeyOfFileCode(fileCode); }

void CFuncKeyElement::CopyTo(CFuncKeyElement* pDst) const
{
    if (!pDst || pDst == this)
        return;
    pDst->m_nStation = m_nStation;
    pDst->m_x = m_x;
    pDst->m_y = m_y;
    pDst->m_cx = m_cx;
    pDst->m_cy = m_cy;
    pDst->m_bDoubleSize = m_bDoubleSize;
    // Hand shape, invisible, encrypted, function kind and reverse all travel in this one byte.
    pDst->m_flags = m_flags;
    pDst->m_nCoilAction = m_nCoilAction;
    pDst->m_nKeyCode = m_nKeyCode;
    pDst->m_strGroup = m_strGroup;
    pDst->m_strType = m_strType;
    pDst->m_strName = m_strName;
    pDst->m_boundAt = m_boundAt;
    pDst->m_nWidth = m_nWidth;
    pDst->m_nValue = m_nValue;
    pDst->m_nAddrByte = m_nAddrByte;
    pDst->m_bNoJump = m_bNoJump;
    pDst->m_nTargetScreen = m_nTargetScreen;
    pDst->m_nRegCount = m_nRegCount;
    pDst->m_nFormat = m_nFormat;
    pDst->m_nPwdLevel = m_nPwdLevel;
    pDst->m_nStep = m_nStep;
    pDst->m_nLimit = m_nLimit;
}

void CFuncKeyElement::DrawKeyGlyph(QPainter* pDC, int keyCode, const QRect& rc) const
{
    // Invisible wins over reverse when both flags are set.
    const KeyGlyphVariant variant = IsInvisible() ? KeyGlyphVariant::Invisible
                                    : IsReverse() ? KeyGlyphVariant::Reverse
                                                  : KeyGlyphVariant::Normal;
    const QImage& img = ElementBitmap(KeyGlyphId(keyCode, variant));
    if (img.isNull() || rc.isEmpty())
        return;
    pDC->drawImage(rc, img);
}

void CFuncKeyElement::GlyphRects(const QRect& rcCanvas, QRect* rcHand, QRect* rcKey) const
{
    const QRect rc = CanvasRect(rcCanvas);
    // Without the hand the glyph takes the whole rectangle, and the empty hand rectangle tells
    // Draw to skip that picture.
    if (!IsHandShape()) {
        *rcHand = QRect();
        *rcKey = rc;
        return;
    }
    // Hand in the left half, glyph from the panel's middle of the key on.
    const float fx = float(rcCanvas.width()) * 0.0052083335f;
    // On a canvas 384 wide, a key at x = 10 with m_cx = 32 has half = 32: the hand covers 20 to 52
    // and the glyph 52 to 84.
    const double half = double(float(m_cx) * fx) * 0.5;
    const int left = rc.left();
    const int handRight = int(half + left);
    *rcHand = QRect(QPoint(left, rc.top()), QSize(handRight - left, rc.height()));
    // Scaled from the panel coordinate of the key's middle rather than taken from handRight, so
    // the two can differ by rounding on canvases that are not a whole multiple of the panel.
    const int left2 = int(float(m_x + m_cx / 2) * fx);
    const int right2 = int(half + left2);
    *rcKey = QRect(QPoint(left2, rc.top()), QSize(right2 - left2, rc.height()));
}

void CFuncKeyElement::Draw(QRect rcCanvas, QPainter* pDC)
{
    if (!pDC)
        return;
    QRect rcHand, rcKey;
    GlyphRects(rcCanvas, &rcHand, &rcKey);
    pDC->save();
    // Without smoothing, enlarged bitmaps keep hard pixel edges.
    pDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!rcHand.isEmpty())
        pDC->drawImage(rcHand, ElementBitmap(kBmpHand));
    DrawKeyGlyph(pDC, m_nKeyCode, rcKey);
    pDC->restore();
}

int CFuncKeyElement::WriteRecord(CFile* pFile, CFuncKeyElement* pElem, const ElementRecordIo& io)
{
    const CFuncKeyElement& e = *pElem;
    std::uint8_t head[6];
    head[0] = std::uint8_t(e.m_x);
    head[1] = std::uint8_t(e.m_y);
    // In table mode the head holds the address high byte first, then the bit, then the group
    // index. The bit sits between the parts of the block, so the block cannot be written in one
    // piece.
    if (io.AddressMode() == 1) {
        std::uint8_t block[3];
        io.AddressBlock(e.m_strGroup, e.m_strName, e.m_boundAt, block);
        head[2] = block[0];
        head[3] = block[1];
        head[4] = std::uint8_t(io.BindingBit(e.m_strGroup, e.m_strName, e.m_boundAt));
        head[5] = block[2];
    } else {
        head[2] = std::uint8_t(AtoiText(e.m_strAddr));
        head[3] = std::uint8_t(e.m_nAddrByte);
        head[4] = 0;
        head[5] = 0;
    }
    pFile->Write(head, sizeof head);
    // Reverse is 0x02 in the file but 0x80 in m_flags, so it is translated and not copied.
    pFile->WriteByte(std::uint8_t((e.m_bDoubleSize ? 0x01 : 0) | (e.IsReverse() ? 0x02 : 0)));
    pFile->WriteByte(std::uint8_t(e.m_nStation));
    pFile->WriteByte(std::uint8_t(e.m_nCoilAction));
    // Stored as the plain number, not shifted as in m_flags.
    pFile->WriteByte(std::uint8_t(e.GetFunctionKind()));
    // These three flags use the same bits in the file as in memory; the mask keeps kind and
    // reverse out of this byte.
    pFile->WriteByte(std::uint8_t(e.m_flags & (kHand | kInvisible | kEncrypted)));
    pFile->WriteByte(std::uint8_t(FileCodeOfKey(e.m_nKeyCode)));
    pFile->WriteByte(std::uint8_t(e.m_nPwdLevel));
    pFile->WriteLE16(std::uint16_t(e.m_nTargetScreen));
    pFile->WriteByte(std::uint8_t(e.m_nFormat));
    pFile->WriteLE32(std::uint32_t(e.m_nValue));
    pFile->WriteByte(std::uint8_t(e.m_cx));
    pFile->WriteByte(std::uint8_t(e.m_cy));
    pFile->WriteByte(std::uint8_t(e.m_nWidth));
    pFile->WriteByte(std::uint8_t(e.m_nRegCount));
    pFile->WriteLE32(std::uint32_t(e.m_nStep));
    pFile->WriteLE32(std::uint32_t(e.m_nLimit));
    return 1;
}

int CFuncKeyElement::ReadRecord(CFile* pFile, CFuncKeyElement* pElem, int nScreen, const ElementRecordIo& io)
{
    CFuncKeyElement& e = *pElem;
    std::uint8_t head[6];
    pFile->ReadExact(head, sizeof head);
    // Head and body are both read before the element is touched, so a read that throws leaves it
    // unchanged.
    std::uint8_t body[26];
    pFile->ReadExact(body, sizeof body);

    const bool table = io.AddressMode() == 1;
    int address = 0, bit = 0, groupIndex = 0;
    e.SetPos(head[0], head[1]);
    if (table) {
        // High byte first: 01 2C gives 300.
        address = head[2] * 256 + head[3];
        bit = head[4];
        groupIndex = head[5];
    } else {
        e.m_strAddr = std::to_string(head[2]);
        e.m_nAddrByte = head[3];
    }

    // Offsets count from the start of the record, whose first 6 bytes are in head: at(6) is
    // body[0] and at(31) is body[25], the last byte.
    auto at = [&](int offset) { return body[offset - 6]; };
    auto le16 = [&](int offset) { return int(at(offset) | (at(offset + 1) << 8)); };
    auto le32 = [&](int offset) {
        // Shifting as unsigned keeps a top byte of 0x80 or more out of the sign bit of an int;
        // four FF bytes then convert to -1.
        return int(std::uint32_t(at(offset)) | (std::uint32_t(at(offset + 1)) << 8)
                   | (std::uint32_t(at(offset + 2)) << 16) | (std::uint32_t(at(offset + 3)) << 24));
    };
    e.SetDoubleSize(at(6) & 0x01);
    // Going through the setter also switches the colours to match the flag.
    e.SetReverse(at(6) & 0x02);
    e.SetStation(at(7));
    e.SetCoilAction(at(8));
    // An unknown kind in the record is ignored here, and the element keeps the kind it had.
    e.SetFunctionKind(at(9));
    // The masked values are 1, 2 or 4 when set; SetFlag tests only for nonzero.
    e.SetHandShape(at(10) & kHand);
    e.SetInvisible(at(10) & kInvisible);
    e.SetEncrypted(at(10) & kEncrypted);
    e.SetKeyCode(KeyOfFileCode(at(11)));
    e.m_nPwdLevel = at(12);
    e.m_nTargetScreen = le16(13);
    e.SetFormat(at(15));
    e.m_nValue = le32(16);
    e.SetSize(at(20), at(21));
    e.m_nWidth = at(22);
    e.m_nRegCount = at(23);
    e.m_nStep = le32(24);
    e.m_nLimit = le32(28);

    if (table) {
        // Needs m_nWidth from the body: 0 selects the bit type, 16 the 16-bit word, anything else
        // the 32-bit word.
        e.m_strType = LoadStrGbk(e.m_nWidth == 0 ? kStrBitType : e.m_nWidth == 16 ? kStrWord16Type : kStrWord32Type);
        e.m_strGroup = io.ElementName(address, groupIndex, bit, 0);
        e.m_strName = io.ElementName(address, groupIndex, bit, 1);
        // Uses the name just looked up, together with the address and bit from the head.
        e.m_boundAt = io.BoundAt(e.m_strName, address, bit);
    }
    // Registered last, once every field has been filled in.
    io.RegisterReadElement(ELEM_FUNCKEY, pElem, nScreen);
    return 1;
}
