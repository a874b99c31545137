// The register-copy editor, driven through its controls; its target dialog answered in place.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "common/AppFixture.h"
#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"
#include "common/TableFixture.h"
#include "res/StringTable.h"
#include "tables/CCopyRegTargetDlg.h"
#include "tables/CCopyRegisterDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace copyregtest {
namespace {

using modelfx::BitGroup;
using modelfx::NumberedGroup;
using Row = std::vector<QString>;

// What the target dialog is given: the station, the port radio, the group and element rows.
struct TargetAnswer {
    QString station = "1";
    int port = 0;
    // Rows of the target dialog's combos, not names: group 0 is D, 1 is W, 2 is E, and -1 selects
    // nothing.
    int group = 0;
    int element = 0;
    // A value other than IDOK presses Cancel.
    int result = IDOK;
};

// Drives the editor through its controls and answers the nested target dialog from the answer
// member. The tests compare three places that must agree: the list rows, the editor's own m_groups
// and, after OK, the document's groups.
class CopyRegister : public ::testing::Test {
protected:
    CopyRegister()
    {
        // This name gets the count limit of 10 in CountIsHeldToTheDevicesLimit, so the small
        // counts used by the other tests are within range.
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{BitGroup("X", 0x10, 4), NumberedGroup("D", 16, 1, 8), NumberedGroup("DL", 32, 1, 4, 2),
                                                  NumberedGroup("W", 16, 1, 3), NumberedGroup("E", 16, 1, 0)};
    }
    void Open()
    {
        dlg = std::make_unique<CCopyRegisterDlg>(&doc);
        // Takes the place of the modal run of the target dialog. The lambda reads answer when it
        // is called, so one Open serves many New calls with different answers.
        dlg->m_runTargetDialog = [this](CCopyRegTargetDlg& t) {
            ++targetDialogs;
            t.show();
            // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice,
            // so the signal is emitted by hand. The group must come before the element: a group
            // change refills the element list and selects its first row, which would undo an
            // earlier element choice.
            t.Combo(1246)->setCurrentIndex(answer.group);
            emit t.Combo(1246)->activated(answer.group);
            t.Combo(1022)->setCurrentIndex(answer.element);
            emit t.Combo(1022)->activated(answer.element);
            t.Edit(1237)->setText(answer.station);
            t.Radio(answer.port == 0 ? 1201 : 1019)->click();
            t.Button(answer.result == IDOK ? IDOK : IDCANCEL)->click();
            return t.result();
        };
        dlg->show();
    }
    void Type(int id, const QString& text) { testcommon::Type(*dlg, id, text); }
    void Choose(int id, int row) { testcommon::Choose(*dlg, id, row); }
    void New(const TargetAnswer& a)
    {
        // The answer has to be stored before the click, because the click runs the target dialog
        // before it returns.
        answer = a;
        dlg->Button(1001)->click();
    }
    void Delete() { dlg->Button(1002)->click(); }
    CGridListCtrl* List() const { return dlg->m_targetList; }
    void ClickRow(int row)
    {
        // Clicks the middle of the cell in column 1, so the row has to be visible in the viewport.
        const QRect r = List()->visualRect(List()->model()->index(row, 1));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The list as text, in column order: running number from 1, station, group, start element,
    // count, port.
    std::vector<Row> Rows() const
    {
        std::vector<Row> out;
        for (int r = 0; r < List()->GetItemCount(); ++r) {
            Row row;
            for (int c = 0; c < 6; ++c)
                row.push_back(List()->GetItemText(r, c));
            out.push_back(row);
        }
        return out;
    }
    // Besides returning the state, this checks it. all equals any just when the six controls are
    // all enabled or all disabled; a mixed state fails here and returns false. Control 1244, which
    // shows the count, is held against withRowCount separately, so by default it must be disabled
    // even while a row is being edited.
    bool TargetControlsEnabled(bool withRowCount = false) const
    {
        bool all = true, any = false;
        for (int id : {1237, 1201, 1019, 1238, 1246, 1022}) {
            all = all && dlg->GetDlgItem(id)->isEnabled();
            any = any || dlg->GetDlgItem(id)->isEnabled();
        }
        EXPECT_EQ(all, any) << "the target controls go together";
        EXPECT_EQ(dlg->GetDlgItem(1244)->isEnabled(), withRowCount);
        return all;
    }

    // The dialog keeps working on this document, so the document is declared first and destroyed
    // after it. The hook comes last and goes first, before the messages it fills.
    CKelmTextDoc doc;
    std::unique_ptr<CCopyRegisterDlg> dlg;
    TargetAnswer answer;
    int targetDialogs = 0;
    std::vector<QString> messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages.push_back(r.text);
        return QMessageBox::Ok;
    }};
};

// The first 新建 of a group number creates its record from the source fields as the controls
// show them; the next appends a target. OK gives the groups to the document; the project file
// has no place for them, so a save writes the bytes of the project as it was.
TEST_F(CopyRegister, NewCreatesTheGroupThenAppendsAndOkGivesItBack)
{
    // Taken before the editor opens, to compare with the bytes after OK.
    const std::string before = ProjectFileBytes(doc, 1, 1);
    Open();
    EXPECT_EQ(dlg->Combo(1241)->currentText(), QString::fromUtf8("第一组"));
    EXPECT_EQ(dlg->GetDlgItemText(1233), "1");
    EXPECT_EQ(dlg->GetDlgItemText(1124), "1");
    EXPECT_EQ(dlg->Combo(1247)->currentText(), "D");
    EXPECT_EQ(dlg->Combo(1235)->currentText(), "D0");
    EXPECT_TRUE(dlg->Radio(1200)->isChecked());
    EXPECT_FALSE(TargetControlsEnabled());
    EXPECT_EQ(List()->GetColumnCount(), 6);
    EXPECT_EQ(List()->Column(3).heading, LoadStr(61395));

    // These source values are set while no record exists yet. The first New has to pick them up
    // from the controls: station 7, port 1, count 3, group W and element W2.
    Type(1233, "7");
    dlg->Radio(1018)->click();
    Type(1124, "3");
    Choose(1247, 1);  // W
    EXPECT_EQ(dlg->Combo(1235)->currentText(), "W0");
    Choose(1235, 2);
    EXPECT_TRUE(dlg->m_groups.empty());  // no record before the first target

    New({"9", 1, 0, 4});
    ASSERT_EQ(dlg->m_groups.size(), 1u);
    const CopyRegGroup& g = dlg->m_groups[0];
    // Group numbers are stored from 0, as the rows of combo 1241, so the first group is 0.
    EXPECT_EQ(g.groupNo, 0);
    EXPECT_EQ(g.station, 7);
    EXPECT_EQ(g.port, 1);
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.groupName, "W");
    EXPECT_EQ(g.startElement, "W2");
    // The answer {"9", 1, 0, 4} reads as station 9, port 1, group row 0 (D) and element row 4
    // (D4). The count 3 comes from the source, and port 1 is shown as COM1, port 0 as RS485.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "9", "D", "D4", "3", "COM1"}}));

    New({"2", 0, 1, 1});
    EXPECT_EQ(dlg->m_groups.size(), 1u);
    EXPECT_EQ(dlg->m_groups[0].station, 7);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "9", "D", "D4", "3", "COM1"}, {"2", "2", "W", "W1", "3", "RS485"}}));
    // Until OK the editor works on its own copy, so the document has neither the groups nor a
    // modified mark.
    EXPECT_TRUE(doc.CopyRegGroups().empty());
    EXPECT_FALSE(doc.IsModified());

    dlg->Button(IDOK)->click();
    EXPECT_EQ(dlg->result(), IDOK);
    ASSERT_EQ(doc.CopyRegGroups().size(), 1u);
    ASSERT_EQ(doc.CopyRegGroups()[0].targets.size(), 2u);
    EXPECT_EQ(doc.CopyRegGroups()[0].targets[1].startElement, "W1");
    EXPECT_EQ(doc.CopyRegGroups()[0].targets[1].station, 2);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ProjectFileBytes(doc, 1, 1), before);

    // Opened again on the groups it gave back: the record and its rows.
    Open();
    EXPECT_EQ(dlg->GetDlgItemText(1233), "7");
    EXPECT_TRUE(dlg->Radio(1018)->isChecked());
    EXPECT_EQ(dlg->Combo(1235)->currentText(), "W2");
    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CopyRegister, CancelAndAnUnchangedOkLeaveTheDocumentAlone)
{
    CopyRegGroup g;
    g.groupNo = 1;
    g.station = 3;
    g.count = 2;
    g.groupName = "D";
    g.startElement = "D1";
    // The initializer gives station, port, start element and then group name; the element stands
    // before the group, the reverse of the list's columns.
    g.targets = {{4, 1, "W0", "W"}};
    // Writes the groups straight into the document without marking it modified, which the checks
    // of IsModified below rely on.
    CopyRegGroupsOf(doc) = {g};
    const std::string before = ProjectFileBytes(doc, 1, 1);

    Open();
    // The record has groupNo 1, so it appears once the second row of the group combo is chosen.
    Choose(1241, 1);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "4", "W", "W0", "2", "COM1"}}));
    New({"5", 0, 0, 0});
    Type(1233, "200");
    dlg->Button(IDCANCEL)->click();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    ASSERT_EQ(doc.CopyRegGroups().size(), 1u);
    EXPECT_EQ(doc.CopyRegGroups()[0].targets.size(), 1u);
    EXPECT_EQ(doc.CopyRegGroups()[0].station, 3);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ProjectFileBytes(doc, 1, 1), before);

    Open();
    // OK with nothing changed must not mark the document as modified, even though it holds a
    // group.
    dlg->Button(IDOK)->click();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CopyRegister, AGroupTakesFiveTargetsAndEveryNumberHasItsOwnFive)
{
    Open();
    // Stations 1 to 5 with elements D0 to D4 fill the group; the sixth target is refused with text
    // 61409.
    for (int i = 0; i < 5; ++i)
        New({QString::number(i + 1), 0, 0, i});
    EXPECT_TRUE(messages.empty());
    New({"6", 0, 0, 5});
    EXPECT_EQ(messages, std::vector<QString>{LoadStr(61409)});
    EXPECT_EQ(dlg->m_groups[0].targets.size(), 5u);
    EXPECT_EQ(List()->GetItemCount(), 5);
    EXPECT_EQ(List()->GetItemText(4, 0), "5");

    // A number not used so far starts with an empty list and takes five targets of its own. The
    // limit counts per group: 15 targets in total raise no second message.
    for (int number : {1, 2}) {
        Choose(1241, number);
        EXPECT_EQ(List()->GetItemCount(), 0);
        // Group row 1 is W with three elements, so i % 3 runs through 0, 1, 2, 0, 1 and stays
        // within the list. It also shows that the same target may be added twice.
        for (int i = 0; i < 5; ++i)
            New({"1", 1, 1, i % 3});
        EXPECT_EQ(List()->GetItemCount(), 5);
    }
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_EQ(dlg->m_groups.size(), 3u);
    EXPECT_EQ(dlg->m_groups[2].groupNo, 2);
}

// Each refusal leaves the groups and the list as they were.
TEST_F(CopyRegister, EmptyNamesAndACancelledTargetDialogAddNothing)
{
    Open();
    // Cancelling is not an error: no message appears and no record is created, although this would
    // have been the first target.
    New({"1", 0, 0, 0, IDCANCEL});
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dlg->m_groups.empty());

    // The target dialog's group E has no elements.
    New({"1", 0, 2, -1});
    // The target dialog ran both times, so the empty element name is refused after it closes, not
    // before.
    EXPECT_EQ(targetDialogs, 2);
    EXPECT_EQ(messages, std::vector<QString>{LoadStr(61398)});
    EXPECT_TRUE(dlg->m_groups.empty());

    // The source's group has no elements.
    Choose(1247, 2);
    // With no record yet, the source accepts E and shows an empty element list. Once a record
    // exists the same choice is turned back, as
    // SourceGroupChangeTakesItsFirstElementButNotAGroupWithoutElements checks.
    EXPECT_EQ(dlg->Combo(1235)->count(), 0);
    New({"1", 0, 0, 0});
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(), LoadStr(61398));
    EXPECT_TRUE(dlg->m_groups.empty());
    EXPECT_EQ(List()->GetItemCount(), 0);

    // A device without 16-bit groups: the source and the target have no names.
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{BitGroup("X", 0x10, 4)};
    Open();
    // Both combos are empty here, so -1 keeps them without a selection.
    New({"1", 0, -1, -1});
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_TRUE(dlg->m_groups.empty());
}

TEST_F(CopyRegister, CountIsHeldToTheDevicesLimit)
{
    // The highest count for each device name; "Dev" shows the limit for a name that is none of the
    // other three.
    const std::pair<const char*, int> cases[] = {{"WK07", 16}, {"RY510", 16}, {"RZ510", 4}, {"Dev", 10}};
    for (const auto& [device, limit] : cases) {
        SCOPED_TRACE(device);
        Fields(doc).m_strDevice = device;
        // Clears the document's groups so that each pass starts without a record and New creates
        // m_groups[0] afresh.
        CopyRegGroupsOf(doc).clear();
        Open();
        // A target is needed before the count is typed, so that the change can be followed into
        // the record and the list row as well as the field.
        New({"1", 0, 0, 0});
        Type(1124, QString::number(limit));
        EXPECT_EQ(dlg->m_nCount, limit);
        EXPECT_EQ(dlg->GetDlgItemText(1244), QString::number(limit));
        EXPECT_EQ(dlg->m_groups[0].count, limit);
        EXPECT_EQ(List()->GetItemText(0, 4), QString::number(limit));
        // Zero and an empty field are put back to the last good value, as is limit + 1: for RZ510,
        // 5 returns to 4. Nothing is reported, which the check on messages after the loop
        // confirms.
        for (const char* refused : {"0", ""}) {
            Type(1124, refused);
            EXPECT_EQ(dlg->GetDlgItemText(1124), QString::number(limit));
        }
        Type(1124, QString::number(limit + 1));
        EXPECT_EQ(dlg->GetDlgItemText(1124), QString::number(limit));
        EXPECT_EQ(dlg->m_groups[0].count, limit);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CopyRegister, SourceStationIsHeldWithin1To255)
{
    Open();
    // Source edits land in a record once one exists, so the first target is added before the
    // station is typed.
    New({"1", 0, 0, 0});
    Type(1233, "255");
    EXPECT_EQ(dlg->m_groups[0].station, 255);
    // The values just outside both ends of the range are replaced by 255 without a message, unlike
    // in the target dialog, which reports a station out of range.
    for (const char* refused : {"0", "256"}) {
        Type(1233, refused);
        EXPECT_EQ(dlg->GetDlgItemText(1233), "255");
    }
    EXPECT_EQ(dlg->m_groups[0].station, 255);
    dlg->Radio(1018)->click();
    EXPECT_EQ(dlg->m_groups[0].port, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CopyRegister, DeletingKeepsTheRowSelectedWhileATargetMovesUpIntoIt)
{
    Open();
    // Adds stations 10, 11 and 12 with elements D0, D1 and D2, so each row can be told apart after
    // a deletion.
    for (int i = 0; i < 3; ++i)
        New({QString::number(10 + i), 0, 0, i});
    ClickRow(1);
    EXPECT_EQ(List()->SelRows(), std::vector<int>{1});
    EXPECT_TRUE(TargetControlsEnabled());

    Delete();
    // Station 11 is gone, and station 12 has moved from row 2 to row 1 with its running number
    // changed from 3 to 2. The selection stays on row 1, so the next Delete takes station 12.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "10", "D", "D0", "1", "RS485"}, {"2", "12", "D", "D2", "1", "RS485"}}));
    EXPECT_EQ(List()->SelRows(), std::vector<int>{1});
    EXPECT_TRUE(TargetControlsEnabled());

    Delete();  // the last row: nothing moves up
    EXPECT_EQ(List()->GetItemCount(), 1);
    EXPECT_TRUE(List()->SelRows().empty());
    EXPECT_FALSE(TargetControlsEnabled());
    Delete();  // nothing selected: nothing deleted
    EXPECT_EQ(List()->GetItemCount(), 1);

    ClickRow(0);
    Delete();
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_TRUE(List()->SelRows().empty());
    ASSERT_EQ(dlg->m_groups.size(), 1u);
    // Deleting the last target leaves the record with its source fields; it is not removed from
    // m_groups.
    EXPECT_TRUE(dlg->m_groups[0].targets.empty());
    // Shown again, the record without targets has an empty list.
    Choose(1241, 1);
    Choose(1241, 0);
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(dlg->m_groups.size(), 1u);
}

TEST_F(CopyRegister, AClickedRowIsEditedInTheTargetControls)
{
    Open();
    // The count belongs to the source, so both rows show 4, and so does field 1244 when a row is
    // selected.
    Type(1124, "4");
    New({"9", 1, 0, 4});
    New({"3", 0, 1, 2});
    // Outside the rows and below the last one nothing happens.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(5, List()->viewport()->height() - 3));
    // The click lands near the bottom of the viewport, below the two rows, and must neither select
    // a row nor enable the target controls.
    EXPECT_TRUE(List()->SelRows().empty());
    EXPECT_FALSE(TargetControlsEnabled());

    ClickRow(0);
    EXPECT_EQ(dlg->GetDlgItemText(1237), "9");
    EXPECT_TRUE(dlg->Radio(1019)->isChecked());
    EXPECT_EQ(dlg->Combo(1246)->currentText(), "D");
    EXPECT_EQ(dlg->Combo(1022)->currentText(), "D4");
    EXPECT_EQ(dlg->GetDlgItemText(1244), "4");
    EXPECT_TRUE(TargetControlsEnabled());

    // 12 is taken while 256 is refused, so the field and later the row show 12.
    Type(1237, "12");
    Type(1237, "256");
    EXPECT_EQ(dlg->GetDlgItemText(1237), "12");
    dlg->Radio(1201)->click();
    EXPECT_EQ(Rows()[0], (Row{"1", "12", "D", "D4", "4", "RS485"}));
    Choose(1246, 1);
    // Changing the group also replaces the element: D4 does not exist in W, so the row gets W0.
    EXPECT_EQ(Rows()[0], (Row{"1", "12", "W", "W0", "4", "RS485"}));
    Choose(1022, 2);
    EXPECT_EQ(Rows()[0][3], "W2");
    // The edits went through to the record as well as the list. The reference stays valid because
    // no target is added or removed after it is taken.
    const CopyRegTarget& t = dlg->m_groups[0].targets[0];
    EXPECT_EQ(t.station, 12);
    EXPECT_EQ(t.port, 0);
    EXPECT_EQ(t.groupName, "W");
    EXPECT_EQ(t.startElement, "W2");
    // The other row is untouched.
    EXPECT_EQ(Rows()[1], (Row{"2", "3", "W", "W2", "4", "RS485"}));
}

TEST_F(CopyRegister, TypingAnElementNameOpensItsListAndTheCloseUpCommitsIt)
{
    Open();
    // The target controls need a selected row, so a target is added and clicked before its combo
    // is used.
    New({"1", 0, 0, 0});
    ClickRow(0);
    auto* target = dlg->Item<CComboBox>(1022);
    QLineEdit* edit = target->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "D");  // a prefix is no match
    EXPECT_FALSE(target->IsDroppedDown());
    // This key completes "D6", an exact name, which opens the list at row 6; the "D" before it
    // opened nothing.
    QTest::keyClicks(edit, "6");
    EXPECT_TRUE(target->IsDroppedDown());
    EXPECT_EQ(target->currentIndex(), 6);
    EXPECT_EQ(edit->cursorPosition(), 2);
    target->hidePopup();
    EXPECT_EQ(dlg->m_groups[0].targets[0].startElement, "D6");
    EXPECT_EQ(List()->GetItemText(0, 3), "D6");

    // The source's combo keeps the group's start element the same way.
    auto* source = dlg->Item<CComboBox>(1235);
    source->lineEdit()->clear();
    QTest::keyClicks(source->lineEdit(), "D3");
    ASSERT_TRUE(source->IsDroppedDown());
    source->hidePopup();
    EXPECT_EQ(dlg->m_groups[0].startElement, "D3");
    // The source and target combos keep separate names: committing D3 in the source leaves the
    // target's D6 alone.
    EXPECT_EQ(dlg->m_groups[0].targets[0].startElement, "D6");
}

TEST_F(CopyRegister, SourceGroupChangeTakesItsFirstElementButNotAGroupWithoutElements)
{
    Open();
    New({"1", 0, 0, 0});
    Choose(1247, 1);
    EXPECT_EQ(dlg->m_groups[0].groupName, "W");
    EXPECT_EQ(dlg->m_groups[0].startElement, "W0");
    Choose(1247, 2);  // E has no elements
    // E would leave the record without a start element, so the combo returns to W and both the
    // shown element and the record stay as they were.
    EXPECT_EQ(dlg->Combo(1247)->currentText(), "W");
    EXPECT_EQ(dlg->Combo(1235)->currentText(), "W0");
    EXPECT_EQ(dlg->m_groups[0].groupName, "W");
}

// The editor opens with no target selected (the grids keep their own selections), and no
// target handler writes to a row the shown group does not have.
TEST_F(CopyRegister, StaleSelectionIsClearedAndNoMissingTargetIsWritten)
{
    CopyRegGroup g;
    g.groupNo = 0;
    g.station = 1;
    g.count = 1;
    g.groupName = "D";
    g.startElement = "D0";
    // Two targets here against one in the other group: row 1 exists in the first group but not in
    // the second, which the later part of the test depends on.
    g.targets = {{4, 0, "D1", "D"}, {5, 0, "D2", "D"}};
    CopyRegGroup other = g;
    other.groupNo = 1;
    other.targets = {{6, 0, "D3", "D"}};
    CopyRegGroupsOf(doc) = {g, other};
    Open();
    EXPECT_TRUE(List()->SelRows().empty());
    EXPECT_FALSE(TargetControlsEnabled());
    // With no row selected the controls are disabled and could not be operated, so the handlers
    // are called directly. Each must find no target and leave the record alone.
    dlg->OnTargetPort(1);
    dlg->OnSelchangeTargetGroup();
    dlg->OnSelchangeElement(true);
    EXPECT_EQ(dlg->m_groups[0].targets[0].port, 0);
    EXPECT_EQ(dlg->m_groups[0].targets[0].startElement, "D1");

    // Row 1 selected, then a group with one target shown while the selection stays.
    ClickRow(1);
    {
        // Moves the combo to the second group while the list keeps row 1 selected. The inner block
        // ends the guard before the handlers below are called.
        CTemplateDialog::FillingGuard filling(dlg.get());
        dlg->Combo(1241)->setCurrentIndex(1);
    }
    // Row 1 is selected but the shown group has a single target, row 0, so there is no target to
    // return; indexing by the selection alone would run past the end.
    EXPECT_EQ(dlg->SelectedTarget(), nullptr);
    dlg->OnTargetPort(1);
    Type(1237, "77");
    dlg->OnSelchangeTargetGroup();
    ASSERT_EQ(dlg->m_groups.size(), 2u);
    ASSERT_EQ(dlg->m_groups[1].targets.size(), 1u);
    EXPECT_EQ(dlg->m_groups[1].targets[0].port, 0);
    // Still 6 and not the typed 77. The first group's row 1, which the selection originally meant,
    // keeps station 5 too.
    EXPECT_EQ(dlg->m_groups[1].targets[0].station, 6);
    EXPECT_EQ(dlg->m_groups[0].targets[1].station, 5);
}

// Pictures of 231 (with a selected target) and 235, written to the folder named by
// QUARN_SHOTS when it is set.
TEST_F(CopyRegister, Screenshots)
{
    Open();
    New({"9", 1, 0, 4});
    New({"3", 0, 1, 2});
    // A selected row enables the target controls, so the picture shows them in use.
    ClickRow(1);
    const QPixmap editor = dlg->grab();
    // The sizes are checked on every run, with or without a folder to write to, so a change in
    // either dialog's pixel size fails here.
    EXPECT_EQ(editor.size(), QSize(600, 504));
    CCopyRegTargetDlg target(&doc);
    target.show();
    const QPixmap targetShot = target.grab();
    EXPECT_EQ(targetShot.size(), QSize(420, 192));
    if (const QString dir = qEnvironmentVariable("QUARN_SHOTS"); !dir.isEmpty()) {
        editor.save(QDir(dir).filePath("dialog-231.png"));
        targetShot.save(QDir(dir).filePath("dialog-235.png"));
    }
}

}  // namespace
}  // namespace copyregtest
