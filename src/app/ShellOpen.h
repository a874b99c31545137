#pragma once
// Open requests from later starts of the program: a later start with a project hands the
// project to the editor that runs and ends. The editor listens on a local socket in a folder
// only its user can reach, takes connections of that user only, and reads from each one path
// to open, nothing else.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// "$XDG_RUNTIME_DIR/quarn-<uid>/open-<hash of $HOME>", else "<the profile's folder>/quarn-<uid>/open":
// one editor per user and profile. The folder is made with mode 0700 and must belong to the
// user; empty when no such folder can be had.
QString ShellOpenSocketPath();

// Hands the absolute `path` to the editor listening at `socketPath`; true once it took it.
// False at once when no editor listens there (a socket left by one that ended included).
bool SendOpenRequest(const QString& socketPath, const QString& path);

class CShellOpenServer : public QObject {
    Q_OBJECT
public:
    // Longest request read, in bytes of the path.
    static constexpr int kMaxPathBytes = 4096;

    explicit CShellOpenServer(QObject* parent = nullptr);
    ~CShellOpenServer() override;

    // Listens at `socketPath`; a socket that an editor which ended left there is removed first.
    // False when another editor listens there or no socket can be made.
    bool Listen(const QString& socketPath);
    QString SocketPath() const;

signals:
    // A request of the user's own, checked to be one absolute path.
    void openRequested(const QString& path);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_server;
};
