// The desktop's own: the desktop entry with its icon and project type, and projects opened
// from the desktop while an editor runs.
#include "common/AppFixture.h"
#include "common/DocFields.h"
#include "common/EventWait.h"

#include "app/ShellOpen.h"
#include "devices/CAlarmListCtrl.h"
#include "devices/CAlarmListDlg.h"
#include "app/ShellRegistration.h"
#include "platform/Profile.h"
#include "res/ToolIcons.h"

#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace apptest {
namespace {

class ShellIntegration : public Editor {
protected:
    QString Data() const { return QString::fromStdString(DataHome()); }

    // desktop-file-validate's errors and warnings about `path`, empty when it found none.
    static std::string Validate(const QString& path, int* exitCode)
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        EXPECT_FALSE(tool.isEmpty()) << "desktop-file-validate (desktop-file-utils) is missing";
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool, {path});
        EXPECT_TRUE(Finish(p)) << "desktop-file-validate did not end";
        *exitCode = p.exitCode();
        std::string found;
        for (const QByteArray& line : p.readAll().split('\n')) {
            if (line.contains("error:") || line.contains("warning:"))
                found += line.toStdString() + "\n";
        }
        return found;
    }

    // Waits for `p` to end, within the tests' deadline; kills it when it does not.
    static bool Finish(QProcess& p)
    {
        if (p.waitForFinished(int(testcommon::kWaitDeadline.count())))
            return true;
        p.kill();
        p.waitForFinished();
        return false;
    }

    static bool HaveGio() { return !QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty(); }

    // A program at `relative` (bytes of a path under the test's folder) that writes the path it
    // was started by and its arguments to its output, each ended by a zero byte.
    QString Recorder(const QByteArray& relative)
    {
        const QByteArray folder = QFile::encodeName(QString::fromStdString(dir.Root())) + relative;
        const QByteArray path = folder + "/rec";
        QDir().mkpath(QString::fromStdString(dir.File("progs")));
        EXPECT_TRUE(::mkdir(folder.constData(), 0755) == 0 || errno == EEXIST) << relative.toStdString();
        if (FILE* f = std::fopen(path.constData(), "w")) {
            std::fputs("#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\"\n", f);
            std::fclose(f);
        }
        EXPECT_EQ(::chmod(path.constData(), 0755), 0) << relative.toStdString();
        return QFile::decodeName(path);
    }
    static QByteArray Argv(const QStringList& args)
    {
        QByteArray out;
        for (const QString& a : args)
            out += QFile::encodeName(a) + '\0';
        return out;
    }

    // Runs gio with `args`, with `dataHome` and this test's other folders as the only data and
    // configuration it sees; returns what it and the programs it started wrote, once all ended.
    QByteArray Gio(const QString& dataHome, const QStringList& args)
    {
        const QString root = QString::fromStdString(dir.File("gio"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(folder);
            env.insert(QLatin1String(name), folder);
        }
        env.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        QProcess p;
        p.setProcessEnvironment(env);
        // The pipe ends when gio and everything it started closed it.
        p.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), QStringLiteral("gio \"$@\" | cat"), QStringLiteral("sh")} + args);
        EXPECT_TRUE(Finish(p)) << "gio did not end";
        const QByteArray errors = p.readAllStandardError();
        EXPECT_EQ(errors.toStdString(), "");
        return p.readAllStandardOutput();
    }

    static QByteArray Request(const QByteArray& path)
    {
        const quint32 n = quint32(path.size());
        const char header[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return QByteArray(header, 4) + path;
    }

    // Sends `bytes` to the editor at `socketPath` and returns its answer once it closed the
    // connection; confirms an answer when `confirm` holds, else goes away at once.
    static QByteArray Exchange(const QString& socketPath, const QByteArray& bytes, bool confirm = true)
    {
        QLocalSocket client;
        client.connectToServer(socketPath);
        if (!client.waitForConnected(int(testcommon::kWaitDeadline.count()))) {
            ADD_FAILURE() << "no connection";
            return QByteArray("no connection");
        }
        client.write(bytes);
        QByteArray answer;
        const bool answered = testcommon::ProcessEventsUntil([&] {
            answer += client.readAll();
            return !answer.isEmpty() || client.state() != QLocalSocket::ConnectedState;
        });
        EXPECT_TRUE(answered) << "the server kept the connection without answering";
        if (answer.isEmpty() || !confirm)
            return answer;
        client.putChar('Y');
        EXPECT_TRUE(testcommon::ProcessEventsUntil([&] {
            answer += client.readAll();
            return client.state() != QLocalSocket::ConnectedState;
        })) << "the server kept the connection";
        return answer;
    }

    // SendOpenRequest from another thread, while this one serves the request; the server may
    // still have the client's confirmation to read when it returns.
    static bool SendFromThread(const QString& socketPath, const QString& path)
    {
        std::atomic<int> result{-1};
        std::thread client([&] {
            result = SendOpenRequest(socketPath, path) ? 1 : 0;
            QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);  // wakes the wait below
        });
        EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return result >= 0; })) << "the request did not end";
        client.join();
        return result == 1;
    }

    // A connection to `socketPath` that says nothing.
    static int RawConnect(const QString& socketPath)
    {
        const QByteArray name = QFile::encodeName(socketPath);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    }
    // The server closed the connection `fd`.
    static bool PeerClosed(int fd)
    {
        char c;
        return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    }

    void TearDown() override
    {
        if (silentListener >= 0)
            ::close(silentListener);
        Editor::TearDown();
    }
    int silentListener = -1;

    static QString ReadText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Runs the built program as a second start `quarn path` with this test's folders; handles
    // this process's events until it ended, then the ones it left.
    int SecondStart(const QString& path)
    {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(RuntimeDir()));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Data());
        env.insert(QStringLiteral("HOME"), QDir::homePath());  // the same user and profile
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(QUARN_BIN_DIR "/quarn"), {path});
        if (!second.waitForStarted(int(testcommon::kWaitDeadline.count()))) {
            ADD_FAILURE() << "the program did not start";
            return -1;
        }
        // A second start that stays (it did not hand the file over) fails the test instead of
        // hanging it.
        if (!testcommon::ProcessEventsUntil([&] { return second.state() == QProcess::NotRunning; })) {
            ADD_FAILURE() << "the second start did not end";
            second.kill();
            second.waitForFinished();
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }
};

TEST_F(ShellIntegration, StartWritesAValidDesktopEntryWithIconAndProjectType)
{
    Start();
    const QString entry = DesktopEntryPath(Data());
    ASSERT_TRUE(QFileInfo::exists(entry));
    EXPECT_TRUE(entry.startsWith(Data() + QStringLiteral("/applications/")));
    int code = -1;
    EXPECT_EQ(Validate(entry, &code), "");
    EXPECT_EQ(code, 0);

    const QString text = ReadText(entry);
    const QString exe = QCoreApplication::applicationFilePath();
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + exe + QStringLiteral("\" %f\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Quarn\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=application/x-quarn-document;\n")));
    // The icon beside it, resource 128 as it stands.
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=") + IconPath(Data()) + QLatin1Char('\n')));
    EXPECT_EQ(QImage(IconPath(Data())).convertToFormat(QImage::Format_ARGB32), AppIcon().convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(IconPath(Data()).startsWith(Data() + QStringLiteral("/icons/hicolor/32x32/apps/")));

    // The project type is in the desktop's database, with "*.kdf"; nothing is made a default.
    EXPECT_TRUE(ReadText(MimePackagePath(Data())).contains(QStringLiteral("<glob pattern=\"*.kdf\"/>")));
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        EXPECT_TRUE(ReadText(Data() + QStringLiteral("/mime/globs2")).contains(QStringLiteral("application/x-quarn-document:*.kdf")));
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/applications/mimeapps.list")));

    // The next start writes nothing; an entry that differs is written again, alone.
    EXPECT_TRUE(RegisterShellFileTypes(Data(), exe).isEmpty());
    {
        QFile f(entry);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=Old\nExec=old %f\n");
    }
    bool ok = false;
    EXPECT_EQ(RegisterShellFileTypes(Data(), exe, &ok), QStringList{entry});
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadText(entry), text);
}

// Each program path the entry can hold starts that very program with the project, through the
// desktop's own launcher; one it cannot hold writes nothing and the earlier entry stays.
TEST_F(ShellIntegration, EntryStartsTheProgramAtItsExactPath)
{
    if (!HaveGio())
        GTEST_SKIP() << "gio (libglib2.0-bin) is missing";
    const QString project = QString::fromStdString(dir.File("my 100% \"x\" $a.kdf"));
    const char* folders[] = {
        "plain", "a b", "100%", "%f %u %%", "q\"uote", "back\\slash", "end\\", "$HOME", "`id`", "it's",
        "semi;colon #hash", "编辑器", "%$`\"\\' all",
    };
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const QString program = Recorder(QByteArray("progs/") + folder);
        const QString home = Data() + QStringLiteral("/case");
        QDir(home).removeRecursively();
        bool ok = false;
        RegisterShellFileTypes(home, program, &ok);
        EXPECT_TRUE(ok);
        int code = -1;
        EXPECT_EQ(Validate(DesktopEntryPath(home), &code), "");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Gio(home, {QStringLiteral("launch"), DesktopEntryPath(home), project}), Argv({program, project}));
    }

    const QString home = Data() + QStringLiteral("/kept");
    const QString good = Recorder("progs/good");
    bool ok = false;
    RegisterShellFileTypes(home, good, &ok);
    ASSERT_TRUE(ok);
    const QString before = ReadText(DesktopEntryPath(home));
    QFile::setPermissions(Recorder("progs/not executable"), QFile::ReadOwner | QFile::WriteOwner);
    const QString refused[] = {
        Recorder("progs/bad \xff\xfe utf-8"),  // decoded with replacements: names no file
        Recorder("progs/100%=x"),
        QString::fromStdString(dir.File("progs/not executable/rec")),
        QString::fromStdString(dir.File("progs/missing/rec")),
        QString::fromStdString(dir.File("progs")),
        QStringLiteral("progs/good/rec"),
        QString::fromStdString(dir.File("progs/a\nb/rec")),
        QString(),
    };
    for (const QString& program : refused) {
        SCOPED_TRACE(program.toStdString());
        ok = true;
        EXPECT_EQ(RegisterShellFileTypes(home, program, &ok), QStringList());
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadText(DesktopEntryPath(home)), before);
    }
    EXPECT_EQ(Gio(home, {QStringLiteral("launch"), DesktopEntryPath(home), project}), Argv({good, project}));
    // Qt's removal of the test's folder cannot name what is not UTF-8.
    const QByteArray bad = QFile::encodeName(QString::fromStdString(dir.File("progs/"))) + "bad \xff\xfe utf-8";
    ::unlink((bad + "/rec").constData());
    ::rmdir(bad.constData());
}

// After the first start a project opened from the desktop starts the editor with it, also where
// the entry was already there but the desktop's cache was never built.
TEST_F(ShellIntegration, ProjectOpenedFromTheDesktopStartsTheEditor)
{
    if (!HaveGio())
        GTEST_SKIP() << "gio (libglib2.0-bin) is missing";
    const QString program = Recorder("progs/editor");
    const QString project = QString::fromStdString(WriteProject("from the desktop.kdf", RingProjectBytes({1})));
    bool ok = false;
    RegisterShellFileTypes(Data(), program, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Gio(Data(), {QStringLiteral("open"), project}), Argv({program, project}));

    ASSERT_TRUE(QFile::remove(Data() + QStringLiteral("/applications/mimeinfo.cache")));
    EXPECT_EQ(RegisterShellFileTypes(Data(), program, &ok), QStringList());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Gio(Data(), {QStringLiteral("open"), project}), Argv({program, project}));

    // A pipe where the cache was blocks nothing: it is built again.
    const QByteArray cache = QFile::encodeName(Data() + QStringLiteral("/applications/mimeinfo.cache"));
    ASSERT_TRUE(QFile::remove(QFile::decodeName(cache)));
    ASSERT_EQ(::mkfifo(cache.constData(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread start([&] {
        RegisterShellFileTypes(Data(), program, &ok);
        done = true;
        QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
    });
    const bool returned = testcommon::ProcessEventsUntil([&] { return done.load(); });
    if (!returned)
        ::close(::open(cache.constData(), O_WRONLY | O_NONBLOCK));  // ends a read that waits on it
    start.join();
    ASSERT_TRUE(returned) << "the start blocked on the pipe";
    EXPECT_EQ(Gio(Data(), {QStringLiteral("open"), project}), Argv({program, project}));
}

TEST_F(ShellIntegration, SecondStartWithAFileOpensItInTheRunningEditorAndEnds)
{
    Start();
    FirstNew();
    ASSERT_NE(m_app->ShellOpenServer(), nullptr);
    Doc()->SetProjModified();
    const std::string path = WriteProject("from desktop.kdf", RingProjectBytes({2, 5}));
    {
        // New's question comes first, as for any open.
        Answers answers({QMessageBox::No});
        EXPECT_EQ(SecondStart(QString::fromStdString(path)), 0);
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    EXPECT_EQ(Doc()->ProjectPath(), path);
    EXPECT_EQ(Frame()->windowTitle(), LoadStr(61227) + QStringLiteral("-") + QString::fromStdString(path));
    EXPECT_EQ(ScreenItems().size(), 2u);
    EXPECT_EQ(deviceDialogs, 1);  // the first New only
    EXPECT_EQ(RecentFiles().value(0), QString::fromStdString(path));

    // While a dialog is up the request waits; it is opened once the dialog closed.
    const std::string other = WriteProject("other.kdf", RingProjectBytes({7}));
    std::string duringDialog;
    WhenShown<CTemplateDialog>(&watch, [&](CTemplateDialog* dlg) {
        EXPECT_EQ(SecondStart(QString::fromStdString(other)), 0);
        duringDialog = Doc()->ProjectPath();
        dlg->EndDialog(IDCANCEL);
    });
    CTemplateDialog about(100);
    about.DoModal();
    EXPECT_EQ(duringDialog, path);
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return Doc()->ProjectPath() == other; }));
    EXPECT_EQ(ScreenItems().size(), 1u);
}

// The alarm list starts again on another project: a request waits until it is closed, and
// what was typed in it stays until then.
TEST_F(ShellIntegration, RequestWaitsWhileTheAlarmListIsOpen)
{
    Start();
    FirstNew();
    Fields(*Doc()).m_strDevice = "Dev";
    Fields(*Doc()).m_addrGroups = FixtureTable();
    Command(CKelmTextView::ID_ALARM_LIST)->trigger();
    auto* dlg = qobject_cast<CAlarmListDlg*>(View()->m_pAlarmListDlg);
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->RowList()->m_pCellEdit, nullptr);
    QTest::keyClicks(dlg->RowList()->m_pCellEdit, QStringLiteral("typed"));

    QSignalSpy requested(m_app->ShellOpenServer(), &CShellOpenServer::openRequested);
    const std::string other = WriteProject("other.kdf", RingProjectBytes({7}));
    EXPECT_EQ(SecondStart(QString::fromStdString(other)), 0);
    ASSERT_TRUE(testcommon::ProcessEventsUntil([&] { return requested.size() == 1; }));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_NE(Doc()->ProjectPath(), other);
    ASSERT_EQ(View()->m_pAlarmListDlg, dlg);
    ASSERT_NE(dlg->RowList()->m_pCellEdit, nullptr);
    EXPECT_EQ(dlg->RowList()->m_pCellEdit->text(), QStringLiteral("typed"));

    dlg->findChild<QPushButton*>(QStringLiteral("2"))->click();
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return Doc()->ProjectPath() == other; }));
    EXPECT_EQ(ScreenItems().size(), 1u);
}

TEST_F(ShellIntegration, SocketIsPrivateAStaleOneIsReplacedAndRequestsAreChecked)
{
    UseTestFolders();
    const QString socketPath = ShellOpenSocketPath();
    ASSERT_FALSE(socketPath.isEmpty());
    const QString folder = QFileInfo(socketPath).absolutePath();
    EXPECT_EQ(folder, QString::fromStdString(RuntimeDir()) + QStringLiteral("/quarn-") + QString::number(::geteuid()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A socket left by an editor that ended: nobody takes a request, so a start goes on alone.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, QFile::encodeName(socketPath).constData(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    EXPECT_FALSE(SendOpenRequest(socketPath, QStringLiteral("/a.kdf")));
    EXPECT_FALSE(SendOpenRequest(QString::fromStdString(RuntimeDir()) + QStringLiteral("/none"), QStringLiteral("/a.kdf")));

    Start();
    CShellOpenServer* server = m_app->ShellOpenServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->SocketPath(), socketPath);
    // A second editor leaves the socket to the first.
    CShellOpenServer second;
    EXPECT_FALSE(second.Listen(socketPath));

    // Each request is one absolute path and nothing else; anything else is dropped unanswered.
    QSignalSpy requested(server, &CShellOpenServer::openRequested);
    Answers quiet;  // the good path names no file
    const QByteArray refused[] = {
        Request("relative.kdf"),
        Request("/bad\xff\xfe.kdf"),
        Request("/two\nlines.kdf"),
        Request("/del\x7f.kdf"),
        Request(""),
        QByteArray("\x00\x00\x10\x01", 4) + QByteArray(4097, 'a'),  // longer than a path may be
        QByteArray("\x00\x10\x00\x00", 4) + QByteArray(64, 'a'),
    };
    for (const QByteArray& bytes : refused)
        EXPECT_EQ(Exchange(socketPath, bytes), "") << bytes.left(24).toHex().toStdString();
    EXPECT_EQ(requested.size(), 0);
    EXPECT_EQ(Exchange(socketPath, Request("/no/such/project.kdf")), "A");
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), QStringLiteral("/no/such/project.kdf"));

    // A socket's path that a client can reach holds at most 106 bytes: a runtime folder that
    // makes it longer gives no socket, and a start goes on alone.
    const QString tail = QStringLiteral("/quarn-") + QString::number(::geteuid()) + QLatin1Char('/') + QFileInfo(socketPath).fileName();
    for (const int length : {106, 107, 108}) {
        SCOPED_TRACE(length);
        const QString base = QString::fromStdString(RuntimeDir()) + QLatin1Char('/');
        const QString runtime = base + QString(int(length - tail.size() - base.size()), QLatin1Char('r'));
        ASSERT_TRUE(QDir().mkpath(runtime));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const QString path = ShellOpenSocketPath();
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(RuntimeDir()));
        CShellOpenServer server;
        if (length == 106) {
            ASSERT_EQ(path, runtime + tail);
            ASSERT_TRUE(server.Listen(path));
            QSignalSpy taken(&server, &CShellOpenServer::openRequested);
            EXPECT_TRUE(SendFromThread(path, QStringLiteral("/long.kdf")));
            EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return taken.size() == 1; }));
        } else {
            EXPECT_EQ(path, QString());
            EXPECT_FALSE(server.Listen(runtime + tail));
            EXPECT_FALSE(SendOpenRequest(runtime + tail, QStringLiteral("/long.kdf")));
        }
    }
}

// A request is opened only when its client still waits for the answer: one that gave up has
// started an editor of its own.
TEST_F(ShellIntegration, RequestIsOpenedOnlyWhileItsClientWaits)
{
    UseTestFolders();
    CShellOpenServer server;
    const QString socketPath = ShellOpenSocketPath();
    ASSERT_TRUE(server.Listen(socketPath));
    QSignalSpy requested(&server, &CShellOpenServer::openRequested);

    // The client gave up before the editor came to read its request.
    {
        QLocalSocket client;
        client.connectToServer(socketPath);
        ASSERT_TRUE(client.waitForConnected(int(testcommon::kWaitDeadline.count())));
        client.write(Request("/gave/up/early.kdf"));
        ASSERT_TRUE(client.waitForBytesWritten(int(testcommon::kWaitDeadline.count())));
    }
    // The client took the answer and went away without confirming it.
    EXPECT_EQ(Exchange(socketPath, Request("/gave/up/late.kdf"), false), "A");
    EXPECT_TRUE(SendFromThread(socketPath, QStringLiteral("/still/waits.kdf")));
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return server.ConnectionCount() == 0; }));
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), QStringLiteral("/still/waits.kdf"));
}

// Connections that say nothing are few and short-lived, and the socket stays when the
// descriptors run out: the next start with a file still finds the editor.
TEST_F(ShellIntegration, SilentConnectionsAreClosedAndTheServerKeepsListening)
{
    UseTestFolders();
    CShellOpenServer server;
    const QString socketPath = ShellOpenSocketPath();
    ASSERT_TRUE(server.Listen(socketPath));
    QSignalSpy requested(&server, &CShellOpenServer::openRequested);

    std::vector<int> silent;
    const auto connectSilent = [&](int count) {
        for (int i = 0; i < count; ++i)
            silent.push_back(RawConnect(socketPath));
    };
    const auto closedCount = [&] { return int(std::count_if(silent.begin(), silent.end(), PeerClosed)); };
    connectSilent(40);
    const int kept = CShellOpenServer::kMaxConnections;
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return closedCount() == 40 - kept; }));
    EXPECT_EQ(server.ConnectionCount(), kept);
    EXPECT_TRUE(SendFromThread(socketPath, QStringLiteral("/among/silent/ones.kdf")));
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return requested.size() == 1; }));
    // Two ticks of the idle timer close what still says nothing.
    server.Sweep();
    EXPECT_EQ(closedCount(), 40 - kept + 1);
    server.Sweep();
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return closedCount() == 40; }));
    EXPECT_EQ(server.ConnectionCount(), 0);

    // Out of descriptors: no connection can be taken, and the socket stays where it is. No code
    // of the test's runs meanwhile: the sanitizers' checks open descriptors of their own.
    qApp->removeEventFilter(&modalGuard);
    connectSilent(4);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit low = saved;
    low.rlim_cur = rlim_t(lowestFree) + 1;  // room for one more
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const int held = server.ConnectionCount();
    struct stat st {};
    const bool socketStayed = ::lstat(QFile::encodeName(socketPath).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_LT(held, 4);
    EXPECT_TRUE(socketStayed);
    // With descriptors again the waiting ones are taken at the next tick, and requests served.
    server.Sweep();
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return server.ConnectionCount() == 4; }));
    EXPECT_TRUE(SendFromThread(socketPath, QStringLiteral("/after/the/shortage.kdf")));
    EXPECT_TRUE(testcommon::ProcessEventsUntil([&] { return requested.size() == 2; }));
    for (const int fd : silent)
        ::close(fd);
}

// Another user's socket gets no path: the client asks who listens before it sends, and the
// socket folder, once it was open to others, loses what they put there.
TEST_F(ShellIntegration, SocketsOfOtherUsersGetNoRequest)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kOther = 65534;

    // A listener of another user, in a folder open to all.
    char folderName[] = "/tmp/quarn-other-XXXXXX";
    ASSERT_NE(::mkdtemp(folderName), nullptr);
    ASSERT_EQ(::chmod(folderName, 0777), 0);
    const std::string otherPath = std::string(folderName) + "/open";
    int ready[2], result[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only calls safe after fork from here on.
        ::alarm(30);
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, otherPath.c_str(), otherPath.size());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
            ::_exit(3);
        (void)!::write(ready[1], "r", 1);
        const int c = ::accept(fd, nullptr, nullptr);
        char buf[64];
        const ssize_t n = c >= 0 ? ::read(c, buf, sizeof buf) : -1;
        const int got = int(n);
        (void)!::write(result[1], &got, sizeof got);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(result[1]);
    char r = 0;
    ASSERT_EQ(::read(ready[0], &r, 1), 1) << "the other user's listener did not start";
    EXPECT_FALSE(SendOpenRequest(QString::fromStdString(otherPath), QStringLiteral("/secret/project.kdf")));
    int got = -2;
    EXPECT_EQ(::read(result[0], &got, sizeof got), ssize_t(sizeof got));
    EXPECT_EQ(got, 0) << "the other user's listener received bytes";
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(result[0]);
    ::unlink(otherPath.c_str());
    ::rmdir(folderName);

    // The socket folder was open to all, and others left a socket in the editor's place, a
    // file, a link and a folder: they go, the user's own file stays.
    UseTestFolders();
    const QString socketPath = ShellOpenSocketPath();
    ASSERT_FALSE(socketPath.isEmpty());
    const QByteArray folder = QFile::encodeName(QFileInfo(socketPath).absolutePath());
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    const QByteArray planted = QFile::encodeName(socketPath);
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, planted.constData(), size_t(planted.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(fd, 4), 0);
        ASSERT_EQ(::lchown(planted.constData(), kOther, kOther), 0);
        silentListener = fd;
    }
    const QByteArray file = folder + "/theirs", link = folder + "/link", sub = folder + "/sub", mine = folder + "/mine";
    for (const QByteArray& f : {file, mine}) {
        QFile out(QFile::decodeName(f));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(file.constData(), kOther, kOther), 0);
    ASSERT_EQ(::symlink("/etc", link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), kOther, kOther), 0);
    ASSERT_EQ(::mkdir(sub.constData(), 0777), 0);
    ASSERT_EQ(::chown(sub.constData(), kOther, kOther), 0);

    EXPECT_EQ(ShellOpenSocketPath(), socketPath);
    struct stat st {};
    ASSERT_EQ(::stat(folder.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const QByteArray& gone : {planted, file, link, sub})
        EXPECT_NE(::lstat(gone.constData(), &st), 0) << gone.toStdString();
    EXPECT_EQ(::lstat(mine.constData(), &st), 0);
    CShellOpenServer server;
    EXPECT_TRUE(server.Listen(socketPath));
}

}  // namespace
}  // namespace apptest
