// The line chart's own page: samples and width, the sampling interval, the preview points that
// follow the scales, and the edits that reach the saved file.
#include "ChartPageFixture.h"

#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "model/ProjectLoader.h"
#include "platform/CFile.h"

#include <functional>
#include <numeric>

using namespace chartfx;

namespace {

using LineChartPage = ChartPageTest<CLineChartPropDlg>;
constexpr int kSamples = CLineChartPropDlg::kSamples, kInterval = CLineChartPropDlg::kInterval;

// A chart of n samples holds n + 1 points: 0, then two thirds, one third, one half and one third
// of the full scale, the last two repeating. For 65535 the half is cut to 32767; for 300 and six
// samples the points are 0, 200, 100, 150, 100, 150, 100.
TEST_F(LineChartPage, ANewChartShowsItsZigzag)
{
    CChartElement* chart = Load();
    EXPECT_EQ(chart->m_samples, (std::vector<int>{0, 43690, 21845, 32767, 21845}));
    EXPECT_EQ(Text(kSamples), "4");
    EXPECT_EQ(Text(kInterval), "2");
    EXPECT_EQ(Text(1040), "56");
    EXPECT_EQ(Text(1070), "1");
    EXPECT_TRUE(page->IsDlgButtonChecked(1079));
    Type(1066, "300");
    Type(kSamples, "6");
    EXPECT_EQ(chart->m_samples, (std::vector<int>{0, 200, 100, 150, 100, 150, 100}));
}

// A chart needs its sample count plus 2 in width, so 60 samples widen it to 62. Fewer samples
// never narrow it again, and 190 samples take the whole panel width of 192.
TEST_F(LineChartPage, SamplesWidenTheChartWithinThePanel)
{
    CChartElement* chart = Load();
    Type(kSamples, "60");
    EXPECT_EQ(chart->m_nSamples, 60);
    EXPECT_EQ(chart->GetSize().width(), 62);
    EXPECT_EQ(Text(1040), "62");
    EXPECT_EQ(chart->m_samples.size(), 61u);
    EXPECT_TRUE(Modified());
    Type(kSamples, "10");
    EXPECT_EQ(chart->GetSize().width(), 62);
    EXPECT_EQ(chart->m_samples.size(), 11u);
    Type(kSamples, "190");
    EXPECT_EQ(chart->GetSize().width(), 192);

    // At X = 1, 190 samples do not fit; below 2 none are taken. The text stays until the
    // focus leaves.
    chart = Load(ChartSetup().At(1, 0));
    for (const char* refused : {"190", "1"}) {
        SCOPED_TRACE(refused);
        Type(kSamples, refused);
        EXPECT_EQ(chart->m_nSamples, 4);
        EXPECT_EQ(chart->GetSize().width(), 56);
        EXPECT_EQ(Text(kSamples), refused);
        EXPECT_FALSE(Modified());
        // Leaving the edit is what puts the stored count back in place of the refused text.
        Leave(kSamples);
        EXPECT_EQ(Text(kSamples), "4");
    }
    // An empty text is no number, so unlike 190 or 1 it brings a message and is replaced at once.
    Type(kSamples, "");
    EXPECT_EQ(messages, QStringList{CDataExchange::NotANumberText()});
    EXPECT_EQ(Text(kSamples), "4");
    // The ends that fit at X = 1 are taken: 189 (the chart up to the panel's edge) and 2.
    Type(kSamples, "189");
    EXPECT_EQ(chart->m_nSamples, 189);
    EXPECT_EQ(chart->GetSize().width(), 191);
    Type(kSamples, "2");
    EXPECT_EQ(chart->m_nSamples, 2);
}

// Width 20 leaves room for 18 samples, that is 19 points. The newest are at the end of the vector,
// so of 0 to 30 the points 12 to 30 remain.
TEST_F(LineChartPage, ANarrowerWidthDropsTheOldestSamples)
{
    CChartElement* chart = Load(ChartSetup().Samples(30));
    chart->m_samples.resize(31);
    // Numbering the points shows which end is dropped, not just how many are left.
    std::iota(chart->m_samples.begin(), chart->m_samples.end(), 0);
    Type(1040, "20");
    EXPECT_EQ(chart->GetSize().width(), 20);
    EXPECT_EQ(chart->m_nSamples, 18);
    EXPECT_EQ(Text(kSamples), "18");
    std::vector<int> newest(19);
    std::iota(newest.begin(), newest.end(), 12);
    EXPECT_EQ(chart->m_samples, newest);
    // A width that leaves room keeps them.
    Type(1040, "40");
    EXPECT_EQ(chart->m_nSamples, 18);
    EXPECT_EQ(chart->m_samples, newest);
}

// Accepts 1 to 65535, both ends included. A number outside returns to 2 without a message and
// without waiting for the focus to leave; only the empty text brings a message.
TEST_F(LineChartPage, AnIntervalOutsideItsRangeIsRefusedAtOnce)
{
    struct Case {
        const char* text;
        int interval;
        const char* shown;
        bool modified;
        bool message;
    };
    const Case cases[] = {
        {"65535", 65535, "65535", true, false}, {"1", 1, "1", true, false},    {"65536", 2, "2", false, false},
        {"0", 2, "2", false, false},            {"-3", 2, "2", false, false}, {"", 2, "2", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new chart for each case, so every refusal falls back to the default of 2.
        CChartElement* chart = Load();
        Type(kInterval, c.text);
        EXPECT_EQ(chart->m_nInterval, c.interval);
        EXPECT_EQ(Text(kInterval), c.shown);
        EXPECT_EQ(Modified(), c.modified);
        EXPECT_EQ(messages.size(), c.message ? 1 : 0);
    }
}

// Every accepted scale or sample count, type, register count, HEX/BCD and 有符号数 refills the
// preview points from the scales; 十进制 and the other edits leave them.
TEST_F(LineChartPage, PreviewPointsFollowTheScalesButNotDecimal)
{
    // One edit and whether it refills the points. The chart is part of the case because the
    // decimal click has to start from HEX to be a change.
    struct Case {
        const char* what;
        ChartSetup chart;
        std::function<void()> step;
        bool rebuilt;
    };
    // Choosing the type already in force still refills the points, while a full scale of 70000,
    // too large for one 16-bit register, is refused and leaves them.
    const Case cases[] = {
        {"full scale", ChartSetup(), [this] { Type(1066, "300"); }, true},
        {"zero scale", ChartSetup(), [this] { Type(1067, "10"); }, true},
        {"refused full scale", ChartSetup(), [this] { Type(1066, "70000"); }, false},
        {"full scale up-down", ChartSetup(), [this] { Spin(1081, -1); }, true},
        {"samples", ChartSetup(), [this] { Type(kSamples, "6"); }, true},
        {"type", ChartSetup(), [this] { ChooseText(1088, LoadStr(61300)); }, true},
        {"the same type", ChartSetup(), [this] { ChooseText(1088, LoadStr(61299)); }, true},
        {"register count", ChartSetup(), [this] { Type(1070, "2"); }, true},
        {"group", ChartSetup(), [this] { ChooseText(1089, "N"); }, true},
        {"HEX/BCD", ChartSetup(), [this] { Click(1080); }, true},
        {"signed", ChartSetup(), [this] { Click(1083); }, true},
        {"decimal", ChartSetup().Mode(HEX), [this] { Click(1079); }, false},
        {"interval", ChartSetup(), [this] { Type(kInterval, "5"); }, false},
        {"station", ChartSetup(), [this] { Type(1061, "5"); }, false},
        {"position", ChartSetup(), [this] { Type(1029, "5"); }, false},
    };
    // Three sevens cannot come from a refill: a default chart of 4 samples gets five points,
    // starting with 0.
    const std::vector<int> marker{7, 7, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChartElement* chart = Load(c.chart);
        // Planted after Load and before the step, so a surviving marker proves that the step did
        // not refill.
        chart->m_samples = marker;
        c.step();
        if (c.rebuilt)
            EXPECT_EQ(chart->m_samples, PreviewOf(*chart));
        else
            EXPECT_EQ(chart->m_samples, marker);
    }
}

// Two registers on a 16-bit group stay two when the count is typed again; a 32-bit chart
// always has one.
TEST_F(LineChartPage, ACountTypedAgainKeepsTwoRegisters)
{
    // Two 16-bit registers reach 4294967295. Typing 2 again must not reset that scale; going down
    // to 1 brings it to 65535.
    CChartElement* chart = Load(ChartSetup().Count(2).Scales(0, 4294967295LL));
    Type(1070, "2");
    EXPECT_EQ(chart->m_nLineRegCount, 2);
    EXPECT_EQ(Text(1066), "4294967295");
    EXPECT_EQ(chart->m_nRegCount, 1);  // the bar graph's count is not the line chart's
    Type(1070, "1");
    EXPECT_EQ(chart->m_nLineRegCount, 1);
    EXPECT_EQ(Text(1066), "65535");
    chart = Load(ChartSetup().Wide32());
    // A 32-bit value already fills the chart's single register, so the 2 is turned back into 1 in
    // the element and in the edit.
    Type(1070, "2");
    EXPECT_EQ(chart->m_nLineRegCount, 1);
    EXPECT_EQ(Text(1070), "1");
}

// The first click makes the chart unsigned, where 65535 is in range and stays. The second makes it
// signed again and raises the full scale to 2147483647, the largest signed 32-bit value, so the
// two clicks do not cancel out.
TEST_F(LineChartPage, SignedThirtyTwoBitFullScaleOf65535WidensWhenSignedAgain)
{
    CChartElement* chart = Load(ChartSetup().Mode(SIG).Wide32().Scales(0, 65535));
    Click(1083);
    EXPECT_EQ(Text(1066), "65535");
    Click(1083);
    EXPECT_EQ(Text(1066), "2147483647");
    EXPECT_EQ(chart->m_nFull, 2147483647);
}

// Makes the edits through the page, saves to bytes in memory and loads them into a second
// document, so the checks see only what the file format carried over.
TEST_F(LineChartPage, EditsReachTheSavedFile)
{
    ProgramDir dir(Table());
    CChartElement* chart = Load(ChartSetup().At(4, 2).Name("D9"));
    Type(kSamples, "30");
    Type(kInterval, "600");
    Type(1070, "2");
    // Signed is switched on before the -5 is typed, and after the count of 2, so the scales are
    // those of a signed 32-bit value.
    Click(1083);
    Type(1067, "-5");
    ASSERT_EQ(chart->m_nLineRegCount, 2);

    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    ASSERT_FALSE(bytes.empty());
    CKelmTextDoc back;
    CFile f;
    f.OpenBytes(bytes);
    ASSERT_EQ(LoadProject(back, f), 1);
    // The size is asserted before the first element is taken.
    ASSERT_EQ(back.GetScreens()[0].elements.size(), 1u);
    auto* read = static_cast<CChartElement*>(back.GetScreens()[0].elements[0].element);
    EXPECT_TRUE(read->IsLineChart());
    EXPECT_EQ(read->m_nSamples, 30);
    EXPECT_EQ(read->m_nInterval, 600);
    EXPECT_EQ(read->m_nLineRegCount, 2);
    EXPECT_EQ(read->m_strName, "D9");
    EXPECT_TRUE(read->IsSigned());
    EXPECT_EQ(read->m_nZero, -5);
    // Never typed: it follows from two registers and the signed mode.
    EXPECT_EQ(read->m_nFull, 2147483647);
    // 30 samples need a width of 32, which the default 56 already covers, so the size is
    // unchanged.
    EXPECT_EQ(read->GetSize(), QSize(56, 48));
    // The expected points are worked out from the loaded chart's own scales and sample count, so
    // they have to agree with what was read.
    EXPECT_EQ(read->m_samples, PreviewOf(*read));
}

}  // namespace
