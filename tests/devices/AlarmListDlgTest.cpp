// The alarm list dialog and its rows, driven as a user would: presses on the cells, typing into
// the cell editor, Enter, the combos, the scroll bar.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "devices/CAlarmListCtrl.h"
#include "devices/CAlarmListDlg.h"
#include "model/AlarmBlocks.h"
#include "common/DownloadFixture.h"
#include "model/CKelmTextDoc.h"
#include "common/ModelFixture.h"
#include "model/ProjectFile.h"
#include "common/TableFixture.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace alarmtest {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string Gbk(const char* utf8) { return ToGbk(QString::fromUtf8(utf8)); }

// "X": 32 bits of the words 100 and 101 without coil commands; "M": 40 coils; "Y": three bits
// that break the run after the second; "S": two bits; "D": registers, which the list never shows.
std::vector<AddrGroup> AlarmTable()
{
    AddrGroup x;
    x.name = "X";
    for (int i = 0; i < 32; ++i)
        x.items.push_back({"X" + std::to_string(i), 100 + i / 16, i % 16});
    AddrGroup y{{{"Y0", 200, 0}, {"Y1", 200, 1}, {"Y2", 200, 5}}, "Y", 0, 0, 1};
    AddrGroup s{{{"S0", 300, 0}, {"S1", 300, 1}}, "S", 0, 0, 1};
    return {x, modelfx::NumberedGroup("M", 0, 1, 40), y, s, modelfx::NumberedGroup("D", 16, 1, 8)};
}

AlarmSegment Segment(const std::string& group, int start, int alarms)
{
    AlarmSegment seg;
    seg.station = "1";
    seg.port = "0";
    seg.groupName = group;
    seg.startIndex = std::to_string(start);
    for (int i = 0; i < alarms; ++i)
        seg.entries.push_back({group + std::to_string(start + i), "t" + std::to_string(i)});
    seg.entries.emplace_back();
    return seg;
}

class AlarmList : public ::testing::Test {
protected:
    AlarmList()
    {
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = AlarmTable();
    }
    ~AlarmList() override { delete dlg.data(); }

    void Open()
    {
        dlg = new CAlarmListDlg(&doc);
        ASSERT_TRUE(dlg->Create());
        dlg->show();
        QApplication::setActiveWindow(dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    }
    CAlarmListCtrl* List() const { return dlg->RowList(); }
    CAlarmCellEdit* Editor() const { return List()->m_pCellEdit; }

    // A press on visible row `row`, column `col` of the list.
    void Press(int row, int col)
    {
        const QPoint pt(col == 0 ? 60 : 200, CAlarmListCtrl::kHeaderHeight + CAlarmListCtrl::kRowHeight * row + 10);
        QWidget* vp = List()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, vp->mapFrom(List(), List()->contentsRect().topLeft() + pt));
    }
    // Typing into the focus widget: ASCII as keys, other text committed as an input method does.
    static void Type(const QString& text)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(w, c.toLatin1());
            } else {
                QInputMethodEvent ev;
                ev.setCommitString(QString(c));
                QApplication::sendEvent(w, &ev);
            }
        }
    }
    static void Key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
    void ClearEditor()
    {
        Editor()->selectAll();
        Key(Qt::Key_Backspace);
    }
    void Choose(int id, int row) { testcommon::Choose(*dlg, id, row); }
    // A start element chosen from the dropped list.
    void ChooseStart(int index)
    {
        auto* box = dlg->Item<CComboBox>(1214);
        box->showPopup();
        box->hidePopup();
        Choose(1214, index);
    }
    void SetStation(const QString& text)
    {
        QLineEdit* e = dlg->Edit(1061);
        e->selectAll();
        e->insert(text);
    }
    Rows Shown() const
    {
        Rows out;
        for (const AlarmEntry& e : List()->CurSegment()->entries)
            out.emplace_back(e.elementName, e.text);
        return out;
    }

    CKelmTextDoc doc;
    QPointer<CAlarmListDlg> dlg;
    QStringList messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages << r.text;
        return QMessageBox::Ok;
    }};
};

TEST_F(AlarmList, NewListHasEightSegmentsAndTheEditorOnTheFirstRow)
{
    Fields(doc).m_nDefaultPort = 1;
    Open();
    EXPECT_EQ(dlg->objectName(), "147");
    EXPECT_EQ(dlg->size(), QSize(388, 560));
    EXPECT_EQ(dlg->Combo(1202)->count(), 8);
    EXPECT_EQ(dlg->Combo(1202)->currentText(), "1");
    EXPECT_EQ(dlg->Combo(1097)->count(), 4);  // the bit groups X, M, Y, S
    EXPECT_EQ(dlg->Combo(1097)->currentText(), "X");
    EXPECT_EQ(dlg->Combo(1214)->count(), 1);
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "X0");
    EXPECT_EQ(dlg->GetDlgItemText(1061), "1");
    EXPECT_TRUE(dlg->Radio(1018)->isChecked());
    EXPECT_EQ(List()->model()->headerData(0, Qt::Horizontal).toString(), LoadStr(61367));
    EXPECT_EQ(List()->horizontalHeader()->height(), 20);
    EXPECT_EQ(List()->contentsRect().size(), QSize(360, 360));
    ASSERT_EQ(List()->m_segments.size(), 8u);
    for (const AlarmSegment& s : List()->m_segments) {
        EXPECT_EQ(s.station, "1");
        EXPECT_EQ(s.port, "1");
        EXPECT_EQ(s.groupName, "X");
        EXPECT_EQ(s.startIndex, "0");
        EXPECT_EQ(s.entries.size(), 1u);
    }
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(Editor()->geometry(), List()->ToViewport(QRect(125, 21, 232, 18)));

    // In a new alarm list, text and Enter bind the first row to the group's first element.
    Type(QString::fromUtf8("第一条报警"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), (Rows{{"X0", Gbk("第一条报警")}, {"", ""}}));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(List()->m_nEditRow, 1);
    EXPECT_EQ(Editor()->geometry(), List()->ToViewport(QRect(125, 41, 232, 18)));
    // Down on the last row and Up on row 0 do nothing.
    Key(Qt::Key_Down);
    EXPECT_EQ(List()->m_nEditRow, 1);
    Key(Qt::Key_Up);  // row 1: up to row 0
    EXPECT_EQ(List()->m_nEditRow, 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(List()->m_nEditRow, 0);
    EXPECT_EQ(Editor()->selectedText(), QString::fromUtf8("第一条报警"));
    Type("x");
    if (const QString folder = qEnvironmentVariable("QUARN_SHOTS"); !folder.isEmpty())
        dlg->grab().save(QDir(folder).filePath(QStringLiteral("dialog-147-alarms.png")));

    ASSERT_FALSE(doc.IsModified());
    dlg->Button(IDOK)->click();
    EXPECT_TRUE(doc.IsModified());  // OK's own mark
    EXPECT_EQ(Fields(doc).m_alarmSegments.size(), 8u);
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].entries[0].text, "x");
    EXPECT_TRUE(messages.isEmpty());
}

// Word bits in segment 2 and coils in segment 5, filled through the rows: the saved file holds
// all eight segments and the two blocks belong to segments 2 and 5.
TEST_F(AlarmList, SegmentsFilledThroughTheRowsReachTheFileAndTheBlocks)
{
    ProjectBuilder(doc).Description("");
    const std::string before = ProjectFileBytes(doc, 1, 1);
    constexpr size_t kAlarms = 10 + 11;
    ASSERT_EQ(before.substr(kAlarms, 2), modelfx::Bytes({0, 0}));
    Open();

    Choose(1202, 1);
    ChooseStart(14);
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "X14");
    SetStation("7");
    dlg->Radio(1018)->click();
    Press(0, 1);
    Type(QString::fromUtf8("报警A"));
    Key(Qt::Key_Return);
    Type("b");
    Key(Qt::Key_Return);
    Type("c");  // X16, bit 0 of the next word
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), (Rows{{"X14", Gbk("报警A")}, {"X15", "b"}, {"X16", "c"}, {"", ""}}));

    Choose(1202, 4);
    Choose(1097, 1);
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "M0");
    ChooseStart(30);
    Press(0, 1);
    Type("m1");
    Key(Qt::Key_Return);
    Type("m2");
    Press(0, 0);  // the click commit
    EXPECT_EQ(Shown(), (Rows{{"M30", "m1"}, {"M31", "m2"}, {"", ""}}));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_FALSE(doc.IsModified());  // the working copy holds the edits: the mark below is OK's
    dlg->Button(IDOK)->click();

    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 2u);
    const AlarmBlock& x = Fields(doc).m_alarmBlocks[0];
    EXPECT_EQ(x.startAddress, 100);
    EXPECT_EQ(x.startBit, 14);
    EXPECT_EQ(x.alarmCount, 3);
    EXPECT_EQ(x.station, 7);
    EXPECT_EQ(x.port, 1);
    EXPECT_EQ(x.hasCoilCmds, 0);
    EXPECT_EQ(x.groupIndex, 0);
    EXPECT_EQ(x.texts[2], "c");
    const AlarmBlock& m = Fields(doc).m_alarmBlocks[1];
    EXPECT_EQ(m.startAddress, 30);
    EXPECT_EQ(m.alarmCount, 2);
    EXPECT_EQ(m.hasCoilCmds, 1);
    EXPECT_EQ(m.groupIndex, 1);
    EXPECT_EQ(Fields(doc).m_nAlarmSegSel, 4);
    EXPECT_TRUE(doc.IsModified());

    // 8 segments, segment 5 shown; an empty segment: no first element, group X, no texts.
    const std::string empty = modelfx::Bytes({0xFF, 0x00, 1, 1, 0, 0, 0xFF, 0});
    std::string section = modelfx::Bytes({8, 4}) + empty;
    section += modelfx::Bytes({0x64, 0x00, 4, 7, 1, 0, 0, 14, 5}) + Gbk("报警A") + modelfx::Bytes({1, 'b', 1, 'c'});
    section += empty + empty;
    section += modelfx::Bytes({0x1E, 0x00, 3, 1, 0, 1, 1, 0, 2, 'm', '1', 2, 'm', '2'});
    section += empty + empty + empty;
    const std::string expected = before.substr(0, kAlarms) + section + before.substr(kAlarms + 2);
    EXPECT_TRUE(modelfx::SameBytes(ProjectFileBytes(doc, 1, 1), expected));
}

// The blocks of the list reach the image: word bits from X100.14 in segment 2, coils from M21 in
// segment 5, their read records, texts and the header's alarm table.
TEST_F(AlarmList, BlocksReachTheDownloadedImage)
{
    dltest::Prepare(doc);  // 0 "M" coils, 1 "X" bits of the words 100 to 109
    Open();
    ASSERT_EQ(dlg->Combo(1097)->itemText(1), "X");
    Choose(1202, 1);
    Choose(1097, 1);
    ChooseStart(14);
    SetStation("7");
    dlg->Radio(1018)->click();
    Press(0, 1);
    for (const char* t : {"p", "q", "r"}) {
        Type(t);
        Key(Qt::Key_Return);
    }
    Choose(1202, 4);
    ChooseStart(21);
    Press(0, 1);
    for (const char* t : {"s", "t"}) {
        Type(t);
        Key(Qt::Key_Return);
    }
    EXPECT_EQ(Shown(), (Rows{{"M21", "s"}, {"M22", "t"}, {"", ""}}));
    dlg->Button(IDOK)->click();
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 2u);

    const dltest::Compiled c = dltest::Compile(doc);
    ASSERT_TRUE(c.ok) << c.failure.message;
    using dltest::B;
    using dltest::Cmd;
    using dltest::Mb;
    using dltest::operator+;
    // Two words from 100 for 3 bits from bit 14; 16 coils from 16 for M21 and M22 (byte 3 of
    // the reply, slot 21 mod 8). First units: 0, then (100 mod 16 + 3) / 16 + 1.
    const dltest::Bytes alarm = B({1, 0, 1, 0, 1, 0, 0, 2}) + Cmd(Mb({7, 3, 0, 100, 0, 2})) + B({0, 1, 3, 30, 3, 1}) +
                                Cmd(Mb({1, 1, 0, 16, 0, 16})) + B({0, 1, 3, 5, 2, 0}) + B({12, 2}) +
                                B({3, 0, 14, 1, 'p', 1, 'q', 1, 'r'}) + B({2, 1, 5, 1, 's', 1, 't'}) + B({0});
    ASSERT_EQ(c.alarmOffsets.size(), 2u);
    const size_t start = size_t(c.alarmOffsets[0]) - 8;
    EXPECT_TRUE(dltest::SameBytes(dltest::Tail(c.data, start), alarm));
    EXPECT_EQ(size_t(c.alarmOffsets[1]), size_t(c.alarmOffsets[0]) + Cmd(Mb({7, 3, 0, 100, 0, 2})).size() + 6);
    const std::uint32_t data = 0x0800C800 + 2;  // no glyphs
    const dltest::Bytes table = B({2, 0}) + B({1, 0}) + dltest::Le32(data + std::uint32_t(c.alarmOffsets[0])) + B({0, 1}) +
                                dltest::Le32(data + std::uint32_t(c.alarmOffsets[1]));
    EXPECT_TRUE(dltest::SameBytes(dltest::Bytes(c.header.begin() + 24, c.header.begin() + 38), table));
}

// Typing past 24 bytes keeps the first 24, never half a character; the 33rd alarm, a run past
// the group and a broken run are refused and empty the input row.
TEST_F(AlarmList, OverLongTextsAndRefusedCommits)
{
    Open();
    Type(QString(30, QLatin1Char('a')));
    EXPECT_EQ(Editor()->text(), QString(24, QLatin1Char('a')));
    Key(Qt::Key_Return);
    Type(QString::fromUtf8("a一二三四五六七八九十百千"));
    const QString eleven = QString::fromUtf8("a一二三四五六七八九十百");
    EXPECT_EQ(Editor()->text(), eleven);
    EXPECT_EQ(Editor()->cursorPosition(), int(eleven.size()));
    Key(Qt::Key_Return);
    Type(QString::fromUtf8("一二三四五六七八九十百千"));  // twelve characters fill the 24 bytes
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), (Rows{{"X0", std::string(24, 'a')},
                             {"X1", Gbk("a一二三四五六七八九十百")},
                             {"X2", Gbk("一二三四五六七八九十百千")},
                             {"", ""}}));

    // Group Y breaks after Y1: Enter on the empty input row tests Y2 all the same.
    Choose(1202, 1);
    Choose(1097, 2);
    Press(0, 1);
    Type("a");
    Key(Qt::Key_Return);
    Type("b");
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{LoadStr(61288)});
    EXPECT_EQ(Shown(), (Rows{{"Y0", "a"}, {"Y1", "b"}, {"", ""}}));
    // Group S has two elements: a third alarm would lie past its end.
    Choose(1202, 2);
    Choose(1097, 3);
    Press(0, 1);
    for (const char* t : {"1", "2", "3"}) {
        Type(t);
        Key(Qt::Key_Return);
    }
    EXPECT_EQ(messages.last(), LoadStr(61289));
    EXPECT_EQ(Shown(), (Rows{{"S0", "1"}, {"S1", "2"}, {"", ""}}));
    EXPECT_TRUE(Editor()->text().isEmpty());
}

TEST_F(AlarmList, ThirtyThirdAlarmIsRefusedAndTheRowsScroll)
{
    Fields(doc).m_alarmSegments = {Segment("M", 0, 32)};
    Open();
    EXPECT_EQ(Editor(), nullptr);
    CAlarmScrollBar* bar = List()->m_scrollBar;
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->objectName(), "1009");
    EXPECT_EQ(bar->maximum(), 320);
    EXPECT_EQ(bar->geometry().topLeft() - List()->contentsRect().topLeft(), QPoint(340, 0));
    EXPECT_EQ(List()->m_nBarAllowance, 15);

    Press(0, 1);
    for (int i = 0; i < 32; ++i)
        Key(Qt::Key_Down);
    EXPECT_EQ(List()->m_nEditRow, 32);
    EXPECT_EQ(List()->m_nTopRow, 16);
    EXPECT_EQ(bar->value(), 320);
    ASSERT_NE(Editor(), nullptr);
    Type("x");
    Key(Qt::Key_Return);
    EXPECT_EQ(messages, QStringList{LoadStr(61290)});
    EXPECT_EQ(List()->RowCount(), 33);
    EXPECT_TRUE(List()->CurSegment()->entries.back().text.empty());
    EXPECT_TRUE(Editor()->text().isEmpty());
    if (const QString folder = qEnvironmentVariable("QUARN_SHOTS"); !folder.isEmpty())
        dlg->grab().save(QDir(folder).filePath(QStringLiteral("dialog-147-scrolled.png")));

    // The scroll box dragged: rows by the nearest 20 pixels, the top to row 0 first.
    bar->setSliderPosition(31);
    EXPECT_EQ(List()->m_nTopRow, 2);
    EXPECT_EQ(bar->sliderPosition(), 40);
    EXPECT_EQ(Editor(), nullptr);
    bar->setSliderPosition(0);
    EXPECT_EQ(List()->m_nTopRow, 0);
}

// A press on the scroll bar scrolls and is no press on a cell; the editor it closes commits.
TEST_F(AlarmList, ScrollBarPressIsNoCellPress)
{
    Fields(doc).m_alarmSegments = {Segment("M", 0, 17)};
    Open();
    CAlarmScrollBar* bar = List()->m_scrollBar;
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 20);
    Press(2, 1);
    ClearEditor();
    Type("new");
    QSignalSpy handedOn(List(), &CAlarmListCtrl::pressHandedOn);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, bar->height() - 4));  // the down arrow
    EXPECT_EQ(handedOn.count(), 0);
    EXPECT_EQ(List()->m_nTopRow, 1);
    EXPECT_EQ(List()->m_nEditRow, 2);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(List()->CurSegment()->entries[2].text, "new");

    // The last alarm emptied and another row pressed: the alarm goes, and the bar with it.
    Press(15, 1);  // row 16 at the top row 1
    ASSERT_EQ(List()->m_nEditRow, 16);
    ClearEditor();
    Press(0, 1);
    EXPECT_EQ(List()->RowCount(), 17);
    EXPECT_EQ(Shown().back(), (std::pair<std::string, std::string>{}));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(List()->m_nBarAllowance, 0);
    EXPECT_EQ(List()->m_nTopRow, 0);
    EXPECT_EQ(List()->m_nEditRow, 1);  // the row pressed, row 1 at the top row 1 before
}

// The group's elements that the rows will be bound to must form one run, the last pair too; a
// shorter group drops the rows past its end.
TEST_F(AlarmList, GroupChangeTestsEveryBoundPair)
{
    Fields(doc).m_alarmSegments = {Segment("X", 0, 3)};
    Open();
    Choose(1097, 2);  // Y: Y0, Y1 follow each other, Y2 does not follow Y1
    EXPECT_EQ(messages, QStringList{LoadStr(61288)});
    EXPECT_EQ(dlg->Combo(1097)->currentText(), "X");
    EXPECT_EQ(Shown(), (Rows{{"X0", "t0"}, {"X1", "t1"}, {"X2", "t2"}, {"", ""}}));

    Choose(1097, 3);  // S: two elements
    EXPECT_EQ(Shown(), (Rows{{"S0", "t0"}, {"S1", "t1"}, {"", ""}}));
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "S0");
    Choose(1097, 1);
    ChooseStart(38);  // two alarms from M38 fit, from M39 they would not
    EXPECT_EQ(Shown(), (Rows{{"M38", "t0"}, {"M39", "t1"}, {"", ""}}));
    ChooseStart(39);
    EXPECT_EQ(messages.last(), LoadStr(61289));
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "M38");
    EXPECT_EQ(List()->m_strStart, "38");
    dlg->Button(IDOK)->click();
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].groupName, "M");
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].startAddress, 38);
}

// Typing a start element: a prefix is no match; an exact name opens the list on it, and the
// list closing applies it.
TEST_F(AlarmList, StartElementTypedByItsExactName)
{
    Open();
    auto* box = dlg->Item<CComboBox>(1214);
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "X1");
    EXPECT_TRUE(box->IsDroppedDown());
    EXPECT_EQ(box->currentIndex(), 1);
    QTest::keyClick(box->lineEdit(), '2');
    EXPECT_EQ(box->currentIndex(), 12);
    EXPECT_EQ(box->lineEdit()->text(), "X12");
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 3);
    EXPECT_EQ(List()->m_strStart, "0");
    box->hidePopup();
    EXPECT_EQ(List()->m_strStart, "12");
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentText(), "X12");
    EXPECT_EQ(dlg->m_bTypedStart, 0);

    QTest::keyClicks(box->lineEdit(), "X");  // "X12X" names nothing
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(List()->m_strStart, "12");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AlarmList, StationTextsAndCancel)
{
    Fields(doc).m_alarmSegments = {Segment("X", 0, 1)};
    Open();
    struct Case {
        const char* text;
        const char* stored;
    } cases[] = {{"0", "1"}, {"256", "1"}, {"1a", "1"}, {"", "1"}, {"255", "255"}, {"1", "1"}};
    for (const Case& c : cases) {
        SetStation(c.text);
        EXPECT_EQ(List()->CurSegment()->station, c.stored) << c.text;
        EXPECT_EQ(dlg->GetDlgItemText(1061), c.stored) << c.text;
    }
    dlg->Spin(1075)->Step(1);
    EXPECT_EQ(List()->CurSegment()->station, "2");
    EXPECT_FALSE(doc.IsModified());  // only the working copy holds it
    dlg->Button(IDCANCEL)->click();
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].station, "1");
    EXPECT_TRUE(Fields(doc).m_alarmBlocks.empty());
}

// The window destroyed while its editor holds the focus and a text the input row could not
// take: nothing is committed and no message comes from a dialog that is going.
TEST_F(AlarmList, DestroyedWithTheEditorOpenCommitsNothing)
{
    Fields(doc).m_alarmSegments = {Segment("S", 0, 2)};
    Open();
    Press(2, 1);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(Editor()->hasFocus());
    Type("x");
    delete dlg.data();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].entries.size(), 3u);
}

// The window destroyed while the start list dropped by typing is open: its close-up reaches
// no handler of the dialog that is going (the sanitizer runs report one that runs).
TEST_F(AlarmList, DestroyedWithTheStartListOpenRunsNoHandler)
{
    Fields(doc).m_alarmSegments = {Segment("M", 0, 2)};
    Open();
    auto* box = dlg->Item<CComboBox>(1214);
    ASSERT_NE(box->lineEdit(), nullptr);
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "M5");
    ASSERT_TRUE(box->IsDroppedDown());
    delete dlg.data();
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(Fields(doc).m_alarmSegments[0].entries.size(), 3u);
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].startIndex, "0");
}

// A segment whose group left the table, and a stored index naming no segment.
TEST_F(AlarmList, SegmentsTheTableNoLongerHolds)
{
    Fields(doc).m_alarmSegments = {Segment("Gone", 0, 2), Segment("X", 30, 2)};
    Fields(doc).m_nAlarmSegSel = 5;
    Fields(doc).m_addrGroups.Edit()[0].items.resize(31);  // X30 stays, X31 went
    Open();
    EXPECT_EQ(dlg->Combo(1202)->currentText(), "1");
    EXPECT_EQ(Shown(), (Rows{{"", ""}}));
    EXPECT_EQ(dlg->Combo(1097)->currentText(), "X");
    Choose(1202, 1);
    EXPECT_EQ(Shown(), (Rows{{"X30", "t0"}, {"", "t1"}, {"", ""}}));  // past the group's end, kept
    dlg->Button(IDOK)->click();
    // Kept in the list, but no block reads past the group's end.
    ASSERT_EQ(Fields(doc).m_alarmSegments.size(), 2u);
    EXPECT_EQ(Fields(doc).m_alarmSegments[1].entries.size(), 3u);
    EXPECT_TRUE(Fields(doc).m_alarmBlocks.empty());
    EXPECT_TRUE(AlarmsPastGroupEnd(Fields(doc).m_alarmSegments[1], Fields(doc).m_addrGroups));
}

}  // namespace
}  // namespace alarmtest
