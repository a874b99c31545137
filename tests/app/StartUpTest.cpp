// Start-up, the command line, Open and the recent-file list.
#include "common/AppFixture.h"
#include "common/DocFields.h"

#include "platform/Profile.h"
#include "common/FifoGuard.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <csignal>
#include <sys/resource.h>

namespace apptest {
namespace {

class StartUp : public Editor {};

const QString kTitle = LoadStr(61227) + QStringLiteral("-");

TEST_F(StartUp, FrameToolBarTreeAndCommandsBeforeTheFirstNew)
{
    Start();
    EXPECT_EQ(Frame()->windowTitle(), kTitle);
    EXPECT_TRUE(Frame()->isVisible());

    // Tree: the two grey roots and no screen yet.
    ASSERT_EQ(Tree().topLevelItemCount(), 2);
    EXPECT_EQ(Tree().ScreensRoot()->text(0), QStringLiteral("画面"));
    EXPECT_EQ(Tree().AddrTableRoot()->text(0), QStringLiteral("地址表"));
    EXPECT_EQ(CPrjTreeCtrl::ItemData(Tree().ScreensRoot()), 0);
    EXPECT_EQ(CPrjTreeCtrl::ItemData(Tree().AddrTableRoot()), 65545);
    EXPECT_EQ(Tree().GetItemColor(Tree().ScreensRoot()), RGB(125, 125, 125));
    EXPECT_EQ(Tree().GetItemColor(Tree().AddrTableRoot()), RGB(125, 125, 125));
    EXPECT_TRUE(Tree().ScreensRoot()->isExpanded());
    EXPECT_TRUE(ScreenItems().empty());
    EXPECT_NE(qobject_cast<QTreeView*>(&Tree()), nullptr);

    // Left bar, tab strip, tool bar and status bar.
    EXPECT_EQ(Frame()->DockBar()->windowTitle(), QStringLiteral("Docking Window"));
    ASSERT_EQ(Frame()->TabCtrl()->TabCount(), 1);
    EXPECT_EQ(Frame()->TabCtrl()->GetTabItem(0)->strCaption, QStringLiteral("工程"));
    EXPECT_EQ(Frame()->TabCtrl()->ActiveTab(), 0);
    EXPECT_TRUE(Tree().isVisible());
    EXPECT_EQ(Frame()->ToolBar()->actions().size(), 27);
    EXPECT_TRUE(Frame()->StatusBar()->isVisible());

    // Only what needs no canvas is enabled.
    for (int id : {57600, 57601, 57664, 32845})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {57603, 57604, 32774, 32781, 32785, 32791, 32792, 32793, 32794, 32800, 32801, 32834, 32839, 32842, 32844})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(StartUp, TreeIgnoresClicksUntilTheCanvasExists)
{
    Start();
    Click(Tree().AddrTableRoot());
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_EQ(deviceDialogs, 0);

    // New with the device dialog cancelled: still no canvas, and New asks again.
    deviceAnswer = IDCANCEL;
    Command(ID_FILE_NEW)->trigger();
    EXPECT_EQ(View()->GetCanvas(), nullptr);
    Command(ID_FILE_NEW)->trigger();
    EXPECT_EQ(deviceDialogs, 2);

    deviceAnswer = IDOK;
    FirstNew();
    EXPECT_EQ(Tree().GetItemColor(Tree().ScreensRoot()), RGB(0, 0, 0));
    ASSERT_EQ(ScreenItems().size(), 1u);
    EXPECT_EQ(ScreenItems()[0], std::make_pair(1, QStringLiteral("画面1")));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot()->child(0));
    for (int id : {57603, 57604, 32774, 32791, 32800})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(StartUp, CommandLineProjectOpensWithoutTheDeviceDialog)
{
    // A path with several "/" is opened whole.
    QDir().mkpath(QString::fromStdString(dir.File("a/b")));
    const std::string path = WriteRichProject("a/b/rich.kdf");
    ASSERT_NO_FATAL_FAILURE(StartWithProject(path));

    EXPECT_EQ(deviceDialogs, 0);
    EXPECT_EQ(Doc()->ProjectPath(), path);
    EXPECT_EQ(Frame()->windowTitle(), kTitle + QString::fromStdString(path));
    ASSERT_NE(View()->GetCanvas(), nullptr);
    // Screens in number order, named by description or default name.
    const std::vector<std::pair<int, QString>> expected{
        {1, QStringLiteral("主画面一二三四五六七")}, {3, QStringLiteral("S3")}, {7, QStringLiteral("画面7")}};
    EXPECT_EQ(ScreenItems(), expected);
    EXPECT_EQ(Tree().GetItemColor(Tree().AddrTableRoot()), RGB(0, 0, 0));
    EXPECT_TRUE(Enabled(57603));
    EXPECT_TRUE(Enabled(32774));
    // The command line does not enter the recent-file list.
    EXPECT_FALSE(RecentFiles().contains(QString::fromStdString(path)));
}

TEST_F(StartUp, CommandLineFileThatIsNoProjectLeavesOneEmptyScreenAndNoPath)
{
    const std::string path = WriteProject("bad.kdf", std::string("\x01" "5junk", 6));
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(StartWithProject(path));
    EXPECT_EQ(deviceDialogs, 0);
    EXPECT_EQ(Doc()->ProjectPath(), "");
    EXPECT_EQ(Frame()->windowTitle(), kTitle);
    ASSERT_EQ(Doc()->GetScreens().size(), 1u);
    EXPECT_EQ(Doc()->GetScreens()[0].number, 1);
    EXPECT_TRUE(Doc()->GetCurrentElements().empty());
    EXPECT_EQ(ScreenItems().size(), 1u);
    EXPECT_FALSE(answers.texts.empty());

    // A missing file: the same, with the open failure shown.
    Answers missing;
    EXPECT_TRUE(m_app->OpenProjectPath(QString::fromStdString(dir.File("none.kdf"))));
    EXPECT_EQ(Doc()->ProjectPath(), "");
    EXPECT_EQ(Frame()->windowTitle(), kTitle);
}

TEST_F(StartUp, OpenAsksToSaveAndItsCancelLoadsNothing)
{
    Start();
    FirstNew();
    const std::string path = WriteRichProject();
    Doc()->SetProjModified(true);

    // Cancel to "是否保存文件?": nothing is loaded, the project stays modified.
    {
        Answers answers({QMessageBox::Cancel});
        AnswerFileDialog(&watch, QString::fromStdString(path));
        Command(ID_FILE_OPEN)->trigger();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetScreens().size(), 1u);
    EXPECT_EQ(Doc()->ProjectPath(), "");
    EXPECT_EQ(View()->m_bNewAsksDevice, 1);
    // The device Open announced is not left over for the next New.
    EXPECT_FALSE(Doc()->IsDeviceSet());

    // No: the project is loaded, without the device dialog, and the title shows its path.
    {
        Answers answers({QMessageBox::No});
        AnswerFileDialog(&watch, QString::fromStdString(path));
        Command(ID_FILE_OPEN)->trigger();
    }
    EXPECT_EQ(deviceDialogs, 1);  // the first New only
    EXPECT_EQ(Doc()->ProjectPath(), path);
    EXPECT_EQ(Frame()->windowTitle(), kTitle + QString::fromStdString(path));
    EXPECT_EQ(ScreenItems().size(), 3u);
    EXPECT_FALSE(Doc()->IsModified());
    // File Open does not enter the recent-file list.
    EXPECT_FALSE(RecentFiles().contains(QString::fromStdString(path)));
}

TEST_F(StartUp, RefusedOpenLeavesTheOpenProjectAsItWas)
{
    const std::string good = WriteRichProject();
    ASSERT_NO_FATAL_FAILURE(StartWithProject(good));
    ASSERT_EQ(Doc()->ProjectPath(), good);
    Click(Tree().ScreenItem(3));
    Fields(*Doc()).m_nStation = 42;
    Doc()->SetProjModified();
    const std::string before = ProjectFileBytes(*Doc(), 1, 1);
    const std::vector<ElementRef> elements = Doc()->GetCurrentElements();
    const auto items = ScreenItems();

    // A cut copy of the same file: refused after New's question, nothing of the project lost.
    const std::string cut = WriteProject("cut.kdf", ReadFileBytes(good).substr(0, 60));
    {
        Answers answers({QMessageBox::No});
        AnswerFileDialog(&watch, QString::fromStdString(cut));
        Command(ID_FILE_OPEN)->trigger();
        EXPECT_EQ(answers.texts, (std::vector<QString>{LoadStr(61212), LoadStr(61346)}));
    }
    EXPECT_EQ(Doc()->ProjectPath(), good);
    EXPECT_EQ(Frame()->windowTitle(), kTitle + QString::fromStdString(good));
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);
    EXPECT_EQ(Doc()->GetCurrentElements(), elements);
    EXPECT_EQ(Fields(*Doc()).m_nStation, 42);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(ScreenItems(), items);
    EXPECT_TRUE(SameBytes(ProjectFileBytes(*Doc(), 1, 1), before));
}

TEST_F(StartUp, OpenDialogIsQtsOwnAndAppendsBinToANameWithoutExtension)
{
    Start();
    const std::string path = WriteProject("plain.bin", RingProjectBytes({1, 2}));
    QString filter, suffix;
    bool native = true;
    WhenShown<QFileDialog>(&watch, [&](QFileDialog* dialog) {
        filter = dialog->nameFilters().join(QLatin1Char('|'));
        suffix = dialog->defaultSuffix();
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(QString::fromStdString(dir.Root()));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("plain"));
        static_cast<QDialog*>(dialog)->accept();
    });
    Command(ID_FILE_OPEN)->trigger();
    EXPECT_FALSE(native);
    EXPECT_EQ(filter, QStringLiteral("Quarn组态数据文件(*.kdf)"));
    EXPECT_EQ(suffix, QStringLiteral("bin"));
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(Doc()->ProjectPath())), QString::fromStdString(path));
    EXPECT_EQ(ScreenItems().size(), 2u);

    // Cancel changes nothing.
    AnswerFileDialog(&watch, QString());
    Command(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(Doc()->ProjectPath())), QString::fromStdString(path));
    EXPECT_EQ(View()->m_bNewAsksDevice, 1);
}

TEST_F(StartUp, DroppedFileOpensAndEntersTheRecentFileList)
{
    Start();
    const std::string path = WriteProject("drop.kdf", RingProjectBytes({4, 9}));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // A drop reaches the window that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    EXPECT_EQ(deviceDialogs, 0);
    EXPECT_EQ(Doc()->ProjectPath(), path);
    EXPECT_EQ(ScreenItems().size(), 2u);
    ASSERT_FALSE(RecentFiles().isEmpty());
    EXPECT_EQ(RecentFiles().first(), QString::fromStdString(path));
}

// A FIFO named *.kdf, /dev/zero behind a *.kdf link and a file larger than any project: each
// is refused with the open's message by every way a path comes in, without waiting on it, and
// the open project stays as it was.
TEST_F(StartUp, FilesThatCannotBeProjectsAreRefusedWithoutWaiting)
{
    testcommon::FifoGuard fifo(dir.File("x.kdf"));
    ASSERT_TRUE(fifo.Made());
    {
        Answers answers;
        ASSERT_NO_FATAL_FAILURE(StartWithProject(fifo.Path()));
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61226)});
    }
    EXPECT_EQ(Doc()->ProjectPath(), "");

    const std::string zero = dir.File("zero.kdf");
    ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(zero)));
    const std::string huge = WriteRichProject("huge.kdf");
    {
        QFile f(QString::fromStdString(huge));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(ProjectFile::kMaxFileBytes) + 1));  // a hole after the project
    }
    // Larger than the screens its head counts can be: refused before the rest is read.
    const std::string over = WriteRichProject("over.kdf");
    {
        QFile f(QString::fromStdString(over));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(qint64(ProjectFile::kMaxHeadBytes));
        ASSERT_GT(head.size(), 3);
        const qsizetype at = 1 + std::uint8_t(head[0]) + 1;
        const size_t screens = std::uint8_t(head[at]) | size_t(std::uint8_t(head[at + 1])) << 8;
        ASSERT_TRUE(f.resize(qint64(ProjectFile::MaxFileBytes(screens)) + 1));
    }

    const std::string good = WriteRichProject();
    ASSERT_TRUE(m_app->OpenProjectPath(QString::fromStdString(good)));
    ASSERT_EQ(Doc()->ProjectPath(), good);
    Fields(*Doc()).m_nStation = 42;
    Doc()->SetProjModified();
    const std::string before = ProjectFileBytes(*Doc(), 1, 1);
    const auto items = ScreenItems();

    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> ways = {
        {"open", [this](const QString& path) {
             AnswerFileDialog(&watch, path);
             Command(ID_FILE_OPEN)->trigger();
         }},
        {"command line", [this](const QString& path) { m_app->OpenProjectPath(path); }},
        {"drop", [this](const QString& path) {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(path)});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(Frame(), &enter);
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(Frame(), &drop);
         }},
    };
    for (const std::string& file : {fifo.Path(), zero, huge, over})
        for (const auto& [way, open] : ways) {
            const QString path = QString::fromStdString(file);
            Answers answers({QMessageBox::No});
            open(path);
            EXPECT_EQ(answers.texts, (std::vector<QString>{LoadStr(61212), LoadStr(61226)})) << way << " " << file;
            EXPECT_EQ(Doc()->ProjectPath(), good) << way << " " << file;
            EXPECT_TRUE(Doc()->IsModified()) << way << " " << file;
            EXPECT_EQ(Fields(*Doc()).m_nStation, 42) << way << " " << file;
            EXPECT_EQ(ScreenItems(), items) << way << " " << file;
            // A regular file that opens enters the list as a drop's does, whatever its content.
            const bool listed = (file == huge || file == over) && std::string(way) == "drop";
            EXPECT_EQ(RecentFiles().contains(path), listed) << way << " " << file;
        }
    EXPECT_TRUE(SameBytes(ProjectFileBytes(*Doc(), 1, 1), before));
    EXPECT_FALSE(fifo.Blocked());
}

// Under a file-size limit, Save fails with its message instead of the signal ending the editor:
// the earlier file is whole and the edit is still there to be saved.
TEST_F(StartUp, SaveOverTheFileSizeLimitFailsAndKeepsTheProject)
{
    // What the editor's start makes of the signal, not what an earlier test left.
    struct Disposition {
        struct sigaction saved {};
        Disposition()
        {
            struct sigaction fallback {};
            fallback.sa_handler = SIG_DFL;
            sigaction(SIGXFSZ, &fallback, &saved);
        }
        ~Disposition() { sigaction(SIGXFSZ, &saved, nullptr); }
    } restore;
    const std::string path = WriteRichProject();
    ASSERT_NO_FATAL_FAILURE(StartWithProject(path));
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    ASSERT_EQ(now.sa_handler, SIG_IGN) << "a write past the limit would end the editor";

    const std::string before = ReadFileBytes(path);
    Fields(*Doc()).m_nStation = 42;
    Doc()->SetProjModified();
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit low = old;
    low.rlim_cur = 16;
    std::vector<QString> texts;
    {
        Answers answers;
        setrlimit(RLIMIT_FSIZE, &low);
        Command(ID_FILE_SAVE)->trigger();
        setrlimit(RLIMIT_FSIZE, &old);
        texts = answers.texts;
    }
    EXPECT_EQ(texts, std::vector<QString>{LoadStr(61226)});
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(QDir(QString::fromStdString(dir.Root())).entryList({QStringLiteral("rich.kdf*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("rich.kdf")});
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->ProjectPath(), path);

    // Within the limit the same Save writes the edit.
    {
        Answers answers;
        Command(ID_FILE_SAVE)->trigger();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61249)});
    }
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_NE(ReadFileBytes(path), before);
}

}  // namespace
}  // namespace apptest
