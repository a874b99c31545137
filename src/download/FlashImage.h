#pragma once
// The panel's flash image: a 2048-byte header at 0x0800C000 and, from 0x0800C800, the data
// area: glyph section, one section per screen (header, read-block records, element records),
// the alarm section and a closing 0. Numbers are little-endian but the glyph count.
#include "download/DownloadFailure.h"
#include "download/ReadBlocks.h"
#include "platform/SystemLanguage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCharTable;
class CChartElement;
class CFuncKeyElement;
class CKelmTextDoc;
class CLampElement;
class CPictureElement;
class CRegisterElement;
class CTextElement;
struct ProtocolCommand;
struct ProtocolEntryPoints;

namespace flash {
constexpr std::uint32_t kHeaderBase = 0x0800C000;
constexpr std::uint32_t kDataBase = 0x0800C800;
constexpr int kHeaderSize = 2048;
constexpr int kLibraryTable = 512;
constexpr int kPointerTable = 1024;
constexpr int kMaxSections = (kHeaderSize - kPointerTable) / 4;
constexpr int kMaxImageSize = 0x9000;  // glyph section and data area together
constexpr int kMaxAlarmBlocks = 8;
constexpr int kAlarmSection = 0xFFFF;  // number of the alarm section in the section table
constexpr int kScreenHeaderSize = 8;
constexpr int kGlyphBytes = 32;
} // namespace flash

// The glyph face for the system language: "MINGLIU" for 0x0404, "simsun" for 0x0804, else empty.
std::string GlyphFaceOf(LANGID language);

using ImageBytes = std::vector<std::uint8_t>;

class CImageCompiler {
public:
    // `lib` null: plain-address mode (no library, no read requests, raw records).
    CImageCompiler(CKelmTextDoc& doc, CCharTable& chars, const ProtocolEntryPoints* lib);

    // Every screen in list order, the alarm section and the closing byte. Fills the document's
    // read-request lists with those of each screen in turn.
    bool CompileDataArea(DownloadFailure* failure);
    // The glyphs of the character table in slot order, rendered in `face`.
    void BuildGlyphSection(const std::string& face);
    // 61262 when glyph section and data area together pass 0x9000 bytes, or when there are more
    // sections than the header's pointer table holds.
    bool CheckSize(DownloadFailure* failure) const;
    // The header; 61265, 61256, 61245 or 61264 when it cannot be built.
    bool BuildHeader(DownloadFailure* failure);

    // Glyph section followed by the data area.
    ImageBytes Image() const;
    const ImageBytes& DataArea() const { return m_data; }
    const ImageBytes& GlyphSection() const { return m_glyphs; }
    const std::array<std::uint8_t, flash::kHeaderSize>& Header() const { return m_header; }
    // Section table in list order: screens, then the alarm section.
    const std::vector<ScreenOffset>& Sections() const { return m_sections; }
    const std::vector<int>& AlarmRecordOffsets() const { return m_alarmRecordOffsets; }

private:
    // The screen being compiled.
    struct Screen {
        int index = 0;        // position in the screen list
        int numberIndex = 0;  // position in number order, as the image names screens
        const std::string* description = nullptr;
        ScreenBindings lists;
        int registers = 0;
        bool anySettable = false;
        int lineCharts = 0;
        int samples = 0;
    };

    bool CompileScreen(int index, DownloadFailure* failure);
    bool ReadBlockRecords(const std::vector<PollGroup>& groups, ImageBytes& out, DownloadFailure* failure);
    bool ElementRecord(Screen& s, int j, ImageBytes& section, DownloadFailure* failure);
    bool AlarmSection(DownloadFailure* failure);

    // Element records; `section` holds the screen header in its first 8 bytes.
    bool LampRecord(Screen& s, int j, const CLampElement& e, ImageBytes& out, DownloadFailure* failure);
    bool RegisterRecord(Screen& s, int j, const CRegisterElement& e, ImageBytes& section, DownloadFailure* failure);
    bool TextRecord(Screen& s, int j, const CTextElement& e, ImageBytes& out, DownloadFailure* failure);
    bool ChartRecord(Screen& s, int j, const CChartElement& e, ImageBytes& out, DownloadFailure* failure);
    void PictureRecord(const CPictureElement& e, ImageBytes& out) const;
    bool FuncKeyRecord(Screen& s, int j, const CFuncKeyElement& e, ImageBytes& section, DownloadFailure* failure);

    // The coded text with its byte count in front; false (61402) when the table is full.
    bool PutText(const std::string& text, ImageBytes& out);

    // The control-element records at header offset `readAt`, their addresses in bytes 78-89.
    bool ControlRecords(int readAt, DownloadFailure* failure);

    bool Raw() const { return m_lib == nullptr; }

    CKelmTextDoc& m_doc;
    CCharTable& m_chars;
    const ProtocolEntryPoints* m_lib;

    ImageBytes m_data;
    ImageBytes m_glyphs{0, 0};
    std::array<std::uint8_t, flash::kHeaderSize> m_header{};
    std::vector<ScreenOffset> m_sections;
    std::vector<int> m_sectionOffsets;  // full offsets, beside the table's two bytes
    std::vector<int> m_alarmRecordOffsets;
};

// Appends [command]: the length byte and `length` bytes of the command. False when the length
// is outside 0..255.
bool PutCommand(ImageBytes& out, const ProtocolCommand& c, int length);
