// The element records of a screen section: display elements and function keys.
#include "download/CharTable.h"
#include "download/FlashImage.h"
#include "download/ImageBytes.h"
#include "download/ProtocolLibrary.h"
#include "download/WordOrder.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/Converters.h"
#include "model/PanelKeys.h"
#include "model/ValueFormat.h"
#include "model/ValueText.h"
#include "res/StringTable.h"

#include <algorithm>

using namespace imagebytes;

namespace {

// Each record opens with one of these as its first byte, so the numbers are part of the image's
// layout.
enum RecordType { kStaticText = 1, kPicture = 2, kLamp = 6, kFuncKey = 7, kDynText = 8, kRegister = 9, kBarGraph = 10, kLineChart = 11 };

constexpr int kMaxLineSamples = 384;
// Stored as the value offset of a register whose station is 0, which is not looked up in the poll
// list.
constexpr int kNoStationOffset = 99;
constexpr int kWriteReplyHeaderPreset = 140;

// Number-format code of registers and charts: 0 HEX, 4 unsigned, 12 signed (HEX wins).
int FormatCode(bool hex, bool isSigned) { return hex ? 0 : isSigned ? 12 : 4; }

// a < b for a value of one word (16 bits) or two (32 bits), signed or not.
bool Below(int a, int b, bool isSigned, bool twoWords)
{
    // Both values are cut to the chosen width before the comparison, so the same bits can order
    // differently: 0xFFFF against 0 is -1 and below it when signed, 65535 and not below it when
    // unsigned.
    if (twoWords)
        return isSigned ? std::int32_t(a) < std::int32_t(b) : std::uint32_t(a) < std::uint32_t(b);
    return isSigned ? std::int16_t(a) < std::int16_t(b) : std::uint16_t(a) < std::uint16_t(b);
}

void PutValue(ImageBytes& out, int v, bool twoWords)
{
    if (twoWords)
        PutLE32(out, std::uint32_t(v));
    else
        PutLE16(out, v);
}

// First binding of element (screen, element) in `list`.
const PollBinding* FindBinding(const std::vector<PollBinding>& list, int screen, int element)
{
    for (const PollBinding& b : list)
        if (b.screenIndex == screen && b.elementIndex == element)
            return &b;
    return nullptr;
}

// Slot number (slot code mod 16) and index within the slot (slot position / 16).
bool FindBitReadPos(int screen, int element, int* slot, int* index, const std::vector<PollBinding>& list)
{
    // A binding with slot code 18 and position 35 gives slot 2 and index 2; the remainder of the
    // position is dropped. Without a binding the outputs stay as they were.
    const PollBinding* b = FindBinding(list, screen, element);
    if (!b)
        return false;
    *slot = b->slot % 16;
    *index = b->slotPos / 16;
    return true;
}

// The value's word offset.
bool FindWordReadPos(int screen, int element, int* offset, const std::vector<PollBinding>& list)
{
    const PollBinding* b = FindBinding(list, screen, element);
    if (!b)
        return false;
    *offset = b->slotPos;
    return true;
}

} // namespace

// Appends the record of element j to the section through the method for its kind; the casts rely
// on ref.kind naming the real class. An empty entry or an unlisted kind adds nothing and counts as
// success. On false, *failure is filled in. Registers, texts and keys are built in a local buffer
// and joined at the end, because they can fail midway; lamps and charts make their tests first and
// then write straight into the section.
bool CImageCompiler::ElementRecord(Screen& s, int j, ImageBytes& section, DownloadFailure* failure)
{
    const ElementRef& ref = m_doc.GetScreens()[size_t(s.index)].elements[size_t(j)];
    if (!ref.element)
        return true;
    switch (ref.kind) {
    case ELEM_FUNCKEY: return FuncKeyRecord(s, j, *static_cast<const CFuncKeyElement*>(ref.element), section, failure);
    case ELEM_LAMP: return LampRecord(s, j, *static_cast<const CLampElement*>(ref.element), section, failure);
    case ELEM_REGISTER: return RegisterRecord(s, j, *static_cast<const CRegisterElement*>(ref.element), section, failure);
    case ELEM_TEXT: return TextRecord(s, j, *static_cast<const CTextElement*>(ref.element), section, failure);
    case ELEM_CHART: return ChartRecord(s, j, *static_cast<const CChartElement*>(ref.element), section, failure);
    case ELEM_PICTURE: PictureRecord(*static_cast<const CPictureElement*>(ref.element), section); return true;
    default: return true;
    }
}

// --- lamp -------------------------------------------------------------------------------

bool CImageCompiler::LampRecord(Screen& s, int j, const CLampElement& e, ImageBytes& out, DownloadFailure* failure)
{
    // A lamp of a coil group is bound in the coil list, any other in the word-bit list, so the
    // search must use the list that matches the group.
    const auto& list = m_doc.GetGroupCoilFlag(e.m_strGroup) == 1 ? s.lists.coils : s.lists.wordBits;
    int slot = 0, index = 0;
    if (!FindBitReadPos(s.index, j, &slot, &index, list)) {
        *failure = DownloadFailure::Element(kMsgRamAddressFailed, s.index, j, kPageLamp, true);
        return false;
    }
    Put8(out, kLamp);
    Put8(out, e.GetPos().x());
    Put8(out, e.GetPos().y());
    Put8(out, slot);
    Put8(out, index);
    Put8(out, (e.IsDoubleSize() ? 1 : 0) | (e.IsPositive() ? 0 : 2) | (e.IsRound() ? 4 : 0));
    return true;
}

// --- register ---------------------------------------------------------------------------

bool CImageCompiler::RegisterRecord(Screen& s, int j, const CRegisterElement& e, ImageBytes& section,
                                    DownloadFailure* failure)
{
    // One register of 16 bits is the sole one-word case; two 16-bit registers or one of 32 bits
    // take two words.
    const bool two = !(e.m_nRegCount == 1 && e.m_nWidth == 16);
    const bool isSigned = e.IsSigned() && !e.IsHex();
    if (Below(e.m_nRawMax, e.m_nRawMin, isSigned, two) || Below(e.m_nEngMax, e.m_nEngMin, isSigned, two)) {
        *failure = DownloadFailure::Element(kMsgLowerAboveUpper, s.index, j, kPageRegister, false);
        return false;
    }
    int offset = kNoStationOffset;
    if (e.GetStation() != 0 && !FindWordReadPos(s.index, j, &offset, s.lists.values)) {
        *failure = DownloadFailure::Element(kMsgRamAddressFailed, s.index, j, kPageRegister, true);
        return false;
    }

    ImageBytes out;
    Put8(out, kRegister);
    Put8(out, e.GetPos().x());
    Put8(out, e.GetPos().y());
    // The level is stored plus one, so that 0 stays free for a register without a password.
    Put8(out, e.IsEncrypted() ? e.m_nPwdLevel + 1 : 0);
    Put8(out, e.m_nRegCount - 1);
    Put8(out, m_doc.FindGroupIndex(e.m_strGroup));
    Put8(out, e.IsSettable() ? 1 : 0);
    Put8(out, offset);
    // FormatCode yields 0, 4 or 12 and so leaves the two lowest bits to reverse and double size. A
    // scaled, signed value of two words gives 0x40 + 0x10 + 12 = 0x5C.
    Put8(out, (e.GetAlign() == 1 ? 0x80 : 0) | (e.IsScaled() ? 0x40 : 0) | (e.IsEncrypted() ? 0x20 : 0) | (two ? 0x10 : 0) |
                  FormatCode(e.IsHex(), e.IsSigned()) | (e.IsReverse() ? 2 : 0) | (e.IsDoubleSize() ? 1 : 0));
    // 2 decimals and 5 digits give 0x25; both must stay below 16 to keep to their own half of the
    // byte.
    Put8(out, e.m_nDecimals * 16 + e.m_nDigits);
    Put8(out, s.registers);
    if (e.IsSettable() || e.IsScaled()) {
        PutValue(out, e.m_nRawMax, two);
        PutValue(out, e.m_nRawMin, two);
    } else {
        PutValue(out, isSigned ? (two ? kMaxSigned32 : kMaxSigned16) : (two ? -1 : kMaxUnsigned16), two);
        PutValue(out, 0, two);
    }
    if (e.IsScaled()) {
        PutValue(out, e.m_nEngMax, two);
        PutValue(out, e.m_nEngMin, two);
    }
    if (e.IsSettable()) {
        if (Raw()) {
            out.insert(out.end(), {0, std::uint8_t(two ? 4 : 3), std::uint8_t(two ? 3 : 0)});
        } else {
            // m_boundAt tells apart elements of one name. A negative address becomes a refused
            // command without a call into the library.
            const int address = m_doc.GetElementAddress(e.m_strGroup, e.m_strName, e.m_boundAt);
            const unsigned char zeros[4] = {};
            const ProtocolCommand c = address < 0 ? ProtocolCommand{.result = -1}
                                                  : CProtocolCalls(*m_lib).WriteRegister(e.GetStation(), address, zeros,
                                                                                         two ? 2 : 1, kWriteReplyHeaderPreset);
            if (c.result != 0 || !PutCommand(out, c, c.r2)) {
                *failure = DownloadFailure::Message(kMsgWriteRegisterFailed);
                return false;
            }
            Put8(out, c.r1);
            Put8(out, c.r4);
        }
    }

    ++s.registers;
    s.anySettable = s.anySettable || e.IsSettable();
    // The second byte of the section is rewritten after each register: the count, plus 0x80 while
    // none is settable. Three read-only registers give 0x83, and a settable fourth turns it into
    // 4. The section must already hold its head.
    section[1] = std::uint8_t(s.registers + (s.anySettable ? 0 : 0x80));
    section.insert(section.end(), out.begin(), out.end());
    return true;
}

// --- static and dynamic texts -----------------------------------------------------------

bool CImageCompiler::TextRecord(Screen& s, int j, const CTextElement& e, ImageBytes& section, DownloadFailure* failure)
{
    const auto tooManyChars = [&] {
        *failure = DownloadFailure::Element(kMsgTooManyHanzi, s.index, j, kPageText, false);
        return false;
    };
    ImageBytes out;
    if (!e.IsDynamic()) {
        Put8(out, kStaticText);
        Put8(out, e.GetPos().x());
        Put8(out, e.GetPos().y());
        Put8(out, (e.IsReverse() ? 2 : 0) + (e.IsDoubleSize() ? 1 : 0));
        if (!PutText(e.GetText(), out))
            return tooManyChars();
        section.insert(section.end(), out.begin(), out.end());
        return true;
    }

    const bool word = e.m_nWidth == 16;
    int position = 0, index = 0;
    if (Raw()) {
        position = AtoiText(e.m_strAddr);
        index = e.m_nAddrByte;
    } else if (word) {
        if (!FindWordReadPos(s.index, j, &position, s.lists.values)) {
            *failure = DownloadFailure::Element(kMsgRamAddressFailed, s.index, j, kPageText, false);
            return false;
        }
    } else {
        const auto& list = m_doc.GetGroupCoilFlag(e.m_strGroup) == 1 ? s.lists.coils : s.lists.wordBits;
        if (!FindBitReadPos(s.index, j, &position, &index, list)) {
            *failure = DownloadFailure::Element(kMsgRamAddressFailed, s.index, j, kPageText, true);
            return false;
        }
    }
    std::vector<const DynTextEntry*> kept;
    for (const DynTextEntry& entry : e.m_entries)
        if (!entry.value.empty())
            kept.push_back(&entry);
    // A word picks its text by value, so two entries with the same value would be ambiguous.
    if (word) {
        for (size_t a = 0; a < kept.size(); ++a)
            for (size_t b = a + 1; b < kept.size(); ++b)
                if (kept[a]->value == kept[b]->value) {
                    *failure = DownloadFailure::Element(kStrDuplicate, s.index, j, kPageText, false);
                    return false;
                }
    }

    Put8(out, kDynText);
    Put8(out, e.GetPos().x());
    Put8(out, e.GetPos().y());
    Put8(out, position);
    // HEX outranks signed, as in FormatCode, but the codes differ: a signed word in reverse gives
    // 0xC0 + 2 = 0xC2.
    Put8(out, (e.IsHex() ? 0x00 : e.IsSigned() ? 0xC0 : 0x40) | (word ? 0 : 4) | (e.IsReverse() ? 2 : 0) |
                  (e.IsDoubleSize() ? 1 : 0));
    if (word) {
        Put8(out, int(kept.size()));
        for (const DynTextEntry* entry : kept) {
            PutLE16(out, AtoiText(entry->value));
            if (!PutText(entry->text, out))
                return tooManyChars();
        }
    } else {
        // A bit has two states, so two texts are written without a count or values: the first two
        // kept, with an empty one for each that is absent.
        Put8(out, index);
        for (size_t k = 0; k < 2; ++k)
            if (!PutText(k < kept.size() ? kept[k]->text : std::string(), out))
                return tooManyChars();
    }
    section.insert(section.end(), out.begin(), out.end());
    return true;
}

// --- bar graph and line chart ------------------------------------------------------------

bool CImageCompiler::ChartRecord(Screen& s, int j, const CChartElement& e, ImageBytes& out, DownloadFailure* failure)
{
    const bool line = e.IsLineChart();
    const int count = line ? e.m_nLineRegCount : e.m_nRegCount;
    const bool two = !(count == 1 && e.m_nWidth == 16);
    const bool isSigned = e.IsSigned() && !e.IsHex();
    if (Below(e.m_nFull, e.m_nZero, isSigned, two)) {
        *failure = DownloadFailure::Element(kMsgZeroAboveFull, s.index, j, kPageChart, false);
        return false;
    }
    // The charts of a screen share the sample space: with 300 taken, a chart of 100 would reach
    // 400 and is refused, while one of 84 just fits.
    if (line && s.samples + e.GetSamples() > kMaxLineSamples) {
        *failure = DownloadFailure::Element(kMsgChartPointsFull, s.index, j, kPageChart, false);
        return false;
    }
    int offset = 0;
    if (Raw())
        offset = AtoiText(e.m_strAddr);
    else if (!FindWordReadPos(s.index, j, &offset, s.lists.values)) {
        *failure = DownloadFailure::Element(kMsgRamAddressFailed, s.index, j, kPageChart, true);
        return false;
    }
    const QPoint pos = e.GetPos();
    const QSize size = e.GetSize();
    const int format = FormatCode(e.IsHex(), e.IsSigned());
    if (line) {
        Put8(out, kLineChart);
        Put8(out, pos.x());
        // A line chart is placed by its bottom row: y 10 and height 40 give 49.
        Put8(out, pos.y() + size.height() - 1);
        Put8(out, count - 1);
        Put8(out, size.width());
        Put8(out, size.height());
        Put8(out, offset);
        Put8(out, (two ? 16 : 0) + format);
        Put8(out, e.GetSamples());
        PutLE16(out, e.GetInterval());
        // Number and first sample are written before the counters move on. After a first chart of
        // 100 samples, the second stores 1 and 100.
        Put8(out, s.lineCharts);
        PutLE16(out, s.samples);
        ++s.lineCharts;
        s.samples += e.GetSamples();
    } else {
        Put8(out, kBarGraph);
        Put8(out, pos.x());
        Put8(out, pos.y());
        Put8(out, count - 1);
        Put8(out, offset);
        // The format codes leave the two lowest bits free for direction - 1, so the direction must
        // lie in 1 to 4. Two words, unsigned, direction 3 give 16 + 4 + 2 = 22.
        Put8(out, (two ? 16 : 0) + format + e.GetDirection() - 1);
        Put8(out, size.width());
        Put8(out, size.height());
    }
    PutValue(out, e.m_nFull, two);
    PutValue(out, e.m_nZero, two);
    return true;
}

// --- picture ----------------------------------------------------------------------------

void CImageCompiler::PictureRecord(const CPictureElement& e, ImageBytes& out) const
{
    // Turns the bitmap into bands of 8 rows with one byte per column, a set bit being a dark
    // pixel.
    const int w = e.GetSize().width(), h = e.GetSize().height();
    const int bpp = e.m_bm.bmBitsPixel;
    const std::vector<std::uint8_t>& bits = e.m_bits;
    // Bytes beyond the stored data read as 0, which the tests below count as dark, so a short
    // bitmap does not lead to a read past the end.
    const auto byteAt = [&](size_t i) -> std::uint8_t { return i < bits.size() ? bits[i] : 0; };
    // A depth outside this list, or an empty size, yields a record with length 0 and no pixel
    // bytes.
    const bool known = bpp == 1 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    const int bands = (h + 7) / 8;

    ImageBytes packed;
    if (known && w > 0 && h > 0) {
        packed.assign(size_t(w) * size_t(bands), 0);
        // Bit 0 is the top row of a band. At width 20, pixel (3, 9) sets bit 1 of byte 1 * 20 + 3
        // = 23.
        const auto dark = [&](int x, int y) { packed[size_t(y / 8) * size_t(w) + size_t(x)] |= std::uint8_t(1u << (y % 8)); };
        if (bpp == 1) {
            // Rows most significant bit first, padded to whole words; a padding byte after a row
            // that ends in the first byte of a word is passed over only when it is 0.
            size_t at = 0;
            // A width of 20 uses 3 bytes; 20 % 16 = 4 then allows the skip of one padding byte,
            // which brings the row to 4.
            const size_t used = size_t((w + 7) / 8);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    if (!((byteAt(at + size_t(x / 8)) >> (7 - x % 8)) & 1))
                        dark(x, y);
                at += used;
                if (w % 16 >= 1 && w % 16 <= 8 && byteAt(at) == 0)
                    ++at;
            }
        } else {
            const size_t pixel = size_t(bpp / 8);
            const size_t row = size_t(CPictureElement::RowLength(w, bpp));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (byteAt(size_t(y) * row + size_t(x) * pixel) == 0)
                        dark(x, y);
        }
    }
    Put8(out, kPicture);
    Put8(out, e.GetPos().x());
    Put8(out, e.GetPos().y());
    Put8(out, w);
    Put8(out, h);
    Put8(out, bpp / 8);
    PutLE16(out, int(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

// --- function key -----------------------------------------------------------------------

bool CImageCompiler::FuncKeyRecord(Screen& s, int j, const CFuncKeyElement& e, ImageBytes& section,
                                   DownloadFailure* failure)
{
    // Writes a common head ending in the command class, then a tail whose layout that class
    // selects. Where a class needs protocol commands, the library builds them here, at compile
    // time, and they are stored in the record.
    const std::optional<KeyFunction> function = e.GetFunction();
    const std::optional<CoilAction> action = e.GetAction();
    const int station = e.GetStation();
    const int address = Raw() ? 0 : m_doc.GetElementAddress(e.m_strGroup, e.m_strName, e.m_boundAt);
    // Plain-address keys carry their own address; the table is not asked.
    if (!Raw() && address < 0 && function != KeyFunction::ScreenJump) {
        *failure = DownloadFailure::Prefixed(*s.description, kMsgButtonAddress);
        // Prefixed sets no selection, so the key is entered by hand; selectFirst stays false and
        // the message comes before the selection.
        failure->screenIndex = s.index;
        failure->elementIndex = j;
        failure->pageKind = kPageFuncKey;
        return false;
    }
    const int wide = e.m_nWidth == 16 && e.m_nRegCount == 1 ? 0 : 1;
    const int words = 1 + wide;
    const bool coilGroup = m_doc.GetGroupCoilFlag(e.m_strGroup) == 1;
    const int cls = CommandClassOf(function, action, coilGroup, Raw());

    const int code = e.GetKeyCode();
    ImageBytes out;
    Put8(out, kFuncKey);
    Put8(out, e.GetPos().x());
    Put8(out, e.GetPos().y());
    Put8(out, e.IsEncrypted() ? 1 : 0);
    Put8(out, DownloadKeyOf(code));
    // Function and format are added before the shift, so their sum must stay below 8 to fit the
    // byte. A sum of 1 with wide and reverse gives 32 + 16 + 2 = 50.
    Put8(out, (HeadFunctionBits(function) + e.GetFormat()) * 32 + wide * 16 + (e.IsInvisible() ? 8 : 0) + (e.IsHandShape() ? 4 : 0) +
                  (e.IsReverse() ? 2 : 0) + (e.IsDoubleSize() ? 1 : 0));
    Put8(out, 0);
    Put8(out, cls);

    // Up and down keys are also noted in the section's head, as 16 bits at offset 2 or 4, so the
    // head must be in place before keys are compiled.
    if (code == panelkey::kUp)
        SetLE16(section, 2, s.numberIndex);
    if (code == panelkey::kDown)
        SetLE16(section, 4, s.numberIndex);

    // With plain addresses there may be no library; the empty table gives calls something to refer
    // to, and being static it outlives this call.
    static const ProtocolEntryPoints kNone;
    const CProtocolCalls calls(m_lib ? *m_lib : kNone);
    // The library's refusals select the key before their message.
    const auto refused = [&](int id) {
        *failure = DownloadFailure::Element(id, s.index, j, kPageFuncKey, true);
        return false;
    };
    const auto putCommand = [&](const ProtocolCommand& c, int length, int id, bool zeroOnly) {
        // The refusal test comes first, which keeps a refused command out of the record. zeroOnly
        // accepts nothing but result 0; otherwise Refused() decides. The caller chooses which
        // result field goes to PutCommand as the length, since that differs from call to call.
        if ((zeroOnly ? c.result != 0 : c.Refused()) || !PutCommand(out, c, length))
            return refused(id);
        return true;
    };
    const unsigned char zeros[4] = {};

    switch (cls) {
    case 0:
        if (function == KeyFunction::SetCoil) {
            const ProtocolCommand c = calls.WriteSigleBit(station, address, action == CoilAction::On ? 1 : 0);
            if (!putCommand(c, c.r3, kMsgWriteCoilFailed, false))
                return false;
        } else if (e.m_nWidth == 16 && e.m_nRegCount == 1) {
            // High byte first: 0x1234 becomes 0x12, 0x34.
            const unsigned char value[2] = {std::uint8_t(e.m_nValue >> 8), std::uint8_t(e.m_nValue)};
            const ProtocolCommand c = calls.WriteRegister(station, address, value, 1);
            if (!putCommand(c, c.r2, kMsgWriteRegisterFailed, false))
                return false;
        } else if (e.m_nWidth == 32 || e.m_nRegCount == 2) {
            // Unlike the simulator and the poll (HighWordFirst), the key record has always put
            // the high word first for 1 alone: a device file holding another number downloads
            // as it did.
            unsigned char value[4];
            PutLong32(std::uint32_t(e.m_nValue), m_doc.Content().m_nHighFront == 1, value);
            const ProtocolCommand c = calls.WriteRegister(station, address, value, 2);
            if (!putCommand(c, c.r2, kMsgWriteRegisterFailed, true))
                return false;
        }
        break;
    case 1: {
        // Rounds down to a block of 16 coils: address 37 reads 32 to 47, and GetReadCoilPos then
        // locates coil 37 in the reply.
        const int A = address / 16 * 16;
        const ProtocolCommand read = calls.ReadBit(station, A, 16);
        if (!putCommand(read, read.r2, kMsgReadCoilFailed, false))
            return false;
        int bit = 0;
        const int p = calls.GetReadCoilPos(A, address, &bit);
        if (p < 0)
            return refused(kMsgReadCoilFailed);
        Put8(out, bit);
        Put8(out, p);
        // The write of 0 goes in before the write of 1; both are needed because the coil's state
        // at the key press is not known at compile time.
        for (int v : {0, 1}) {
            const ProtocolCommand c = calls.WriteSigleBit(station, address, v);
            if (!putCommand(c, c.r2, kMsgWriteCoilFailed, false))
                return false;
        }
        break;
    }
    case 2:
        // Tested first so that the index below is that of an existing screen; the record holds the
        // index, not the screen's number.
        if (!ScreenExists(m_doc, e.m_nTargetScreen)) {
            *failure = DownloadFailure::Element(kMsgJumpScreenMissing, s.index, j, kPageFuncKey, false);
            return false;
        }
        PutLE16(out, GetScreenIndex(m_doc, e.m_nTargetScreen));
        break;
    case 3: {
        // MomentaryOn stores the write of 1 and then that of 0; otherwise the order is reversed.
        const int v = action == CoilAction::MomentaryOn ? 1 : 0;
        for (int value : {v, 1 - v}) {
            const ProtocolCommand c = calls.WriteSigleBit(station, address, value);
            if (!putCommand(c, c.r3, kMsgWriteCoilFailed, false))
                return false;
        }
        break;
    }
    case 4:
    case 5:
    case 6: {
        const ProtocolCommand read = calls.ReadRegister(station, address, 1);
        if (!putCommand(read, read.r3, kMsgReadRegisterFailed, false))
            return false;
        Put8(out, read.r1);
        Put8(out, read.r4);
        const int bit = m_doc.GetElementBit(e.m_strGroup, e.m_strName, e.m_boundAt);
        Put8(out, bit);
        // Masking with 15 keeps the shift within the 16-bit register: bit 5 gives 32.
        const int m = 1 << (bit & 15);
        const unsigned char mask[2] = {std::uint8_t(m & 0xFF), std::uint8_t(m >> 8)};
        const auto write = [&](const unsigned char* value) {
            const ProtocolCommand c = calls.WriteRegister(station, address, value, 1);
            if (!putCommand(c, c.r3, kMsgWriteRegisterFailed, true))
                return false;
            Put8(out, c.r4);
            return true;
        };
        if (cls == 4) {
            const bool on = action == CoilAction::On;
            if (!write(on ? mask : zeros))
                return false;
            Put8(out, on ? 1 : 0);
        } else {
            // Class 5, and class 6 without MomentaryOn, store the zero write first; class 6 with
            // MomentaryOn stores the mask first.
            const bool maskFirst = cls == 6 && action == CoilAction::MomentaryOn;
            if (!write(maskFirst ? mask : zeros) || !write(maskFirst ? zeros : mask))
                return false;
        }
        break;
    }
    case 7: {
        // No library call is made in this class: the tail is built from the element's own address
        // and value. Sub-command 1 carries a value of one or two words; the others carry a byte
        // address, and 0 adds 0xFF for on or 0 for off.
        const int sub = PlainSubCommandOf(function, action);
        Put8(out, sub);
        Put8(out, AtoiText(e.m_strAddr));
        if (sub == 1) {
            Put8(out, e.m_nRegCount - 1);
            PutValue(out, e.m_nValue, e.m_nRegCount != 1);
        } else {
            Put8(out, e.m_nAddrByte);
            if (sub == 0)
                Put8(out, action == CoilAction::On ? 0xFF : 0);
        }
        break;
    }
    case 8: {
        // The comparison is unsigned, so a limit held as -1 counts as 0xFFFFFFFF and lets any step
        // pass.
        if (function == KeyFunction::Increment && e.GetFormat() != int(ValueFormat::Signed) &&
            std::uint32_t(e.m_nStep) > std::uint32_t(e.m_nLimit)) {
            *failure = DownloadFailure::Element(kMsgStepAboveLimit, s.index, j, kPageFuncKey, false);
            return false;
        }
        // Width and register count share a byte: one 16-bit register gives 2, two give 3, one of
        // 32 bits gives 4.
        Put8(out, (e.m_nWidth / 16) * 2 + e.m_nRegCount - 1);
        PutValue(out, e.m_nLimit, wide != 0);
        PutValue(out, e.m_nStep, wide != 0);
        const ProtocolCommand read = calls.ReadRegister(station, address, words);
        if (!putCommand(read, read.r2, kMsgReadRegisterFailed, false))
            return false;
        Put8(out, read.r1);
        Put8(out, read.r4);
        // The value to write is unknown at compile time, so the command is built over zeros; their
        // four bytes cover the two words at most.
        const ProtocolCommand write = calls.WriteRegister(station, address, zeros, words);
        if (!putCommand(write, write.r2, kMsgWriteRegisterFailed, true))
            return false;
        Put8(out, write.r1);
        Put8(out, write.r4);
        break;
    }
    default: break;
    }
    section.insert(section.end(), out.begin(), out.end());
    return true;
}
