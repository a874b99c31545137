#pragma once
// Projects for the download tests: an address table, element makers, the protocol libraries
// built with the project, the frames those libraries build (worked out from their documented
// formats, independently of them) and a compile into an image.
#include "common/ProgramFolder.h"
#include "common/DocFields.h"
#include "common/ProjectBuilder.h"
#include "download/CharTable.h"
#include "download/Download.h"
#include "download/FlashImage.h"
#include "download/ProtocolLibrary.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace dltest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(std::uint8_t(v & 0xFF));
    return b;
}
inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Bytes Le16(int v) { return B({v, v >> 8}); }
inline Bytes Le32(std::uint32_t v) { return B({int(v), int(v >> 8), int(v >> 16), int(v >> 24)}); }
inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline std::string Hex(const Bytes& bytes, size_t from = 0, size_t count = 24)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = from; i < bytes.size() && i < from + count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        out += ' ';
    }
    return out;
}

// Equality of two byte strings, reported at the first difference.
inline ::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at " << i << ":\n  actual   " << Hex(actual, i)
                                         << "\n  expected " << Hex(expected, i);
}

// --- the libraries' frames -----------------------------------------------------------------

// A Modbus RTU frame: the bytes and their CRC-16, low byte first.
inline Bytes Mb(std::initializer_list<int> values)
{
    Bytes b = B(values);
    unsigned crc = 0xFFFF;
    for (std::uint8_t c : b) {
        crc ^= c;
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xA001u : 0u);
    }
    b.push_back(std::uint8_t(crc & 0xFF));
    b.push_back(std::uint8_t(crc >> 8));
    return b;
}
// [command]: its length byte and the command.
inline Bytes Cmd(const Bytes& command) { return B({int(command.size())}) + command; }
// A frame of the made-up library: "@", the text, the sum of the bytes before as two hex digits, CR.
inline Bytes Ot(const std::string& text)
{
    std::string s = "@" + text;
    int sum = 0;
    for (unsigned char c : s)
        sum += c;
    static const char* digits = "0123456789ABCDEF";
    s += digits[(sum >> 4) & 15];
    s += digits[sum & 15];
    s += '\r';
    return Text(s);
}

inline std::string LibraryFile(const std::string& name)
{
    if (name == "ModBus Slave.dll")
        return std::string(QUARN_BIN_DIR) + "/Protocol/" + name;
    return std::string(QUARN_BIN_DIR) + "/testlibs/" + name;
}
inline const ProtocolEntryPoints& Library(const std::string& name)
{
    static std::map<std::string, ProtocolEntryPoints> loaded;
    ProtocolEntryPoints& lib = loaded[name];
    if (!lib.IsComplete())
        EXPECT_TRUE(LoadProtocolLibrary(LibraryFile(name), &lib)) << name;
    return lib;
}
constexpr const char* kModbus = "ModBus Slave.dll";
constexpr const char* kOther = "Other Protocol.dll";

// --- the address table -----------------------------------------------------------------------

// Items <name><address> from `first`, `count` of them `step` apart.
inline AddrGroup Group(const std::string& name, int width, int coils, int first, int count, int step = 1)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.hasCoilCmds = coils;
    g.addrStep32 = width == 32 ? step : 1;
    for (int i = 0; i < count; ++i)
        g.items.push_back({name + std::to_string(first + i * step), first + i * step, 0});
    return g;
}

// 0 "M" coils M0..M99; 1 "X" bits X100.0 .. X109.15 of the words 100..109; 2 "D" 16-bit D0..D999;
// 3 "DL" 32-bit DL1000, DL1002 .. DL1098; 4 "DW" 32-bit one address per value DW2000..DW2049;
// 5 "TN-B" the panel's own bits.
inline std::vector<AddrGroup> Table()
{
    AddrGroup x;
    x.name = "X";
    for (int a = 100; a < 110; ++a)
        for (int bit = 0; bit < 16; ++bit)
            x.items.push_back({"X" + std::to_string(a) + "." + std::to_string(bit), a, bit});
    return {Group("M", 0, 1, 0, 100), x, Group("D", 16, 0, 0, 1000), Group("DL", 32, 0, 1000, 50, 2),
            Group("DW", 32, 0, 2000, 50, 1), Group("TN-B", 0, 1, 0, 16)};
}

// --- projects ------------------------------------------------------------------------------

// A document on the table with one empty screen 1 ("S1") as the working screen.
inline void Prepare(CKelmTextDoc& doc, const std::string& library = kModbus, int buffer = 30)
{
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_strDllName = library;
    Fields(doc).m_nCommBuffLen = buffer;
    Fields(doc).m_addrGroups = Table();
    ProjectBuilder(doc).Screen(1).Description("S1");
}

// The record of an empty screen `number` ("S<number>") with the targets given.
inline ScreenRecord Header(int number, int up, int down)
{
    ScreenRecord s;
    s.number = number;
    s.description = "S" + std::to_string(number);
    s.upScreen = up;
    s.downScreen = down;
    return s;
}

// Appends screen `number` ("S<number>") with the targets given; returns its number.
inline int AddScreen(CKelmTextDoc& doc, int number, int up, int down)
{
    ProjectBuilder(doc).Record(Header(number, up, down));
    return number;
}

// Appends `e` to screen `number` (the current screen and the modified flag stay as they were).
template <class T> T* Put(CKelmTextDoc& doc, int number, int kind, T* e, int x = 0, int y = 0)
{
    e->SetPos(x, y);
    AddElementTo(doc, number, {kind, e});
    return e;
}

inline CLampElement* Lamp(const std::string& group, const std::string& name)
{
    auto* e = new CLampElement;
    e->m_strGroup = group;
    e->m_strName = name;
    return e;
}
inline CRegisterElement* Register(const std::string& group, const std::string& name, int count = 1, int width = 16)
{
    auto* e = new CRegisterElement;
    e->m_strGroup = group;
    e->m_strName = name;
    e->m_nRegCount = count;
    e->m_nWidth = width;
    return e;
}
inline CTextElement* StaticText(const std::string& gbk)
{
    auto* e = new CTextElement(false);
    e->SetText(gbk);
    return e;
}
inline CTextElement* DynText(const std::string& group, const std::string& name, int width,
                             std::initializer_list<std::pair<std::string, std::string>> entries)
{
    auto* e = new CTextElement(true);
    e->SetHex(false);
    e->m_strGroup = group;
    e->m_strName = name;
    e->m_nWidth = width;
    for (const auto& [text, value] : entries)
        e->AddEntry(text, value);
    return e;
}
inline CChartElement* Chart(bool line, const std::string& group, const std::string& name, int full, int zero)
{
    auto* e = new CChartElement(line);
    e->m_strGroup = group;
    e->m_strName = name;
    e->m_nFull = full;
    e->m_nZero = zero;
    return e;
}
inline CFuncKeyElement* Key(int kind, const std::string& group = "", const std::string& name = "", int width = 0)
{
    auto* e = new CFuncKeyElement;
    e->SetFunctionKind(kind);
    e->m_strGroup = group;
    e->m_strName = name;
    e->m_nWidth = width;
    return e;
}

inline std::string Gbk(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// --- compiling -------------------------------------------------------------------------------

struct Compiled {
    DownloadFailure failure;
    Bytes data;     // the data area
    Bytes glyphs;   // the glyph section
    Bytes image;    // both
    Bytes header;
    std::vector<std::uint16_t> chars;  // the character table's pairs, first byte high
    std::vector<ScreenOffset> sections;
    std::vector<int> alarmOffsets;
    bool ok = false;
};

// The compile of `doc` with the library named by its device (none in plain-address mode).
inline Compiled Compile(CKelmTextDoc& doc, const ProtocolEntryPoints* lib = nullptr, const std::string& face = "simsun")
{
    if (!lib && Fields(doc).m_nAddressMode != 0)
        lib = &Library(Fields(doc).m_strDllName);
    std::array<char, CCharTable::kBytes> table{};
    int count = 0;
    CCharTable chars(table.data(), &count);
    CImageCompiler compiler(doc, chars, Fields(doc).m_nAddressMode != 0 ? lib : nullptr);
    Compiled c;
    c.ok = CompileImage(compiler, face, &c.failure);
    c.data = compiler.DataArea();
    c.glyphs = compiler.GlyphSection();
    c.image = compiler.Image();
    c.header.assign(compiler.Header().begin(), compiler.Header().end());
    for (int i = 0; i < count; ++i)
        c.chars.push_back(std::uint16_t(std::uint8_t(table[size_t(2 * i)]) << 8 | std::uint8_t(table[size_t(2 * i + 1)])));
    c.sections = compiler.Sections();
    c.alarmOffsets = compiler.AlarmRecordOffsets();
    return c;
}

// The element records of the first screen: what follows its header and read-block records.
inline Bytes Tail(const Bytes& data, size_t from) { return Bytes(data.begin() + std::ptrdiff_t(from), data.end()); }

// A program folder with Protocol/ holding the libraries built with the project.
class ProgramFolder : public testcommon::ProgramFolder {
public:
    ProgramFolder()
    {
        for (const char* name : {"ModBus Slave.dll", "Other Protocol.dll", "Broken Protocol.dll"})
            CopyIn(QString::fromStdString(LibraryFile(name)), std::string("Protocol/") + name);
    }
    const std::string& root = Root();
};

} // namespace dltest
