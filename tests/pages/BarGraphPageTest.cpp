// The bar graph's own page: loading, the direction that turns the bar, and the edits that
// reach the saved file.
#include "ChartPageFixture.h"

#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "model/ProjectLoader.h"
#include "platform/CFile.h"

#include <QComboBox>

using namespace chartfx;

namespace {

using BarGraphPage = ChartPageTest<CBarGraphPropDlg>;

// Each case goes through Load, which binds the chart and then clears the modified flag and the
// messages. The flag checked in the loop therefore covers the state left by reading the controls,
// not by the setup.
TEST_F(BarGraphPage, LoadingShowsTheChartInItsNumberMode)
{
    struct Case {
        const char* what;
        ChartSetup chart;
        const char* zero;
        const char* full;
    };
    // The scales are passed as 64-bit numbers and stored as 32-bit ints, so the same bits can read
    // differently. 0xFF9C is 65436 in the chart and shows as 65436 - 65536 = -100 in signed 16-bit
    // mode. 4294967295 is stored as -1 and must still show unsigned. With two registers, -1 and
    // 100000 show as full 32-bit numbers although the width stays 16.
    const Case cases[] = {
        {"unsigned 16", ChartSetup(), "0", "65535"},
        {"signed 16 as a file gives it", ChartSetup().Mode(SIG).Scales(0xFF9C, 0x7FFF), "-100", "32767"},
        {"signed 32", ChartSetup().Mode(SIG).Wide32().Scales(-100000, 100000), "-100000", "100000"},
        {"signed, two registers", ChartSetup().Mode(SIG).Count(2).Scales(-1, 100000), "-1", "100000"},
        {"hex", ChartSetup().Mode(HEX).Scales(0xAB, 0xFFFF), "AB", "FFFF"},
        {"unsigned 32", ChartSetup().Wide32().Scales(0, 4294967295LL), "0", "4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChartElement* chart = Load(c.chart);
        EXPECT_EQ(Text(1067), c.zero);
        EXPECT_EQ(Text(1066), c.full);
        EXPECT_EQ(page->IsDlgButtonChecked(1017), chart->IsHex());
        EXPECT_EQ(page->IsDlgButtonChecked(1018), !chart->IsHex());
        EXPECT_EQ(page->IsDlgButtonChecked(1022), chart->IsSigned());
        EXPECT_EQ(page->GetDlgItem(1022)->isEnabled(), !chart->IsHex());
        EXPECT_EQ(Text(1006), QString::number(chart->m_nRegCount));
        EXPECT_FALSE(Modified());
    }
    CChartElement* chart = Load(ChartSetup().At(30, 8).Size(24, 40).Direction(CChartElement::DirRight));
    // The station is set after Load has already bound the chart, so the page has to read the
    // element again before field 1004 can show 9.
    chart->SetStation(9);
    page->LoadFromElement();
    EXPECT_EQ(Text(1029), "30");
    EXPECT_EQ(Text(1030), "8");
    EXPECT_EQ(Text(1040), "24");
    EXPECT_EQ(Text(1041), "40");
    EXPECT_EQ(Text(1004), "9");
    // Combo rows count from 0 and directions from 1, so DirRight is row 3.
    EXPECT_EQ(page->Combo(CBarGraphPropDlg::kDirection)->currentIndex(), 3);
    EXPECT_EQ(Entries(CBarGraphPropDlg::kDirection), (QStringList{"向上", "向下", "向左", "向右"}));
}

// No Load call here: the fixture has created the page but bound nothing, so these are the values
// the fields have before any chart. Neither number-mode button is checked in that state.
TEST_F(BarGraphPage, ANewPageShowsItsInitialFields)
{
    EXPECT_EQ(Text(1029), "0");
    EXPECT_EQ(Text(1004), "1");
    EXPECT_EQ(Text(1006), "1");
    EXPECT_EQ(Text(1066), "65535");
    EXPECT_EQ(Text(1067), "0");
    EXPECT_FALSE(page->IsDlgButtonChecked(1017));
    EXPECT_FALSE(page->IsDlgButtonChecked(1018));
    EXPECT_EQ(page->Combo(CBarGraphPropDlg::kDirection)->currentIndex(), 0);
    EXPECT_EQ(Entries(1064), (QStringList{LoadStr(61299), LoadStr(61300)}));
    // Edits without a bound chart change nothing.
    Type(1029, "50");
    Click(1017);
    EXPECT_FALSE(Modified());
}

TEST_F(BarGraphPage, TurningTheBarSwapsItsSizeAndKeepsItOnThePanel)
{
    struct Case {
        const char* what;
        ChartSetup chart;
        int row;
        QSize size;
        QPoint pos;
        bool modified;
    };
    // The expected numbers come from a panel of 192 x 64. A 20 x 60 bar at x 170 becomes 60 x 20,
    // and 170 + 60 passes 192, so x drops to 132. A 100 x 20 bar would become 100 high, so its
    // height is cut to 64 and y goes to 0. Turning between up and down, or left and right, swaps
    // nothing.
    const Case cases[] = {
        {"up to left at the right edge", ChartSetup().Size(20, 60).At(170, 0), 2, {60, 20}, {132, 0}, true},
        {"up to right, higher than the panel", ChartSetup().Size(100, 20).At(0, 30), 3, {20, 64}, {0, 0}, true},
        {"left to up at the bottom", ChartSetup().Size(60, 20).At(0, 44).Direction(3), 0, {20, 60}, {0, 4}, true},
        {"up to down", ChartSetup().Size(20, 60).At(170, 0), 1, {20, 60}, {170, 0}, true},
        {"left to right", ChartSetup().Size(60, 20).At(10, 10).Direction(3), 3, {60, 20}, {10, 10}, true},
        {"the same direction", ChartSetup().Size(20, 60), 0, {20, 60}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChartElement* chart = Load(c.chart);
        Choose(CBarGraphPropDlg::kDirection, c.row);
        EXPECT_EQ(chart->GetDirection(), c.row + 1);
        EXPECT_EQ(chart->GetSize(), c.size);
        EXPECT_EQ(chart->GetPos(), c.pos);
        EXPECT_EQ(Text(1040), QString::number(c.size.width()));
        EXPECT_EQ(Text(1041), QString::number(c.size.height()));
        EXPECT_EQ(Text(1029), QString::number(c.pos.x()));
        EXPECT_EQ(Text(1030), QString::number(c.pos.y()));
        // Choosing the row that is already current must leave the project unmodified; the last
        // case covers that.
        EXPECT_EQ(Modified(), c.modified);
    }
}

TEST_F(BarGraphPage, EditsReachTheSavedFile)
{
    ProgramDir dir(Table());
    CChartElement* chart = Load(ChartSetup().Size(16, 48).At(10, 4).Name("D5"));
    Choose(CBarGraphPropDlg::kDirection, 2);  // left: 48 x 16
    Type(1006, "2");
    Type(1004, "12");
    // HEX is switched on before the scales are typed, because "ABCDEF" is a number only in that
    // mode and "10" has to mean 16. The register count is already 2 by then; 0xABCDEF needs 24
    // bits, more than one 16-bit register holds.
    Click(1017);
    Type(1066, "ABCDEF");
    Type(1067, "10");
    // Checked before saving, so that a wrong size found after loading points at the file and not
    // at the turn.
    ASSERT_EQ(chart->GetSize(), QSize(48, 16));

    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    ASSERT_FALSE(bytes.empty());
    CKelmTextDoc back;
    CFile f;
    f.OpenBytes(bytes);
    ASSERT_EQ(LoadProject(back, f), 1);
    // Must stop the test on failure, since the next line indexes the first element and casts it to
    // a chart without a check.
    ASSERT_EQ(back.GetScreens()[0].elements.size(), 1u);
    auto* read = static_cast<CChartElement*>(back.GetScreens()[0].elements[0].element);
    EXPECT_FALSE(read->IsLineChart());
    EXPECT_EQ(read->GetDirection(), CChartElement::DirLeft);
    EXPECT_EQ(read->GetSize(), QSize(48, 16));
    EXPECT_EQ(read->GetPos(), QPoint(10, 4));
    EXPECT_EQ(read->GetStation(), 12);
    EXPECT_EQ(read->m_nRegCount, 2);
    EXPECT_EQ(read->m_strGroup, "D");
    EXPECT_EQ(read->m_strName, "D5");
    EXPECT_TRUE(read->IsHex());
    EXPECT_EQ(read->m_nFull, 0xABCDEF);
    EXPECT_EQ(read->m_nZero, 0x10);
}

}  // namespace
