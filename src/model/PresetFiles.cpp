/*
 * Locates and parses the two preset tables of a device. A device name becomes a path, the file is
 * loaded whole, and its bytes go through a bounds-checked cursor. Both parsers share one template,
 * which hands over a table only when each counted record was read. The result does not tell a
 * missing file from a malformed one.
 */
#include "model/PresetFiles.h"

#include "model/DeviceFile.h"
#include "platform/AppDir.h"
#include "platform/CFile.h"

#include <cstdint>

namespace PresetFiles {

std::string DTextPath(const std::string& device)
{
    // The name is checked before it becomes part of a path; the empty result is later refused by
    // ReadWhole.
    if (!DeviceFile::IsValidDeviceName(device))
        return {};
    return FindTable("PreSetDText/" + DeviceFile::FileNamePart(device) + "PreSetDText.psd");
}

std::string RegPath(const std::string& device)
{
    if (!DeviceFile::IsValidDeviceName(device))
        return {};
    return FindTable("PreSetReg/" + DeviceFile::FileNamePart(device) + "PreSetReg.psd");
}

namespace {

// Reads within the bytes given; any read past the end fails the whole parse.
class Cursor {
public:
    // Only a reference is kept, so the bytes must outlive the cursor.
    explicit Cursor(const std::string& b) : m_b(b) {}
    bool U8(int& v)
    {
        if (m_pos + 1 > m_b.size())
            return false;
        v = static_cast<unsigned char>(m_b[m_pos++]);
        return true;
    }
    bool U16(int& v)
    {
        int hi, lo;
        if (!U8(hi) || !U8(lo))
            return false;
        // High byte first: 01 2C gives 300.
        v = (hi << 8) | lo;
        return true;
    }
    bool I32(int& v)
    {
        int b0, b1, b2, b3;
        if (!U8(b0) || !U8(b1) || !U8(b2) || !U8(b3))
            return false;
        // Assembled as unsigned, because a top byte of 0x80 or more would not fit a signed shift;
        // FF FF FF FF gives -1.
        v = int((std::uint32_t(b0) << 24) | (std::uint32_t(b1) << 16) | (std::uint32_t(b2) << 8) | std::uint32_t(b3));
        return true;
    }
    bool Text(int len, std::string& s)
    {
        if (m_pos + size_t(len) > m_b.size())
            return false;
        s.assign(m_b, m_pos, size_t(len));
        // The position moves by the full length even when the text is cut below: five bytes "AB",
        // 0, "CD" give "AB", and the next read starts after the D.
        m_pos += size_t(len);
        // Texts are taken up to their length or their first zero byte.
        const size_t nul = s.find('\0');
        if (nul != std::string::npos)
            s.resize(nul);
        return true;
    }

private:
    const std::string& m_b;
    size_t m_pos = 0;
};

bool ReadWhole(const std::string& path, std::string& bytes)
{
    CFile f;
    if (path.empty() || !f.OpenRead(path, kMaxFileBytes))
        return false;
    bytes = f.TakeData();
    return true;
}

// A 16-bit record count and the records, each read by `readRecord`; any failure
// leaves `out` empty.
template <class Record, class ReadRecord>
bool ParseRecords(const std::string& bytes, std::vector<Record>& out, ReadRecord readRecord)
{
    out.clear();
    // Repeats the limit of ReadWhole for callers that pass bytes directly.
    if (bytes.size() > kMaxFileBytes)
        return false;
    Cursor c(bytes);
    int records;
    if (!c.U16(records))
        return false;
    std::vector<Record> table;
    // A count of 0 succeeds with an empty table. Bytes after the last counted record are not
    // looked at.
    for (int r = 0; r < records; ++r) {
        Record rec;
        if (!readRecord(c, rec))
            return false;
        table.push_back(std::move(rec));
    }
    out = std::move(table);
    return true;
}

}  // namespace

bool ParseDText(const std::string& bytes, std::vector<PreSetDTextRecord>& out)
{
    return ParseRecords(bytes, out, [](Cursor& c, PreSetDTextRecord& rec) {
        int nameLen;
        if (!c.U8(nameLen) || !c.Text(nameLen, rec.groupName) || !c.U16(rec.address) || !c.U8(rec.bit)
            || !c.U8(rec.count) || !c.U8(rec.valueFormat))
            return false;
        // The count byte can reach 255 and indexes values and texts below, so it is bounded before
        // the loop.
        if (rec.count > PreSetDTextRecord::kMaxEntries)
            return false;
        for (int i = 0; i < rec.count; ++i) {
            int textLen;
            if (!c.U16(rec.values[size_t(i)]) || !c.U8(textLen) || !c.Text(textLen, rec.texts[size_t(i)]))
                return false;
        }
        return true;
    });
}

bool ParseReg(const std::string& bytes, std::vector<PreSetRegRecord>& out)
{
    return ParseRecords(bytes, out, [](Cursor& c, PreSetRegRecord& rec) {
        int nameLen;
        if (!c.U8(rec.kind) || rec.kind > 2 || !c.U8(nameLen) || !c.Text(nameLen, rec.groupName)
            || !c.U16(rec.address) || !c.U8(rec.registerCount) || !c.U8(rec.valueFormat))
            return false;
        // Kind 0 carries digits and decimals, kind 1 the four 32-bit values, kind 2 both, in this
        // order.
        if (rec.kind != 1 && (!c.U8(rec.digits) || !c.U8(rec.decimals)))
            return false;
        if (rec.kind != 0 && (!c.I32(rec.rawMax) || !c.I32(rec.rawMin) || !c.I32(rec.engMax) || !c.I32(rec.engMin)))
            return false;
        return true;
    });
}

bool ReadDText(const std::string& path, std::vector<PreSetDTextRecord>& out)
{
    // Cleared here too, since a failed ReadWhole skips the parser that would clear it.
    out.clear();
    std::string bytes;
    return ReadWhole(path, bytes) && ParseDText(bytes, out);
}

bool ReadReg(const std::string& path, std::vector<PreSetRegRecord>& out)
{
    out.clear();
    std::string bytes;
    return ReadWhole(path, bytes) && ParseReg(bytes, out);
}

}  // namespace PresetFiles
