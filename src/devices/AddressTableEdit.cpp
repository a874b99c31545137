#include "devices/AddressTableEdit.h"

#include "model/Converters.h"
#include "model/DeviceFile.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace AddressTableEdit {

namespace {

bool IsAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool IsAscii(const std::string& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsStorableName(const QString& text, const char* forbidden)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || u == '\r' || u == '\n')
            return false;
        for (const char* f = forbidden; *f; ++f)
            if (u == char16_t(*f))
                return false;
    }
    const std::string bytes = NameBytes(text);
    if (!IsAscii(text) && FromGbk(bytes) != text)
        return false;  // a character GBK cannot hold would come back as another
    return !DeviceFile::StartsLikeFileLine(bytes);
}

}  // namespace

QString AddressText(const AddrGroup& g, const AddrItem& item)
{
    QString text = QString::number(unsigned(item.address), 16);
    if (ShowsBit(g))
        text += QLatin1Char('.') + QString::number(unsigned(item.bit), 16);
    return text.toUpper();
}

void ParseAddress(std::string_view text, int& address, int& bit)
{
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        address = HexTextToInt(text);
        bit = 0;
    } else {
        address = HexTextToInt(text.substr(0, dot));
        bit = HexTextToInt(text.substr(dot + 1));
    }
}

std::string NameBytes(const QString& text)
{
    if (IsAscii(text))
        return text.toLatin1().toStdString();
    return ToGbk(text);
}

QString NameText(const std::string& bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return FromGbk(bytes);
}

bool IsStorableElementName(const QString& text) { return IsStorableName(text, ";="); }
bool IsStorableGroupName(const QString& text) { return IsStorableName(text, ";"); }

bool AcceptAddressText(QString& text, bool coilCmds)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
        if (!hex && !(u == '.' && !coilCmds))
            return false;
    }
    const qsizetype len = text.size();
    if (coilCmds) {
        if (len > 4)
            return false;
    } else {
        if (len > 6)
            return false;
        if (len >= 5 && text.left(5).indexOf(QLatin1Char('.')) < 0)
            return false;
        if (text.startsWith(QLatin1Char('.')) || text.count(QLatin1Char('.')) > 1)
            return false;
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0 && len - dot - 1 > 1)
            return false;
    }
    text = text.toUpper();
    return true;
}

std::vector<std::vector<QString>> GroupRows(const AddrGroup& g)
{
    const size_t n = g.items.size();
    std::vector<std::vector<QString>> cols(3);
    for (auto& c : cols)
        c.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        cols[0].push_back(QString::number(i + 1));
        cols[1].push_back(NameText(g.items[i].name));
        cols[2].push_back(AddressText(g, g.items[i]));
    }
    return cols;
}

long long StartNumberValue(const std::string& text, int radix)
{
    const int base = radix == 0 ? 8 : radix == 2 ? 16 : 10;
    long long v = 0;
    for (char c : text) {
        const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
        if (d >= base)
            return -1;
        // Held far above any number a batch can reach instead of overflowing.
        v = std::min(v * base + d, 1LL << 40);
    }
    return v;
}

std::string NumberText(long long value, int radix)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, radix == 0 ? "%llo" : radix == 2 ? "%llX" : "%lld", value);
    return buf;
}

void CreateElements(AddrGroup& g, const NewElements& r, const std::function<bool(const std::string&)>& replace)
{
    const std::string base = Trim(r.name);
    int a = 0, b = 0;
    if (ShowsBit(g)) {
        ParseAddress(r.address, a, b);
    } else {
        a = HexTextToInt(r.address);
        b = 0;
    }
    if (a < 0 || b < 0)
        return;
    const long long start = StartNumberValue(r.startNumber, r.radix);

    // The first element of each name the group holds before the creation.
    std::unordered_map<std::string, size_t> existing;
    existing.reserve(g.items.size());
    for (size_t k = 0; k < g.items.size(); ++k)
        existing.emplace(g.items[k].name, k);

    std::vector<AddrItem> created;
    created.reserve(size_t(std::max(0, r.count)));
    for (int i = 0; i < r.count; ++i) {
        std::string name = r.startNumber.empty() ? base : base + NumberText(start + i, r.radix);
        long long address, bit = 0;
        if (ShowsBit(g)) {
            const long long m = b + i;
            address = a + (m / 16) * r.step;
            bit = m % 16;
        } else {
            address = a + static_cast<long long>(i) * r.step;
        }
        const auto it = existing.find(name);
        if (it != existing.end()) {
            if (replace(name) && address <= 0xFFFF) {
                g.items[it->second].address = int(address);
                g.items[it->second].bit = int(bit);
            }
        } else if (address <= 0xFFFF) {
            created.push_back({std::move(name), int(address), int(bit)});
        }
    }
    const size_t at = std::min<size_t>(r.insertPos, g.items.size());
    g.items.insert(g.items.begin() + std::ptrdiff_t(at), std::make_move_iterator(created.begin()),
                   std::make_move_iterator(created.end()));
}

size_t DeleteRows(AddrGroup& g, const std::vector<int>& rows)
{
    std::vector<char> drop(g.items.size(), 0);
    size_t removed = 0;
    for (int row : rows) {
        if (row >= 0 && size_t(row) < drop.size() && !drop[size_t(row)]) {
            drop[size_t(row)] = 1;
            ++removed;
        }
    }
    if (removed == 0)
        return 0;
    size_t out = 0;
    for (size_t i = 0; i < g.items.size(); ++i) {
        if (drop[i])
            continue;
        if (out != i)
            g.items[out] = std::move(g.items[i]);
        ++out;
    }
    g.items.resize(out);
    return removed;
}

}  // namespace AddressTableEdit
