// Command 32790 of the view: one alarm list window at a time, which follows the project it
// edits across New, Open and a device change.
#include "devices/CAlarmListCtrl.h"
#include "common/DocFields.h"
#include "devices/CAlarmListDlg.h"
#include "editor/CKelmTextView.h"
#include "editor/CPaneCtrl.h"
#include "model/CKelmTextDoc.h"
#include "model/Rebinding.h"
#include "common/TableFixture.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace alarmviewtest {
namespace {

// One alarm at M3 of station 4, and the input row.
AlarmSegment SegmentAtM3()
{
    AlarmSegment seg;
    seg.station = "4";
    seg.port = "0";
    seg.groupName = "M";
    seg.startIndex = "3";
    seg.entries = {{"M3", "r"}, {}};
    return seg;
}

class AlarmListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(640, 480);
        view = new CKelmTextView(&doc, &window);
        window.setCentralWidget(view);
        view->m_deviceDialog = [] { return IDOK; };
        window.show();
        // The main window is active before the alarm list opens over it.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->OnFileNew();
        ASSERT_NE(view->GetCanvas(), nullptr);
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = modelfx::FixtureTable();  // bit groups X and M
    }
    bool Enabled() const
    {
        view->Commands()->UpdateAll();
        return view->Commands()->Action(32790)->isEnabled();
    }
    CAlarmListDlg* OpenList()
    {
        view->Commands()->Action(32790)->trigger();
        auto* dlg = qobject_cast<CAlarmListDlg*>(view->m_pAlarmListDlg);
        if (dlg) {
            QApplication::setActiveWindow(dlg);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        }
        return dlg;
    }
    static void TypeRow(CAlarmListDlg* dlg, const char* text)
    {
        QWidget* edit = dlg->RowList()->m_pCellEdit;
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static size_t Alarms(const CAlarmListDlg* dlg)
    {
        size_t n = 0;
        for (const AlarmSegment& s : dlg->RowList()->m_segments)
            n += s.entries.size() - 1;
        return n;
    }

    CKelmTextDoc doc;
    QMainWindow window;
    CKelmTextView* view = nullptr;
    QStringList messages;
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages << r.text;
        return r.buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::No;
    }};
};

// The device dialog tells the pages of the new device before it empties the tables, and
// again once the bindings are reset: the list then starts again though the name is the same.
TEST_F(AlarmListView, AnotherDeviceEmptiesTheListOnceTheBindingsAreReset)
{
    const AlarmSegment seg = SegmentAtM3();
    Fields(doc).m_alarmSegments = {seg, seg};
    ASSERT_TRUE(Enabled());
    CAlarmListDlg* dlg = OpenList();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->RowList()->m_segments.size(), 2u);

    Fields(doc).m_strDevice = "Other";
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::NumberedGroup("C", 0, 1, 10)};
    doc.AddressTableChanged();
    EXPECT_EQ(dlg->RowList()->m_segments.size(), 2u);
    doc.ClearProjectTables();
    RebindElementAddresses(doc, BindingReset::ToNewDevice);
    EXPECT_EQ(dlg->RowList()->m_segments.size(), 8u);
    EXPECT_EQ(Alarms(dlg), 0u);
    dlg->Button(IDCANCEL)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->m_pAlarmListDlg, nullptr);
}

TEST_F(AlarmListView, OneWindowThatFollowsTheProject)
{
    EXPECT_TRUE(Enabled());
    CAlarmListDlg* dlg = OpenList();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_FALSE(Enabled());
    TypeRow(dlg, "old");
    EXPECT_EQ(Alarms(dlg), 1u);
    dlg->Edit(1061)->setText(QStringLiteral("9"));
    EXPECT_FALSE(doc.IsModified());  // the working copy's station, stored by OK

    // New (its save question answered No): the list starts again, empty, on the new project.
    view->OnFileNew();
    ASSERT_EQ(view->m_pAlarmListDlg, dlg);
    EXPECT_EQ(dlg->RowList()->m_segments.size(), 8u);
    EXPECT_EQ(Alarms(dlg), 0u);
    EXPECT_EQ(dlg->GetDlgItemText(1061), "1");
    EXPECT_NE(dlg->RowList()->m_pCellEdit, nullptr);

    // Open: the segments of the project read.
    CKelmTextDoc read;
    Fields(read).m_strDevice = "Dev";
    Fields(read).m_addrGroups = modelfx::FixtureTable();
    const AlarmSegment seg = SegmentAtM3();
    Fields(read).m_alarmSegments = {seg, seg};
    Fields(read).m_nAlarmSegSel = 1;
    doc.AdoptLoaded(read);
    EXPECT_EQ(dlg->RowList()->m_segments.size(), 2u);
    EXPECT_EQ(dlg->Combo(1202)->currentText(), "2");
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "M3");
    EXPECT_EQ(dlg->GetDlgItemText(1061), "4");

    // Another device: its table, and the alarm list it starts without.
    Fields(doc).m_strDevice = "Other";
    Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::NumberedGroup("C", 0, 1, 10)};
    doc.ClearProjectTables();
    doc.AddressTableChanged();
    EXPECT_EQ(dlg->RowList()->m_segments.size(), 8u);
    EXPECT_EQ(dlg->Combo(1097)->count(), 1);
    EXPECT_EQ(dlg->Combo(1214)->currentText(), "C0");
    TypeRow(dlg, "new");
    dlg->Button(IDOK)->click();

    EXPECT_TRUE(Enabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->m_pAlarmListDlg, nullptr);
    ASSERT_EQ(Fields(doc).m_alarmSegments.size(), 8u);
    EXPECT_EQ(Fields(doc).m_alarmSegments[0].entries.front().elementName, "C0");
    ASSERT_EQ(Fields(doc).m_alarmBlocks.size(), 1u);
    EXPECT_EQ(Fields(doc).m_alarmBlocks[0].hasCoilCmds, 1);

    // The next window shows what was stored; a global button on the ALM key closes the command.
    dlg = OpenList();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Alarms(dlg), 1u);
    dlg->Button(IDCANCEL)->click();
    EXPECT_TRUE(Enabled());
    Fields(doc).m_globalButtons.resize(1);
    Fields(doc).m_globalButtons[0].keyCode = 9;
    EXPECT_FALSE(Enabled());
    EXPECT_TRUE(messages.isEmpty());  // New had nothing to ask: the list's edits were its own
}

}  // namespace
}  // namespace alarmviewtest
