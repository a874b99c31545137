/*
 * Builds the binary image for the panel from the project document: a glyph section, a data area
 * and a fixed-size header that points into both. CompileDataArea goes first, turning each screen
 * and then the alarm blocks into a section and noting its offset, while texts are coded through
 * the shared character table. BuildGlyphSection then renders that table, so it has to follow the
 * coding of the texts. CheckSize and BuildHeader come last, because they need the final glyph
 * size, the section table and the alarm record offsets. With a null library the compiler writes no
 * read requests and no control records. Failing steps fill the DownloadFailure and return false,
 * which ends the compile.
 */
#include "download/FlashImage.h"

#include "download/CharTable.h"
#include "download/ImageBytes.h"
#include "download/ProtocolLibrary.h"
#include "model/AlarmBlocks.h"
#include "model/CKelmTextDoc.h"
#include "model/Converters.h"
#include "platform/CGlyphRenderer.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstring>

using namespace flash;
using namespace imagebytes;

std::string GlyphFaceOf(LANGID language)
{
    if (language == kLangChineseTraditional)
        return "MINGLIU";
    if (language == kLangChineseSimplified)
        return "simsun";
    return {};
}

// The range test comes before any write, so a refused length leaves `out` as it was. Length 0 is
// accepted and adds just the zero length byte.
bool PutCommand(ImageBytes& out, const ProtocolCommand& c, int length)
{
    if (length < 0 || length > ProtocolCommand::kMaxLength)
        return false;
    out.push_back(std::uint8_t(length));
    out.insert(out.end(), c.cmd, c.cmd + length);
    return true;
}

CImageCompiler::CImageCompiler(CKelmTextDoc& doc, CCharTable& chars, const ProtocolEntryPoints* lib)
    : m_doc(doc), m_chars(chars), m_lib(lib)
{
}

// Glyphs must stay in front: BuildHeader computes its pointers as the data base plus the glyph
// section size, plus an offset into m_data.
ImageBytes CImageCompiler::Image() const
{
    ImageBytes image;
    image.reserve(m_glyphs.size() + m_data.size());
    image.insert(image.end(), m_glyphs.begin(), m_glyphs.end());
    image.insert(image.end(), m_data.begin(), m_data.end());
    return image;
}

bool CImageCompiler::PutText(const std::string& text, ImageBytes& out)
{
    // The count is one byte: a longer text keeps its first 255 bytes, whole characters only.
    ImageBytes coded;
    if (!m_chars.CodeText(text.size() > 255 ? CutGbk(text, 255) : text, &coded))
        return false;
    Put8(out, int(coded.size()));
    out.insert(out.end(), coded.begin(), coded.end());
    return true;
}

// --- data area --------------------------------------------------------------------------

bool CImageCompiler::CompileDataArea(DownloadFailure* failure)
{
    // The tables are emptied together so that a repeated compile starts at offset 0 and no entry
    // points into an earlier data area.
    m_data.clear();
    m_sections.clear();
    m_sectionOffsets.clear();
    for (size_t i = 0; i < m_doc.GetScreens().size(); ++i)
        if (!CompileScreen(int(i), failure))
            return false;
    if (!AlarmSection(failure))
        return false;
    m_data.push_back(0);
    return true;
}

bool CImageCompiler::CompileScreen(int index, DownloadFailure* failure)
{
    // Drops the previous screen's requests, so in plain-address mode, where the list is not filled
    // again below, the document does not keep stale ones.
    m_doc.SetReadBlocks({});
    const ScreenRecord& rec = m_doc.GetScreens()[size_t(index)];
    Screen s;
    s.index = index;
    s.numberIndex = GetScreenIndex(m_doc, rec.number);
    s.description = &rec.description;

    // The eight header bytes are reserved as zeros and filled in place: the element count at 0,
    // the neighbour screens at 2 and 4, the port at 6, the request count at 7.
    ImageBytes section(kScreenHeaderSize, 0);
    for (const auto& [target, id] : {std::pair{rec.upScreen, kMsgUpScreenMissing}, std::pair{rec.downScreen, kMsgDownScreenMissing}}) {
        // Both neighbours are stored as screen indexes, so a target that is not in the project
        // stops the compile before an index is looked up for it.
        if (!ScreenExists(m_doc, target)) {
            *failure = DownloadFailure::Message(id);
            // Set after the assignment above, which replaces the whole failure, so that the text
            // also names the screen number.
            failure->text = LoadStr(kStrScreenOfImage) + QString::number(rec.number) + LoadStr(id);
            return false;
        }
    }
    SetLE16(section, 2, GetScreenIndex(m_doc, rec.upScreen));
    SetLE16(section, 4, GetScreenIndex(m_doc, rec.downScreen));
    section[6] = Raw() ? 0 : std::uint8_t(rec.port);
    // The element count is one byte.
    if (rec.elements.size() > 255) {
        *failure = DownloadFailure::Message(kMsgTooManyElements);
        return false;
    }
    section[0] = std::uint8_t(rec.elements.size());

    if (!Raw()) {
        // The order matters: the addresses collected into s.lists are grouped into read requests,
        // which are put into the document and then written out before the element records.
        // ElementRecord receives the same `s`.
        if (!CollectScreenAddresses(m_doc, index, s.lists, failure))
            return false;
        m_doc.SetReadBlocks(BuildReadBlocks(m_doc, *m_lib, s.lists));
        // The request count is one byte.
        if (m_doc.ReadBlocks().size() > 255) {
            *failure = DownloadFailure::Message(kMsgTooManyElements);
            return false;
        }
        section[7] = std::uint8_t(m_doc.ReadBlocks().size());
        if (!ReadBlockRecords(m_doc.ReadBlocks(), section, failure))
            return false;
    }

    for (size_t j = 0; j < rec.elements.size(); ++j)
        if (!ElementRecord(s, int(j), section, failure))
            return false;

    // The offset is taken before the section is appended and is kept as high and low byte: 0x1234
    // becomes 0x12 and 0x34. Two bytes are enough for an image that passes CheckSize, whose limit
    // is 0x9000. Appending only now means a screen that fails leaves neither bytes nor a table
    // entry.
    const int offset = int(m_data.size());
    m_sections.push_back({rec.number, std::uint8_t(offset / 256), std::uint8_t(offset % 256)});
    m_sectionOffsets.push_back(offset);
    m_data.insert(m_data.end(), section.begin(), section.end());
    return true;
}

// Each record is the length byte, the command, r1, the binding count and four bytes per binding.
// An 8-byte command with two bindings takes 1 + 8 + 1 + 1 + 8 = 19 bytes. Here r2 serves as the
// command length.
bool CImageCompiler::ReadBlockRecords(const std::vector<PollGroup>& groups, ImageBytes& out, DownloadFailure* failure)
{
    const CProtocolCalls calls(*m_lib);
    for (const PollGroup& g : groups) {
        const bool coils = g.kind == 0;
        const int refusal = coils ? kMsgReadCoilFailed : kMsgReadRegisterFailed;
        const ProtocolCommand c = coils ? calls.ReadBit(g.station, g.start, g.count) : calls.ReadRegister(g.station, g.start, g.count);
        if (c.Refused() || !PutCommand(out, c, c.r2)) {
            *failure = DownloadFailure::Message(refusal);
            return false;
        }
        Put8(out, c.r1);
        Put8(out, int(g.bindings.size()));
        for (const PollBinding& b : g.bindings) {
            // A coil the library could not place in its reply is a refused read.
            if (b.replyPos < 0) {
                *failure = DownloadFailure::Message(refusal);
                return false;
            }
            // A coil's position is used as it is, while a register's is moved by r4: position 2
            // with r4 = 3 is written as 5.
            Put8(out, coils ? b.replyPos : b.replyPos + c.r4);
            Put8(out, b.slot);
            Put8(out, b.slotPos);
            Put8(out, b.groupIndex);
        }
    }
    return true;
}

namespace {

// The segment of the k-th alarm block: segments give blocks in order, those with alarms on a
// group of the table whose start element exists and whose alarms stay inside the group.
const AlarmSegment* SegmentOfBlock(const CKelmTextDoc& doc, size_t k)
{
    const ProjectContent& c = doc.Content();
    const std::vector<AddrGroup>& groups = c.m_addrGroups.Groups();
    size_t seen = 0;
    for (const AlarmSegment& seg : c.m_alarmSegments) {
        // The skip rules here must match those by which the document's alarm blocks were made,
        // since block k and segment k are paired by counting alone.
        if (seg.entries.size() < 2)
            continue;
        const int gi = doc.FindGroupIndex(seg.groupName);
        // A negative start index becomes a huge value in the unsigned comparison, so it is skipped
        // like one past the end. The test of gi stands first because it guards the indexing.
        if (gi < 0 || size_t(AtoiText(seg.startIndex)) >= groups[size_t(gi)].items.size() ||
            AlarmsPastGroupEnd(seg, c.m_addrGroups))
            continue;
        // Only usable segments are counted. For k = 1 the first one raises `seen` to 1 and the
        // second one is returned.
        if (seen++ == k)
            return &seg;
    }
    return nullptr;
}

// Rounds up for a non-negative `a`: with b = 16, 0 gives 0, 16 gives 1 and 17 gives 2.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

bool CImageCompiler::AlarmSection(DownloadFailure* failure)
{
    const ProjectContent& held = m_doc.Content();
    // Cleared before the early returns, because BuildHeader takes the size of this list as its
    // block count.
    m_alarmRecordOffsets.clear();
    // Alarms past the end of their group would be read from addresses the table does not hold.
    if (!Raw())
        for (const AlarmSegment& seg : held.m_alarmSegments)
            if (AlarmsPastGroupEnd(seg, held.m_addrGroups)) {
                *failure = DownloadFailure::Message(kMsgOutsideAddressTable);
                return false;
            }
    const std::vector<AlarmBlock>& blocks = held.m_alarmBlocks;
    // Without blocks no alarm section is written, and the section table ends with the screens.
    if (blocks.empty())
        return true;
    // Plain-address mode has no read records for the header to point to: the section holds no block.
    const size_t count = Raw() ? 0 : blocks.size();
    // The header has room for exactly eight entries: they start at byte 26 with 6 bytes each and
    // end before the flags at byte 74.
    if (count > size_t(kMaxAlarmBlocks)) {
        *failure = DownloadFailure::Message(kMsgTooLarge);
        return false;
    }
    const int offset = int(m_data.size());
    const int screens = int(m_doc.GetScreens().size());
    // These first eight bytes are as long as a screen header, and the last one likewise holds the
    // number of read records that follow.
    ImageBytes section = {1, 0};
    PutLE16(section, screens);
    PutLE16(section, screens);
    Put8(section, 0);
    Put8(section, int(count));

    std::vector<int> starts(count);
    static const ProtocolEntryPoints kNone;
    // The wrapper needs an object even without a library. In that mode `count` is 0, so the loop
    // makes no call through the empty table.
    const CProtocolCalls calls(m_lib ? *m_lib : kNone);
    for (size_t k = 0; k < count; ++k) {
        const AlarmBlock& block = blocks[k];
        const AlarmSegment* seg = SegmentOfBlock(m_doc, k);
        const int e = seg ? AtoiText(seg->startIndex) : 0;
        starts[k] = e;
        // Noted before the record is written, so it points at the command's length byte. It is
        // relative to the data area; BuildHeader adds the base address.
        m_alarmRecordOffsets.push_back(offset + int(section.size()));
        const int a = block.alarmCount;
        if (block.hasCoilCmds) {
            // The read starts on a multiple of 16 and covers whole groups of 16 coils. For 20
            // alarms from address 37, A is 32 and m is CeilDiv(25, 16) * 16 = 32, so coils 32 to
            // 63 are read and 37 to 56 are used.
            const int A = block.startAddress / 16 * 16;
            const int m = CeilDiv(a + block.startAddress - A, 16) * 16;
            const ProtocolCommand c = calls.ReadBit(block.station, A, m);
            int bit = 0;
            // The position is asked for only when the command was accepted; a negative one is
            // treated as a refused read.
            const int pos = c.Refused() ? -1 : calls.GetReadCoilPos(A, block.startAddress, &bit);
            if (c.Refused() || pos < 0 || !PutCommand(section, c, c.r2)) {
                *failure = DownloadFailure::Message(kMsgReadCoilFailed);
                return false;
            }
            Put8(section, 0);
            Put8(section, 1);
            Put8(section, pos);
            Put8(section, e % 8);
        } else {
            const int b = seg ? m_doc.GetElementBitAt(seg->groupName, e) : 0;
            // The words must reach past the first alarm's bit offset: 20 alarms from bit 3 give
            // CeilDiv(24, 16) = 2. Without a segment the offset is 0.
            const int w = CeilDiv(a + b + 1, 16);
            const ProtocolCommand c = calls.ReadRegister(block.station, block.startAddress, w);
            if (c.Refused() || !PutCommand(section, c, c.r2)) {
                *failure = DownloadFailure::Message(kMsgReadRegisterFailed);
                return false;
            }
            Put8(section, c.r1);
            Put8(section, 1);
            Put8(section, c.r4);
            Put8(section, b + 16);
        }
        Put8(section, a);
        Put8(section, block.groupIndex);
    }

    // The read records are complete here. What follows is one record with the texts of all blocks,
    // in the same block order.
    Put8(section, 12);
    Put8(section, int(count));
    int unit = 0;
    for (size_t k = 0; k < count; ++k) {
        const AlarmBlock& block = blocks[k];
        const int a = block.alarmCount;
        Put8(section, a);
        Put8(section, unit);
        Put8(section, block.hasCoilCmds ? starts[k] % 16 : block.startBit);
        unit += (block.startAddress % 16 + a) / 16 + (a % 16 != 0 ? 1 : 0);
        for (int t = 0; t < a; ++t) {
            // block.texts must hold at least alarmCount entries. Coding a text needs room in the
            // character table, and a full table fails the whole section.
            if (!PutText(block.texts[size_t(t)], section)) {
                *failure = DownloadFailure::Message(kMsgTooManyHanzi);
                return false;
            }
        }
    }

    m_sections.push_back({kAlarmSection, std::uint8_t(offset / 256), std::uint8_t(offset % 256)});
    m_sectionOffsets.push_back(offset);
    m_data.insert(m_data.end(), section.begin(), section.end());
    return true;
}

// --- glyphs, size, header ----------------------------------------------------------------

void CImageCompiler::BuildGlyphSection(const std::string& face)
{
    // The count is stored high byte first, unlike the other numbers. 300 characters give 0x01,
    // 0x2C and a section of 2 + 32 * 300 = 9602 bytes.
    const int count = m_chars.Count();
    m_glyphs.assign(2 + size_t(kGlyphBytes) * size_t(count), 0);
    m_glyphs[0] = std::uint8_t(count >> 8);
    m_glyphs[1] = std::uint8_t(count & 0xFF);
    // An empty table still leaves a two-byte section holding count 0, and no renderer is
    // requested.
    if (count == 0)
        return;
    CGlyphRenderer& renderer = CGlyphRenderer::Shared(face);
    for (int slot = 0; slot < count; ++slot) {
        const Glyph glyph = renderer.Render(m_chars.First(slot), m_chars.Second(slot));
        // Slot k starts at byte 2 + 32 * k, so a glyph must not be larger than kGlyphBytes or it
        // would run into the next slot.
        std::memcpy(m_glyphs.data() + 2 + kGlyphBytes * slot, glyph.data(), glyph.size());
    }
}

bool CImageCompiler::CheckSize(DownloadFailure* failure) const
{
    // Exactly 0x9000 bytes still pass. The pointer table holds (2048 - 1024) / 4 = 256 sections,
    // and the alarm section counts as one of them.
    if (m_glyphs.size() + m_data.size() > size_t(kMaxImageSize) || m_sections.size() > size_t(kMaxSections)) {
        *failure = DownloadFailure::Message(kMsgTooLarge);
        return false;
    }
    return true;
}

bool CImageCompiler::BuildHeader(DownloadFailure* failure)
{
    const ProjectContent& c = m_doc.Content();
    CKelmTextDoc& doc = m_doc;
    std::array<std::uint8_t, kHeaderSize>& h = m_header;
    // Bytes not set below stay 0, and nothing remains from an earlier build.
    h.fill(0);
    // Address of the first byte after the glyphs. Three characters make a 98-byte section, so the
    // data starts at 0x0800C862. If the glyph section changes size, the header has to be built
    // again.
    const std::uint32_t data = kDataBase + std::uint32_t(m_glyphs.size());

    SetLE16(h, 0, int(m_sections.size()));
    SetLE16(h, 2, GetScreenIndex(doc, c.m_nStartScreen));
    h[4] = std::uint8_t(doc.GetBaudCode(0));
    h[5] = std::uint8_t(doc.GetFormatCode(0));
    h[6] = std::uint8_t(doc.GetBaudCode(1));
    h[7] = std::uint8_t(doc.GetFormatCode(1));
    if (!Raw())
        CProtocolCalls(*m_lib).GetCheckType(h.data() + 8, h.data() + kLibraryTable);
    int control = kLibraryTable;
    // Byte 15 serves as the length of the library's table at 512, and the control records go right
    // behind it: a length of 40 puts them at 552. In plain-address mode the byte is still 0, so no
    // table pointer is written.
    if (h[15] != 0) {
        SetLE32(h, 20, kHeaderBase + kLibraryTable);
        control = kLibraryTable + h[15];
    }

    // Counted from the recorded offsets and not from the document, which may hold blocks that
    // plain-address mode left out.
    const size_t blocks = m_alarmRecordOffsets.size();
    h[24] = std::uint8_t(blocks);
    int unit = 0;
    for (size_t k = 0; k < blocks; ++k) {
        const AlarmBlock& block = c.m_alarmBlocks[k];
        const size_t at = 26 + 6 * k;
        h[at] = std::uint8_t(block.port);
        h[at + 1] = std::uint8_t(unit);
        SetLE32(h, at + 2, data + std::uint32_t(m_alarmRecordOffsets[k]));
        unit += CeilDiv(block.alarmCount, 16);
    }

    // The three options share one byte: automatic change together with clearing gives 1 + 4 = 5.
    h[74] = std::uint8_t((c.m_bAutoChange ? 1 : 0) | (c.m_bReportScreen ? 2 : 0) | (c.m_bClearAfterChange ? 4 : 0));
    h[76] = std::uint8_t(c.m_nAutoPort);
    if (c.m_bAutoChange || c.m_bReportScreen) {
        // The control element must resolve in plain-address mode too, although its records are
        // written only with a library. ControlRecords relies on this check.
        if (doc.GetElementAddress(c.m_strCtrlGroup, c.m_strCtrlElement, c.m_ctrlBoundAt) < 0) {
            *failure = DownloadFailure::Message(kMsgElementAddress);
            return false;
        }
        if (!Raw() && !ControlRecords(control, failure))
            return false;
    }

    SetLE16(h, 90, doc.GetSaverSeconds());
    if (c.m_nSaverAction == 0) {
        if (!ScreenExists(doc, c.m_nSaverScreen)) {
            *failure = DownloadFailure::Message(kMsgNoShownScreen);
            return false;
        }
        SetLE16(h, 92, GetScreenIndex(doc, c.m_nSaverScreen));
    } else {
        // With any other saver action no screen is looked up, and 0xFFFF stands in place of an
        // index.
        SetLE16(h, 92, 0xFFFF);
    }
    SetLE32(h, 96, std::uint32_t(c.m_nProjPassword));

    const std::vector<ScreenOffset> sorted = SortScreenOffsets(m_sections);
    // Pointer k lies at 1024 + 4 * k, so the bound on k keeps the last one, 255, inside the 2048
    // bytes. Each is rebuilt from the two offset bytes: 0x01 and 0x23 give data + 0x0123.
    for (size_t k = 0; k < sorted.size() && k < size_t(kMaxSections); ++k)
        SetLE32(h, kPointerTable + 4 * k, data + std::uint32_t(sorted[k].offsetHigh * 256 + sorted[k].offsetLow));
    return true;
}

bool CImageCompiler::ControlRecords(int readAt, DownloadFailure* failure)
{
    const ProjectContent& c = m_doc.Content();
    CKelmTextDoc& doc = m_doc;
    std::array<std::uint8_t, kHeaderSize>& h = m_header;
    const int address = doc.GetElementAddress(c.m_strCtrlGroup, c.m_strCtrlElement, c.m_ctrlBoundAt);
    // The report record is built even when reporting is off; it then writes to the control
    // element's own address.
    int reportAddress = address;
    if (c.m_bReportScreen) {
        // The element after the control element in its group; a last element has none.
        reportAddress = -1;
        const int gi = doc.FindGroupIndex(c.m_strCtrlGroup);
        // The group index is used without a test, since BuildHeader has already resolved an
        // address in this group.
        const std::vector<AddrItem>& items = c.m_addrGroups[size_t(gi)].items;
        const int i = c.m_addrGroups.FindElementIndex(c.m_strCtrlGroup, c.m_strCtrlElement, c.m_ctrlBoundAt);
        // In a group of five, an element at index 4 has no successor, so the address stays -1 and
        // the build fails.
        if (i >= 0 && size_t(i) + 1 < items.size())
            reportAddress = items[size_t(i) + 1].address;
        if (reportAddress < 0) {
            *failure = DownloadFailure::Message(kMsgElementAddress);
            return false;
        }
    }

    const CProtocolCalls calls(*m_lib);
    const unsigned char zeros[4] = {};
    // Records are gathered in a separate buffer, so a refused command or an overflow leaves the
    // header's record area and its three pointers untouched.
    ImageBytes records;
    const ProtocolCommand read = calls.ReadRegister(c.m_nStation, address, 1);
    if (read.Refused() || !PutCommand(records, read, read.r2)) {
        *failure = DownloadFailure::Message(kMsgReadRegisterFailed);
        return false;
    }
    // Same layout as in ReadBlockRecords, with a single binding: r1, the count 1, then four bytes
    // ending in the group index.
    Put8(records, read.r1);
    Put8(records, 1);
    Put8(records, read.r4);
    Put8(records, readblocks::kOneWord);
    Put8(records, 0);
    Put8(records, doc.FindGroupIndex(c.m_strCtrlGroup));

    // Taken before the write command is appended, so it marks that command's length byte. After an
    // 8-byte read command it is readAt + 1 + 8 + 6 = readAt + 15.
    const int writeAt = readAt + int(records.size());
    const ProtocolCommand write = calls.WriteRegister(c.m_nStation, address, zeros, 1);
    if (write.Refused() || !PutCommand(records, write, write.r2)) {
        *failure = DownloadFailure::Message(kMsgWriteRegisterFailed);
        return false;
    }

    const int reportAt = readAt + int(records.size());
    const ProtocolCommand report = calls.WriteRegister(c.m_nStation, reportAddress, zeros, 1);
    if (report.Refused() || !PutCommand(records, report, report.r2)) {
        *failure = DownloadFailure::Message(kMsgWriteRegisterFailed);
        return false;
    }
    Put8(records, report.r1);
    Put8(records, report.r4);

    // The records must end before the pointer table.
    if (readAt + int(records.size()) > kPointerTable) {
        *failure = DownloadFailure::Message(kMsgTooLarge);
        return false;
    }
    std::copy(records.begin(), records.end(), h.begin() + readAt);
    // Pointers are absolute addresses, not header offsets: a record at 552 is stored as
    // 0x0800C228.
    SetLE32(h, 78, kHeaderBase + std::uint32_t(readAt));
    SetLE32(h, 82, kHeaderBase + std::uint32_t(writeAt));
    SetLE32(h, 86, kHeaderBase + std::uint32_t(reportAt));
    return true;
}
