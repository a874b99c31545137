/*
 * Reads a project file into a scratch document and swaps it into the open one only after the whole
 * content was accepted. The file's head first sets a size limit; Reader then takes the sections in
 * the order they were written and throws at the first value out of bounds. ReadProject turns a
 * throw into a null result, with a message where none was shown yet. On success it leaves the
 * progress dialog open, and AdoptProject makes the swap, announces it and closes the dialog.
 */
#include "model/ProjectLoader.h"

#include "model/AlarmBlocks.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/Converters.h"
#include "model/DeviceFile.h"
#include "model/ElemRecordIo.h"
#include "model/IDocumentUi.h"
#include "model/ProjectFile.h"
#include "model/internal/ProjectAccess.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_set>

namespace {

// The file size limit is computed from kMaxRecordBytes, which is 65543. These two checks stop the
// build if a picture or a text with the most entries could outgrow it.
static_assert(11 + CPictureElement::kMaxHeight * CPictureElement::kMaxWidth * 32 / 8 <= ProjectFile::kMaxRecordBytes);
static_assert(12 + CTextElement::kMaxReadEntries * (3 + 256) <= ProjectFile::kMaxRecordBytes);
// MaxFileBytes spells these limits as plain numbers, for example 8 * (8 + 32 * 25) for 8 segments
// of 32 texts with 24 bytes and a length byte each. A limit changed elsewhere stops the build here
// until that sum is adapted.
static_assert(ScreenRecord::kMaxDescriptionBytes == 999 && AlarmList::kMaxSegments == 8 && AlarmList::kMaxRows == 33 &&
              AlarmList::kTextBytes == 24);

constexpr size_t kMaxGlobalButtons = 16;
// Length 2, closing zero 1, three screen numbers 6, element count and port 2: the bytes a screen
// takes with no description and no elements.
constexpr size_t kScreenHeadBytes = 11;
constexpr size_t kSettingsBytes = 31;
// The writer adds eight more bytes after these; they are not read.
constexpr size_t kTailBytes = 6;

// Ends the reading; message 0 when it was already shown.
struct Refused {
    int message;
};

void Check(bool ok)
{
    if (!ok)
        throw Refused{kMsgDataError};
}

std::string ReadText(CFile& f, size_t n)
{
    // Checked before the string is allocated, so a false length costs no memory.
    Check(n <= f.Remaining());
    std::string s(n, '\0');
    f.ReadExact(s.data(), n);
    return s;
}

bool IsRegistered(const CKelmTextDoc& doc, const CElement* e)
{
    const std::vector<ElementRef>& list = doc.GetCurrentElements();
    // Searched from the back, where an element that has just been appended is found at once.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->element == e)
            return true;
    return false;
}

// Runs the record reader of a new element; a reader that stops before registering the
// element leaves it to be deleted here.
template <class T, class... Args>
void ReadElement(CFile& f, CKelmTextDoc& doc, int screen, const ElementRecordIo& io, Args... args)
{
    // The element belongs to this pointer until the document's working list holds it. From then on
    // the document owns it, and the pointer must let go or it would be deleted twice.
    auto e = std::make_unique<T>(args...);
    T* raw = e.get();
    if constexpr (std::is_same_v<T, CTextElement>)
        raw->SetDynamic(args...);
    try {
        raw->ReadRecord(&f, raw, screen, io);
    } catch (...) {
        // A reader can throw after registering the element; it then goes with the scratch document
        // instead of being deleted here.
        if (IsRegistered(doc, raw))
            e.release();
        throw;
    }
    // A reader that returns without registering its element counts as a data error, and the
    // pointer still deletes the element.
    Check(IsRegistered(doc, raw));
    e.release();
}

void ReadElementEntry(CFile& f, CKelmTextDoc& doc, int screen, const ElementRecordIo& io)
{
    const int kind = f.ReadByte();
    switch (kind) {
    case ELEM_FUNCKEY:
        ReadElement<CFuncKeyElement>(f, doc, screen, io);
        break;
    case ELEM_LAMP:
        ReadElement<CLampElement>(f, doc, screen, io);
        break;
    case ELEM_REGISTER:
        ReadElement<CRegisterElement>(f, doc, screen, io);
        break;
    case ELEM_TEXT: {
        const int sub = f.ReadByte();
        // Stricter than the chart below: only 0 and 1 pass, and 1 makes the text dynamic.
        Check(sub <= 1);
        ReadElement<CTextElement>(f, doc, screen, io, sub == 1);
        break;
    }
    case ELEM_CHART: {
        // Any subtype but 1 is a bar graph.
        const int sub = f.ReadByte();
        ReadElement<CChartElement>(f, doc, screen, io, sub == 1);
        break;
    }
    case ELEM_PICTURE:
        ReadElement<CPictureElement>(f, doc, screen, io);
        break;
    default:
        throw Refused{kMsgDataError};
    }
}

// The element the password pages are pointed at: the last pair of the working list when it
// is a function key or a register of some screen.
struct PasswordSelection {
    CElement* element = nullptr;
    int kind = -1;
};

PasswordSelection SelectedForPasswords(const CKelmTextDoc& doc)
{
    PasswordSelection sel;
    if (doc.GetCurrentElements().empty())
        return sel;
    const ElementRef& last = doc.GetCurrentElements().back();
    if (last.kind != ELEM_FUNCKEY && last.kind != ELEM_REGISTER)
        return sel;
    // The element must also be stored in a screen; one held only by the working list gives no
    // selection.
    for (const ScreenRecord& s : doc.GetScreens())
        for (const ElementRef& r : s.elements)
            if (r.element == last.element)
                return {last.element, last.kind};
    return sel;
}

std::string TypeTextOfWidth(int width)
{
    // Any width other than 0 and 16 gets the 32-bit text.
    return LoadStrGbk(width == 0 ? kStrBitType : width == 16 ? kStrWord16Type : kStrWord32Type);
}

class Reader {
public:
    // m_c is the content of the same document as m_doc, so what is written through one is seen by
    // calls on the other.
    Reader(CKelmTextDoc& doc, CFile& f, IDocumentUi* ui) : m_doc(doc), m_c(ProjectAccess::Of(doc)), m_f(f), m_ui(ui) {}

    // What the password refresh saw selected while the file was read.
    PasswordSelection m_passwordSelection;
    // The screen the file's settings make current.
    int m_currentScreen = 1;

    // The order is fixed by the file, and later steps use earlier results: the version decides the
    // length of a button head, and the device's address table must be loaded before alarms,
    // buttons and settings look up their names. Errors leave by exception, so the document is
    // complete only when this returns.
    void Run(LoadInfo& info)
    {
        ReadVersion();
        info.fileFlag = m_f.ReadByte();
        const size_t count = m_f.ReadLE16();
        info.addressMode = m_f.ReadByte();
        m_c.m_nAddressMode = info.addressMode;
        Check(count >= 1 && count <= ProjectFile::kMaxScreens);
        // Four more than the screens: two positions for the device, one step for the alarms, and a
        // last one in AdoptProject. Ten screens give 0 to 14.
        if (m_ui)
            m_ui->SetProgressRange(0, int(count) + 4);
        ReadDevice();
        if (m_ui) {
            m_ui->SetProgressPos(1);
            m_ui->SetProgressPos(2);
        }
        // Refuses a count that the remaining bytes cannot hold before any screen is built; 256
        // screens need at least 2816 bytes.
        Check(count * kScreenHeadBytes <= m_f.Remaining());
        {
            const ElementRecordIo io(m_doc, info.addressMode, info.colorDepth);
            for (size_t s = 0; s < count; ++s) {
                ReadScreen(int(s), io);
                if (m_ui)
                    m_ui->StepProgress();
            }
        }
        ReadAlarms();
        if (m_ui)
            m_ui->StepProgress();
        // Needs both the address groups and the finished segments, so it follows ReadAlarms, which
        // has emptied the old blocks.
        BuildAlarmBlocks(m_c);
        ReadGlobalButtons();
        ReadPasswords();
        ReadSettings();
        ReadTail();
        // Done last, because the current screen is known only from the settings, and ReadPasswords
        // still works on the list of the last screen read. A number that cannot be made current
        // refuses the file.
        Check(m_doc.MakeReadScreenCurrent(m_currentScreen));
    }

private:
    void ReadVersion()
    {
        const size_t n = m_f.ReadByte();
        // The length byte gives the size of the version text, so "6" is read as one character.
        // Older versions are accepted, and ReadGlobalButtons adapts to them.
        const int version = AtoiText(ReadText(m_f, n));
        m_c.m_nFileVersion = version;
        if (version > ProjectFile::kVersion)
            throw Refused{kMsgVersionTooLow};
    }

    void ReadDevice()
    {
        const size_t d = m_f.ReadByte();
        m_c.m_strDevice = ReadText(m_f, d);
        // A name that could leave Device/ never becomes a path.
        const std::string path = DeviceFile::DevicePath(m_c.m_strDevice);
        if (path.empty())
            throw Refused{kMsgNoDevice};
        // Code 0 ends the reading without a second message.
        if (!m_doc.LoadDeviceFile(path))
            throw Refused{0};
        m_doc.ReadPresetFiles(m_c.m_strDevice);
    }

    void ReadScreen(int s, const ElementRecordIo& io)
    {
        const size_t len = m_f.ReadBE16();
        // A two-byte length could reach 65535; more than 999 is refused before the text is read.
        Check(len <= ScreenRecord::kMaxDescriptionBytes);
        std::string desc = ReadText(m_f, len);
        // The field is zero-terminated: a text ends at its first zero byte.
        if (const size_t z = desc.find('\0'); z != std::string::npos)
            desc.resize(z);
        // The closing zero that the length does not count.
        m_f.ReadByte();
        const int number = m_f.ReadLE16();
        const int up = m_f.ReadLE16();
        const int down = m_f.ReadLE16();
        const int elements = m_f.ReadByte();
        const int port = m_f.ReadByte();
        // Zero and repeated screen numbers are refused; insert reports false for a number already
        // seen.
        Check(number != 0 && m_numbers.insert(number).second);

        ScreenRecord header;
        header.description = desc;
        header.number = number;
        header.upScreen = up;
        header.downScreen = down;
        header.port = port;
        // The header is handed over before the elements, whose readers receive the index of this
        // screen.
        m_doc.ReadScreenHeader(size_t(s), std::move(header));
        for (int e = 0; e < elements; ++e)
            ReadElementEntry(m_f, m_doc, s, io);
    }

    void ReadAlarms()
    {
        const size_t count = m_f.ReadByte();
        m_c.m_nAlarmSegSel = m_f.ReadByte();
        // Only what the alarm list can show: a segment shown that exists, at most 32 alarms of
        // 24 bytes, stations 1 to 255 and the two ports.
        Check(count <= AlarmList::kMaxSegments && count * 8 <= m_f.Remaining());
        // The selected segment must exist, so two segments allow 0 and 1. With no segments any
        // stored value passes.
        Check(count == 0 || size_t(m_c.m_nAlarmSegSel) < count);
        m_c.m_alarmSegments.clear();
        m_c.m_alarmBlocks.clear();
        const std::vector<AddrGroup>& groups = m_c.m_addrGroups.Groups();
        for (size_t i = 0; i < count; ++i) {
            std::uint8_t h[8];
            m_f.ReadExact(h, sizeof h);
            const int address = h[0] | h[1] << 8;
            const size_t n = h[2];
            const size_t groupIndex = h[6];
            const int bit = h[7];
            // n counts the input row, so up to 33 stands for 32 alarms. Byte h[5], the coil flag,
            // is not used here.
            Check(n <= AlarmList::kMaxRows && h[3] >= 1 && h[4] <= 1);

            AlarmSegment seg;
            seg.marker = 1;
            const AddrGroup* group = nullptr;
            size_t start = 0;
            bool found = false;
            if (n <= 1) {
                // A segment without alarms is saved without its group (0xFF): whatever its head
                // names, it comes back on the first bit group, as its save reads again.
                group = m_c.m_addrGroups.FirstGroupOfWidth(0);
                found = group != nullptr;
            } else if (groupIndex < groups.size()) {
                const AddrGroup& g = groups[groupIndex];
                // The first item with both the same address and the same bit is taken as the
                // start.
                for (size_t k = 0; k < g.items.size(); ++k)
                    if (g.items[k].address == address && g.items[k].bit == bit) {
                        start = k;
                        found = true;
                        break;
                    }
                group = &g;
            }
            if (group)
                seg.groupName = group->name;
            seg.station = std::to_string(h[3]);
            seg.port = std::to_string(h[4]);
            // With no match start is still 0; the block below replaces that index for a segment
            // that has alarms.
            seg.startIndex = std::to_string(start);
            // Alarms whose start element the table no longer holds stay on their address.
            if (n > 1 && !found) {
                seg.startIndex = kAlarmNoStart;
                seg.startAddress = address;
                seg.startBit = bit;
            }
            // Starts at 1 because n includes the input row: n = 4 reads three texts, n = 0 and n =
            // 1 read none.
            for (size_t k = 1; k < n; ++k) {
                const size_t t = m_f.ReadByte();
                Check(t <= AlarmList::kTextBytes);
                std::string text = ReadText(m_f, t);
                // Names are not stored but follow from the position: with start 5 the first text
                // belongs to item 5, the second to item 6. A position past the end of the group
                // gets an empty name, and the text is kept.
                const size_t pos = start + k - 1;
                const bool named = found && group && pos < group->items.size();
                seg.entries.push_back({named ? group->items[pos].name : std::string(), std::move(text)});
            }
            // Puts back the input row that the save leaves out, so a segment always has at least
            // one entry.
            seg.entries.push_back({});
            m_c.m_alarmSegments.push_back(std::move(seg));
        }
    }

    void ReadGlobalButtons()
    {
        const size_t count = m_f.ReadByte();
        const bool longHead = m_c.m_nFileVersion >= 2;
        // Files before version 2 lack two head bytes: the high byte of the target screen and the
        // port.
        const size_t headBytes = longHead ? 16 : 14;
        // Six is the smallest size of the three values, so this is a lower bound for the whole
        // section; wide buttons need 12, and their reads are checked as they come.
        Check(count <= kMaxGlobalButtons && count * (headBytes + 6) <= m_f.Remaining());
        m_c.m_globalButtons.clear();
        for (size_t i = 0; i < count; ++i) {
            std::uint8_t h[16];
            m_f.ReadExact(h, headBytes);
            GlobalButton b;
            b.flags = h[0];
            b.options = h[1];
            b.station = h[2];
            b.registerCount = h[3];
            // The short head has a one-byte target and no port.
            const std::uint8_t* rest = longHead ? h + 7 : h + 5;
            b.targetScreen = longHead ? (h[4] | h[5] << 8) : h[4];
            b.port = longHead ? h[6] : 0;
            b.width = rest[0];
            b.passwordLevel = rest[1];
            b.numberFormat = rest[2];
            b.keyCode = rest[3];
            // The offsets in rest are the same for both head lengths, since it already points past
            // the target and port.
            const int address = rest[4] | rest[5] << 8;
            const int bit = rest[6];
            const int groupIndex = rest[7];
            // Each button repeats this byte; the last one read is kept.
            m_c.m_nGlobalBtnByte = rest[8];
            b.typeText = TypeTextOfWidth(b.width);
            // The last argument picks the name: 0 the group's, 1 the element's.
            b.groupName = m_doc.GetElementName(address, groupIndex, bit, 0);
            b.elementName = m_doc.GetElementName(address, groupIndex, bit, 1);
            b.boundAt = ElementRecordIo::BoundAt(b.elementName, address, bit);
            // Must stay the same test as in WriteGlobalButtons, or each field after this point is
            // read from the wrong place.
            if (b.width == 16 && b.registerCount == 1) {
                b.parameter = m_f.ReadLE16();
                b.step = m_f.ReadLE16();
                b.limit = m_f.ReadLE16();
            } else {
                b.parameter = int(m_f.ReadLE32());
                b.step = int(m_f.ReadLE32());
                b.limit = int(m_f.ReadLE32());
            }
            m_c.m_globalButtons.push_back(std::move(b));
        }
    }

    void ReadPasswords()
    {
        const size_t count = m_f.ReadByte();
        Check(count * 4 <= m_f.Remaining());
        m_c.m_passwords.clear();
        for (size_t i = 0; i < count; ++i) {
            std::uint8_t p[4];
            m_f.ReadExact(p, sizeof p);
            PasswordEntry e;
            e.id = p[0];
            e.level = p[1];
            // Keeps the highest level of all entries, which is announced after the swap.
            if (m_c.m_nMaxPwdLevel < e.level)
                m_c.m_nMaxPwdLevel = e.level;
            char text[8];
            // At least four digits, so 42 becomes "0042". The largest value, 65535, takes five and
            // still fits the buffer.
            std::snprintf(text, sizeof text, "%04d", p[2] | p[3] << 8);
            e.text = text;
            m_c.m_passwords.push_back(std::move(e));
        }
        // What RefreshPasswordLevels does to the document; its pages follow after the swap.
        m_doc.StoreCurrentElements();
        // The working list is still the last screen read, not the current one.
        m_passwordSelection = SelectedForPasswords(m_doc);
    }

    void ReadSettings()
    {
        std::uint8_t b[kSettingsBytes];
        m_f.ReadExact(b, sizeof b);
        // Both helpers read low byte first at a fixed offset; le32 combines the bytes as unsigned
        // so that a high top byte does not overflow a signed shift.
        auto le16 = [&b](size_t o) { return b[o] | b[o + 1] << 8; };
        auto le32 = [&b](size_t o) { return int(std::uint32_t(b[o]) | std::uint32_t(b[o + 1]) << 8 | std::uint32_t(b[o + 2]) << 16 | std::uint32_t(b[o + 3]) << 24); };
        CKelmTextDoc& d = m_doc;
        ProjectContent& c = m_c;
        c.m_nBaud485 = le32(0);
        c.m_nDataBits485 = b[4];
        c.m_nStopBits485 = b[5];
        c.m_nParity485 = b[6] & 0x0F;
        c.m_nSaverAction = b[7];
        c.m_nSaverTime = b[8];
        c.m_nStation = b[9];
        // Undoes the writer's sum: 3 sets both flags, 2 only the second.
        c.m_bAutoChange = b[10] & 1;
        c.m_bClearAfterChange = (b[10] >> 1) & 1;
        c.m_nAutoPort = b[11];
        c.m_bReportScreen = b[12];
        c.m_nSaverScreen = le16(13);
        c.m_nStartScreen = le16(15);
        // Only remembered here; Run applies it when the rest of the file has been read.
        m_currentScreen = le16(17);
        const int ctrlAddress = le16(19);
        const int ctrlGroup = b[21];
        // No bit is stored for the control element, so it is looked up with bit 0.
        c.m_strCtrlGroup = d.GetElementName(ctrlAddress, ctrlGroup, 0, 0);
        c.m_strCtrlElement = d.GetElementName(ctrlAddress, ctrlGroup, 0, 1);
        c.m_ctrlBoundAt = ElementRecordIo::BoundAt(c.m_strCtrlElement, ctrlAddress, 0);
        c.m_bEncrypt = b[22];
        c.m_nBaud232 = le32(23);
        c.m_nDataBits232 = b[27];
        c.m_nStopBits232 = b[28];
        c.m_nParity232 = b[29] & 0x0F;
        c.m_nDefaultPort = b[29] >> 4;  // byte 29's default port wins over byte 6's
        c.m_nComPort = b[30];
        // The file holds only the number, so the name is rebuilt from it: 3 gives "COM3".
        c.m_strComPort = "COM" + std::to_string(c.m_nComPort);
    }

    void ReadTail()
    {
        std::uint8_t t[kTailBytes];
        m_f.ReadExact(t, sizeof t);
        m_c.m_nProjPassword = int(std::uint32_t(t[0]) | std::uint32_t(t[1]) << 8 | std::uint32_t(t[2]) << 16 | std::uint32_t(t[3]) << 24);
        // High byte first, unlike the password before it: 01 2C gives 300.
        m_c.m_nCommTimeout = t[4] << 8 | t[5];
    }

    CKelmTextDoc& m_doc;
    ProjectContent& m_c;
    CFile& m_f;
    IDocumentUi* m_ui;
    // Screen numbers read so far, kept to refuse duplicates.
    std::unordered_set<int> m_numbers;
};

// The scratch document starts from what an open keeps: the rest comes from the file.
void PrepareScratch(const CKelmTextDoc& doc, CKelmTextDoc& scratch)
{
    const ProjectContent& held = doc.Content();
    ProjectAccess::ScreenPrefixId(scratch) = doc.ScreenPrefixId();
    ProjectContent& c = ProjectAccess::Of(scratch);
    c.m_nCanEdit = held.m_nCanEdit;
    c.m_nCommBuffLen = held.m_nCommBuffLen;
    c.m_nHighFront = held.m_nHighFront;
    // The scratch document shares the interface, so its own calls can reach the user while the
    // file is read.
    scratch.SetUi(doc.Ui());
}

}  // namespace

std::unique_ptr<CKelmTextDoc> ReadProject(CKelmTextDoc& doc, CFile& file, LoadInfo* info)
{
    IDocumentUi* ui = doc.Ui();
    if (ui && !ui->OpenProgress(kStrOpenTitle, kStrOpening)) {
        ui->ShowMessage(kMsgProgressFailed);
        return nullptr;
    }
    auto scratch = std::make_unique<CKelmTextDoc>();
    PrepareScratch(doc, *scratch);
    // Results are collected in a local copy, and the caller's info is written only on success. The
    // colour depth is the one field that is an input and must be carried in.
    LoadInfo read;
    if (info)
        read.colorDepth = info->colorDepth;
    // -1 means success, 0 a failure already shown, and a larger number the message to show.
    int message = -1;
    Reader reader(*scratch, file, ui);
    try {
        reader.Run(read);
    } catch (const Refused& r) {
        message = r.message;
    } catch (const std::exception&) {
        message = kMsgDataError;
    }
    if (message >= 0) {
        // The reader still refers to this document and must not be used past this point.
        scratch.reset();
        if (ui) {
            if (message > 0)
                ui->ShowMessage(message);
            ui->CloseProgress();
        }
        return nullptr;
    }
    // Points to an element of the scratch document, so it is of use only while that document or
    // the one that adopts it lives.
    read.passwordElement = reader.m_passwordSelection.element;
    read.passwordKind = reader.m_passwordSelection.kind;
    if (info)
        *info = read;
    // The progress dialog is still open here; a caller that gets a document has to end it, as
    // AdoptProject does.
    return scratch;
}

void AdoptProject(CKelmTextDoc& doc, CKelmTextDoc& read, const LoadInfo& info)
{
    // The content is swapped before anything is announced, so that listeners who look at the
    // document find the new project.
    doc.AdoptLoaded(read);
    doc.AddressTableChanged();
    emit doc.Events().passwordLevelsChanged(doc.Content().m_nMaxPwdLevel, info.passwordElement, info.passwordKind);
    if (IDocumentUi* ui = doc.Ui()) {
        ui->StepProgress();
        ui->CloseProgress();
    }
}

int LoadProject(CKelmTextDoc& doc, CFile& file, LoadInfo* info)
{
    LoadInfo read;
    if (info)
        read.colorDepth = info->colorDepth;
    // The open document is not changed until this has succeeded; a refused file leaves it with its
    // project.
    std::unique_ptr<CKelmTextDoc> project = ReadProject(doc, file, &read);
    if (!project)
        return 0;
    AdoptProject(doc, *project, read);
    if (info)
        *info = read;
    return 1;
}

namespace {

// The screen count of a file's head, when it holds one the reader takes.
std::optional<size_t> ScreenCountOfHead(const std::string& head)
{
    // Skips the length byte, the version text and the canvas byte: with "6" the count starts at
    // offset 3. An empty head is treated as length 0 and then fails the size test.
    const size_t at = 1 + size_t(std::uint8_t(head.empty() ? 0 : head[0])) + 1;
    if (head.size() < at + 2)
        return std::nullopt;
    const size_t count = size_t(std::uint8_t(head[at])) | size_t(std::uint8_t(head[at + 1])) << 8;
    if (count < 1 || count > ProjectFile::kMaxScreens)
        return std::nullopt;
    return count;
}

}  // namespace

std::unique_ptr<CKelmTextDoc> ReadProjectFile(CKelmTextDoc& doc, const std::string& path, LoadInfo* info)
{
    // The head tells how many screens follow: a file larger than they can be is refused before
    // the rest is read, and a head the reader refuses is refused without the rest.
    CFile file;
    // Loads at most 260 bytes; Cut keeps the start of a longer file instead of refusing it.
    bool ok = file.OpenRead(path, ProjectFile::kMaxHeadBytes, CFile::Oversize::Cut);
    if (ok) {
        // The second open replaces the head with the whole file, with a limit that grows by
        // 16714985 bytes for each screen. Without a usable count the cut head stays, and
        // ReadProject reports the error from it.
        if (const std::optional<size_t> screens = ScreenCountOfHead(file.Data()))
            ok = file.OpenRead(path, ProjectFile::MaxFileBytes(*screens));
    }
    if (!ok) {
        if (doc.Ui())
            doc.Ui()->ShowMessage(kMsgFileError);
        return nullptr;
    }
    return ReadProject(doc, file, info);
}

int LoadProjectFile(CKelmTextDoc& doc, const std::string& path, LoadInfo* info)
{
    LoadInfo read;
    if (info)
        read.colorDepth = info->colorDepth;
    std::unique_ptr<CKelmTextDoc> project = ReadProjectFile(doc, path, &read);
    if (!project)
        return 0;
    AdoptProject(doc, *project, read);
    // Set only after the swap, so a failed load keeps the earlier path.
    doc.SetProjectPath(path);
    if (info)
        *info = read;
    return 1;
}

void RefreshPasswordLevels(CKelmTextDoc& doc)
{
    // Stores the working list first, because the selection counts only when its element is found
    // in a screen.
    doc.StoreCurrentElements();
    const PasswordSelection sel = SelectedForPasswords(doc);
    emit doc.Events().passwordLevelsChanged(doc.Content().m_nMaxPwdLevel, sel.element, sel.kind);
}
