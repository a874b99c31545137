#pragma once
// Open requests from later starts of the program: a later start with a project hands the
// project to the editor that runs and ends. The editor listens on a local socket in a folder
// only its user can reach, takes connections of that user only, and reads from each one path
// to open, nothing else. A request is opened only when its client, still waiting, confirms the
// answer: a client that gave up starts an editor of its own, and the file opens once.
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class QLocalSocket;
class QSocketNotifier;

// "$XDG_RUNTIME_DIR/quarn-<uid>/open-<hash of $HOME>", else "<the profile's folder>/quarn-<uid>/open":
// one editor per user and profile. The folder is made with mode 0700 and must belong to the
// user; what others left in it is removed. Empty when no such folder can be had or the path is
// too long for a socket.
QString ShellOpenSocketPath();

// Hands the absolute `path` to the editor listening at `socketPath`; true once it took it.
// False at once when no editor listens there (a socket left by one that ended included) or the
// one that listens is not the user's, and when the editor gave no answer in time.
bool SendOpenRequest(const QString& socketPath, const QString& path);

class CShellOpenServer : public QObject {
    Q_OBJECT
public:
    // Longest request read, in bytes of the path.
    static constexpr int kMaxPathBytes = 4096;
    // Connections held at once; one more closes the oldest.
    static constexpr int kMaxConnections = 8;
    // The idle timer's period: a connection that has not completed its request at the second
    // tick after it came is closed.
    static constexpr int kIdleMs = 2000;

    explicit CShellOpenServer(QObject* parent = nullptr);
    ~CShellOpenServer() override;

    // Listens at `socketPath`; a socket that an editor which ended left there is removed first.
    // False when another editor listens there or no socket can be made.
    bool Listen(const QString& socketPath);
    QString SocketPath() const;
    int ConnectionCount() const { return int(m_connections.size()); }

    // What the idle timer runs: closes the connections that were already open at the previous
    // tick, and takes new connections again after the descriptors had run out.
    void Sweep();

signals:
    // A request of the user's own, checked to be one absolute path and confirmed by its client.
    void openRequested(const QString& path);

private:
    struct Connection {
        QLocalSocket* socket;
        QString path;  // set once the request was read and answered
        bool seen = false;  // open at the last tick of the idle timer
    };

    void OnAcceptReady();
    void Take(int fd);
    void OnReadyRead(QLocalSocket* socket);
    Connection* Find(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);
    void Close();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QString m_path;
    unsigned long m_inode = 0;  // of the socket file this server made
    bool m_starved = false;  // out of descriptors: accepting waits for the idle timer or a close
    std::vector<Connection> m_connections;  // oldest first
    QTimer m_idle;
};
