// The download pass against a panel on a pseudo-terminal: the frames it sends, every failure
// of the link with its message, the failures before and after the start frame, and a download
// that works after each of them.
#include "common/DownloadFixture.h"
#include "common/DocFields.h"

#include "common/PtyPanel.h"
#include "download/PanelLink.h"
#include "model/AlarmBlocks.h"
#include "res/StringTable.h"

#include <chrono>
#include <functional>

using namespace dltest;
using namespace std::chrono_literals;
using F = PtyPanel::Fault;

namespace {

// The last two bytes are the CRC of the first two, low byte first, by the same calculation as in
// ExpectedFrames: 1, 2 gives 0xE181 and goes out as 81 E1. A change to the first two bytes needs a
// new pair.
const Bytes kStart = B({1, 2, 0x81, 0xE1});
const Bytes kEnd = B({1, 0x10, 1, 0xEC});

// GoogleTest builds a new fixture for each test, so panel, state and character table start fresh
// there. Within a test they last from one Run to the next, so ExpectWorkingDownload also shows
// that a failed run left nothing in them that spoils the following one.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(panel.Ready());
        // The panel's port and options.portNumber have to agree; a test that moves to another port
        // changes both.
        panel.Bind(3);
        options.appDir = folder.root;
        options.portNumber = 3;
        options.readTimeoutMs = kSilenceTimeoutMs;
        options.wireTimeAllowed = false;
        options.pauseAfterStartMs = 0;
    }

    // A project of a few screens with texts, registers and a picture: about 3 data frames.
    void FillProject(CKelmTextDoc& doc)
    {
        Prepare(doc);
        const int s = 1;
        Put(doc, s, ELEM_TEXT, StaticText(Gbk("温度")), 0, 0);
        Put(doc, s, ELEM_REGISTER, Register("D", "D1"), 40, 0)->SetSettable(1);
        Put(doc, s, ELEM_LAMP, Lamp("M", "M3"), 80, 0);
        PictureBitmap bm;
        bm.bmBitsPixel = 32;
        Bytes pixels(48 * 16 * 4, 0);
        auto* pic = new CPictureElement;
        pic->Assign(48, 16, 0, 0, bm, pixels.data(), pixels.size());
        Put(doc, s, ELEM_PICTURE, pic, 0, 32);
        // The cases that spoil key targets do it on this second screen. Screen 1 keeps the four
        // elements above, a number the write-back test counts on.
        AddScreen(doc, 2, 1, 1);
    }

    // Both pointers may be null; the callbacks are set all the same and then drop what they are
    // told.
    DownloadResult Run(CKelmTextDoc& doc, std::vector<int>* positions = nullptr, std::pair<int, int>* range = nullptr)
    {
        // The character table works on the fixture's own array and counter, so a test can still
        // read `count` after this object is gone.
        CCharTable chars(table.data(), &count);
        DownloadProgress progress;
        progress.setRange = [range](int low, int high) {
            if (range)
                *range = {low, high};
        };
        progress.setPos = [positions](int pos) {
            if (positions)
                positions->push_back(pos);
        };
        return RunDownload(doc, chars, state, options, progress);
    }

    // The frames a download of `result` sends: start, data, header, end.
    static std::vector<Bytes> ExpectedFrames(const DownloadResult& result)
    {
        std::vector<Bytes> frames{kStart};
        Bytes padded = result.image;
        // Rounds up to whole pages filled with zeros: 1 byte becomes 128, 128 stay 128, 129 become
        // 256.
        padded.resize((padded.size() + 127) / 128 * 128, 0);
        const auto page = [](int address, const std::uint8_t* payload) {
            // Six bytes of head and 128 of payload; with the CRC a page frame is 136 bytes long.
            // The address is sent high byte first, unlike the CRC.
            Bytes f = B({1, 5, address >> 8, address, 0, 64});
            f.insert(f.end(), payload, payload + 128);
            // CRC-16 as Modbus uses it, over head and payload. It is worked out here bit by bit,
            // so the expected frames do not depend on the download's own code.
            unsigned crc = 0xFFFF;
            for (std::uint8_t c : f) {
                crc ^= c;
                for (int i = 0; i < 8; ++i)
                    crc = (crc >> 1) ^ ((crc & 1) ? 0xA001u : 0u);
            }
            return f + B({int(crc & 0xFF), int(crc >> 8)});
        };
        // The image starts at 0x800, right behind the 2048 bytes of the header, so its second page
        // goes to 0x880.
        for (size_t k = 0; k < padded.size(); k += 128)
            frames.push_back(page(0x800 + int(k), padded.data() + k));
        // 2048 / 128 = 16 header pages, at 0 to 0x780. They follow the image although their
        // addresses are lower. The loop reads all 2048 bytes, so a shorter header must not get
        // here.
        for (int h = 0; h < 2048; h += 128)
            frames.push_back(page(h, result.header.data() + h));
        frames.push_back(kEnd);
        return frames;
    }

    // A download of a fresh project that must go through whole.
    void ExpectWorkingDownload()
    {
        // Drops what the panel saw before; otherwise the comparison of all its frames below would
        // include those of the failed run.
        panel.Reset();
        CKelmTextDoc doc;
        FillProject(doc);
        const DownloadResult r = Run(doc);
        // ExpectedFrames reads the whole header: only a download that went through has one.
        ASSERT_TRUE(r.Succeeded()) << r.failure.message;
        // A fatal assertion leaves only this helper, so a calling loop still goes on with its next
        // case.
        ASSERT_TRUE(panel.WaitFrames(int(ExpectedFrames(r).size()), 2s));
        EXPECT_EQ(panel.Frames(), ExpectedFrames(r));
    }

    ProgramFolder folder;
    PtyPanel panel;
    DownloadOptions options;
    DownloadState state;
    std::array<char, CCharTable::kBytes> table{};
    int count = 0;
};

} // namespace

TEST_F(DownloadTest, SendsTheCompiledImageInOrder)
{
    CKelmTextDoc doc;
    FillProject(doc);
    std::vector<int> positions;
    std::pair<int, int> range;
    const DownloadResult r = Run(doc, &positions, &range);
    ASSERT_TRUE(r.Succeeded()) << r.failure.message;
    EXPECT_EQ(r.endMessage, 0);

    // The image is the compile's, sent in 128-byte pages after the start frame, then the header.
    CKelmTextDoc again;
    FillProject(again);
    const Compiled c = Compile(again);
    EXPECT_TRUE(SameBytes(r.image, c.image));
    EXPECT_TRUE(SameBytes(r.header, c.header));
    const std::vector<Bytes> expected = ExpectedFrames(r);
    ASSERT_TRUE(panel.WaitFrames(int(expected.size()), 2s));
    EXPECT_EQ(panel.Frames(), expected);
    EXPECT_EQ(panel.BadFrames(), 0);

    // The bar counts the frames sent.
    const int frames = int(expected.size()) - 2;
    EXPECT_EQ(r.frames, frames);
    EXPECT_EQ(range, std::make_pair(0, frames));
    // Positions run from 0 to `frames`, both included, which makes one more than there are frames.
    // The start and end frames do not move the bar.
    ASSERT_EQ(positions.size(), size_t(frames + 1));
    for (int i = 0; i <= frames; ++i)
        EXPECT_EQ(positions[size_t(i)], i);

    // What the download leaves: the library's entry points and the characters met.
    EXPECT_TRUE(state.entryPoints.IsComplete());
    // The two characters of the static text in FillProject.
    EXPECT_EQ(count, 2);
}

TEST_F(DownloadTest, EveryFaultOfTheLinkEndsInItsMessage)
{
    CKelmTextDoc probe;
    FillProject(probe);
    const DownloadResult probed = Run(probe);
    ASSERT_TRUE(probed.Succeeded()) << probed.failure.message;
    // Each case below builds the same project, so the frame numbers found with this run hold for
    // all of them.
    const int frames = int(ExpectedFrames(probed).size());
    // Frames are numbered from 0, the start frame. With 3 data pages there are 1 + 3 + 16 + 1 =
    // 21: frame 1 is the first data page, 10 a header page and 20 the end frame.
    const int middle = frames / 2, last = frames - 1;
    ASSERT_GT(middle, 1);

    struct Case {
        F fault;
        int frame;
        int message;
    };
    // Silence, a cut answer and a bad CRC share one message, a wrong function has its own. Both
    // change when it is the end frame that fails.
    const Case cases[] = {
        {F::Silent, 1, 61213}, {F::Cut, 1, 61213}, {F::BadCrc, 1, 61213}, {F::WrongFunction, 1, 61210},
        {F::Silent, middle, 61213}, {F::Cut, middle, 61213}, {F::BadCrc, middle, 61213}, {F::WrongFunction, middle, 61210},
        {F::Silent, last, 61214}, {F::Cut, last, 61214}, {F::BadCrc, last, 61214}, {F::WrongFunction, last, 61385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fault " << int(c.fault) << " at frame " << c.frame);
        panel.Reset();
        panel.SetFault(c.fault, c.frame);
        CKelmTextDoc doc;
        FillProject(doc);
        const DownloadResult r = Run(doc);
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.failure.message, c.message);
        EXPECT_EQ(r.failure.text, LoadStr(c.message));
        EXPECT_EQ(r.endMessage, 0);
        // A failed page is followed by an end frame; a failed end frame by nothing.
        const int seen = c.frame == last ? frames : c.frame + 2;
        ASSERT_TRUE(panel.WaitFrames(seen, 2s));
        // An exact count also shows that a failed page is not sent again: a fault at frame 1
        // leaves start, page and end, 3 frames.
        EXPECT_EQ(panel.FrameCount(), seen);
        EXPECT_EQ(panel.Frames().back(), kEnd);
        ExpectWorkingDownload();
    }
}

TEST_F(DownloadTest, UnansweredStartFrameIsTriedFiveTimesAndSendsNoEnd)
{
    panel.SetFault(F::Silent, 0, -1);
    CKelmTextDoc doc;
    FillProject(doc);
    const DownloadResult r = Run(doc);
    EXPECT_EQ(r.failure.message, 61213);
    ASSERT_TRUE(panel.WaitFrames(5, 2s));
    // Five start frames and no kEnd among them. Only the start frame is repeated; one silent
    // answer to a page already ends the download.
    EXPECT_EQ(panel.Frames(), std::vector<Bytes>(5, kStart));
    ExpectWorkingDownload();
}

// A segment of `count` alarms on the coils M<first>.. (the group ends at M99), as the alarm
// list keeps it when an element put back at the end of the group binds it there.
static void AlarmsFrom(CKelmTextDoc& doc, int first, int count)
{
    AlarmSegment seg{"1", "0", "M", std::to_string(first), 1, {}};
    for (int i = 0; i < count; ++i)
        seg.entries.push_back({"", "A" + std::to_string(i)});
    // An empty entry closes the list, so 10 alarms make 11 entries.
    seg.entries.push_back({});
    Fields(doc).m_alarmSegments = {seg};
    // Comes last because the blocks are derived from the segments set above.
    BuildAlarmBlocks(Fields(doc));
}

TEST_F(DownloadTest, FailuresBeforeThePanelSendNothing)
{
    // Alarms that end on the group's last element go through.
    CKelmTextDoc last;
    FillProject(last);
    // M90 to M99. The last case of the table below takes one alarm more, which would need M100.
    AlarmsFrom(last, 90, 10);
    ASSERT_EQ(Fields(last).m_alarmBlocks.size(), 1u);
    EXPECT_TRUE(Run(last).Succeeded());
    panel.Reset();

    CKelmTextDoc good;
    FillProject(good);
    ASSERT_TRUE(Run(good).Succeeded());
    // A copy from a good run; each failing case must leave the entry points as they are here.
    const ProtocolEntryPoints before = state.entryPoints;

    struct Case {
        const char* name;
        std::function<void(CKelmTextDoc&)> spoil;
        int message;
    };
    const Case cases[] = {
        {"no such library", [](CKelmTextDoc& d) { Fields(d).m_strDllName = "None.dll"; }, 61243},
        {"an export missing", [](CKelmTextDoc& d) { Fields(d).m_strDllName = "Broken Protocol.dll"; }, 61243},
        {"port that does not open", [this](CKelmTextDoc&) { setenv("QUARN_COM3", (folder.root + "none").c_str(), 1); }, 61208},
        {"binding refused", [](CKelmTextDoc& d) { Put(d, 1, ELEM_LAMP, Lamp("M", "M500")); }, 61269},
        {"up-key target missing", [](CKelmTextDoc& d) { ProjectBuilder(d).Screen(2).Targets(7, 1).Current(1); }, 61253},
        {"alarms past the end of their group", [](CKelmTextDoc& d) { AlarmsFrom(d, 90, 11); }, 61289},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.Reset();
        CKelmTextDoc doc;
        FillProject(doc);
        c.spoil(doc);
        const DownloadResult r = Run(doc);
        // One case points the port's environment variable at a path that does not exist. Without
        // binding again the working download below would fail too.
        panel.Bind(3);
        EXPECT_EQ(r.failure.message, c.message);
        // No frame is expected, so WaitFrames has no number to wait for; the zero is tested once
        // the panel has settled.
        ASSERT_TRUE(panel.Settle());
        EXPECT_EQ(panel.FrameCount(), 0);
        EXPECT_EQ(state.entryPoints.m_pfnReadBit, before.m_pfnReadBit);
        ExpectWorkingDownload();
    }
    // The screen number stands between the two texts.
    CKelmTextDoc doc;
    FillProject(doc);
    // Here the second target, the down key's, is the missing one; the case above spoils the first.
    ProjectBuilder(doc).Screen(2).Targets(1, 7).Current(1);
    EXPECT_EQ(Run(doc).failure.text, QStringLiteral("画面2上的下键至画面号不存在!"));
}

TEST_F(DownloadTest, FailuresAfterTheStartFrameSendTheEndFrame)
{
    struct Case {
        const char* name;
        std::function<void(CKelmTextDoc&)> spoil;
        LANGID language;
        int message;
    };
    // More than 0x9000 bytes: 1100 characters take 35202 bytes of glyphs and 2200 in texts.
    const auto large = [](CKelmTextDoc& d) {
        std::string text;
        // Each i gives another byte pair: 93 is B0 FE, 94 is B1 A1. That matters because a
        // repeated character would add no glyph and the image would stay smaller.
        for (int i = 0; i < 1100; ++i) {
            text += char(0xB0 + i / 94);
            text += char(0xA1 + i % 94);
            // A text is put down at 12 characters; the second condition catches the rest, as 1100
            // = 91 * 12 + 8. Together that is 37402 bytes against a limit of 36864.
            if (text.size() == 24 || i == 1099) {
                Put(d, 1, ELEM_TEXT, StaticText(text));
                text.clear();
            }
        }
    };
    const auto badControl = [](CKelmTextDoc& d) {
        Fields(d).m_bAutoChange = 1;
        Fields(d).m_strCtrlGroup = "D";
        Fields(d).m_strCtrlElement = "nothing";
    };
    // The case with both faults fixes the order: the size message wins, so the size is tested
    // before the control element. The one in traditional Chinese gets as far as the control
    // element, so that language is accepted.
    const Case cases[] = {
        {"system language neither Chinese", [](CKelmTextDoc&) {}, 0x0409, 61262},
        {"image too large", large, kLangChineseSimplified, 61262},
        {"image too large and a bad control element", [&](CKelmTextDoc& d) { large(d); badControl(d); }, kLangChineseSimplified, 61262},
        {"bad control element", badControl, kLangChineseTraditional, 61265},
        {"screen-saver screen missing", [](CKelmTextDoc& d) { Fields(d).m_nSaverAction = 0; Fields(d).m_nSaverScreen = 40; }, kLangChineseSimplified, 61264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.Reset();
        CKelmTextDoc doc;
        FillProject(doc);
        c.spoil(doc);
        options.language = c.language;
        const DownloadResult r = Run(doc);
        // Set back before the working download, which uses the same options and would be refused
        // with 0x0409.
        options.language = kLangChineseSimplified;
        EXPECT_EQ(r.failure.message, c.message);
        ASSERT_TRUE(panel.WaitFrames(2, 2s));
        // No page between the two: the whole image and header must be ready before the first data
        // is sent.
        EXPECT_EQ(panel.Frames(), (std::vector<Bytes>{kStart, kEnd}));
        ExpectWorkingDownload();
    }
}

TEST_F(DownloadTest, PortsAboveNineAndTheWriteBack)
{
    EXPECT_EQ(DownloadPortName(9), "COM9");
    // Windows opens ports above 9 only by their device path, hence the prefix.
    EXPECT_EQ(DownloadPortName(12), "\\\\.\\COM12");
    panel.Bind(12);
    options.portNumber = 12;

    // An empty static text on the current screen leaves the project, even when the download fails.
    CKelmTextDoc doc;
    FillProject(doc);
    Put(doc, 1, ELEM_TEXT, StaticText(""));
    Put(doc, 1, ELEM_LAMP, Lamp("M", "M500"));
    // Four elements from FillProject, the empty text and the lamp.
    ASSERT_EQ(doc.GetCurrentElements().size(), 6u);
    EXPECT_EQ(Run(doc).failure.message, 61269);
    // The screen list and the current elements must agree. Only the empty text goes; the lamp with
    // the refused binding stays.
    EXPECT_EQ(doc.GetScreens().front().elements.size(), 5u);
    EXPECT_EQ(doc.GetCurrentElements().size(), 5u);

    // A new project, since the first still holds the lamp on M500.
    CKelmTextDoc fine;
    FillProject(fine);
    EXPECT_TRUE(Run(fine).Succeeded());
    EXPECT_TRUE(panel.WaitFrames(1, 2s));
    // The environment belongs to the process and not to the fixture, so the variable would outlast
    // this test.
    unsetenv("QUARN_COM12");
}
