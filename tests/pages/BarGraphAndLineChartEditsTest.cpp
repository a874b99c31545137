// Typed edits that the bar-graph and line-chart pages judge alike: each row types one text into
// one edit of a freshly bound chart and names the chart's field afterwards, the message, the
// edit's text and whether the project became modified. Rows marked for one page only hold
// where the two differ.
#include "ChartPageFixture.h"

#include <climits>
#include <functional>

using namespace chartfx;

namespace {

using Field = std::function<long long(const CChartElement&)>;

// These readers all return long long, so that one function type serves every row and 32-bit limits
// fit.
long long X(const CChartElement& c) { return c.GetPos().x(); }
long long Y(const CChartElement& c) { return c.GetPos().y(); }
long long W(const CChartElement& c) { return c.GetSize().width(); }
long long H(const CChartElement& c) { return c.GetSize().height(); }
long long Station(const CChartElement& c) { return c.GetStation(); }
// The two chart kinds keep their register count in different members, so the kind decides which
// one is read.
long long Count(const CChartElement& c) { return c.IsLineChart() ? c.m_nLineRegCount : c.m_nRegCount; }
long long Full(const CChartElement& c) { return c.m_nFull; }
long long Zero(const CChartElement& c) { return c.m_nZero; }

// Edits whose number differs between the pages.
constexpr int STATION = -10, COUNT = -11;
// Messages: the framework's number message, its range messages.
constexpr int NUM = -1, R255 = -2, R12 = -3;
// Tells which page a row is meant for; rows that leave it out run on both.
enum Only { Both, Bar, Line };

// One typed edit and what must hold afterwards. The chart is a recipe and not an element, so each
// row starts from a new one.
struct EditCase {
    const char* what;
    ChartSetup chart;
    // A control id, or STATION or COUNT where the two pages have different ids for the same edit.
    int id;
    const char* text;
    Field field;
    long long expected;
    // 0 when no message may appear, otherwise one of the negative markers that Run turns into the
    // text.
    int message;
    // What the edit shows afterwards; it can differ from the element's value, since a refused size
    // stays visible.
    const char* shown;
    bool modified;
    Only only = Both;
};

// The size makes the edges easy to reckon: x may reach 176, since 176 + 16 = 192, and y may reach
// 16, since 16 + 48 = 64. The size rows use the same edges, for example height 54 at y 10.
ChartSetup Chart() { return ChartSetup().Size(16, 48); }

// Full and zero scales are stored in 32 bits, so the unsigned top 4294967295 is expected as -1.
// "00FF" is refused because 255 has three decimal digits and the text four characters; the edit
// then shows the old 16 as "10". A lone minus counts as 0 but stays as typed. A typed full scale
// may lie below the zero scale, as in the last row, which the up-downs do not allow.
const EditCase kEdits[] = {
    // Position: marked modified also when refused; a refused value shows the old one at once.
    {"x to the edge", Chart(), 1029, "176", X, 176, 0, "176", true},
    {"x past the edge", Chart(), 1029, "177", X, 0, 0, "0", false},
    {"x emptied", Chart().At(20, 0), 1029, "", X, 20, NUM, "20", false},
    {"x negative", Chart().At(20, 0), 1029, "-5", X, 20, 0, "20", false},
    {"y to the edge", Chart(), 1030, "16", Y, 16, 0, "16", true},
    {"y past the edge", Chart(), 1030, "17", Y, 0, 0, "0", false},
    // Size: a refused size stays typed until the edit loses the focus.
    {"width to the edge", Chart().At(16, 0), 1040, "176", W, 176, 0, "176", true},
    {"width past the edge", Chart().At(16, 0), 1040, "177", W, 16, 0, "177", false},
    {"width 15", Chart(), 1040, "15", W, 16, 0, "15", false},
    {"height to the edge", Chart().At(0, 10).Size(16, 20), 1041, "54", H, 54, 0, "54", true},
    {"height past the edge", Chart().At(0, 10).Size(16, 20), 1041, "55", H, 20, 0, "55", false},
    {"height 15", Chart(), 1041, "15", H, 48, 0, "15", false},
    // Station: the framework's range 1..255.
    {"station 255", Chart(), STATION, "255", Station, 255, 0, "255", true},
    {"station 0", Chart(), STATION, "0", Station, 1, R255, "1", false},
    {"station 256", Chart(), STATION, "256", Station, 1, R255, "1", false},
    {"station emptied", Chart(), STATION, "", Station, 1, NUM, "1", false},
    // Register count: 2 needs the register at the next address.
    {"count 2 with a next register", Chart(), COUNT, "2", Count, 2, 0, "2", true},
    {"count 2 on the last register", Chart().Name("D63"), COUNT, "2", Count, 1, 0, "1", false},
    {"count 2 on a 32-bit group", Chart().Wide32(), COUNT, "2", Count, 1, 0, "1", false},
    {"count 1 after 2", Chart().Count(2), COUNT, "1", Count, 1, 0, "1", true},
    {"count 2 again", Chart().Count(2), COUNT, "2", Count, 2, 0, "2", true},
    {"count 3, bar", Chart(), COUNT, "3", Count, 1, R12, "1", false, Bar},
    {"count 3, line", Chart(), COUNT, "3", Count, 1, 0, "1", false, Line},
    {"count 3 when it is 2, line", Chart().Count(2), COUNT, "3", Count, 2, 0, "2", true, Line},
    // Scales, signed.
    {"signed 16 above", Chart().Mode(SIG).Scales(0, 32767), 1066, "40000", Full, 32767, 0, "32767", false},
    {"signed lone minus", Chart().Mode(SIG).Scales(0, 100), 1066, "-", Full, 0, 0, "-", true},
    {"signed 16 bottom", Chart().Mode(SIG), 1067, "-32768", Zero, -32768, 0, "-32768", true},
    {"signed 32 top", Chart().Mode(SIG).Wide32(), 1066, "2147483647", Full, INT_MAX, 0, "2147483647", true},
    {"signed 32 above", Chart().Mode(SIG).Wide32().Scales(0, 5), 1066, "2147483648", Full, 5, 0, "5", false},
    {"signed 32 bottom", Chart().Mode(SIG).Wide32(), 1067, "-2147483648", Zero, INT_MIN, 0, "-2147483648", true},
    {"signed 32 below", Chart().Mode(SIG).Wide32(), 1067, "-2147483649", Zero, 0, 0, "0", false},
    {"signed 32 eleven characters", Chart().Mode(SIG).Wide32(), 1067, "-1999999999", Zero, -1999999999, 0, "-1999999999", true},
    // HEX: kept as typed; no longer than its value's decimal form.
    {"hex FFFF", Chart().Mode(HEX).Scales(0, 16), 1066, "FFFF", Full, 65535, 0, "FFFF", true},
    {"hex 1FFFF", Chart().Mode(HEX).Scales(0, 16), 1066, "1FFFF", Full, 16, 0, "10", false},
    {"hex lower case", Chart().Mode(HEX).Scales(0, 16), 1066, "ff", Full, 255, 0, "ff", true},
    {"hex 00FF", Chart().Mode(HEX).Scales(0, 16), 1066, "00FF", Full, 16, 0, "10", false},
    {"hex 0FFFF", Chart().Mode(HEX).Scales(0, 16), 1066, "0FFFF", Full, 65535, 0, "0FFFF", true},
    {"hex 32 FFFFFFFF", Chart().Mode(HEX).Wide32(), 1066, "FFFFFFFF", Full, -1, 0, "FFFFFFFF", true},
    // Unsigned decimal.
    {"unsigned 32 top", Chart().Wide32(), 1066, "4294967295", Full, -1, 0, "4294967295", true},
    {"unsigned 32 above", Chart().Wide32(), 1066, "4294967296", Full, 65535, 0, "65535", false},
    {"unsigned 16 above", Chart(), 1067, "65536", Zero, 0, 0, "0", false},
    {"unsigned negative", Chart(), 1067, "-1", Zero, 0, 0, "0", false},
    {"zero emptied", Chart().Scales(5, 100), 1067, "", Zero, 0, 0, "", true},
    {"full below zero", Chart().Scales(50, 100), 1066, "10", Full, 10, 0, "10", true},
};

// Runs the tables against one page class. The base class depends on the template parameter, so its
// members have to be reached through this->.
template <class Page> class ChartEdits : public ChartPageTest<Page> {
protected:
    void Run()
    {
        const Only own = this->kLine ? Line : Bar;
        const int station = this->kLine ? 1061 : 1004, count = this->kLine ? 1070 : 1006;
        for (const EditCase& c : kEdits) {
            // Rows for the other page are skipped, not failed, because the same table serves both.
            if (c.only != Both && c.only != own)
                continue;
            SCOPED_TRACE(c.what);
            // A new chart for each row keeps one edit from influencing the next.
            CChartElement* chart = this->Load(c.chart);
            // Taken after loading, so anything that binding the chart itself changed is not
            // counted as an effect of the edit.
            const std::string before = this->Saved();
            // The markers are negative and cannot be mistaken for a control id; here they become
            // the id of the page under test.
            const int id = c.id == STATION ? station : c.id == COUNT ? count : c.id;
            this->Type(id, QString::fromLatin1(c.text));
            EXPECT_EQ(c.field(*chart), c.expected);
            EXPECT_EQ(this->Text(id), QString::fromLatin1(c.shown));
            // Marked exactly when what is saved changed.
            EXPECT_EQ(this->Modified(), this->Saved() != before);
            EXPECT_EQ(this->Modified(), c.modified);
            // The texts come from the framework's own functions, so the rows do not depend on its
            // wording.
            const QString message = c.message == NUM    ? CDataExchange::NotANumberText()
                                    : c.message == R255 ? CDataExchange::RangeText(1, 255)
                                    : c.message == R12  ? CDataExchange::RangeText(1, 2)
                                                        : QString();
            // Joining the list checks number and content at once: a row without a message expects
            // an empty string, and a second message would add a separator and fail.
            EXPECT_EQ(this->messages.join('|'), message);
        }
    }
};

using Pages = ::testing::Types<CBarGraphPropDlg, CLineChartPropDlg>;
// Each typed test below runs once for the bar-graph page and once for the line-chart page.
TYPED_TEST_SUITE(ChartEdits, Pages);

TYPED_TEST(ChartEdits, EachEditIsJudgedAtOnce)
{
    this->Run();
}

// A refused size or sample count stays typed; when the edit loses the focus the element's own
// value shows again, also after another edit read the page meanwhile.
TYPED_TEST(ChartEdits, ARefusedSizeShowsTheOldOneWhenTheFocusLeaves)
{
    CChartElement* chart = this->Load(ChartSetup().Size(40, 48));
    this->Type(1040, "15");
    EXPECT_EQ(this->Text(1040), "15");
    this->Spin(1012, -1);  // height 47, reading the page with the 15 in it
    // The height goes from 48 to 47 and the width stays 40, so the refused 15 still in its edit
    // must not slip in when the page is read for another control.
    EXPECT_EQ(chart->GetSize(), QSize(40, 47));
    this->Leave(1040);
    EXPECT_EQ(this->Text(1040), "40");
    // The page's own variable has to return to 40 along with the text.
    EXPECT_EQ(this->page->m_nCx, 40);
}

TYPED_TEST(ChartEdits, ScaleUpDownsStepWithinTheRangeAndTheOtherScale)
{
    struct Case {
        const char* what;
        ChartSetup chart;
        // Picks the control that is stepped and also the scale whose text and stored value are
        // checked.
        int full;  // 1 the full scale's up-down, 0 the zero scale's
        int direction;
        const char* shown;
    };
    // A step is bounded by the format's range and by the other scale, and the two may become
    // equal: full 100 over zero 99 goes down to 99, but from 100 over 100 it stays. At a bound the
    // value stops and does not wrap, so hex FFFF stays FFFF and signed -32768 stays -32768. Only
    // the 32-bit form goes from 65535 to 65536.
    const Case cases[] = {
        {"full up", ChartSetup().Scales(0, 100), 1, +1, "101"},
        {"full down", ChartSetup().Scales(0, 100), 1, -1, "99"},
        {"full down onto zero", ChartSetup().Scales(99, 100), 1, -1, "99"},
        {"full down at zero", ChartSetup().Scales(100, 100), 1, -1, "100"},
        {"zero up under full", ChartSetup().Scales(99, 100), 0, +1, "100"},
        {"zero up at full", ChartSetup().Scales(100, 100), 0, +1, "100"},
        {"zero down at 0", ChartSetup().Scales(0, 100), 0, -1, "0"},
        {"unsigned 16 top", ChartSetup().Scales(0, 65535), 1, +1, "65535"},
        {"unsigned 32 past 16 bits", ChartSetup().Wide32().Scales(0, 65535), 1, +1, "65536"},
        {"unsigned 32 top", ChartSetup().Wide32().Scales(0, 4294967295LL), 1, +1, "4294967295"},
        {"hex top", ChartSetup().Mode(HEX).Scales(0, 0xFFFF), 1, +1, "FFFF"},
        {"hex down", ChartSetup().Mode(HEX).Scales(0, 0xFFFF), 1, -1, "FFFE"},
        {"signed 16 bottom", ChartSetup().Mode(SIG).Scales(-32768, 0), 0, -1, "-32768"},
        {"signed 16 top", ChartSetup().Mode(SIG).Scales(0, 32767), 1, +1, "32767"},
        {"signed full down to a negative zero", ChartSetup().Mode(SIG).Scales(-5, -3), 1, -1, "-4"},
        {"signed 32 top", ChartSetup().Mode(SIG).Wide32().Scales(0, 2147483647), 1, +1, "2147483647"},
        {"signed 32 bottom", ChartSetup().Mode(SIG).Wide32().Scales(-2147483648LL, 0), 0, -1, "-2147483648"},
    };
    // The up-downs have different ids on the two pages, while the scale edits, 1066 and 1067, are
    // the same on both.
    const int fullSpin = this->kLine ? 1081 : 1014, zeroSpin = this->kLine ? 1082 : 1021;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CChartElement* chart = this->Load(c.chart);
        const std::string before = this->Saved();
        this->Spin(c.full ? fullSpin : zeroSpin, c.direction);
        const int id = c.full ? 1066 : 1067;
        EXPECT_EQ(this->Text(id), c.shown);
        // Stepping does not change the number format, so it can be taken from the row's setup.
        const ValueFormat f = c.chart.mode == HEX ? ValueFormat::Hex : c.chart.mode == SIG ? ValueFormat::Signed : ValueFormat::Unsigned;
        // The stored value is derived from the expected text, so text and element are checked
        // against each other: "4294967295" must be stored as -1.
        EXPECT_EQ(c.full ? chart->m_nFull : chart->m_nZero, StoredOfText(QString::fromLatin1(c.shown), f));
        // The up-down keeps no position of its own: the text is the value.
        EXPECT_EQ(this->Modified(), this->Saved() != before);
    }
}

// Choices that re-fit the scales: type, register count, group and number mode. Each row
// starts from a bound chart, takes one step and names both scale texts and what the element
// holds afterwards.
TYPED_TEST(ChartEdits, TypeCountGroupAndModeBringTheScalesIntoRange)
{
    // The single action of a row, carried out by the switch below through the page's controls and
    // not by setting the element.
    enum Step { Type16, Type32, Count1, Count2, GroupN, HexBcd, Decimal, SignOn, SignOff };
    struct Case {
        const char* what;
        ChartSetup chart;
        Step step;
        const char* zero;
        const char* full;
        Only only = Both;
        // Most rows change something; the ones that repeat a choice or have it refused set this to
        // false.
        bool modified = true;
    };
    // Values outside the new range go to its nearest end: 70000 becomes 65535, -100000 becomes
    // -32768, and 3000000000 becomes 2147483647 when signed is switched on. A full scale at the
    // old top follows to the new top, as 32767 does to 65535. Values that still fit only change
    // their text: 3000000000 is B2D05E00 in hex. The file's 0xFF9C is 65436, which as a signed
    // 16-bit value is 65436 - 65536 = -100.
    const Case cases[] = {
        // Type: the 16-bit form clamps, the 32-bit form widens a full scale at the 16-bit top.
        {"unsigned to 32 bits", ChartSetup(), Type32, "0", "4294967295"},
        {"unsigned to 16 bits", ChartSetup().Wide32().Scales(70000, 4294967295LL), Type16, "65535", "65535"},
        {"signed to 16 bits", ChartSetup().Mode(SIG).Wide32().Scales(-100000, 100000), Type16, "-32768", "32767"},
        {"signed to 32 bits", ChartSetup().Mode(SIG).Scales(-5, 32767), Type32, "-5", "2147483647"},
        {"hex to 32 bits", ChartSetup().Mode(HEX), Type32, "0", "FFFFFFFF"},
        {"hex to 16 bits", ChartSetup().Mode(HEX).Wide32().Scales(0x10000, 0x1234), Type16, "FFFF", "1234"},
        {"the same type again", ChartSetup().Mode(SIG).Scales(-5, 32767), Type16, "-5", "32767", Both, false},
        // A 16-bit signed scale read from a file (0..65535) keeps its sign in the 32-bit form.
        {"a file's negative 16-bit scale to 32 bits", ChartSetup().Mode(SIG).Scales(0xFF9C, 100), Type32, "-100", "100"},
        // Register count: two registers widen, one clamps.
        {"signed, two registers", ChartSetup().Mode(SIG).Scales(0, 32767), Count2, "0", "2147483647"},
        {"signed, no next register", ChartSetup().Mode(SIG).Scales(0, 32767).Name("D63"), Count2, "0", "32767", Both, false},
        {"unsigned, two registers", ChartSetup(), Count2, "0", "4294967295"},
        {"hex, two registers", ChartSetup().Mode(HEX), Count2, "0", "FFFFFFFF"},
        {"unsigned, back to one", ChartSetup().Count(2).Scales(70000, 4294967295LL), Count1, "65535", "65535"},
        {"signed, back to one", ChartSetup().Mode(SIG).Count(2).Scales(-40000, 2147483647), Count1, "-32768", "32767"},
        // A group change resets the count to 1.
        {"group change after two registers", ChartSetup().Count(2).Scales(0, 4294967295LL), GroupN, "0", "65535"},
        // HEX/BCD: negatives become 0; the bar graph also takes a full scale of 32767 to FFFF.
        {"hex from signed 16", ChartSetup().Mode(SIG).Scales(-100, 32767), HexBcd, "0", "FFFF"},
        {"hex from unsigned 16 at 32767, bar", ChartSetup().Scales(0, 32767), HexBcd, "0", "FFFF", Bar},
        {"hex from unsigned 16 at 32767, line", ChartSetup().Scales(0, 32767), HexBcd, "0", "7FFF", Line},
        {"hex from signed 32", ChartSetup().Mode(SIG).Wide32().Scales(-5, 2147483647), HexBcd, "0", "FFFFFFFF"},
        {"hex from unsigned 32", ChartSetup().Wide32().Scales(3000000000LL, 4294967295LL), HexBcd, "B2D05E00", "FFFFFFFF"},
        {"hex again", ChartSetup().Mode(HEX).Scales(0x10, 0x7FFF), HexBcd, "10", "7FFF", Both, false},
        // 十进制: the same values in decimal.
        {"decimal from hex", ChartSetup().Mode(HEX).Scales(0x10, 0xFFFF), Decimal, "16", "65535"},
        {"decimal from hex 32", ChartSetup().Mode(HEX).Wide32().Scales(0, 0xFFFFFFFF), Decimal, "0", "4294967295"},
        // 有符号数 on and off.
        {"signed on, 16 bits", ChartSetup(), SignOn, "0", "32767"},
        {"signed off, 16 bits", ChartSetup().Mode(SIG).Scales(-100, 32767), SignOff, "0", "65535"},
        {"signed on, 32 bits", ChartSetup().Wide32().Scales(3000000000LL, 4294967295LL), SignOn, "2147483647", "2147483647"},
        {"signed off, 32 bits", ChartSetup().Mode(SIG).Wide32().Scales(-1, 2147483647), SignOff, "0", "4294967295"},
        {"signed on, 32 bits at 65535, bar", ChartSetup().Wide32().Scales(0, 65535), SignOn, "0", "65535", Bar},
        {"signed on, 32 bits at 65535, line", ChartSetup().Wide32().Scales(0, 65535), SignOn, "0", "2147483647", Line},
    };
    const Only own = this->kLine ? Line : Bar;
    // The controls for type, group, count and number mode all have different ids on the two pages.
    const int type = this->kLine ? 1088 : 1064, group = this->kLine ? 1089 : 1065, count = this->kLine ? 1070 : 1006;
    const int hex = this->kLine ? 1080 : 1017, decimal = this->kLine ? 1079 : 1018, sign = this->kLine ? 1083 : 1022;
    for (const Case& c : cases) {
        if (c.only != Both && c.only != own)
            continue;
        SCOPED_TRACE(c.what);
        CChartElement* chart = this->Load(c.chart);
        const std::string before = this->Saved();
        switch (c.step) {
        // Types are chosen by their text from the string table, so the order of the list does not
        // matter.
        case Type16: this->ChooseText(type, LoadStr(61299)); break;
        case Type32: this->ChooseText(type, LoadStr(61300)); break;
        case Count1: this->Type(count, "1"); break;
        case Count2: this->Type(count, "2"); break;
        // N is another 16-bit group, so the scales go back to the 16-bit top because of the count
        // and not because of a new width.
        case GroupN: this->ChooseText(group, "N"); break;
        case HexBcd: this->Click(hex); break;
        case Decimal: this->Click(decimal); break;
        // Both steps are the same click, since the box toggles; the mode in the row's setup
        // decides whether it goes on or off.
        case SignOn:
        case SignOff: this->Click(sign); break;
        }
        EXPECT_EQ(this->Text(1067), c.zero);
        EXPECT_EQ(this->Text(1066), c.full);
        // The format is read from the chart after the step, because the step may have changed it:
        // in "hex from signed 16" the text FFFF has to be read as hex although the row began
        // signed.
        const ValueFormat f = chart->IsHex() ? ValueFormat::Hex : chart->IsSigned() ? ValueFormat::Signed : ValueFormat::Unsigned;
        EXPECT_EQ(chart->m_nZero, StoredOfText(QString::fromLatin1(c.zero), f));
        EXPECT_EQ(chart->m_nFull, StoredOfText(QString::fromLatin1(c.full), f));
        // Two separate checks: the mark must agree with the saved data, and both must agree with
        // what the row expects.
        EXPECT_EQ(this->Modified(), this->Saved() != before);
        EXPECT_EQ(this->Modified(), c.modified);
    }
}

TYPED_TEST(ChartEdits, ModeButtonsSetTheFlagsAndTheSignedBox)
{
    const int hex = this->kLine ? 1080 : 1017, decimal = this->kLine ? 1079 : 1018, sign = this->kLine ? 1083 : 1022;
    // Starts as signed decimal, the one state in which the click on hex has a sign to take away.
    CChartElement* chart = this->Load(ChartSetup().Mode(SIG).Scales(-100, 100));
    EXPECT_TRUE(this->page->IsDlgButtonChecked(sign));
    EXPECT_TRUE(this->page->GetDlgItem(sign)->isEnabled());
    EXPECT_TRUE(this->page->IsDlgButtonChecked(decimal));
    this->Click(hex);
    EXPECT_TRUE(chart->IsHex());
    // Hex values have no sign, so the flag is cleared, and the box is both unchecked and disabled
    // to match.
    EXPECT_FALSE(chart->IsSigned());
    EXPECT_FALSE(this->page->IsDlgButtonChecked(sign));
    EXPECT_FALSE(this->page->GetDlgItem(sign)->isEnabled());
    EXPECT_TRUE(this->page->IsDlgButtonChecked(hex));
    // Clears the mark left by the first click, so the next check sees the second click alone.
    this->doc.SetProjModified(false);
    // Choosing the mode that is already active must not count as a change.
    this->Click(hex);
    EXPECT_FALSE(this->Modified());
    this->Click(decimal);
    EXPECT_FALSE(chart->IsHex());
    // Back in decimal the sign can be chosen again, so the box is usable once more.
    EXPECT_TRUE(this->page->GetDlgItem(sign)->isEnabled());
    EXPECT_TRUE(this->Modified());
    this->doc.SetProjModified(false);
    this->Click(decimal);
    EXPECT_FALSE(this->Modified());
}

TYPED_TEST(ChartEdits, ANewChartTakesTheFirstRegisterOfTheFirst16BitGroup)
{
    CChartElement* chart = this->NewChart(ChartSetup().Unbound());
    // The lists are filled before the chart is bound, since the chart has no group yet and takes
    // its first one from what is offered for 16 bits.
    this->page->FillTypeAndGroupCombos(16);
    this->page->Bind(chart);
    EXPECT_EQ(chart->m_strGroup, "D");
    EXPECT_EQ(chart->m_strName, "D0");
    // Binding writes a group and a name into the unbound chart, which already counts as a change
    // to the project.
    EXPECT_TRUE(this->Modified());
    const int type = this->kLine ? 1088 : 1064, group = this->kLine ? 1089 : 1065;
    EXPECT_EQ(this->Entries(type), (QStringList{LoadStr(61299), LoadStr(61300)}));
    EXPECT_EQ(this->Entries(group), (QStringList{"D", "N"}));
    // The name list holds just the bound register and not the whole group.
    EXPECT_EQ(this->Entries(1212), QStringList{"D0"});
    EXPECT_EQ(this->Text(1066), "65535");
    EXPECT_EQ(this->Text(1067), "0");
    // 32-bit: the register count becomes 1, the first 32-bit register is bound.
    chart->m_nRegCount = chart->m_nLineRegCount = 2;
    // Both count members were set to 2 above, so the reset to 1 can be seen whichever of them the
    // page uses.
    this->ChooseText(type, LoadStr(61300));
    EXPECT_EQ(chart->m_nWidth, 32);
    // D is not offered for 32 bits, so the chart moves to the first group that is, and to its
    // first register.
    EXPECT_EQ(chart->m_strGroup, "DL");
    EXPECT_EQ(chart->m_strName, "DL0");
    EXPECT_EQ(this->kLine ? chart->m_nLineRegCount : chart->m_nRegCount, 1);
    EXPECT_EQ(this->Text(this->kLine ? 1070 : 1006), "1");
}

// With two registers a name is taken only when its next register exists.
TYPED_TEST(ChartEdits, ANameWithoutANextRegisterIsRefusedForTwoRegisters)
{
    CChartElement* chart = this->Load(ChartSetup().Count(2));
    QLineEdit* name = this->page->Combo(1212)->lineEdit();
    // Setting the text from code does not emit textEdited in Qt, so the signal is sent by hand to
    // reach the page as typing would.
    name->setText("D63");
    emit name->textEdited("D63");
    // D63 is the last register and has no next one, so the chart keeps D0. D7 has D8 after it and
    // is taken below.
    EXPECT_EQ(chart->m_strName, "D0");
    name->setText("D7");
    emit name->textEdited("D7");
    EXPECT_EQ(chart->m_strName, "D7");
}

// The framework's message is an exception here: it must not leave the page's handler.
TYPED_TEST(ChartEdits, AnExceptionInAHandlerStaysInThePage)
{
    CChartElement* chart = this->Load();
    // The station is set on the element directly, so the page has to be reloaded before its edit
    // shows the 7.
    chart->SetStation(7);
    this->page->LoadFromElement();
    // Takes the place of the message box until the end of the test and throws when a message is to
    // be shown.
    ScopedMessageHook throwing([](const MessageRequest&) -> QMessageBox::StandardButton { throw std::runtime_error("no"); });
    const int station = this->kLine ? 1061 : 1004;
    // Station 0 is outside 1 to 255, which raises the message and with it the exception. It must
    // be caught within the page, since Qt does not support exceptions passing through its signal
    // and event handling.
    EXPECT_NO_THROW(this->Type(station, "0"));
    EXPECT_EQ(chart->GetStation(), 7);
    // The old value has to be shown again even though the message failed halfway through the
    // refusal.
    EXPECT_EQ(this->Text(station), "7");
}

}  // namespace
