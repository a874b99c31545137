#include "model/DeviceFile.h"

#include "model/Converters.h"
#include "platform/AppDir.h"
#include "platform/TextCodec.h"

#include <cstdio>

namespace DeviceFile {

bool IsFileNamePart(const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) {
            const auto trail = static_cast<unsigned char>(name[i + 1]);
            // A byte outside the trail range is a character of its own and is judged next.
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                ++i;
                continue;
            }
        }
        switch (c) {
        case '\0': case '/': case '\\': case ':': case '*': case '?':
        case '"': case '<': case '>': case '|': case '\n': case '\r':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool IsValidDeviceName(const std::string& name) { return IsFileNamePart(name); }

bool IsValidLibraryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && IsFileNamePart(name);
}

std::string FileNamePart(const std::string& name)
{
    if (!IsValidDeviceName(name))
        return {};
    // The document keeps GBK bytes; the file system names files in UTF-8.
    return FromGbk(name).toStdString();
}

namespace {

std::string RelativePath(const std::string& name)
{
    return "Device/" + FileNamePart(name) + "Communication.add";
}

}  // namespace

std::string DevicePath(const std::string& name)
{
    if (!IsValidDeviceName(name))
        return {};
    return FindTable(RelativePath(name));
}

std::string DeviceWritePath(const std::string& name)
{
    if (!IsValidDeviceName(name))
        return {};
    return TableWritePath(RelativePath(name));
}

namespace {

// The line from `pos` up to the next LF or the end, without the LF; `pos` moves past it.
std::string_view NextLine(std::string_view bytes, size_t& pos)
{
    const size_t lf = bytes.find('\n', pos);
    const size_t end = lf == std::string_view::npos ? bytes.size() : lf;
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < bytes.size();)
        lines.emplace_back(NextLine(bytes, pos));
    return lines;
}

bool StartsLikeFileLine(std::string_view name)
{
    static constexpr std::string_view kLineKeys[] = {"[ADDRESS]", "LIST:", "END:", "DLLNAME:", "CANEDIT:", "COMMBUFFLTH:", "HIGHFRONT:"};
    const std::string_view start = TrimView(name);
    for (std::string_view key : kLineKeys)
        if (start.substr(0, key.size()) == key)
            return true;
    return false;
}

namespace {

// Value of a key line: from after the key up to the first ';', empty without one.
std::string KeyValue(const std::string& line, size_t keyLen)
{
    const size_t semi = line.find(';', keyLen);
    if (semi == std::string::npos)
        return {};
    return line.substr(keyLen, semi - keyLen);
}

bool StartsWith(const std::string& s, const char* key)
{
    return s.compare(0, std::char_traits<char>::length(key), key) == 0;
}

// Next ';'-terminated field from pos (to the end of the line when there is no ';').
std::string NextField(const std::string& s, size_t& pos)
{
    if (pos >= s.size())
        return {};
    const size_t semi = s.find(';', pos);
    std::string f = s.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
    pos = semi == std::string::npos ? s.size() : semi + 1;
    return f;
}

bool IsHexText(std::string_view s)
{
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!ok)
            return false;
    }
    return true;
}

// The value of hexadecimal digits (leading zeros allowed) when it is at most `max`.
std::optional<int> HexWithin(std::string_view digits, int max)
{
    if (!IsHexText(digits))
        return std::nullopt;
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.size() > 4)
        return std::nullopt;
    const int value = HexTextToInt(digits);
    if (value > max)
        return std::nullopt;
    return value;
}

}  // namespace

Header ParseHeader(const std::string& bytes)
{
    Header h;
    for (const std::string& raw : SplitLines(bytes)) {
        const std::string line = TrimLeft(raw);
        if (StartsWith(line, "DLLNAME:")) {
            h.hasDllName = true;
            h.dllName = KeyValue(line, 8);
        } else if (StartsWith(line, "CANEDIT:")) {
            h.canEdit = AtoiText(KeyValue(line, 8));
        } else if (StartsWith(line, "COMMBUFFLTH:")) {
            h.commBuffLen = AtoiText(KeyValue(line, 12));
        } else if (StartsWith(line, "HIGHFRONT:")) {
            h.highFront = AtoiText(KeyValue(line, 10));
        }
    }
    return h;
}

ReadResult ParseAddressSection(const std::string& bytes, std::vector<AddrGroup>& groups)
{
    bool inSection = false;
    bool inGroup = false;
    AddrGroup head;
    std::vector<AddrItem> gathered;
    std::string carried;
    std::string joined;

    for (size_t next = 0; next < bytes.size();) {
        std::string_view line = NextLine(bytes, next);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.starts_with("[ADDRESS]")) {
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        if (line.starts_with("LIST:")) {
            const std::string list(line);
            size_t pos = 5;
            head = AddrGroup{};
            head.name = Trim(NextField(list, pos));
            head.width = AtoiText(NextField(list, pos));
            head.hasCoilCmds = AtoiText(NextField(list, pos));
            head.addrStep32 = AtoiText(NextField(list, pos));
            inGroup = true;
            continue;
        }
        if (!inGroup)
            continue;
        if (line.starts_with("END:")) {
            AddrGroup g = head;
            g.items = std::move(gathered);
            gathered.clear();
            groups.push_back(std::move(g));
            inGroup = false;
            continue;
        }
        if (line.empty())
            continue;

        // Text after the last ';' waits for the next item line; it grows in place, so that
        // a run of lines without ';' costs no more than its length.
        const size_t lastSemi = line.rfind(';');
        if (lastSemi == std::string::npos) {
            carried += line;  // the line begins with no blank: only its end is trimmed
            while (!carried.empty() && IsBlank(carried.back()))
                carried.pop_back();
            continue;
        }
        std::string_view text = line.substr(0, lastSemi + 1);
        if (!carried.empty()) {
            joined = std::move(carried);
            joined.append(text);
            text = joined;
        }
        std::string rest(TrimView(line.substr(lastSemi + 1)));

        size_t pos = 0;
        while (pos < text.size()) {
            const size_t eq = text.find('=', pos);
            if (eq == std::string::npos) {
                // Nothing but blanks or empty fields left; anything else has no name end.
                for (size_t i = pos; i < text.size(); ++i)
                    if (!IsBlank(text[i]) && text[i] != ';')
                        return ReadResult::BadEntry;
                break;
            }
            const size_t semi = text.find(';', eq + 1);  // always found: text ends with ';'
            AddrItem item;
            item.name = std::string(TrimView(text.substr(pos, eq - pos)));
            const std::string_view value = TrimView(text.substr(eq + 1, semi - eq - 1));
            const size_t dot = value.find('.');
            // Read only what a group can address: a 16-bit word address and bits 0 to F. A
            // wrapped value would be another element, and lost at the next save.
            const std::optional<int> address = HexWithin(value.substr(0, dot), kMaxAddress);
            if (!address)
                return ReadResult::BadEntry;
            item.address = *address;
            if (dot != std::string::npos) {
                const std::optional<int> bit = HexWithin(value.substr(dot + 1), kMaxBit);
                if (!bit)
                    return ReadResult::BadEntry;
                item.bit = *bit;
            }
            gathered.push_back(std::move(item));
            pos = semi + 1;
        }
        carried = std::move(rest);
        joined.clear();
    }
    if (!inSection)
        return ReadResult::NoSection;
    return inGroup || !carried.empty() ? ReadResult::Cut : ReadResult::Ok;
}

namespace {

bool HasLineBreak(const std::string& s)
{
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

std::optional<std::string> Format(const std::string& dllName, int commBuffLen, int highFront,
                                  const std::vector<AddrGroup>& groups)
{
    if (HasLineBreak(dllName) || dllName.find(';') != std::string::npos)
        return std::nullopt;
    std::string out;
    char num[64];
    out += ToGbk(QStringLiteral("版本号:1")) + ";\r\n";
    out += "DLLNAME:" + dllName + ";\r\n";
    out += "CANEDIT:1;\r\n";
    std::snprintf(num, sizeof num, "COMMBUFFLTH:%d;\r\n", commBuffLen);
    out += num;
    std::snprintf(num, sizeof num, "HIGHFRONT:%d;\r\n", highFront);
    out += num;
    out += "[ADDRESS]\r\n";
    for (const AddrGroup& g : groups) {
        if (HasLineBreak(g.name) || g.name.find(';') != std::string::npos)
            return std::nullopt;
        out += "LIST:" + g.name;
        std::snprintf(num, sizeof num, ";%d;%d;%d;\r\n", g.width, g.hasCoilCmds, g.addrStep32);
        out += num;
        const bool withBit = g.width == 0 && g.hasCoilCmds == 0;
        for (size_t i = 0; i < g.items.size(); ++i) {
            const AddrItem& it = g.items[i];
            if (HasLineBreak(it.name) || it.name.find_first_of(";=") != std::string::npos || StartsLikeFileLine(it.name))
                return std::nullopt;
            // What the reader would refuse is not written.
            if (it.address < 0 || it.address > kMaxAddress || (withBit && (it.bit < 0 || it.bit > kMaxBit)))
                return std::nullopt;
            if (withBit)
                std::snprintf(num, sizeof num, "=%x.%x;", unsigned(it.address), unsigned(it.bit));
            else
                std::snprintf(num, sizeof num, "=%x;", unsigned(it.address));
            out += it.name;
            out += num;
            if (i > 0 && i % 100 == 0)
                out += "\r\n";
        }
        out += "\r\n";
        out += "END:\r\n";
    }
    return out;
}

}  // namespace DeviceFile
