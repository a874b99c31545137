// Edits of the address table under the alarm list: a segment follows its start element when
// the element is renamed or moved, keeps its texts on its address when the element goes, both
// through a save and a reopen; an open alarm list keeps what was typed into it.
#include "AddrTableFixture.h"
#include "common/DocFields.h"

#include "devices/CAlarmListCtrl.h"
#include "devices/CAlarmListDlg.h"
#include "devices/CDeviceNameDlg.h"
#include "model/AlarmBlocks.h"
#include "common/ModelFixture.h"
#include "model/DeviceFile.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace devtest {
namespace {

constexpr size_t kAlarmSection = 8 + 11;  // version, canvas byte, header with device "T", screen

class AlarmTableEdit : public AddrTableFixture {
protected:
    void SetUp() override
    {
        AddrTableFixture::SetUp();
        Reset();
    }
    void Reset()
    {
        ProjectBuilder(doc).Description("");
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 10), modelfx::NumberedGroup("D", 16, 1, 4)};
        ASSERT_TRUE(doc.WriteAddressTable(DeviceFile::DevicePath("T")));
        // Three alarms from X3 (0x10 bit 3) in segment 1, none in segment 2.
        AlarmSegment seg;
        seg.station = "7";
        seg.port = "1";
        seg.groupName = "X";
        seg.startIndex = "3";
        seg.entries = {{"X3", "a"}, {"X4", "b"}, {"X5", "c"}, {}};
        AlarmSegment empty = seg;
        empty.entries = {{}};
        Fields(doc).m_alarmSegments = {seg, empty};
        BuildAlarmBlocks(Fields(doc));
        doc.SetProjModified(false);
    }
    std::string Saved() { return ProjectFileBytes(doc, 1, 1); }
    std::string SaveAndReopen(std::unique_ptr<CKelmTextDoc>& read)
    {
        const std::string path = (Root() + "/p.kdf").toStdString();
        EXPECT_EQ(SaveProjectFile(doc, path, 1, SaveOptions{1, false}), 1);
        CKelmTextDoc opener;
        read = ReadProjectFile(opener, path);
        return modelfx::ReadFileBytes(path);
    }
    static std::vector<std::string> Texts(const AlarmSegment& s)
    {
        std::vector<std::string> out;
        for (size_t k = 0; k + 1 < s.entries.size(); ++k)
            out.push_back(s.entries[k].text);
        return out;
    }
};

TEST_F(AlarmTableEdit, RenamedMovedOrDeletedStartElementKeepsTheAlarmsThroughSaveAndReopen)
{
    const std::string before = Saved();
    ASSERT_EQ(before.substr(kAlarmSection, 10), modelfx::Bytes({2, 0, 0x10, 0x00, 4, 7, 1, 0, 0, 3}));
    struct Case {
        const char* what;
        std::function<void(CAddrTableDlg&)> edit;
        const char* start;        // of the segment read back
        const char* firstName;    // of its first alarm
        size_t blocks;
    } cases[] = {
        {"start element renamed", [](CAddrTableDlg& d) { Type(d, 3, 1, "Start"); Grid(d)->CloseEditor(); }, "3", "Start", 1},
        {"an element before it deleted", [](CAddrTableDlg& d) { Click(d, 1, 0); Trigger(d, 32835); }, "2", "X3", 1},
        {"start element deleted", [](CAddrTableDlg& d) { Click(d, 3, 0); Trigger(d, 32835); }, "-1", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        {
            auto dlg = Open();
            c.edit(*dlg);
            dlg->Button(IDOK)->click();
            ASSERT_EQ(dlg->result(), IDOK);
        }
        EXPECT_TRUE(doc.IsModified());
        std::unique_ptr<CKelmTextDoc> read;
        const std::string saved = SaveAndReopen(read);
        // The alarm section is the same: the segment stays on 0x10 bit 3.
        EXPECT_TRUE(modelfx::SameBytes(saved, before));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(Fields(*read).m_alarmSegments.size(), 2u);
        const AlarmSegment& s = Fields(*read).m_alarmSegments[0];
        EXPECT_EQ(s.groupName, "X");
        EXPECT_EQ(s.startIndex, c.start);
        EXPECT_EQ(s.station, "7");
        EXPECT_EQ(Texts(s), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(s.entries[0].elementName, c.firstName);
        ASSERT_EQ(Fields(*read).m_alarmBlocks.size(), c.blocks);
        if (c.blocks) {
            EXPECT_EQ(Fields(*read).m_alarmBlocks[0].startAddress, 0x10);
            EXPECT_EQ(Fields(*read).m_alarmBlocks[0].startBit, 3);
            EXPECT_EQ(Fields(*read).m_alarmBlocks[0].alarmCount, 3);
        }
        // Saved again as read: the same bytes.
        EXPECT_TRUE(modelfx::SameBytes(ProjectFileBytes(*read, 1, 1), before));
    }
}

// The common case: a segment from the group's first element at address 0, of a bit group (bit
// 0 of address 0) and of a coil group. Renamed, it keeps its start; deleted, its alarms stay on
// address 0 through a save and a reopen, and the element put back there takes them again.
TEST_F(AlarmTableEdit, SegmentAtAddressZeroThroughRenameAndDelete)
{
    const AddrGroup groups[] = {modelfx::BitGroup("X", 0, 10), modelfx::NumberedGroup("M", 0, 1, 10)};
    struct Case {
        const char* what;
        std::function<void(CAddrTableDlg&)> edit;
        const char* start;
        const char* firstName;
        size_t blocks;
    } cases[] = {
        {"start element renamed", [](CAddrTableDlg& d) { Type(d, 0, 1, "Start"); Grid(d)->CloseEditor(); }, "0", "Start", 1},
        {"start element deleted", [](CAddrTableDlg& d) { Click(d, 0, 0); Trigger(d, 32835); }, "-1", "", 0},
    };
    for (const AddrGroup& group : groups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(group.name + ": " + c.what);
            ProjectBuilder(doc).Description("");
            Fields(doc).m_addrGroups = std::vector<AddrGroup>{group, modelfx::NumberedGroup("D", 16, 1, 4)};
            ASSERT_TRUE(doc.WriteAddressTable(DeviceFile::DevicePath("T")));
            AlarmSegment seg;
            seg.station = "1";
            seg.port = "0";
            seg.groupName = group.name;
            seg.startIndex = "0";
            seg.entries = {{group.items[0].name, "a"}, {group.items[1].name, "b"}, {}};
            Fields(doc).m_alarmSegments = {seg};
            BuildAlarmBlocks(Fields(doc));
            ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 1u);
            EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startAddress, 0);
            doc.SetProjModified(false);
            const std::string before = Saved();
            {
                auto dlg = Open();
                c.edit(*dlg);
                dlg->Button(IDOK)->click();
                ASSERT_EQ(dlg->result(), IDOK);
            }
            EXPECT_EQ(Fields(doc).m_alarmSegments[0].startAddress, 0);
            EXPECT_EQ(Fields(doc).m_alarmSegments[0].startBit, 0);
            std::unique_ptr<CKelmTextDoc> read;
            EXPECT_TRUE(modelfx::SameBytes(SaveAndReopen(read), before));
            ASSERT_NE(read, nullptr);
            ASSERT_EQ(Fields(*read).m_alarmSegments.size(), 1u);
            const AlarmSegment& s = Fields(*read).m_alarmSegments[0];
            EXPECT_EQ(s.groupName, group.name);
            EXPECT_EQ(s.startIndex, c.start);
            EXPECT_EQ(s.entries[0].elementName, c.firstName);
            EXPECT_EQ(Texts(s), (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(s.startAddress, 0);
            ASSERT_EQ(Fields(*read).m_alarmBlocks.size(), c.blocks);
            if (c.blocks)
                EXPECT_EQ(Fields(*read).m_alarmBlocks[0].startAddress, 0);

            // The element put back at address 0 (bit 0), as the first of its group.
            std::vector<AddrGroup> table = Fields(*read).m_addrGroups.Groups();
            if (table[0].items.front().address != 0 || table[0].items.front().bit != 0)
                table[0].items.insert(table[0].items.begin(), {"Back", 0, 0});
            Fields(*read).m_addrGroups = table;
            FollowAddressTable(Fields(*read));
            EXPECT_EQ(Fields(*read).m_alarmSegments[0].startIndex, "0");
            EXPECT_EQ(Texts(Fields(*read).m_alarmSegments[0]), (std::vector<std::string>{"a", "b"}));
            ASSERT_EQ(Fields(*read).m_alarmBlocks.size(), 1u);
            EXPECT_EQ(Fields(*read).m_alarmBlocks[0].startAddress, 0);
            EXPECT_EQ(Fields(*read).m_alarmBlocks[0].alarmCount, 2);
        }
    }
}

// The element put back at the address brings the segment's alarms back to it. Put back at the
// end of the group, the alarms run past the group's end: the segment keeps them but gives no
// block until the element is where the alarms fit.
TEST_F(AlarmTableEdit, ElementBackAtTheAddressRebindsTheSegment)
{
    std::vector<AddrGroup> table = Fields(doc).m_addrGroups.Groups();
    const AddrItem removed = table[0].items[3];
    table[0].items.erase(table[0].items.begin() + 3);
    Fields(doc).m_addrGroups = table;
    FollowAddressTable(Fields(doc));
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].startIndex, "-1");
    EXPECT_TRUE(Fields(doc).m_alarmBlocks.empty());
    std::vector<AddrGroup> appended = table;
    appended[0].items.push_back({"Back", 0x10, 3});
    Fields(doc).m_addrGroups = appended;
    FollowAddressTable(Fields(doc));
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].startIndex, "9");
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].entries[0].elementName, "Back");
    EXPECT_EQ(Texts(Fields(doc).m_alarmSegments[0]), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Fields(doc).m_alarmBlocks.empty());
    table[0].items.insert(table[0].items.begin() + 3, removed);
    Fields(doc).m_addrGroups = table;
    FollowAddressTable(Fields(doc));
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].startIndex, "3");
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 1u);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startBit, 3);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].alarmCount, 3);
}

// An open alarm list keeps its working copy when the address table is confirmed, saved or
// edited; its own OK stores it.
TEST_F(AlarmTableEdit, OpenAlarmListKeepsWhatWasTypedWhenTheAddressTableIsConfirmed)
{
    Fields(doc).m_alarmSegments.clear();
    Fields(doc).m_alarmBlocks.clear();
    QPointer<CAlarmListDlg> list = new CAlarmListDlg(&doc);
    ASSERT_TRUE(list->Create());
    CAlarmListCtrl* rows = list->RowList();
    ASSERT_NE(rows->m_pCellEdit, nullptr);
    for (const char* t : {"one", "two"}) {
        QTest::keyClicks(rows->m_pCellEdit, t);
        QTest::keyClick(rows->m_pCellEdit, Qt::Key_Return);
    }
    QTest::keyClicks(rows->m_pCellEdit, "typing");
    list->Edit(1061)->setText(QStringLiteral("9"));
    const auto shown = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const AlarmEntry& e : rows->CurSegment()->entries)
            out.emplace_back(e.elementName, e.text);
        return out;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    ASSERT_EQ(shown(), (Rows{{"X0", "one"}, {"X1", "two"}, {"", "typing"}}));

    struct Step {
        const char* what;
        std::function<void(CAddrTableDlg&)> run;
        Rows rows;
    } steps[] = {
        {"OK without an edit", [](CAddrTableDlg& d) { d.Button(IDOK)->click(); }, {{"X0", "one"}, {"X1", "two"}, {"", "typing"}}},
        {"Save without an edit", [](CAddrTableDlg& d) { Trigger(d, 32828); d.Button(IDCANCEL)->click(); },
         {{"X0", "one"}, {"X1", "two"}, {"", "typing"}}},
        {"Save As", [](CAddrTableDlg& d) {
             WhenShown<CDeviceNameDlg>(&d, [](CDeviceNameDlg* n) {
                 QTest::keyClicks(n->Edit(1000), "Copy");
                 n->Button(IDOK)->click();
             });
             Trigger(d, 32827);
             d.Button(IDCANCEL)->click();
         },
         {{"X0", "one"}, {"X1", "two"}, {"", "typing"}}},
        {"start element renamed", [](CAddrTableDlg& d) { Type(d, 0, 1, "First"); Grid(d)->CloseEditor(); d.Button(IDOK)->click(); },
         {{"First", "one"}, {"X1", "two"}, {"", "typing"}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        {
            auto dlg = Open();
            s.run(*dlg);
        }
        ASSERT_FALSE(list.isNull());
        EXPECT_EQ(shown(), s.rows);
        EXPECT_EQ(list->GetDlgItemText(1061), "9");
        EXPECT_EQ(list->Combo(1214)->currentText(), QString::fromStdString(s.rows[0].first));
        EXPECT_EQ(rows->CurSegment()->station, "9");
    }
    EXPECT_TRUE(Fields(doc).m_alarmSegments.empty());
    list->Button(IDOK)->click();
    ASSERT_EQ(Fields(doc).m_alarmSegments.size(), 8u);
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].station, "9");
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].entries[0].elementName, "First");
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 1u);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].alarmCount, 2);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startBit, 0);
    delete list.data();
}

}  // namespace
}  // namespace devtest
