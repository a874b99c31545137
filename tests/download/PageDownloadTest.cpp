// The page download and the glyph exchange against a panel on a pseudo-terminal: the frames
// sent, the range dialog's answers, a panel that refuses, the font file and its glyph layout.
#include "common/FifoGuard.h"
#include "common/PtyPanel.h"

#include "download/PageDownload.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

using namespace pagedownload;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Answers the questions as told and records the messages.
class FakeUi : public IPanelCommandUi {
public:
    std::optional<std::string> file;          // none: the file dialog is cancelled
    std::optional<std::pair<int, int>> range; // none: the range dialog is cancelled
    std::vector<int> messages;
    std::vector<std::string> fileErrors;
    int rangeAsked = 0;

    bool AskBinFile(std::string* path) override
    {
        if (!file)
            return false;
        *path = *file;
        return true;
    }
    bool AskPageRange(int& startPage, int& endPage) override
    {
        ++rangeAsked;
        if (!range)
            return false;
        startPage = range->first;
        endPage = range->second;
        return true;
    }
    void Message(int stringId) override { messages.push_back(stringId); }
    void FileError(const std::string& path) override { fileErrors.push_back(path); }
};

class PageDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(panel.Ready());
        options.portName = panel.Bind(1);
        options.pageTimeoutMs = kSilenceTimeoutMs;
        options.glyphTimeoutMs = kSilenceTimeoutMs;
        options.wireTimeAllowed = false;
    }
    std::string WriteFile(const std::string& name, const Bytes& bytes)
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    // 600 bytes: pages 0 and 1 whole, page 2 with 88 bytes.
    std::string BinFile()
    {
        Bytes b(600);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = std::uint8_t(i * 7 + 1);
        return WriteFile("image.bin", b);
    }

    PtyPanel panel{PtyPanel::Dialect::Pages};
    QTemporaryDir dir;
    PanelCommandOptions options;
    FakeUi ui;
    int start = 40, end = 40;
};

TEST_F(PageDownload, SendsThePagesOfTheFileTakenByThePanel)
{
    ui.file = BinFile();
    ui.range = {{1, 3}};
    RunPageDownload(start, end, ui, options);
    EXPECT_EQ(ui.messages, std::vector<int>{kMsgDone});
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    const auto frames = panel.Frames();
    ASSERT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x05, 0x05, 0x10}));
    EXPECT_EQ(frames.front(), (Bytes{0x01, 0x02, 0x81, 0xE1}));
    EXPECT_EQ(frames.back(), (Bytes{0x01, 0x10, 0x01, 0xEC}));
    for (int page = 1; page <= 3; ++page) {
        const Bytes& f = frames[size_t(page)];
        ASSERT_EQ(f.size(), 261u);
        EXPECT_EQ(f[0], 1);
        EXPECT_EQ(f[2], page);
        for (int i = 0; i < 256; ++i) {
            const int at = page * 256 + i;
            const int expected = at < 600 ? std::uint8_t(at * 7 + 1) : 0;  // zeros past the file
            ASSERT_EQ(f[size_t(3 + i)], expected) << "page " << page << " byte " << i;
        }
        const unsigned crc = PtyPanel::Crc(f.data(), 259);
        EXPECT_EQ(f[259], crc & 0xFF);
        EXPECT_EQ(f[260], crc >> 8);
    }
}

// A file longer than the panel's 256 pages: the pages of its first 64 KiB, the rest unread.
TEST_F(PageDownload, ALongerFileSendsItsFirstPages)
{
    Bytes b(size_t(kFileBytes) + 1000, 0xEE);
    b[size_t(kFileBytes) - 1] = 0x5A;
    ui.file = WriteFile("long.bin", b);
    ui.range = {{255, 255}};
    RunPageDownload(start, end, ui, options);
    EXPECT_TRUE(ui.fileErrors.empty());
    EXPECT_EQ(ui.messages, std::vector<int>{kMsgDone});
    const auto frames = panel.Frames();
    ASSERT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x10}));
    ASSERT_EQ(frames[1].size(), 261u);
    EXPECT_EQ(frames[1][2], 255);
    EXPECT_EQ(frames[1][3], 0xEE);
    EXPECT_EQ(frames[1][258], 0x5A);
}

TEST_F(PageDownload, RangeCasesAndCancels)
{
    struct Case {
        const char* what;
        bool file;
        std::optional<std::pair<int, int>> range;
        std::vector<int> functions;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"the initial range 40..40", true, std::pair{40, 40}, {0x02, 0x05, 0x10}, {kMsgDone}},
        {"start above end", true, std::pair{41, 40}, {0x02, 0x10}, {kMsgDone}},
        {"the range dialog cancelled", true, std::nullopt, {0x02, 0x10}, {kMsgDone}},
        {"the file dialog cancelled", false, std::pair{0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyPanel peer(PtyPanel::Dialect::Pages);
        options.portName = peer.Bind(1);
        FakeUi answers;
        if (c.file)
            answers.file = BinFile();
        answers.range = c.range;
        int s = 40, e = 40;
        RunPageDownload(s, e, answers, options);
        ASSERT_TRUE(peer.Settle());
        EXPECT_EQ(peer.Functions(), c.functions);
        EXPECT_EQ(answers.messages, c.messages);
        if (!c.range)
            EXPECT_EQ(std::pair(s, e), std::pair(40, 40));
    }
}

TEST_F(PageDownload, RefusedPageIsSentThreeTimesAtMost)
{
    ui.file = BinFile();
    ui.range = {{0, 1}};
    // Refused twice, then taken: the same page again, then the next one.
    panel.SetFault(PtyPanel::Fault::Refused, 1, 2);
    RunPageDownload(start, end, ui, options);
    EXPECT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x05, 0x05, 0x05, 0x10}));
    const auto frames = panel.Frames();
    EXPECT_EQ(frames[1], frames[3]);
    EXPECT_EQ(frames[4][2], 1);
    EXPECT_EQ(ui.messages, std::vector<int>{kMsgDone});

    // A panel that keeps refusing: three sends, 61210, no end frame, the port closed.
    PtyPanel refusing(PtyPanel::Dialect::Pages);
    options.portName = refusing.Bind(1);
    refusing.SetFault(PtyPanel::Fault::Refused, 1, -1);
    FakeUi again;
    again.file = BinFile();
    again.range = {{0, 5}};
    RunPageDownload(start, end, again, options);
    EXPECT_EQ(refusing.Functions(), (std::vector<int>{0x02, 0x05, 0x05, 0x05}));
    EXPECT_EQ(again.messages, std::vector<int>{kMsgPageRefused});
    // The next command on the same line goes through again.
    FakeUi third;
    third.file = BinFile();
    refusing.SetFault(PtyPanel::Fault::None, 0);
    RunPageDownload(start, end, third, options);
    EXPECT_EQ(third.messages, std::vector<int>{kMsgDone});
}

TEST_F(PageDownload, FailuresOfPortPanelAndFile)
{
    // No port.
    PanelCommandOptions nowhere = options;
    setenv("QUARN_COM9", dir.filePath("none").toStdString().c_str(), 1);
    nowhere.portName = "COM9";
    ui.file = BinFile();
    RunPageDownload(start, end, ui, nowhere);
    EXPECT_EQ(ui.messages, std::vector<int>{kMsgOpenFailed});
    EXPECT_EQ(ui.rangeAsked, 0);

    // A silent panel: the start frame fails, nothing more is sent.
    FakeUi silent;
    silent.file = BinFile();
    silent.range = {{0, 0}};
    panel.SetFault(PtyPanel::Fault::Silent, 0, -1);
    RunPageDownload(start, end, silent, options);
    EXPECT_EQ(silent.messages, std::vector<int>{kMsgCommError});
    EXPECT_EQ(panel.Functions(), std::vector<int>{0x02});
    panel.SetFault(PtyPanel::Fault::None, 0);

    // A file that cannot be read, after the start frame.
    FakeUi missing;
    missing.file = dir.filePath("gone.bin").toStdString();
    RunPageDownload(start, end, missing, options);
    EXPECT_EQ(missing.fileErrors, std::vector<std::string>{*missing.file});
    EXPECT_EQ(missing.rangeAsked, 0);
    EXPECT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x02}));

    // A FIFO or a device named as the file: the same, without waiting on it.
    testcommon::FifoGuard fifo(dir.filePath("fifo.bin").toStdString());
    ASSERT_TRUE(fifo.Made());
    for (const std::string& odd : {fifo.Path(), std::string("/dev/zero")}) {
        FakeUi ui;
        ui.file = odd;
        RunPageDownload(start, end, ui, options);
        EXPECT_EQ(ui.fileErrors, std::vector<std::string>{odd});
        EXPECT_EQ(ui.rangeAsked, 0);
    }
    EXPECT_FALSE(fifo.Blocked());
}

// --- glyphs ------------------------------------------------------------------------------

TEST(GlyphLayout, OffsetsAndColumns)
{
    EXPECT_EQ(GlyphFileOffset(0xA1, 0xA1), 0);
    EXPECT_EQ(GlyphFileOffset(0xA1, 0xA2), 32);
    EXPECT_EQ(GlyphFileOffset(0xA2, 0xA1), 94 * 32);
    EXPECT_EQ(GlyphFileOffset(0xA0, 0xA1), -1);
    EXPECT_EQ(GlyphFileOffset(0xB0, 0x41), -1);
    EXPECT_EQ(GlyphFileOffset(0xFF, 0xA1), -1);

    unsigned char in[32] = {}, out[32];
    in[0] = 0x80;  // row 0, column 0
    ConvertGlyph(in, out);
    unsigned char expected[32] = {};
    expected[0] = 0x01;
    EXPECT_EQ(std::memcmp(out, expected, 32), 0);

    std::memset(in, 0, 32);
    in[30] = in[31] = 0xFF;  // the bottom row
    ConvertGlyph(in, out);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], 0) << i;
    for (int i = 16; i < 32; ++i)
        EXPECT_EQ(out[i], 0x80) << i;

    std::memset(in, 0, 32);
    in[2 * 9 + 1] = 0x01;  // row 9, column 15
    ConvertGlyph(in, out);
    std::memset(expected, 0, 32);
    expected[16 + 15] = 0x02;
    EXPECT_EQ(std::memcmp(out, expected, 32), 0);
}

class GlyphExchange : public PageDownload {
protected:
    // A font of the first two zones; glyph k holds the bytes k, k+1, ... of its 32.
    std::string Font(int zones = 2)
    {
        Bytes font(size_t(zones) * 94 * 32);
        for (size_t i = 0; i < font.size(); ++i)
            font[i] = std::uint8_t(i / 32 + i % 32);
        return WriteFile("font.dat", font);
    }
    static Bytes Converted(long offset)
    {
        unsigned char in[32], out[32];
        for (int i = 0; i < 32; ++i)
            in[i] = std::uint8_t(offset / 32 + i);
        ConvertGlyph(in, out);
        return Bytes(out, out + 32);
    }
};

// The panel takes the glyphs by their slot in the character table: pairs the font has no glyph
// for (GBK beyond GB2312, a byte below 0xA1) keep their slots with blank glyphs.
TEST_F(GlyphExchange, EightGlyphsAFrameEverySlotKept)
{
    options.fontPath = Font();
    // Ten characters of the font, with pairs outside it in slots 2 and 9.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 10; ++i)
        pairs.emplace_back(0xA1 + i / 5, 0xA1 + i);
    pairs.insert(pairs.begin() + 2, {0x81, 0x40});
    pairs.insert(pairs.begin() + 9, {0xB0, 0x41});
    std::string chars;
    for (const auto& [b0, b1] : pairs)
        chars += {char(b0), char(b1)};
    RunGlyphExchange(chars.c_str(), 3000, ui, options);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x05, 0x10}));
    const auto frames = panel.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1][2], 8);
    EXPECT_EQ(frames[2][2], 4);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Bytes& f = frames[1 + i / 8];
        const Bytes glyph(f.begin() + 3 + std::ptrdiff_t(i % 8) * 32, f.begin() + 3 + std::ptrdiff_t(i % 8 + 1) * 32);
        const long offset = GlyphFileOffset(std::uint8_t(pairs[i].first), std::uint8_t(pairs[i].second));
        EXPECT_EQ(glyph, offset < 0 ? Bytes(32, 0) : Converted(offset)) << i;
    }
    // The second frame is zero past its four glyphs.
    for (size_t i = 3 + 4 * 32; i < 259; ++i)
        ASSERT_EQ(frames[2][i], 0) << i;
}

TEST_F(GlyphExchange, EmptyTableMissingOrShortFontRefusals)
{
    options.fontPath = Font();
    RunGlyphExchange("", 3000, ui, options);
    EXPECT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x10}));
    EXPECT_EQ(panel.Frames()[1][2], 0);

    // Missing font, a font too short for the character, and a FIFO or a device in its place
    // (refused without waiting on it): a message, nothing sent.
    testcommon::FifoGuard fifo(dir.filePath("fifo.dat").toStdString());
    ASSERT_TRUE(fifo.Made());
    for (const std::string& font : {dir.filePath("none.dat").toStdString(), Font(1), fifo.Path(), std::string("/dev/zero")}) {
        PtyPanel peer(PtyPanel::Dialect::Pages);
        options.portName = peer.Bind(1);
        options.fontPath = font;
        FakeUi answers;
        RunGlyphExchange("\xB0\xA1", 3000, answers, options);
        EXPECT_EQ(answers.fileErrors, std::vector<std::string>{font});
        ASSERT_TRUE(peer.Settle());
        EXPECT_TRUE(peer.Frames().empty());
    }

    // A refused frame: 61210, and the end frame still goes out.
    PtyPanel refusing(PtyPanel::Dialect::Pages);
    options.portName = refusing.Bind(1);
    options.fontPath = Font();
    refusing.SetFault(PtyPanel::Fault::Refused, 1);
    FakeUi answers;
    RunGlyphExchange("\xA1\xA1", 3000, answers, options);
    EXPECT_EQ(answers.messages, std::vector<int>{kMsgPageRefused});
    EXPECT_EQ(refusing.Functions(), (std::vector<int>{0x02, 0x05, 0x10}));
}

} // namespace
