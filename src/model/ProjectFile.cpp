/*
 * Turns a document into the bytes of a project file and commits them through CFile. A save first
 * stores the working list back into the screens, then checks that the counts and lengths fit their
 * fields, and only then writes the sections in the order the loader reads them. A failure before
 * the commit aborts the file. The functions that return bytes run the same section or element
 * writers on a file they abort after copying its data.
 */
#include "model/ProjectFile.h"

#include "model/AlarmBlocks.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/Converters.h"
#include "model/ElemRecordIo.h"
#include "model/IDocumentUi.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"

#include <exception>

namespace {

using ProjectFile::kMaxByteCount;

// The range test relies on the order of the ELEM_ values. Counting and writing must share this
// test, or a screen's count byte would disagree with the records that follow it.
bool IsWritable(const ElementRef& r)
{
    return r.element && r.kind >= ELEM_FUNCKEY && r.kind <= ELEM_PICTURE;
}

size_t WritableCount(const std::vector<ElementRef>& list)
{
    size_t n = 0;
    for (const ElementRef& r : list)
        n += IsWritable(r) ? 1 : 0;
    return n;
}

// The first screen with more elements than its count byte holds; null when none has.
const ScreenRecord* OverfullScreen(const CKelmTextDoc& doc)
{
    for (const ScreenRecord& s : doc.GetScreens())
        if (WritableCount(s.elements) > ProjectFile::kMaxScreenElements)
            return &s;
    return nullptr;
}

// Whether every count and length of the project fits its field; a low byte of a larger
// value would make the rest of the file unreadable.
bool FitsFormat(const CKelmTextDoc& doc)
{
    const ProjectContent& c = doc.Content();
    // A project without screens is refused as well, because the loader takes only counts from 1 to
    // 256.
    if (doc.GetScreens().empty() || doc.GetScreens().size() > ProjectFile::kMaxScreens)
        return false;
    if (c.m_strDevice.size() > kMaxByteCount || OverfullScreen(doc))
        return false;
    for (const ScreenRecord& s : doc.GetScreens())
        if (s.description.size() > ScreenRecord::kMaxDescriptionBytes)
            return false;
    if (c.m_alarmSegments.size() > kMaxByteCount)
        return false;
    for (const AlarmSegment& seg : c.m_alarmSegments) {
        // The entries include the input row, so 255 entries mean 254 stored texts.
        if (seg.entries.size() > kMaxByteCount)
            return false;
        for (const AlarmEntry& e : seg.entries)
            if (e.text.size() > kMaxByteCount)
                return false;
    }
    return c.m_globalButtons.size() <= kMaxByteCount && c.m_passwords.size() <= kMaxByteCount;
}

// LE 16-bit address of a binding; an absent element (-1) is 0xFF 0x00.
void WriteAddress(CFile& f, int address)
{
    // Written byte by byte, since -1 through WriteLE16 would give FF FF instead.
    if (address == -1) {
        f.WriteByte(0xFF);
        f.WriteByte(0x00);
    } else {
        f.WriteLE16(std::uint16_t(address));
    }
}

// The cast is unchecked: T must be the class that belongs to the reference's kind, as the switch
// in WriteElement pairs them.
template <typename T>
void WriteRecordOf(CFile& f, CElement* element, const ElementRecordIo& io)
{
    // Some kinds write through a member, some through a static: this call fits both.
    T* e = static_cast<T*>(element);
    e->WriteRecord(&f, e, io);
}

void WriteElement(CFile& f, const ElementRef& r, const ElementRecordIo& io)
{
    // The kind byte comes first because the loader picks the element class from it.
    f.WriteByte(std::uint8_t(r.kind));
    switch (r.kind) {
    case ELEM_FUNCKEY: WriteRecordOf<CFuncKeyElement>(f, r.element, io); break;
    case ELEM_LAMP: WriteRecordOf<CLampElement>(f, r.element, io); break;
    case ELEM_REGISTER: WriteRecordOf<CRegisterElement>(f, r.element, io); break;
    case ELEM_TEXT: WriteRecordOf<CTextElement>(f, r.element, io); break;
    case ELEM_CHART: WriteRecordOf<CChartElement>(f, r.element, io); break;
    case ELEM_PICTURE: WriteRecordOf<CPictureElement>(f, r.element, io); break;
    default:
        break;
    }
}

void WriteScreenHeader(CFile& f, const ScreenRecord& s)
{
    // The length is stored high byte first, unlike the screen numbers after it: a length of 300
    // gives 01 2C, screen number 300 gives 2C 01.
    f.WriteBE16(std::uint16_t(s.description.size()));
    f.Write(s.description.data(), s.description.size());
    // This closing zero is not part of the length; the reader skips it separately.
    f.WriteByte(0);
    f.WriteLE16(std::uint16_t(s.number));
    f.WriteLE16(std::uint16_t(s.upScreen));
    f.WriteLE16(std::uint16_t(s.downScreen));
    // Counts only what WriteScreen will emit, so skipped references do not shift the reader.
    f.WriteByte(std::uint8_t(WritableCount(s.elements)));
    f.WriteByte(std::uint8_t(s.port));
}

void WriteScreen(CFile& f, const ScreenRecord& s, const ElementRecordIo& io)
{
    WriteScreenHeader(f, s);
    for (const ElementRef& r : s.elements)
        if (IsWritable(r))
            WriteElement(f, r, io);
}

void WriteAlarms(CFile& f, const CKelmTextDoc& doc)
{
    const ProjectContent& c = doc.Content();
    f.WriteByte(std::uint8_t(c.m_alarmSegments.size()));
    f.WriteByte(std::uint8_t(c.m_nAlarmSegSel));
    for (const AlarmSegment& seg : c.m_alarmSegments) {
        // The segment's own start: an element renamed or deleted since takes no alarm with it.
        int address = -1, bit = 0;
        const bool bound = AlarmStart(seg, c.m_addrGroups, address, bit);
        WriteAddress(f, address);
        // The count includes the input row: three alarms make four entries, so 4 is written and
        // three texts follow. The loop below compares k + 1 with the size because size() - 1 would
        // wrap on an empty list.
        f.WriteByte(std::uint8_t(seg.entries.size()));
        f.WriteByte(std::uint8_t(AtoiText(seg.station)));
        f.WriteByte(std::uint8_t(AtoiText(seg.port)));
        f.WriteByte(std::uint8_t(doc.GetGroupCoilFlag(seg.groupName)));
        // A segment whose start is not found gets group 0xFF, even if its group name still exists.
        f.WriteByte(bound ? std::uint8_t(doc.FindGroupIndex(seg.groupName)) : std::uint8_t(0xFF));
        f.WriteByte(std::uint8_t(bit));
        // The input row (the last entry) is not stored.
        for (size_t k = 0; k + 1 < seg.entries.size(); ++k) {
            const std::string& t = seg.entries[k].text;
            f.WriteByte(std::uint8_t(t.size()));
            f.Write(t.data(), t.size());
        }
    }
}

// Each button is a head of 16 bytes followed by three values of two or four bytes. The reader
// finds the next button only by these sizes, so a changed field needs the same change in
// ReadGlobalButtons.
void WriteGlobalButtons(CFile& f, const CKelmTextDoc& doc)
{
    const ProjectContent& c = doc.Content();
    f.WriteByte(std::uint8_t(c.m_globalButtons.size()));
    for (const GlobalButton& b : c.m_globalButtons) {
        f.WriteByte(b.flags);
        f.WriteByte(b.options);
        f.WriteByte(std::uint8_t(b.station));
        f.WriteByte(std::uint8_t(b.registerCount));
        f.WriteLE16(std::uint16_t(b.targetScreen));
        f.WriteByte(std::uint8_t(b.port));
        f.WriteByte(std::uint8_t(b.width));
        f.WriteByte(std::uint8_t(b.passwordLevel));
        f.WriteByte(b.numberFormat);
        f.WriteByte(std::uint8_t(b.keyCode));
        // Address, bit and group index are looked up from the names at save time; the button
        // itself holds no final address.
        WriteAddress(f, doc.GetElementAddress(b.groupName, b.elementName, b.boundAt));
        f.WriteByte(std::uint8_t(doc.GetElementBit(b.groupName, b.elementName, b.boundAt)));
        f.WriteByte(std::uint8_t(doc.FindGroupIndex(b.groupName)));
        // One value of the whole document, repeated in each button's head.
        f.WriteByte(std::uint8_t(c.m_nGlobalBtnByte));
        // The loader makes the same test on the width and register count it has just read, so the
        // two conditions must stay equal. A 16-bit button takes 16 + 6 = 22 bytes, a wide one 16 +
        // 12 = 28.
        if (b.width == 16 && b.registerCount == 1) {
            f.WriteLE16(std::uint16_t(b.parameter));
            f.WriteLE16(std::uint16_t(b.step));
            f.WriteLE16(std::uint16_t(b.limit));
        } else {
            f.WriteLE32(std::uint32_t(b.parameter));
            f.WriteLE32(std::uint32_t(b.step));
            f.WriteLE32(std::uint32_t(b.limit));
        }
    }
}

void WritePasswords(CFile& f, const CKelmTextDoc& doc)
{
    f.WriteByte(std::uint8_t(doc.Content().m_passwords.size()));
    for (const PasswordEntry& p : doc.Content().m_passwords) {
        f.WriteByte(std::uint8_t(p.id));
        f.WriteByte(std::uint8_t(p.level));
        // Stored as a number, so leading zeros are dropped here and restored by the loader: "0042"
        // becomes 2A 00 and is read back as "0042".
        f.WriteLE16(std::uint16_t(AtoiText(p.text)));
    }
}

int ComPortNumber(const std::string& name)
{
    // Skips the first three characters, so "COM12" gives 12. The length test is needed because
    // substr(3) throws on a shorter name.
    return AtoiText(name.size() >= 3 ? name.substr(3) : std::string());
}

// Writes exactly 31 bytes, which the loader reads as one block and picks apart by offset. A field
// added or widened here moves the offsets after it.
void WriteSettings(CFile& f, const CKelmTextDoc& doc)
{
    const ProjectContent& c = doc.Content();
    f.WriteLE32(std::uint32_t(c.m_nBaud485));
    f.WriteByte(std::uint8_t(c.m_nDataBits485));
    f.WriteByte(std::uint8_t(c.m_nStopBits485));
    // Port in the high four bits, parity in the low four: port 1 with parity 2 gives 0x12. The
    // RS-232 byte further down repeats the port.
    f.WriteByte(std::uint8_t(c.m_nDefaultPort * 16 + c.m_nParity485));
    f.WriteByte(std::uint8_t(c.m_nSaverAction));
    f.WriteByte(std::uint8_t(c.m_nSaverTime));
    f.WriteByte(std::uint8_t(c.m_nStation));
    // Two flags in one byte, bit 0 and bit 1; both set gives 3.
    f.WriteByte(std::uint8_t(c.m_bAutoChange + 2 * c.m_bClearAfterChange));
    f.WriteByte(std::uint8_t(c.m_nAutoPort));
    f.WriteByte(std::uint8_t(c.m_bReportScreen));
    f.WriteLE16(std::uint16_t(c.m_nSaverScreen));
    f.WriteLE16(std::uint16_t(c.m_nStartScreen));
    // Depends on the document's current screen at the moment of saving, not on a setting of the
    // project content.
    f.WriteLE16(std::uint16_t(doc.GetCurrentScreen()));
    WriteAddress(f, doc.GetElementAddress(c.m_strCtrlGroup, c.m_strCtrlElement, c.m_ctrlBoundAt));
    f.WriteByte(std::uint8_t(doc.FindGroupIndex(c.m_strCtrlGroup)));
    f.WriteByte(std::uint8_t(c.m_bEncrypt));
    f.WriteLE32(std::uint32_t(c.m_nBaud232));
    f.WriteByte(std::uint8_t(c.m_nDataBits232));
    f.WriteByte(std::uint8_t(c.m_nStopBits232));
    f.WriteByte(std::uint8_t(c.m_nDefaultPort * 16 + c.m_nParity232));
    f.WriteByte(std::uint8_t(ComPortNumber(c.m_strComPort)));
}

// The password goes low byte first, the timeout high byte first: 300 gives 01 2C. The six bytes
// are written once alone and once more followed by two zeros, 14 bytes in all; the loader reads
// only the first six.
void WriteTail(CFile& f, const CKelmTextDoc& doc)
{
    const ProjectContent& c = doc.Content();
    std::uint8_t tail[8] = {};
    const std::uint32_t pw = std::uint32_t(c.m_nProjPassword);
    tail[0] = std::uint8_t(pw);
    tail[1] = std::uint8_t(pw >> 8);
    tail[2] = std::uint8_t(pw >> 16);
    tail[3] = std::uint8_t(pw >> 24);
    tail[4] = std::uint8_t(c.m_nCommTimeout >> 8);
    tail[5] = std::uint8_t(c.m_nCommTimeout);
    f.Write(tail, 6);
    f.Write(tail, 8);
}

// Sections 3 to 9; `onScreen(k)` after screen k (from 1).
template <class OnScreen>
void WriteBody(CFile& f, CKelmTextDoc& doc, int addressMode, OnScreen onScreen)
{
    // The order of these calls is the file format: Reader::Run reads the same sections in the same
    // order, with no markers between them.
    const ProjectContent& c = doc.Content();
    const ElementRecordIo io(doc, addressMode);
    f.WriteLE16(std::uint16_t(doc.GetScreens().size()));
    f.WriteByte(std::uint8_t(addressMode));
    f.WriteByte(std::uint8_t(c.m_strDevice.size()));
    f.Write(c.m_strDevice.data(), c.m_strDevice.size());
    // Called once with 0 after the header, so progress moves before the first screen is written.
    onScreen(0);
    int k = 0;
    for (const ScreenRecord& s : doc.GetScreens()) {
        WriteScreen(f, s, io);
        onScreen(++k);
    }
    WriteAlarms(f, doc);
    WriteGlobalButtons(f, doc);
    WritePasswords(f, doc);
    WriteSettings(f, doc);
    WriteTail(f, doc);
}

}  // namespace

int WriteFileVersion(CFile& file)
{
    file.WriteByte(1);
    // One length byte and one character, which holds while the version is a single digit.
    file.WriteByte('0' + ProjectFile::kVersion);
    return 1;
}

void WriteFileFlag(CFile& file, int nFileFlag)
{
    file.WriteByte(std::uint8_t(nFileFlag));
}

int SaveProjectBody(CKelmTextDoc& doc, CFile& file, const SaveOptions& options)
{
    IDocumentUi* ui = doc.Ui();
    // The document may have no interface; nothing is then shown, and only the return value tells
    // the result.
    const bool progress = options.showProgress && ui;
    if (progress) {
        if (!ui->OpenProgress(kStrSaveTitle, kStrSaving)) {
            ui->ShowMessage(kMsgProgressFailed);
            file.Abort();
            return 0;
        }
        // With 10 screens the range is 0 to 13: the header sets position 1, and the last screen
        // sets 11.
        ui->SetProgressRange(0, int(doc.GetScreens().size()) + 3);
    }
    // Shared exit for failures before the commit. The progress dialog is closed before a message
    // is shown, and only an overfull screen is named.
    auto fail = [&](const ScreenRecord* overfull = nullptr) {
        file.Abort();
        if (progress)
            ui->CloseProgress();
        if (ui && overfull) {
            const std::string name = overfull->description.empty()
                                          ? DefaultScreenDescription(doc.ScreenPrefixId(), overfull->number)
                                          : overfull->description;
            ui->Ask(FromGbk(name) + LoadStr(kMsgScreenElementsOver), IDocumentUi::MB_OK);
        } else if (ui) {
            ui->ShowMessage(kMsgFileError);
        }
        return 0;
    };

    // Must come before FitsFormat, which counts the elements stored in the screens and would
    // otherwise miss edits still in the working list.
    doc.StoreCurrentElements();
    // OverfullScreen returns null when something else does not fit, and fail then shows the
    // general message.
    if (!FitsFormat(doc))
        return fail(OverfullScreen(doc));
    // An exception from a record writer or from a failed allocation ends in an abort, so a partly
    // written body is never committed.
    try {
        WriteBody(file, doc, options.addressMode, [&](int k) {
            if (progress)
                ui->SetProgressPos(k + 1);
        });
    } catch (const std::exception&) {
        return fail();
    }
    // Close is the commit, so its failure is handled apart from fail, which would abort the file.
    if (!file.Close()) {
        if (progress)
            ui->CloseProgress();
        if (ui)
            ui->ShowMessage(kMsgFileError);
        return 0;
    }
    // Success is announced only when progress was shown; a save without it ends silently.
    if (progress) {
        ui->StepProgress();
        ui->CloseProgress();
        ui->ShowMessage(kMsgProjectSaved);
    }
    return 1;
}

int SaveProjectFile(CKelmTextDoc& doc, const std::string& path, int nFileFlag, const SaveOptions& options)
{
    CFile file;
    file.OpenCreate(path);
    // Version and canvas byte come before the body because SaveProjectBody writes only what
    // follows them and then closes the file.
    WriteFileVersion(file);
    WriteFileFlag(file, nFileFlag);
    return SaveProjectBody(doc, file, options);
}

std::string ProjectFileBytes(CKelmTextDoc& doc, int nFileFlag, int addressMode, bool cleanUp)
{
    if (cleanUp)
        doc.StoreCurrentElements();
    else
        doc.WriteBackCurrentElements();
    if (!FitsFormat(doc))
        return {};
    CFile file;
    file.OpenCreate(std::string());
    WriteFileVersion(file);
    WriteFileFlag(file, nFileFlag);
    // Runs without the try block of a save, so an exception from a writer reaches the caller.
    WriteBody(file, doc, addressMode, [](int) {});
    // The bytes are copied before Abort ends the file.
    std::string bytes = file.Data();
    file.Abort();
    return bytes;
}

std::string ElementRecordBytes(CKelmTextDoc& doc, const ElementRef& ref)
{
    // Takes the element directly, without storing the working list first. An empty result means
    // that the reference would not be saved at all.
    if (!IsWritable(ref))
        return {};
    const ElementRecordIo io(doc, doc.Content().m_nAddressMode);
    CFile file;
    file.OpenCreate(std::string());
    WriteElement(file, ref, io);
    std::string bytes = file.Data();
    file.Abort();
    return bytes;
}

