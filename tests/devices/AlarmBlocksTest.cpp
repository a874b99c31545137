// The alarm list's model rules: the address run, the fitting of segments to the address table,
// the blocks compiled from them, and what the project reader refuses in the alarm section.
#include "model/AlarmBlocks.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace alarmmodel {
namespace {

using modelfx::Bytes;

AlarmSegment Segment(const std::string& group, const std::string& start, std::vector<AlarmEntry> alarms)
{
    AlarmSegment s;
    s.station = "1";
    s.port = "0";
    s.groupName = group;
    s.startIndex = start;
    s.entries = std::move(alarms);
    s.entries.push_back({});
    return s;
}

TEST(AlarmRun, CoilsByAddressOtherBitsByAddressAndBit)
{
    AddrGroup bits;
    bits.hasCoilCmds = 0;
    AddrGroup coils;
    coils.hasCoilCmds = 1;
    struct Case {
        const AddrGroup& group;
        AddrItem a, b;
        bool follows;
    } cases[] = {
        {bits, {"", 100, 15}, {"", 101, 0}, true},
        {bits, {"", 100, 3}, {"", 100, 4}, true},
        {bits, {"", 100, 3}, {"", 100, 5}, false},
        {bits, {"", 100, 0}, {"", 101, 0}, false},
        {coils, {"", 100, 0}, {"", 101, 0}, true},
        {coils, {"", 100, 0}, {"", 102, 0}, false},
        {coils, {"", 100, 0}, {"", 100, 1}, false},
        // values of a device file as they stand, without overflow
        {coils, {"", 0x7FFFFFFF, 0}, {"", int(0x80000000u), 0}, false},
        {bits, {"", 0x7FFFFFFF, 15}, {"", int(0x80000000u), 0}, false},
        {bits, {"", 0x7FFFFFFF, 0x7FFFFFFF}, {"", 0x7FFFFFFF, int(0x80000000u)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlarmFollows(c.group, c.a, c.b), c.follows) << c.a.address << "." << c.a.bit << " -> " << c.b.address << "." << c.b.bit;

    AddrGroup g = modelfx::BitGroup("X", 0x10, 4);
    g.items.push_back({"X20", 0x20, 0});
    EXPECT_TRUE(IsAlarmRun(g, 0, 4));
    EXPECT_FALSE(IsAlarmRun(g, 2, 3));
    EXPECT_TRUE(IsAlarmRun(g, 4, 1));
    EXPECT_FALSE(IsAlarmRun(g, 4, 2));  // past the end of the group
}

// Each segment with alarms on an element of the table gives one block, in order; what cannot
// be bound and has no address loses its alarms, what has one keeps them and gives no block.
TEST(AlarmBlocks, FittedSegmentsGiveOneBlockPerSegmentWithAlarms)
{
    CKelmTextDoc doc;
    Fields(doc).m_addrGroups = modelfx::FixtureTable();  // X: 8 bits at 0x10, M: 64 coils, D, DL
    const std::string chinese = ToGbk(QStringLiteral("一二三四五六七八九十百千万"));  // 26 bytes
    std::vector<AlarmEntry> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({"", "m" + std::to_string(i)});
    Fields(doc).m_alarmSegments = {
        Segment("X", "0", {}),                                // no alarms
        Segment("Gone", "0", {{"G0", "lost"}}),               // group no longer in the table
        Segment("X", "3", {{"", "a"}, {"", "x" + chinese}}),  // names re-bound, text cut
        Segment("D", "0", {{"D0", "word"}}),                  // not a bit group
        Segment("X", "9", {{"X9", "beyond"}}),                // start past the end
        Segment("X", "6", {{"X6", "6"}, {"X7", "7"}, {"X8", "8"}}),
        Segment("M", "10", many),
        Segment("X", "-1", {{"X9", "kept"}}),                 // start element gone, its address known
    };
    Fields(doc).m_alarmSegments[7].startAddress = 0x11;
    Fields(doc).m_alarmSegments[6].station = "300";
    Fields(doc).m_alarmSegments[6].port = "1";
    BuildAlarmBlocks(Fields(doc));

    const auto& s = Fields(doc).m_alarmSegments;
    for (size_t i : {0, 1, 3, 4}) {
        EXPECT_EQ(s[i].entries.size(), 1u) << i;
        EXPECT_EQ(s[i].startIndex, "0") << i;
    }
    EXPECT_EQ(s[1].groupName, "Gone");
    ASSERT_EQ(s[2].entries.size(), 3u);
    EXPECT_EQ(s[2].entries[0].elementName, "X3");
    EXPECT_EQ(s[2].entries[1].elementName, "X4");
    // 1 + 11 characters: the twelfth would be split at byte 24
    EXPECT_EQ(s[2].entries[1].text, "x" + chinese.substr(0, 22));
    ASSERT_EQ(s[5].entries.size(), 4u);  // X6, X7 and one past the end of X, unnamed
    EXPECT_EQ(s[5].entries[2].elementName, "");
    EXPECT_EQ(s[5].entries[2].text, "8");
    ASSERT_EQ(s[7].entries.size(), 2u);
    EXPECT_EQ(s[7].entries[0].elementName, "X9");
    EXPECT_EQ(s[7].startIndex, "-1");
    EXPECT_EQ(s[6].entries.size(), AlarmList::kMaxRows);
    EXPECT_EQ(s[6].entries[31].elementName, "M41");
    EXPECT_EQ(s[6].station, "1");
    for (const AlarmSegment& seg : s)
        EXPECT_TRUE(seg.entries.back().elementName.empty() && seg.entries.back().text.empty());

    // X6 gives none: its alarms run past the end of X.
    EXPECT_TRUE(AlarmsPastGroupEnd(s[5], Fields(doc).m_addrGroups));
    EXPECT_FALSE(AlarmsPastGroupEnd(s[2], Fields(doc).m_addrGroups));
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 2u);
    const AlarmBlock& x3 = Fields(doc).m_alarmBlocks[0];
    EXPECT_EQ(x3.startAddress, 0x10);
    EXPECT_EQ(x3.startBit, 3);
    EXPECT_EQ(x3.alarmCount, 2);
    EXPECT_EQ(x3.hasCoilCmds, 0);
    EXPECT_EQ(x3.groupIndex, 0);
    EXPECT_EQ(x3.texts[0], "a");
    const AlarmBlock& m = Fields(doc).m_alarmBlocks[1];
    EXPECT_EQ(m.startAddress, 10);
    EXPECT_EQ(m.startBit, 0);
    EXPECT_EQ(m.hasCoilCmds, 1);
    EXPECT_EQ(m.groupIndex, 1);
    EXPECT_EQ(m.alarmCount, 32);
    EXPECT_EQ(m.port, 1);
    EXPECT_EQ(m.station, 1);
    EXPECT_EQ(m.texts[31], "m31");
    EXPECT_TRUE(m.texts[32].empty());
}

// The reader takes only an alarm section that the alarm list can show.
TEST(AlarmBlocks, ReaderRefusesWhatTheAlarmListCannotShow)
{
    ProgramDir dir;
    CKelmTextDoc plain;
    Fields(plain).m_strDevice = "Dev";
    ProjectBuilder(plain).Description("");
    const std::string base = ProjectFileBytes(plain, 1, 1);
    constexpr size_t kAlarms = 10 + 11;  // version, canvas byte, header, screen
    ASSERT_EQ(base.substr(kAlarms, 3), Bytes({0, 0, 0}));

    // One segment on the coils M from M0 (group index 1) with `texts` of `bytes` bytes each.
    const auto coils = [](int sel, int rows, int station, int port, int texts, int bytes) {
        std::string s = Bytes({1, sel, 0, 0, rows, station, port, 1, 1, 0});
        for (int i = 0; i < texts; ++i)
            s += char(bytes) + std::string(size_t(bytes), 't');
        return s;
    };
    struct Case {
        const char* what;
        std::string section;
        bool read;
    } cases[] = {
        {"32 alarms of 24 bytes", coils(0, 33, 255, 1, 32, 24), true},
        {"33 alarms", coils(0, 34, 1, 0, 33, 1), false},
        {"a text of 25 bytes", coils(0, 2, 1, 0, 1, 25), false},
        {"station 0", coils(0, 2, 0, 0, 1, 1), false},
        {"port 2", coils(0, 2, 1, 2, 1, 1), false},
        {"segment 2 of 1 shown", coils(1, 2, 1, 0, 1, 1), false},
        {"no segments, any shown", Bytes({0, 5}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKelmTextDoc doc;
        ViewUi ui;
        ui.Attach(doc);
        const int read = LoadBytes(doc, base.substr(0, kAlarms) + c.section + base.substr(kAlarms + 2));
        EXPECT_EQ(read, c.read ? 1 : 0);
        if (!c.read) {
            EXPECT_EQ(ui.messages, std::vector<int>{61346});
            continue;
        }
        if (Fields(doc).m_alarmSegments.empty()) {
            EXPECT_EQ(Fields(doc).m_nAlarmSegSel, 5);
            EXPECT_TRUE(Fields(doc).m_alarmBlocks.empty());
        } else {
            ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 1u);
            EXPECT_EQ(Fields(doc).m_alarmBlocks[0].alarmCount, 32);
            EXPECT_EQ(Fields(doc).m_alarmBlocks[0].station, 255);
            EXPECT_EQ(Fields(doc).m_alarmBlocks[0].texts[31], std::string(24, 't'));
        }
    }
}

}  // namespace
}  // namespace alarmmodel
