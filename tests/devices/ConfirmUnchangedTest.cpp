// The modified rule of the dialogs that edit the project through a working copy or their own
// fields: the address-table editor, the alarm list and the system settings, each opened over a
// project that binds every kind of element, worked through a list of steps per control and
// confirmed. What the project file would hold differs only with the project marked; steps that
// leave every value as it was change no byte of it, nor of the device file.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "AddrTableFixture.h"

#include "devices/CAlarmListCtrl.h"
#include "devices/CAlarmListDlg.h"
#include "devices/CDeviceNameDlg.h"
#include "devices/CNewAddrGroupDlg.h"
#include "devices/CNewAddrItemDlg.h"
#include "devices/CSystemSettingsDlg.h"
#include "editor/CKelmTextView.h"
#include "model/DeviceFile.h"
#include "common/ModelFixture.h"
#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "widgets/CComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace devtest {
namespace {

// One scripted interaction with an open dialog of type D. The lambda leaves that dialog's OK to
// the loop that runs it, and the label goes into the failure messages.
template <class D>
struct Step {
    const char* what;
    std::function<void(D&)> run;
    bool same;  // every value left as it was
};

// Compares serialised bytes instead of single fields. The bytes of the project and of the device
// file are taken before the dialog opens and weighed by Judge after OK, so a field that no step
// mentions still counts if it changes in the file.
class ConfirmUnchanged : public AddrTableFixture {
protected:
    // A fresh rich project on the device "T", the project unmarked. The device file has LF
    // line ends, as no writer of ours makes them: a rewrite would show.
    std::unique_ptr<CKelmTextDoc> Project()
    {
        auto d = std::make_unique<CKelmTextDoc>();
        FillRichProject(*d);
        Fields(*d).m_strDevice = "T";
        Fields(*d).m_strDllName = "ModBus Slave.dll";
        // Comes after the DLL name is set, because the header of the device file is formatted from
        // the document's own fields.
        WriteDeviceFile(*d);
        // Cleared last, so that a mark left by the filling above cannot pass for one set by the
        // dialog.
        d->SetProjModified(false);
        return d;
    }
    void WriteDeviceFile(const CKelmTextDoc& d)
    {
        QByteArray text = QByteArray::fromStdString(*DeviceFile::Format(Fields(d).m_strDllName, Fields(d).m_nCommBuffLen, Fields(d).m_nHighFront, Fields(d).m_addrGroups));
        text.replace("\r\n", "\n");
        // The file name is the device name "T" followed by "Communication.add", so it has to agree
        // with the m_strDevice the callers set.
        WriteFile("Device/TCommunication.add", text);
    }
    // Applies two rules. Changed project bytes need the modified mark, whatever the step; a step
    // with `same` set must also leave the project bytes and the device file exactly as they were.
    // For the other steps unchanged bytes are not judged.
    void Judge(const char* what, CKelmTextDoc& d, const std::string& before, const QByteArray& deviceBefore, bool same)
    {
        const std::string after = ProjectFileBytes(d, 1, 1);
        if (after != before)
            EXPECT_TRUE(d.IsModified()) << what << ": the saved bytes changed, the project is unmarked";
        if (same) {
            EXPECT_TRUE(modelfx::SameBytes(after, before)) << what;
            EXPECT_EQ(DeviceBytes(), deviceBefore) << what;
        }
    }
    static void Choose(CTemplateDialog& d, int id, int row) { testcommon::Choose(d, id, row); }
    // Named apart from the four-argument Type used on grid cells, which a member called Type would
    // hide from the lambdas in these tests.
    static void SetText(CTemplateDialog& d, int id, const QString& text) { testcommon::Type(d, id, text); }
};

TEST_F(ConfirmUnchanged, AddressTableEditor)
{
    using S = Step<CAddrTableDlg>;
    // Group 0 is X, eight bits at 0x10; the lamp is bound to X5.
    const S steps[] = {
        {"OK alone", [](CAddrTableDlg&) {}, true},
        {"a name cell clicked", [](CAddrTableDlg& d) { Click(d, 5, 1); Grid(d)->CloseEditor(); }, true},
        {"the same name typed", [](CAddrTableDlg& d) { Type(d, 5, 1, "X5"); Grid(d)->CloseEditor(); }, true},
        {"a refused character", [](CAddrTableDlg& d) { Type(d, 5, 1, ";"); Grid(d)->CloseEditor(); }, true},
        {"another tab and back", [](CAddrTableDlg& d) { d.m_wndTab->setCurrentIndex(1); d.m_wndTab->setCurrentIndex(0); }, true},
        {"a deletion refused", [this](CAddrTableDlg& d) { Click(d, 5, 0); answers = {QMessageBox::No}; Trigger(d, 32835); }, true},
        {"a new group cancelled",
         [this](CAddrTableDlg& d) {
             // The handler is armed before the command, so that it is in place when the command
             // opens its dialog and can press Cancel there.
             WhenShown<CNewAddrGroupDlg>(&watch, [](CNewAddrGroupDlg* n) { n->Button(IDCANCEL)->click(); });
             Trigger(d, 32821);
         },
         true},
        {"a new element refused, then cancelled",
         [this](CAddrTableDlg& d) {
             WhenShown<CNewAddrItemDlg>(&watch, [](CNewAddrItemDlg* n) {
                 n->Button(IDOK)->click();  // no name: 61206, the dialog stays
                 n->Button(IDCANCEL)->click();
             });
             Trigger(d, 32817);
         },
         true},
        {"saved as another device",
         [this](CAddrTableDlg& d) {
             // Saving under the name "Copy" counts as leaving everything unchanged: the open
             // project keeps its bytes and gets no mark, and the device file read beforehand stays
             // as it was.
             WhenShown<CDeviceNameDlg>(&watch, [](CDeviceNameDlg* n) {
                 QTest::keyClicks(n->Edit(1000), "Copy");
                 n->Button(IDOK)->click();
             });
             Trigger(d, 32827);
         },
         true},
        {"a new element created",
         [this](CAddrTableDlg& d) {
             WhenShown<CNewAddrItemDlg>(&watch, [](CNewAddrItemDlg* n) {
                 // A name is typed here because OK without one is refused, as the step with the
                 // refused element shows.
                 QTest::keyClicks(n->Edit(1138), "N");
                 QTest::keyClicks(n->Edit(1001), "20.1");
                 n->Button(IDOK)->click();
             });
             Trigger(d, 32817);
         },
         false},
        {"another name typed", [](CAddrTableDlg& d) { Type(d, 5, 1, "Lamp"); Grid(d)->CloseEditor(); }, false},
        {"another address typed", [](CAddrTableDlg& d) { Type(d, 5, 2, "11.5"); Grid(d)->CloseEditor(); }, false},
        {"an element deleted", [](CAddrTableDlg& d) { Click(d, 5, 0); Trigger(d, 32835); }, false},
    };
    for (const S& s : steps) {
        // A new project for every step, which also rewrites the device file. Edits and marks of
        // one step therefore cannot reach the next.
        auto d = Project();
        // Both snapshots are taken before the dialog is constructed, so a change made by its
        // constructor would show as well.
        const std::string before = ProjectFileBytes(*d, 1, 1);
        const QByteArray device = DeviceBytes();
        {
            // The inner scope destroys the dialog before Judge runs, so whatever its destructor
            // does to the document is part of the comparison.
            CAddrTableDlg dlg(d.get());
            dlg.show();
            dlg.activateWindow();
            // Keyboard focus needs an active window. Without the wait a cell editor might not get
            // the typed keys or notice that it was left.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
            s.run(dlg);
            dlg.Button(IDOK)->click();
            EXPECT_EQ(dlg.result(), IDOK) << s.what;
        }
        Judge(s.what, *d, before, device, s.same);
        if (s.same)
            EXPECT_FALSE(d->IsModified()) << s.what << ": nothing changed, the project is marked";
    }
}

TEST_F(ConfirmUnchanged, AlarmList)
{
    using S = Step<CAlarmListDlg>;
    // Segment 1: two alarms from M2, station 3, RS485; segment 2, shown: empty on X, station 1.
    const auto press = [](CAlarmListDlg& d, int row, int col) {
        CAlarmListCtrl* list = d.RowList();
        // The x value falls into the first column at 60 and into the text column at 200. The y
        // value skips the header and `row` whole rows and then goes 10 pixels into the wanted one,
        // so row 0 is hit at kHeaderHeight + 10.
        const QPoint pt(col == 0 ? 60 : 200, CAlarmListCtrl::kHeaderHeight + CAlarmListCtrl::kRowHeight * row + 10);
        // The point is relative to the list's contents rectangle, while mouseClick expects
        // coordinates of the widget it is sent to, here the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->viewport()->mapFrom(list, list->contentsRect().topLeft() + pt));
    };
    const S steps[] = {
        {"OK alone", [](CAlarmListDlg&) {}, true},
        {"segment switched and back", [](CAlarmListDlg& d) { Choose(d, 1202, 0); Choose(d, 1202, 1); }, true},
        {"the same group chosen", [](CAlarmListDlg& d) { Choose(d, 1097, d.Combo(1097)->findText("X")); }, true},
        {"the same start chosen",
         [](CAlarmListDlg& d) {
             // The drop-down is opened and closed before a row is chosen, so anything the dialog
             // does on opening it belongs to the step. Row 0 is the start already set; the later
             // step takes row 3 for a real change.
             auto* box = d.Item<CComboBox>(1214);
             box->showPopup();
             box->hidePopup();
             Choose(d, 1214, 0);
         },
         true},
        {"the same station typed", [](CAlarmListDlg& d) { SetText(d, 1061, "1"); }, true},
        {"a refused station", [](CAlarmListDlg& d) { SetText(d, 1061, "0"); }, true},
        {"the same port clicked", [](CAlarmListDlg& d) { d.Radio(1200)->click(); }, true},
        {"a text cell clicked and left",
         [press](CAlarmListDlg& d) {
             // The dialog opens on segment 2, which has no alarms to click, so the step moves to
             // segment 1 at row 0. It goes back to row 1 at the end, because showing another
             // segment is itself listed below as a change.
             Choose(d, 1202, 0);
             press(d, 0, 1);
             // Pressing column 0 leaves the text cell and so ends the edit, with its text as it
             // was.
             press(d, 0, 0);
             Choose(d, 1202, 1);
         },
         true},
        {"another station", [](CAlarmListDlg& d) { SetText(d, 1061, "4"); }, false},
        {"another port", [](CAlarmListDlg& d) { d.Radio(1018)->click(); }, false},
        {"another text typed",
         [press](CAlarmListDlg& d) {
             Choose(d, 1202, 0);
             press(d, 0, 1);
             // The keys go straight to the cell editor, so the press on the text cell has to come
             // first. The press after it leaves the cell and so ends the edit before OK.
             QTest::keyClicks(d.RowList()->m_pCellEdit, "zz");
             press(d, 0, 0);
         },
         false},
        {"another segment shown", [](CAlarmListDlg& d) { Choose(d, 1202, 0); }, false},
        {"another start chosen",
         [](CAlarmListDlg& d) {
             auto* box = d.Item<CComboBox>(1214);
             box->showPopup();
             box->hidePopup();
             Choose(d, 1214, 3);
         },
         false},
    };
    // A failed ASSERT inside the lambda ends only this run; the loop below goes on with the next
    // step.
    const auto run = [this](const S& s, bool fresh) {
        auto d = Project();
        // Emptied before the snapshot, so the empty list is the baseline: the segments the dialog
        // makes for its own use must not appear in the saved bytes after a plain OK.
        if (fresh)
            Fields(*d).m_alarmSegments.clear();  // the list starts with eight new segments
        const std::string before = ProjectFileBytes(*d, 1, 1);
        const QByteArray device = DeviceBytes();
        // The QPointer turns null if the dialog has been deleted by the time OK is done, and the
        // delete at the end then does nothing.
        QPointer<CAlarmListDlg> dlg = new CAlarmListDlg(d.get());
        ASSERT_TRUE(dlg->Create());
        s.run(*dlg);
        // The working copy holds the edits: a mark after OK is OK's own.
        EXPECT_FALSE(d->IsModified()) << s.what << ": marked before OK";
        // Comes after the check for an early mark, since OK is the step that may carry the working
        // copy into the project.
        dlg->Button(IDOK)->click();
        Judge(s.what, *d, before, device, s.same);
        if (s.same)
            EXPECT_FALSE(d->IsModified()) << s.what << ": nothing changed, the project is marked";
        delete dlg.data();
    };
    for (const S& s : steps)
        run(s, false);
    run({"a new list confirmed alone", [](CAlarmListDlg&) {}, true}, true);
}

// Opens the dialog through the view's command instead of constructing it, so a mark set by the
// command around the dialog is judged too. The fixture's document is shared by all steps because
// the view is bound to it.
TEST_F(ConfirmUnchanged, SystemSettingsThroughTheViewsCommand)
{
    CKelmTextDoc& d = doc;
    QMainWindow window;
    CKelmTextView* view = NewProjectView(d, window);
    ASSERT_NE(view->GetCanvas(), nullptr);
    FillRichProject(d);
    Fields(d).m_strDevice = "T";
    WriteDeviceFile(d);
    // The settings of a project that names no control element: the dialog shows defaults.
    PanelSettings bare = static_cast<const PanelSettings&>(Fields(d));
    // Starts as a copy of the rich settings and changes only the fields below, so the two sets of
    // runs differ in nothing else.
    bare.m_strCtrlGroup.clear();
    bare.m_strCtrlElement.clear();
    bare.m_bAutoChange = bare.m_bReportScreen = 0;
    bare.m_nAutoPort = 0;  // the default port is 1
    bare.m_bEncrypt = 2;
    // Copies just the PanelSettings base of the document's fields. Assigning it back later resets
    // the settings and leaves the address table, screens and other data alone.
    const PanelSettings rich = Fields(d);

    using S = Step<CSystemSettingsDlg>;
    const S steps[] = {
        {"OK alone", [](CSystemSettingsDlg&) {}, true},
        {"the same saver time chosen", [](CSystemSettingsDlg& d) { Choose(d, 1120, d.Combo(1120)->currentIndex()); }, true},
        {"the same group chosen", [](CSystemSettingsDlg& d) { Choose(d, 1089, d.Combo(1089)->currentIndex()); }, true},
        {"report clicked twice", [](CSystemSettingsDlg& d) { d.Check(1015)->click(); d.Check(1015)->click(); }, true},
        {"a refused start screen", [](CSystemSettingsDlg& d) { SetText(d, 1118, "0"); }, true},
        {"a password of nine digits", [](CSystemSettingsDlg& d) { SetText(d, 1250, "123456789"); }, true},
        {"another start screen", [](CSystemSettingsDlg& d) { SetText(d, 1118, "3"); }, false},
        {"another saver screen", [](CSystemSettingsDlg& d) { SetText(d, 1122, "7"); }, false},
        {"auto change clicked", [](CSystemSettingsDlg& d) { d.Check(1014)->click(); }, false},
        {"encryption clicked", [](CSystemSettingsDlg& d) { d.Check(1231)->click(); }, false},
    };
    // The cast gives both pointers the same type, without which the braced list has no single
    // element type to deduce.
    for (const PanelSettings* settings : {&rich, const_cast<const PanelSettings*>(&bare)}) {
        for (const S& s : steps) {
            // Settings first, then the mark, then the snapshots: the mark must not come from this
            // reset, and the bytes must describe the state the dialog opens on.
            static_cast<PanelSettings&>(Fields(d)) = *settings;
            d.SetProjModified(false);
            const std::string before = ProjectFileBytes(d, 1, 1);
            const QByteArray device = DeviceBytes();
            // If the command opened no dialog, the bytes would be equal and a step with `same` set
            // would pass without having run. The flag rules that out.
            bool ran = false;
            WhenShown<CSystemSettingsDlg>(&watch, [&s, &ran](CSystemSettingsDlg* dlg) {
                s.run(*dlg);
                dlg->Button(IDOK)->click();
                ran = true;
            });
            // Runs before the trigger because Qt ignores trigger() on an action that has been
            // disabled.
            view->Commands()->UpdateAll();
            view->Commands()->Action(32801)->trigger();
            ASSERT_TRUE(ran) << s.what;
            Judge(s.what, d, before, device, s.same);
        }
    }
}

}  // namespace
}  // namespace devtest
