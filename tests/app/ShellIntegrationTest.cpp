// The desktop's own: the desktop entry with its icon and project type, and projects opened
// from the desktop while an editor runs.
#include "common/AppFixture.h"

#include "app/ShellOpen.h"
#include "app/ShellRegistration.h"
#include "platform/Profile.h"
#include "res/ToolIcons.h"

#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cstring>

#include <sys/socket.h>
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
        EXPECT_TRUE(p.waitForFinished(-1));
        *exitCode = p.exitCode();
        std::string found;
        for (const QByteArray& line : p.readAll().split('\n')) {
            if (line.contains("error:") || line.contains("warning:"))
                found += line.toStdString() + "\n";
        }
        return found;
    }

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
        if (!second.waitForStarted(-1)) {
            ADD_FAILURE() << "the program did not start";
            return -1;
        }
        // A second start that stays (it did not hand the file over) fails the test instead of
        // hanging it.
        bool stayed = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &second, [&] {
            stayed = true;
            second.kill();
        });
        guard.start(60000);
        while (second.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_FALSE(stayed) << "the second start did not end";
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

TEST_F(ShellIntegration, ExecLineQuotesTheProgramsPath)
{
    const struct {
        const char* exe;
        const char* exec;  // as the file holds it
    } cases[] = {
        {"/opt/quarn/bin/quarn", "Exec=\"/opt/quarn/bin/quarn\" %f"},
        {"/home/a b/编辑器/quarn", "Exec=\"/home/a b/编辑器/quarn\" %f"},
        {"/x/\"q\"$HOME`id`/100%/a\\b", "Exec=\"/x/\\\\\"q\\\\\"\\\\$HOME\\\\`id\\\\`/100%%/a\\\\\\\\b\" %f"},
    };
    for (const auto& c : cases) {
        const QString home = Data() + QStringLiteral("/case");
        QDir(home).removeRecursively();
        bool ok = false;
        RegisterShellFileTypes(home, QString::fromUtf8(c.exe), &ok);
        EXPECT_TRUE(ok) << c.exe;
        const QString text = ReadText(DesktopEntryPath(home));
        EXPECT_TRUE(text.contains(QLatin1Char('\n') + QString::fromUtf8(c.exec) + QLatin1Char('\n'))) << text.toStdString();
        int code = -1;
        EXPECT_EQ(Validate(DesktopEntryPath(home), &code), "") << c.exe;
        EXPECT_EQ(code, 0) << c.exe;
    }
    // A path that no Exec line can hold writes no entry.
    bool ok = true;
    const QString home = Data() + QStringLiteral("/newline");
    RegisterShellFileTypes(home, QStringLiteral("/a\nb/quarn"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFileInfo::exists(DesktopEntryPath(home)));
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
    EXPECT_EQ(Doc()->m_strProjPath, path);
    EXPECT_EQ(Frame()->windowTitle(), LoadStr(61227) + QStringLiteral("-") + QString::fromStdString(path));
    EXPECT_EQ(ScreenItems().size(), 2u);
    EXPECT_EQ(deviceDialogs, 1);  // the first New only
    EXPECT_EQ(RecentFiles().value(0), QString::fromStdString(path));

    // While a dialog is up the request waits; it is opened once the dialog closed.
    const std::string other = WriteProject("other.kdf", RingProjectBytes({7}));
    std::string duringDialog;
    WhenShown<CTemplateDialog>(&watch, [&](CTemplateDialog* dlg) {
        EXPECT_EQ(SecondStart(QString::fromStdString(other)), 0);
        duringDialog = Doc()->m_strProjPath;
        dlg->EndDialog(IDCANCEL);
    });
    CTemplateDialog about(100);
    about.DoModal();
    EXPECT_EQ(duringDialog, path);
    while (Doc()->m_strProjPath != other)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    const auto send = [&](const QByteArray& bytes) {
        QLocalSocket client;
        client.connectToServer(socketPath);
        EXPECT_TRUE(client.waitForConnected(-1));
        client.write(bytes);
        QByteArray answer;
        while (client.state() == QLocalSocket::ConnectedState) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            answer += client.readAll();
        }
        return answer + client.readAll();
    };
    const auto request = [](const QByteArray& path) {
        const quint32 n = quint32(path.size());
        const char header[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return QByteArray(header, 4) + path;
    };
    Answers quiet;  // the good path names no file
    EXPECT_EQ(send(request("relative.kdf")), "");
    EXPECT_EQ(send(request("/bad\xff\xfe.kdf")), "");
    EXPECT_EQ(send(request("/two\nlines.kdf")), "");
    EXPECT_EQ(send(QByteArray("\x00\x10\x00\x00", 4) + QByteArray(64, 'a')), "");  // longer than a path may be
    EXPECT_EQ(requested.size(), 0);
    EXPECT_EQ(send(request("/no/such/project.kdf")), "A");
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), QStringLiteral("/no/such/project.kdf"));
}

}  // namespace
}  // namespace apptest
