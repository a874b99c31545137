#include "app/ShellOpen.h"

#include "platform/Profile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A request: the path's length in 4 bytes, most significant first, then the path in UTF-8.
// The answer: one byte, kTaken, once the path was read; the client, still waiting, confirms
// with kConfirm, and only then is the path opened.
constexpr char kTaken = 'A';
constexpr char kConfirm = 'Y';
constexpr int kHeaderBytes = 4;
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 10000;
constexpr int kBacklog = 64;
// Connections taken at one wake-up of the listening socket; the rest wait for the next.
constexpr int kAcceptsPerWake = 64;

QByteArray Header(qsizetype length)
{
    QByteArray h(kHeaderBytes, '\0');
    for (int i = 0; i < kHeaderBytes; ++i)
        h[i] = char((quint32(length) >> (8 * (kHeaderBytes - 1 - i))) & 0xff);
    return h;
}

quint32 ReadLength(const QByteArray& header)
{
    quint32 n = 0;
    for (int i = 0; i < kHeaderBytes; ++i)
        n = (n << 8) | quint8(header[i]);
    return n;
}

// Removes from the folder open at `fd` every entry that is not the user's: while the folder was
// open to others they could have put a socket there that would receive the user's requests.
bool RemoveOthersEntries(int fd)
{
    const int listFd = ::dup(fd);
    DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!list) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(list)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (st.st_uid != ::geteuid() && ::unlinkat(fd, entry->d_name, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
            ok = false;
    }
    ::closedir(list);
    return ok;
}

// The folder exists, is no link, belongs to the user, only the user can reach it and it holds
// nothing of others.
bool PrivateFolder(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ok = ok && RemoveOthersEntries(fd);
    ::close(fd);
    return ok;
}

// The process at the other end of `fd` runs as this user (for a client's socket: the one that
// listens).
bool PeerIsUser(int fd)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
           cred.uid == ::geteuid();
}

// A socket's address holds 107 bytes of its path, and Qt's local socket, which the clients use,
// names one byte less.
constexpr qsizetype kMaxSocketPathBytes = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;

bool FitsSocketAddress(const QByteArray& path)
{
    return !path.isEmpty() && path.size() <= kMaxSocketPathBytes;
}

// The request's path when it is one absolute path of valid UTF-8 without control characters.
QString CheckedPath(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = decode(bytes);
    if (decode.hasError() || path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return QString();
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    return path;
}

}  // namespace

QString ShellOpenSocketPath()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // One editor per profile: the runtime folder is the user's, the name tells the profiles apart.
    QString name = QStringLiteral("open-") +
                   QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(QDir::homePath()), QCryptographicHash::Sha1).toHex().left(16));
    if (base.isEmpty() || !QDir::isAbsolutePath(base) || !QFileInfo(base).isDir()) {
        base = QFileInfo(ProfilePath()).absolutePath();
        name = QStringLiteral("open");
        if (!QDir().mkpath(base))
            return QString();
    }
    const QString dir = base + QStringLiteral("/quarn-") + QString::number(::geteuid());
    const QString path = dir + QLatin1Char('/') + name;
    if (!FitsSocketAddress(QFile::encodeName(path)) || !PrivateFolder(dir))
        return QString();
    return path;
}

bool SendOpenRequest(const QString& socketPath, const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    if (socketPath.isEmpty() || bytes.isEmpty() || bytes.size() > CShellOpenServer::kMaxPathBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    // A socket that another user made there gets no path.
    if (!PeerIsUser(int(socket.socketDescriptor()))) {
        socket.abort();
        return false;
    }
    const QDeadlineTimer deadline(kAnswerMs);
    socket.write(Header(bytes.size()) + bytes);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    if (!socket.getChar(&answer) || answer != kTaken)
        return false;
    // Still waiting: the editor may open it now.
    socket.putChar(kConfirm);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kConnectMs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

CShellOpenServer::CShellOpenServer(QObject* parent) : QObject(parent)
{
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, &CShellOpenServer::Sweep);
}

CShellOpenServer::~CShellOpenServer()
{
    while (!m_connections.empty())
        Drop(m_connections.front().socket);
    Close();
}

bool CShellOpenServer::Listen(const QString& socketPath)
{
    Close();
    const QByteArray name = QFile::encodeName(socketPath);
    if (!FitsSocketAddress(name))
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const auto bindSocket = [&](int fd) { return ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0; };

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool bound = bindSocket(fd);
    if (!bound && errno == EADDRINUSE) {
        // Another editor listens there, or one that ended left its socket behind.
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(kConnectMs)) {
            probe.abort();
            ::close(fd);
            return false;
        }
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && ::unlink(name.constData()) == 0)
            bound = bindSocket(fd);
    }
    struct stat st {};
    if (!bound || ::listen(fd, kBacklog) != 0 || ::lstat(name.constData(), &st) != 0) {
        if (bound)
            ::unlink(name.constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = socketPath;
    m_inode = st.st_ino;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CShellOpenServer::OnAcceptReady);
    return true;
}

void CShellOpenServer::Close()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // The socket file goes unless another editor's took its place.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == m_inode)
        ::unlink(name.constData());
    m_path.clear();
}

QString CShellOpenServer::SocketPath() const
{
    return m_path;
}

// The type check of the undefined-behaviour sanitizer opens descriptors of its own, and this
// runs when there are none.
#if defined(__clang__)
__attribute__((no_sanitize("vptr")))
#endif
void CShellOpenServer::OnAcceptReady()
{
    for (int i = 0; i < kAcceptsPerWake && m_fd >= 0; ++i) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            Take(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // Out of descriptors or memory: the socket stays, and connections are taken again
            // once one of ours closed or at the idle timer's next tick.
            m_starved = true;
            m_notifier->setEnabled(false);
            m_idle.start();
        }
        return;
    }
}

void CShellOpenServer::Take(int fd)
{
    if (!PeerIsUser(fd)) {
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        delete socket;
        return;
    }
    if (int(m_connections.size()) >= kMaxConnections)
        Drop(m_connections.front().socket);
    m_connections.push_back({socket, QString(), false});
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (Find(socket) && socket->bytesAvailable() > 0)
            OnReadyRead(socket);
        Drop(socket);
    });
    if (!m_idle.isActive())
        m_idle.start();
    if (socket->bytesAvailable() > 0)
        OnReadyRead(socket);
}

CShellOpenServer::Connection* CShellOpenServer::Find(QLocalSocket* socket)
{
    const auto at = std::find_if(m_connections.begin(), m_connections.end(), [socket](const Connection& c) { return c.socket == socket; });
    return at == m_connections.end() ? nullptr : &*at;
}

void CShellOpenServer::Drop(QLocalSocket* socket)
{
    const auto at = std::find_if(m_connections.begin(), m_connections.end(), [socket](const Connection& c) { return c.socket == socket; });
    if (at == m_connections.end())
        return;
    m_connections.erase(at);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (m_starved && m_notifier) {
        m_starved = false;
        m_notifier->setEnabled(true);
    }
    if (m_connections.empty() && !m_starved)
        m_idle.stop();
}

void CShellOpenServer::Sweep()
{
    std::vector<QLocalSocket*> idle;
    for (Connection& c : m_connections) {
        if (c.seen)
            idle.push_back(c.socket);
        c.seen = true;
    }
    for (QLocalSocket* socket : idle)
        Drop(socket);
    if (m_starved && m_notifier) {
        m_starved = false;
        m_notifier->setEnabled(true);
    }
    if (m_connections.empty())
        m_idle.stop();
}

void CShellOpenServer::OnReadyRead(QLocalSocket* socket)
{
    Connection* c = Find(socket);
    if (!c)
        return;
    if (c->path.isEmpty()) {
        if (socket->bytesAvailable() < kHeaderBytes)
            return;
        const quint32 length = ReadLength(socket->peek(kHeaderBytes));
        if (length == 0 || length > quint32(kMaxPathBytes)) {
            Drop(socket);
            return;
        }
        if (socket->bytesAvailable() < qint64(kHeaderBytes + length))
            return;
        socket->read(kHeaderBytes);
        const QString path = CheckedPath(socket->read(length));
        if (path.isEmpty()) {
            Drop(socket);
            return;
        }
        c->path = path;
        socket->putChar(kTaken);
        socket->flush();
        // The write may have found the client gone.
        c = Find(socket);
        if (!c)
            return;
    }
    if (socket->bytesAvailable() < 1)
        return;
    char confirm = 0;
    socket->getChar(&confirm);
    const QString path = c->path;
    Drop(socket);
    if (confirm == kConfirm)
        emit openRequested(path);
}
