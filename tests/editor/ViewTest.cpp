/*
 * Drives a CKelmTextView in a QMainWindow over a CKelmTextDoc and checks the document, the
 * widgets, the window title and the saved bytes after each command. There is no canvas until a New
 * has been confirmed, so tests that place elements call NewProject first. A modal dialog blocks
 * the call that opens it, so its answers are queued in a ModalDriver beforehand and given from a
 * timer, while message boxes are caught by the hook in Messages. Most state is per fixture, but
 * the grid flag and the communication choices are globals that have to be set or put back. The
 * last fixture repeats a smaller setup with an active window and a menu bar to follow where keys
 * go.
 */
#include "common/EditorFixture.h"
#include "common/DocFields.h"
#include "devices/CommParams.h"
#include "devices/CDeviceSelectDlg.h"
#include "editor/CKelmTextView.h"
#include "editor/CPaneCtrl.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"
#include "widgets/CProgressDlg.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <deque>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include "res/DialogTemplate.h"
#include <QMenu>
#include <QMenuBar>

namespace viewtest {

// Answers the modal dialogs that open, one step per dialog, in order.
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    // A modal dialog runs its own event loop, which still delivers this timer. That is how Poll
    // gets to act while the call that opened the dialog has not returned yet.
    ModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(1);
    }
    // Queue the steps before the call that opens the dialog, since that call returns only after
    // the dialog is closed.
    void Then(Step step) { m_steps.push_back(std::move(step)); }
    // Tells that the queued steps have been started, not that they succeeded. It is also true for
    // a driver that was never given a step.
    bool Done() const { return m_steps.empty(); }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog already answered can still be the active one at the next tick, and the property
        // keeps it from using up the step meant for the next dialog. With an empty queue the
        // dialog is left unmarked, so another driver can still answer it.
        if (!modal || m_steps.empty() || modal->property("viewtestHandled").toBool())
            return;
        modal->setProperty("viewtestHandled", true);
        // The step leaves the queue before it runs: if it opens a further modal dialog, Poll is
        // entered again from that dialog's loop and must find the following step in front.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
    }
    QTimer m_timer;
    std::deque<Step> m_steps;
};

// A file dialog step: type `name` into the name field and accept.
ModalDriver::Step TypeFileName(const QString& name, QString* seenName = nullptr)
{
    // A failed ASSERT in here returns from this lambda only; the test itself goes on.
    return [name, seenName](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        // This is the object name of the name field in Qt's own file dialog; a native dialog has
        // no such child widget.
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Read before the new text replaces it, so that the caller sees the name the dialog
        // offered.
        if (seenName)
            *seenName = edit->text();
        edit->setText(name);
        // QFileDialog::accept is a protected slot, so it is called by name through the meta
        // object.
        QMetaObject::invokeMethod(dlg, "accept");
    };
}

// The device dialog: choose `device` in its list and confirm.
ModalDriver::Step ChooseDevice(const QString& device)
{
    return [device](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("154"));
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("1116"));
        ASSERT_NE(combo, nullptr);
        // findText returns -1 for a name that is not in the list, which the next check turns into
        // a failure.
        const int index = combo->findText(device);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        w->findChild<QPushButton*>(QStringLiteral("1"))->click();
    };
}

ModalDriver::Step CancelDialog()
{
    // The cast is not checked at run time, so queue this step only where the modal widget is a
    // QDialog.
    return [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
}

// Records every message and answers from a queue (Ok / the last answer when it runs dry).
struct Messages {
    // The hook captures this object's address, so a Messages has to stay where it was built.
    Messages()
        : hook([this](const MessageRequest& r) {
              texts << r.text;
              if (onMessage)
                  onMessage(r);
              // With the queue empty, a box with only Ok gets Ok and any other gets No. With
              // answers = {Cancel}, the first message gets Cancel and the second falls back to
              // this rule. An Ok box also takes an entry while the queue holds one.
              if (answers.empty())
                  return r.buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::No;
              const QMessageBox::StandardButton a = answers.front();
              answers.pop_front();
              return a;
          })
    {
    }
    QStringList texts;
    std::deque<QMessageBox::StandardButton> answers;
    std::function<void(const MessageRequest&)> onMessage;
    // Declared last, so it is built after the queue and the callback it uses and destroyed before
    // them.
    ScopedMessageHook hook;
};

// Fixture with a window, the view as its central widget and a fake frame for the screen tree. The
// device dialog is replaced by a counter and a fixed answer, which tests override when they need
// another behaviour.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is a global that a grid command toggles, so each test starts it from 1 again.
        g_bShowGrid = 1;
        window.resize(640, 480);
        view = new CKelmTextView(&doc, &window);
        window.setCentralWidget(view);
        frame.Attach(view);
        // The answer is read when the question comes, so a test can change deviceAnswer between
        // two calls of New.
        view->m_deviceDialog = [this] {
            ++deviceDialogs;
            return deviceAnswer;
        };
        window.show();
        dir.setAutoRemove(true);
    }

    QAction* Act(int id) const
    {
        // The enabled and checked states are refreshed here, so an action fetched without it could
        // show an older state. The call can have effects of its own: the alarm list test uses it
        // to get the working list written back.
        view->Commands()->UpdateAll();
        return view->Commands()->Action(id);
    }
    void Place(int tool, QPoint pt)
    {
        // One arming serves one click. A bare click afterwards selects what lies under it, which
        // several tests rely on.
        view->OnTool(tool);
        QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, pt);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives the same empty array as an empty file, so existence
        // has to be checked separately where it matters.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // New with the device confirmed; the first makes the canvas.
    void NewProject()
    {
        // Needs the device question answered with IDOK; with IDCANCEL the first New leaves no
        // canvas and the check below fails.
        view->OnFileNew();
        ASSERT_NE(view->GetCanvas(), nullptr);
    }
    void SaveAs(const QString& path, Messages& m)
    {
        ModalDriver driver;
        driver.Then(TypeFileName(path));
        // Afterwards the texts are those of this save alone. The queued answers are kept, so an
        // answer to the overwrite question can be set before the call.
        m.texts.clear();
        view->OnFileSaveAs();
        EXPECT_TRUE(driver.Done());
    }

    // The document and the frame are declared before the window, so the window and its view are
    // destroyed while both still exist.
    CKelmTextDoc doc;
    FakeFrame frame;
    QMainWindow window;
    CKelmTextView* view = nullptr;
    int deviceDialogs = 0;
    int deviceAnswer = IDOK;
    QTemporaryDir dir;
};

TEST_F(ViewTest, CommandsBeforeAndAfterTheFirstNew)
{
    // Commands that stay disabled until a canvas exists. The same list is checked again after New,
    // where all of them must be enabled.
    const int needCanvas[] = {32774, 32775, 32776, 32777, 32778, 32779, 32780, 32781, 32782, 32783,
                              32785, 32791, 32792, 32794, 32800, 57603, 57604};
    for (int id : needCanvas)
        EXPECT_FALSE(Act(id)->isEnabled()) << id;
    EXPECT_TRUE(Act(57600)->isEnabled());
    EXPECT_TRUE(Act(32802)->isEnabled());
    EXPECT_EQ(Act(57603)->objectName(), QStringLiteral("57603"));
    // The action must also be reachable from the window under its number as object name.
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("32774")) != nullptr);

    NewProject();
    for (int id : needCanvas)
        EXPECT_TRUE(Act(id)->isEnabled()) << id;
    EXPECT_TRUE(Act(32801)->isEnabled());
    // No element selected; the alarm list's dialog comes later.
    for (int id : {32793, 32790})
        EXPECT_FALSE(Act(id)->isEnabled()) << id;
    // This command shows the grid flag, which SetUp has set to 1.
    EXPECT_TRUE(Act(32792)->isChecked());
}

TEST_F(ViewTest, FirstNewCancelledLeavesNoCanvasAndAsksAgain)
{
    deviceAnswer = IDCANCEL;
    view->OnFileNew();
    EXPECT_EQ(view->GetCanvas(), nullptr);
    EXPECT_EQ(view->m_pScreenPage, nullptr);
    EXPECT_EQ(frame.screens->childCount(), 0);
    view->OnFileNew();
    // The second New has to ask again: a cancelled question does not count as answered.
    EXPECT_EQ(deviceDialogs, 2);
    EXPECT_EQ(view->GetCanvas(), nullptr);

    deviceAnswer = IDOK;
    // Changed before the first New that succeeds, so that screen 1 can be seen to take its port
    // from the default port.
    Fields(doc).m_nDefaultPort = 1;
    view->OnFileNew();
    CPaneCtrl* canvas = view->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->size(), QSize(486, 178));
    EXPECT_TRUE(frame.rootsBlack);
    EXPECT_EQ(frame.Texts(), QStringList{LoadStr(61366) + "1"});
    EXPECT_EQ(frame.tree.currentItem()->data(0, Qt::UserRole).toInt(), 10);
    EXPECT_EQ(doc.GetScreens().front().port, 1);
    EXPECT_EQ(view->ScreenPage().label, LoadStr(61338) + "1");
    EXPECT_TRUE(view->m_pScreenPage->isVisible());
    EXPECT_FALSE(view->PageOfTool(CPaneCtrl::TOOL_LAMP)->isVisible());
    EXPECT_FALSE(view->m_pSimulatorDlg->isVisible());
    // New does not leave the flag set, unlike the device command, after which it is true.
    EXPECT_FALSE(doc.IsDeviceSet());
    EXPECT_EQ(window.windowTitle(), LoadStr(61227) + "-");
}

TEST_F(ViewTest, LayoutFollowsTheClientSize)
{
    NewProject();
    window.resize(700, 520);
    // The resize reaches the view's layout only when the pending events are delivered.
    QApplication::processEvents();
    const int w = view->width(), h = view->height();
    // With a client area of 700 by 520, a = 65 / 2 = 32. The canvas then sits at x = 70 / 4 = 17
    // and y = 32, and the screen page starts at 64 + 178 = 242 and is 278 high. The sizes are read
    // from the view, since the window need not give it exactly what was asked.
    const int a = (h / 8) / 2;
    EXPECT_EQ(view->GetCanvas()->geometry(), QRect((w / 10) / 4, a, 486, 178));
    EXPECT_EQ(view->m_pScreenPage->geometry(), QRect(0, 2 * a + 178, w, h - 2 * a - 178));
    EXPECT_EQ(view->m_pSimulatorDlg->geometry(), view->rect());
}

TEST_F(ViewTest, SaveNewOpenRoundTrip)
{
    Messages m;
    // The device dialog itself, answered with the sample device.
    view->m_deviceDialog = nullptr;
    // This driver lives for the whole test beside the one for the file dialog. While its queue is
    // empty it neither marks nor answers a dialog, so the two do not get in each other's way.
    ModalDriver devices;
    devices.Then(ChooseDevice(QStringLiteral("Modbus RTU")));
    NewProject();
    EXPECT_TRUE(devices.Done());
    EXPECT_EQ(Fields(doc).m_strDevice, "Modbus RTU");
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));
    Place(CPaneCtrl::TOOL_REGISTER, QPoint(200, 100));
    ASSERT_EQ(doc.GetCurrentElements().size(), 2u);
    EXPECT_TRUE(doc.IsModified());

    // Save As with a name typed without extension: ".bin" is added.
    const QString saved = Path("first.bin");
    QString offered;
    {
        ModalDriver driver;
        driver.Then(TypeFileName(Path("first"), &offered));
        view->OnFileSaveAs();
        EXPECT_TRUE(driver.Done());
    }
    // A project that has no path yet is offered this default name.
    EXPECT_EQ(offered, LoadStr(61353));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(QString::fromStdString(doc.ProjectPath()), saved);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(m.texts.last(), LoadStr(61249));
    EXPECT_EQ(window.windowTitle(), LoadStr(61227) + "-" + saved);
    const QByteArray bytes = Bytes(saved);
    // The literal is split because "\x016" would be read as one hex escape that swallows the 6.
    // The length is given explicitly to take exactly three bytes.
    EXPECT_EQ(bytes.left(3), QByteArray("\x01" "6" "\x01", 3));

    // New on a modified project: Cancel keeps it, No resets it.
    Place(CPaneCtrl::TOOL_LAMP, QPoint(300, 20));
    ASSERT_TRUE(doc.IsModified());
    // Cancel stops New before the device question; no step is queued for that dialog.
    m.answers = {QMessageBox::Cancel};
    m.texts.clear();
    view->OnFileNew();
    EXPECT_EQ(m.texts, QStringList{LoadStr(61212)});
    EXPECT_EQ(doc.GetCurrentElements().size(), 3u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(devices.Done());

    m.answers = {QMessageBox::No};
    // With No, New goes on to the device dialog, so its step has to be waiting before the call.
    devices.Then(ChooseDevice(QStringLiteral("Modbus RTU")));
    view->OnFileNew();
    EXPECT_TRUE(devices.Done());
    EXPECT_TRUE(doc.GetCurrentElements().empty());
    ASSERT_EQ(doc.GetScreens().size(), 1u);
    EXPECT_TRUE(doc.GetScreens().front().elements.empty());
    EXPECT_TRUE(doc.ProjectPath().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(window.windowTitle(), LoadStr(61227) + "-");

    // Open the saved file and write it again: the same bytes.
    m.texts.clear();
    // The project was just reset and is unmodified, so no save question comes up before the load.
    EXPECT_TRUE(view->OpenProject(saved)) << m.texts.join("|").toStdString();
    EXPECT_TRUE(devices.Done());
    EXPECT_EQ(QString::fromStdString(doc.ProjectPath()), saved);
    EXPECT_EQ(doc.GetCurrentElements().size(), 2u);
    // Opening a file leaves no device choice behind, and the next New will ask for the device
    // again.
    EXPECT_FALSE(doc.IsDeviceSet());
    EXPECT_EQ(view->m_bNewAsksDevice, 1);
    EXPECT_EQ(frame.Texts(), QStringList{LoadStr(61366) + "1"});
    const QString again = Path("again.kdf");
    SaveAs(again, m);
    // Equal bytes show that loading kept whatever saving writes, and that the path and the other
    // extension leave no trace in the file.
    EXPECT_EQ(Bytes(again), bytes);
}

TEST_F(ViewTest, SaveQuestionOfNewAnsweredYesThenCancelledKeepsTheProject)
{
    Messages m;
    NewProject();
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));
    m.answers = {QMessageBox::Yes};
    ModalDriver driver;
    // The project has no path yet, so answering Yes leads to the file dialog, and this step
    // cancels it.
    driver.Then(CancelDialog());
    view->OnFileNew();
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(doc.IsSaveCancelled());
    EXPECT_EQ(view->m_bSaveCancelled, 1);
    EXPECT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_TRUE(doc.IsModified());
    // The one call comes from NewProject: the cancelled save ended New before it asked for a
    // device.
    EXPECT_EQ(deviceDialogs, 1);
}

TEST_F(ViewTest, OpenCancelledAtTheSaveQuestionLoadsNothing)
{
    Messages m;
    NewProject();
    SaveAs(Path("p.kdf"), m);
    // The element makes the project differ from its file, so opening raises the save question.
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));
    m.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(view->OpenProject(Path("p.kdf")));
    EXPECT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view->m_bNewAsksDevice, 1);
    // The device the open announced is not left over for the next New.
    EXPECT_FALSE(doc.IsDeviceSet());
    // With No to saving and a cancelled device question, the element survives only if New really
    // asks for the device. A choice left over from the open would let New go on and empty the
    // project.
    deviceAnswer = IDCANCEL;
    m.answers = {QMessageBox::No};
    view->OnFileNew();
    EXPECT_EQ(doc.GetCurrentElements().size(), 1u);
}

TEST_F(ViewTest, RefusedFileLeavesAnEmptyProjectWithoutPath)
{
    Messages m;
    NewProject();
    QFile bad(Path("bad.kdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The first three bytes are those a saved file starts with, so the refusal has to come from
    // the 7 bytes after them; 3 + 7 = 10 is the length written.
    bad.write("\x01" "6" "\x01" "garbage", 10);
    bad.close();
    EXPECT_FALSE(view->OpenProject(Path("bad.kdf")));
    EXPECT_TRUE(doc.ProjectPath().empty());
    // A refused load still leaves one screen, so the document is never without one.
    EXPECT_EQ(doc.GetScreens().size(), 1u);
    EXPECT_EQ(window.windowTitle(), LoadStr(61227) + "-");
    // The progress dialog has to be gone on the failing path too.
    EXPECT_EQ(view->m_pProgressDlg, nullptr);
}

TEST_F(ViewTest, OverwriteDeclinedShowsTheDialogAgain)
{
    Messages m;
    NewProject();
    const QString first = Path("one.kdf");
    SaveAs(first, m);
    const QString other = Path("other.kdf");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();

    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));
    m.answers = {QMessageBox::No};
    m.texts.clear();
    // Declining the overwrite opens the file dialog a second time. Without the second step that
    // dialog would stay open and the call would not return.
    ModalDriver driver;
    driver.Then(TypeFileName(other));
    driver.Then(CancelDialog());
    view->OnFileSaveAs();
    EXPECT_TRUE(driver.Done());
    ASSERT_FALSE(m.texts.isEmpty());
    // The question is the chosen path followed directly by the string.
    EXPECT_EQ(m.texts.first(), other + LoadStr(61225));
    EXPECT_EQ(Bytes(other), QByteArray("keep"));
    // Neither the path nor the modified flag may change when the save is given up.
    EXPECT_EQ(QString::fromStdString(doc.ProjectPath()), first);
    EXPECT_TRUE(doc.IsModified());

    // Yes replaces it.
    m.answers = {QMessageBox::Yes};
    SaveAs(other, m);
    EXPECT_NE(Bytes(other), QByteArray("keep"));
    EXPECT_EQ(QString::fromStdString(doc.ProjectPath()), other);
}

TEST_F(ViewTest, SaveWithAPathWritesWithoutDialog)
{
    Messages m;
    NewProject();
    const QString path = Path("p.kdf");
    SaveAs(path, m);
    Place(CPaneCtrl::TOOL_REGISTER, QPoint(20, 20));
    const QByteArray before = Bytes(path);
    ModalDriver driver;  // would take a dialog if one opened
    driver.Then(CancelDialog());
    view->OnFileSave();
    // The check is that the step is still waiting: no dialog came up to use it.
    EXPECT_FALSE(driver.Done());
    EXPECT_EQ(view->m_bSaveAs, 0);
    EXPECT_NE(Bytes(path), before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewTest, ProgressDialogOfTheDocumentAndClosedBeforeTheCompletionMessage)
{
    // The document reaches the view only through this interface; the dialog it asks for is then
    // owned by the view as m_pProgressDlg.
    IDocumentUi* ui = doc.Ui();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->OpenProgress(61377, 61378));
    CProgressDlg* dlg = view->m_pProgressDlg;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->objectName(), QStringLiteral("204"));
    EXPECT_EQ(dlg->windowTitle(), LoadStr(61377));
    EXPECT_EQ(dlg->m_stText->text(), LoadStr(61378));
    ui->SetProgressRange(0, 4);
    ui->SetProgressPos(2);
    ui->StepProgress();
    int lower = -1, upper = -1;
    dlg->GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 4);
    // Position 2 plus one step gives 3.
    EXPECT_EQ(dlg->GetPos(), 3);
    ui->CloseProgress();
    EXPECT_EQ(view->m_pProgressDlg, nullptr);

    Messages m;
    NewProject();
    // Starts as true so that the test also fails if the completion message never arrives.
    bool openAtCompletion = true;
    m.onMessage = [&](const MessageRequest& r) {
        if (r.text == LoadStr(61249))
            openAtCompletion = view->m_pProgressDlg != nullptr;
    };
    SaveAs(Path("p.kdf"), m);
    EXPECT_TRUE(m.texts.contains(LoadStr(61249)));
    EXPECT_FALSE(openAtCompletion);
}

TEST_F(ViewTest, FailedSaveShowsTheMessageAndLeavesTheOldFile)
{
    Messages m;
    NewProject();
    const QString path = Path("p.kdf");
    SaveAs(path, m);
    const QByteArray before = Bytes(path);
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));

    // A write that cannot complete: a size limit below the file's size (holds for root too).
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit low = old;
    // Only the soft limit is lowered. The hard limit stays, so a process without privileges may
    // raise the soft one again afterwards.
    low.rlim_cur = 4;
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead, so this must come before the limit is set.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &low);
    m.texts.clear();
    view->OnFileSave();
    // The limit holds for the whole process, so it is lifted before anything else, such as test
    // output, has to write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(m.texts.contains(LoadStr(61226)));
    EXPECT_FALSE(m.texts.contains(LoadStr(61249)));
    // The earlier file must be complete, not cut to the 4 bytes that could be written.
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view->m_pProgressDlg, nullptr);
}

TEST_F(ViewTest, SaveIntoAReadOnlyFolderFails)
{
    Messages m;
    NewProject();
    QDir(dir.path()).mkdir("ro");
    const QString path = Path("ro/p.kdf");
    // This save has to succeed first: it gives the project a path and a file whose bytes can be
    // compared after the failures.
    SaveAs(path, m);
    const QByteArray before = Bytes(path);
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));

    // A path under a regular file can be written by no one, root included.
    SaveAs(Path("ro/p.kdf/x.kdf"), m);
    EXPECT_EQ(m.texts, QStringList{LoadStr(61226)});
    // A failed Save As keeps the former path, so a later Save still goes to the former file.
    EXPECT_EQ(QString::fromStdString(doc.ProjectPath()), path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Bytes(path), before);

    // A folder without write permission stops all but root.
    if (geteuid() != 0) {
        QFile::setPermissions(Path("ro"), QFile::ReadOwner | QFile::ExeOwner);
        m.texts.clear();
        view->OnFileSave();
        // Write permission returns before the checks, so the temporary folder can be removed
        // whatever they find.
        QFile::setPermissions(Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(m.texts, QStringList{LoadStr(61226)});
        EXPECT_EQ(Bytes(path), before);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ViewTest, EmptyStaticTextsAndSelectionAreNotSaved)
{
    Messages m;
    NewProject();
    Place(CPaneCtrl::TOOL_STATIC_TEXT, QPoint(10, 10));
    Place(CPaneCtrl::TOOL_STATIC_TEXT, QPoint(10, 80));
    // The texts are emptied in the elements directly; the save is what has to notice them.
    for (const ElementRef& r : doc.GetCurrentElements())
        static_cast<CTextElement*>(r.element)->SetText("");
    Place(CPaneCtrl::TOOL_LAMP, QPoint(300, 20));
    // Selects the lamp, so that the save has a selection to clear.
    QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(305, 25));
    ASSERT_TRUE(Act(32793)->isEnabled());
    SaveAs(Path("p.kdf"), m);
    // The two empty texts are gone from the open document as well, not only from the file.
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentElements().front().kind, int(ELEM_LAMP));
    EXPECT_EQ(doc.GetCurrentElements().front().element->m_bSelected, 0);
    EXPECT_FALSE(Act(32793)->isEnabled());
}

// Every way an element is freed while its page shows leaves the screen page showing: the page
// does not stay up bound to nothing, taking typing that goes nowhere.
TEST_F(ViewTest, APageWhoseElementIsFreedGivesWayToTheScreenPage)
{
    // One way of freeing the element; the name labels failures through SCOPED_TRACE.
    struct Way {
        const char* name;
        std::function<void()> free;
    };
    const QString saved = Path("freed.kdf");
    Messages m;  // a save question is answered No, the rest Ok
    // The ways run one after another on the same document and window, so each starts from what the
    // one before left behind.
    const std::vector<Way> ways = {
        {"save drops the emptied text", [&] { view->OnFileSave(); }},
        {"save as drops it", [&] {
             Messages m;
             SaveAs(Path("other.kdf"), m);
         }},
        {"delete", [&] { doc.DeleteElements({view->PageOfTool(CPaneCtrl::TOOL_STATIC_TEXT)->BoundElement()}); }},
        {"delete screen", [&] { doc.DeleteCurrentScreen(); }},
        {"new screen", [&] { doc.AddNewScreen(2, "two"); }},
        {"new", [&] { view->OnFileNew(); }},
        {"open", [&] { EXPECT_TRUE(view->OpenProject(saved)) << m.texts.join("|").toStdString(); }},
    };
    Fields(doc).m_strDevice = "Modbus RTU";  // the shipped device, which the open reads
    NewProject();
    doc.SetProjectPath(saved.toStdString());
    // With a path set and this flag at 0, OnFileSave writes straight to the path and opens no file
    // dialog.
    view->m_bSaveAs = 0;
    view->OnFileSave();
    ASSERT_TRUE(QFile::exists(saved));
    // The page and its field are fetched once, as the page outlives its elements; only the element
    // bound to it changes.
    auto* page = view->PageOfTool(CPaneCtrl::TOOL_STATIC_TEXT);
    auto* edit = page->Edit(1002);
    ASSERT_NE(edit, nullptr);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Place(CPaneCtrl::TOOL_STATIC_TEXT, QPoint(1, 1));
        ASSERT_TRUE(page->isVisible());
        CElement* text = page->BoundElement();
        ASSERT_NE(text, nullptr);
        // Clearing the field goes through the page into the element, which makes it an empty text
        // that a save drops.
        edit->setText(QString());
        ASSERT_EQ(static_cast<CTextElement*>(text)->GetText(), "");

        way.free();
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(page->BoundElement(), nullptr);
        EXPECT_TRUE(view->m_pScreenPage->isVisible());
        // The pointer may refer to a freed element by now, so it is compared and no longer
        // dereferenced.
        for (const ElementRef& r : doc.GetCurrentElements())
            EXPECT_NE(r.element, text);
        // New clears the path and Save As changes it, so the starting state is set again for the
        // next way.
        doc.SetProjectPath(saved.toStdString());
        view->m_bSaveAs = 0;
    }
}

TEST_F(ViewTest, NewResetsAProjectOfFiveScreens)
{
    Messages m;
    Fields(doc).m_nDefaultPort = 0;
    NewProject();
    std::vector<ScreenRecord> records;
    // Builds screens 2, 4, 6, 8 and 10. Only the last has port 1, and up and down both hold n, so
    // screen 6 has 3 in each.
    for (int n = 1; n <= 5; ++n) {
        ScreenRecord& rec = records.emplace_back();
        rec.number = n * 2;
        rec.port = n == 5 ? 1 : 0;
        rec.upScreen = rec.downScreen = n;
        rec.SetDescription("x");
        auto* lamp = new CLampElement;
        rec.elements.push_back({ELEM_LAMP, lamp});
    }
    // Screen 10, the last record, becomes the current one.
    ProjectBuilder(doc).Records(records).Current(10);
    // The fake tree is filled by hand to match: five rows for screens 2 to 10 at positions 0 to 4.
    frame.TreeRemoveScreens();
    for (int n = 1; n <= 5; ++n)
        frame.TreeInsertScreen(n * 2, "x", n - 1);
    doc.AddElement({ELEM_REGISTER, new CRegisterElement}); // not written back yet
    Fields(doc).m_globalButtons.resize(2);
    Fields(doc).m_passwords.resize(3);
    Fields(doc).m_alarmSegments.resize(1);
    Fields(doc).m_nStation = 7;
    Fields(doc).m_nCommTimeout = 900;
    Fields(doc).m_bClearAfterChange = 1;
    // The file need not exist, because the save question is answered No and nothing is written
    // there.
    doc.SetProjectPath("/x/y.kdf");
    doc.SetProjModified(true);
    m.answers = {QMessageBox::No};
    view->OnFileNew();

    ASSERT_EQ(doc.GetScreens().size(), 1u);
    const ScreenRecord& rec = doc.GetScreens().front();
    EXPECT_EQ(rec.number, 1);
    // Screen 10, current until New, had port 1 as well; the default port was set to 0 at the start
    // of the test.
    EXPECT_EQ(rec.port, 1);
    EXPECT_EQ(rec.upScreen, 1);
    EXPECT_EQ(rec.downScreen, 1);
    EXPECT_EQ(rec.description, DefaultScreenDescription(61366, 1));
    EXPECT_TRUE(rec.elements.empty());
    EXPECT_EQ(doc.GetCurrentScreen(), 1);
    EXPECT_EQ(frame.Texts(), QStringList{LoadStr(61366) + "1"});
    EXPECT_EQ(frame.tree.currentItem()->data(0, Qt::UserRole).toInt(), 10);
    EXPECT_EQ(view->ScreenPage().label, LoadStr(61338) + "1");
    EXPECT_TRUE(Fields(doc).m_globalButtons.empty());
    EXPECT_TRUE(Fields(doc).m_passwords.empty());
    EXPECT_TRUE(Fields(doc).m_alarmSegments.empty());
    EXPECT_EQ(Fields(doc).m_nStation, 1);
    EXPECT_EQ(Fields(doc).m_nCommTimeout, 300);
    // Unlike the station and the timeout, which return to 1 and 300, this setting survives New.
    EXPECT_EQ(Fields(doc).m_bClearAfterChange, 1);
    // One clear in total over the two calls of New in this test.
    EXPECT_EQ(frame.glyphClears, 1);
    EXPECT_EQ(window.windowTitle(), LoadStr(61227) + "-");
}

TEST_F(ViewTest, ToolLimitsCountTheCurrentScreen)
{
    NewProject();
    // With 23 keys the tool is still enabled and the 24th disables it, so the limit is 24 per
    // screen.
    for (int i = 0; i < 23; ++i)
        doc.AddElement({ELEM_FUNCKEY, new CFuncKeyElement});
    EXPECT_TRUE(Act(32775)->isEnabled());
    doc.AddElement({ELEM_FUNCKEY, new CFuncKeyElement});
    EXPECT_FALSE(Act(32775)->isEnabled());

    for (int i = 0; i < 9; ++i)
        doc.AddElement({ELEM_CHART, new CChartElement(true)});
    // A chart made with false does not count: with 9 + 1 charts the tool stays enabled, and only
    // the tenth chart made with true disables it.
    doc.AddElement({ELEM_CHART, new CChartElement(false)});
    EXPECT_TRUE(Act(32780)->isEnabled());
    doc.AddElement({ELEM_CHART, new CChartElement(true)});
    EXPECT_FALSE(Act(32780)->isEnabled());
}

TEST_F(ViewTest, ToolCommandsArmTheCanvas)
{
    NewProject();
    for (int tool = 1; tool <= 7; ++tool) {
        // Tools 1 to 7 map to commands 32774 to 32780 by a fixed offset, so the two number ranges
        // must keep the same order.
        Act(32773 + tool)->trigger();
        EXPECT_EQ(view->GetCanvas()->m_nTool, tool);
    }
}

TEST_F(ViewTest, DeleteElementAndGrid)
{
    NewProject();
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));
    Place(CPaneCtrl::TOOL_REGISTER, QPoint(200, 20));
    EXPECT_TRUE(view->PageOfTool(CPaneCtrl::TOOL_REGISTER)->isVisible());
    // A click on an empty spot drops the selection, and with it the delete command.
    QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_FALSE(Act(32793)->isEnabled());
    QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    EXPECT_TRUE(view->PageOfTool(CPaneCtrl::TOOL_LAMP)->isVisible());
    // Cleared so that the flag checked below can only come from the delete.
    doc.SetProjModified(false);
    Act(32793)->trigger();
    ASSERT_EQ(doc.GetCurrentElements().size(), 1u);
    EXPECT_EQ(doc.GetCurrentElements().front().kind, int(ELEM_REGISTER));
    // The deletion has to reach the stored screen record too, not just the working list.
    EXPECT_EQ(doc.GetScreens().front().elements.size(), 1u);
    EXPECT_TRUE(view->m_pScreenPage->isVisible());
    EXPECT_FALSE(view->PageOfTool(CPaneCtrl::TOOL_LAMP)->isVisible());
    EXPECT_TRUE(doc.IsModified());

    // Toggling the grid counts as a change to the project, so the flag is cleared again before it.
    doc.SetProjModified(false);
    Act(32792)->trigger();
    EXPECT_EQ(g_bShowGrid, 0);
    EXPECT_FALSE(Act(32792)->isChecked());
    EXPECT_TRUE(doc.IsModified());
    Act(32792)->trigger();
    EXPECT_EQ(g_bShowGrid, 1);
    EXPECT_TRUE(Act(32792)->isChecked());
}

TEST_F(ViewTest, AlarmListUpdateWritesTheWorkingListBack)
{
    NewProject();
    doc.AddElement({ELEM_LAMP, new CLampElement});
    // AddElement fills the working list of the current screen; the screen record stays empty until
    // the list is written back.
    EXPECT_TRUE(doc.GetScreens().front().elements.empty());
    // Called for the command update inside Act; the returned action is not needed.
    Act(32790);
    EXPECT_EQ(doc.GetScreens().front().elements.size(), 1u);

    Fields(doc).m_strDevice = "dev";
    EXPECT_TRUE(view->UpdateAlarmList());
    auto* key = new CFuncKeyElement;
    // The same key is changed in place: code 7 makes the result false and code 4 makes it true
    // again.
    key->SetKeyCode(7);
    doc.AddElement({ELEM_FUNCKEY, key});
    EXPECT_FALSE(view->UpdateAlarmList());
    key->SetKeyCode(4);
    EXPECT_TRUE(view->UpdateAlarmList());
    Fields(doc).m_globalButtons.resize(1);
    // The key on the screen still has code 4, so this false comes from the global button alone:
    // both places are looked at.
    Fields(doc).m_globalButtons[0].keyCode = 9;
    EXPECT_FALSE(view->UpdateAlarmList());
}

TEST_F(ViewTest, KeysOfTheViewGoToTheCanvasAndNotToShortcuts)
{
    NewProject();
    int saves = 0;
    // Replaces the save handler by a counter, so a shortcut that fired would be seen and no file
    // dialog would open.
    view->Commands()->SetHandler(57603, [&] { ++saves; });
    view->Commands()->Action(57603)->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    Place(CPaneCtrl::TOOL_LAMP, QPoint(20, 20));
    QTest::mouseClick(view->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    const QPoint before = doc.GetCurrentElements().front().element->GetPos();
    // The focus is on the view, not on the canvas, so the arrow key moves the lamp only if the
    // view passes it on.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(doc.GetCurrentElements().front().element->GetPos(), before + QPoint(1, 0));
    QTest::keyClick(view->GetCanvas(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
}

TEST_F(ViewTest, ForwardsTheTreeScreenCommands)
{
    // The command is disabled before the first New, and triggering a disabled QAction does
    // nothing.
    Act(32791)->trigger();
    EXPECT_EQ(frame.deleteScreenCalls, 0);
    NewProject();
    Act(32791)->trigger();
    Act(32800)->trigger();
    EXPECT_EQ(frame.deleteScreenCalls, 1);
    EXPECT_EQ(frame.screenAttrCalls, 1);
}

TEST_F(ViewTest, DeviceCommandCopiesTheChoicesInRange)
{
    NewProject();
    // Confirms without touching the choices, so the command has nothing new to store.
    view->m_deviceDialog = [] { return IDOK; };
    Fields(doc).m_nDefaultPort = 0;
    doc.SetProjModified(false);
    Act(32794)->trigger();
    // The device counts as chosen even though the project itself did not change.
    EXPECT_TRUE(doc.IsDeviceSet());
    EXPECT_FALSE(doc.IsModified());
}

// The serial settings and the default port are saved: changed by the device command in an open
// project, they mark it; the same values again mark nothing.
TEST_F(ViewTest, DeviceCommandMarksWhatItChangesInTheProject)
{
    NewProject();
    // The choices are globals shared with other tests, so they are kept here and put back at the
    // end.
    const CommParams rs485 = g_commRs485, rs232 = g_commRs232;
    const int port = g_nDefaultPortChoice;
    // A case changes at most one choice and always to a value unlike the stored one: a baud rate
    // of 9600 becomes 19200, anything else 9600, and the port flips between 0 and 1.
    struct Case {
        const char* what;
        std::function<void()> choose;
        bool marks;
        int serialReports;  // each part is reported once, by the store that changed it
    } cases[] = {
        {"nothing changed", [] {}, false, 0},
        {"RS485 baud rate", [this] { g_commRs485.nBaud = Fields(doc).m_nBaud485 == 9600 ? 19200 : 9600; }, true, 1},
        {"RS232 stop bits", [this] { g_commRs232.nStopBits = Fields(doc).m_nStopBits232 == 1 ? 2 : 1; }, true, 1},
        {"default port", [this] { g_nDefaultPortChoice = 1 - Fields(doc).m_nDefaultPort; }, true, 0},
    };
    std::vector<CDocumentEvents::Part> reports;
    // Ties the connection to this scope. Being declared after reports, it is destroyed first, so
    // no signal can reach the vector once it is gone.
    QObject context;
    QObject::connect(&doc.Events(), &CDocumentEvents::settingsChanged, &context,
                     [&reports](CDocumentEvents::Part part) { reports.push_back(part); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The choices are first made equal to the document, so the case's own change is the only
        // difference the command can find.
        g_commRs485 = {Fields(doc).m_nBaud485, Fields(doc).m_nParity485, Fields(doc).m_nDataBits485, Fields(doc).m_nStopBits485};
        g_commRs232 = {Fields(doc).m_nBaud232, Fields(doc).m_nParity232, Fields(doc).m_nDataBits232, Fields(doc).m_nStopBits232};
        g_nDefaultPortChoice = Fields(doc).m_nDefaultPort;
        doc.SetProjModified(false);
        // Stands in for the user: the choice changes while the dialog would be open, and the
        // command stores it after IDOK.
        view->m_deviceDialog = [&c] {
            c.choose();
            return IDOK;
        };
        reports.clear();
        Act(32794)->trigger();
        EXPECT_EQ(doc.IsModified(), c.marks);
        // Expects as many equal entries as the case names. The default port marks the project but
        // gives no serial report, so its list is empty.
        EXPECT_EQ(reports, std::vector<CDocumentEvents::Part>(size_t(c.serialReports), CDocumentEvents::Part::SerialSettings));
    }
    g_commRs485 = rs485;
    g_commRs232 = rs232;
    g_nDefaultPortChoice = port;
}

} // namespace viewtest

namespace viewkeys {
namespace {

// Unlike ViewTest, this fixture has a menu bar and waits for the window to be active, since it
// follows keys between menu, view and canvas.
class ViewKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bShowGrid = 1;
        fileMenu = window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
        fileMenu->addAction(QStringLiteral("新建"));
        window.resize(640, 480);
        view = new CKelmTextView(&doc, &window);
        window.setCentralWidget(view);
        // Confirms the device at once, so OnFileNew can create the canvas without a dialog.
        view->m_deviceDialog = [] { return IDOK; };
        window.show();
        window.activateWindow();
        // Without an active window neither setFocus nor the menu mnemonic would take effect.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->OnFileNew();
        ASSERT_NE(view->GetCanvas(), nullptr);
    }

    CKelmTextDoc doc;
    QMainWindow window;
    QMenu* fileMenu = nullptr;
    CKelmTextView* view = nullptr;
};

TEST_F(ViewKeys, AltKeysReachTheMenuBarAndNotTheCanvas)
{
    CPaneCtrl* canvas = view->GetCanvas();
    view->OnTool(CPaneCtrl::TOOL_LAMP);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    // The lamp is placed by the click before; this click falls inside it and selects it, which the
    // next check confirms.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(65, 65));
    CElement* lamp = doc.GetCurrentElements().front().element;
    ASSERT_EQ(lamp->m_bSelected, 1);
    const QPoint start = lamp->GetPos();

    // Both widgets are tried because the view also passes keys on to the canvas, so either could
    // swallow an Alt key.
    for (QWidget* target : {static_cast<QWidget*>(canvas), static_cast<QWidget*>(view)}) {
        target->setFocus();
        // Alt+F is the File menu's mnemonic, as a system key it opens the menu.
        QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), fileMenu) << target->objectName().toStdString();
        // The menu is closed before the next key, which it would otherwise receive in place of the
        // target.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(target, Qt::Key_Right, Qt::AltModifier);
        // The lamp is selected, so an Alt+Right treated as a plain arrow would have moved it by
        // one pixel.
        EXPECT_EQ(lamp->GetPos(), start);
    }
    // A plain arrow key still moves the selected element.
    canvas->setFocus();
    // Shows that the lamp could be moved all along, so the unchanged positions above are due to
    // Alt.
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(lamp->GetPos(), start + QPoint(1, 0));
}

}  // namespace
}  // namespace viewkeys
