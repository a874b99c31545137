#include "app/ShellOpen.h"

#include "platform/Profile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A request: the path's length in 4 bytes, most significant first, then the path in UTF-8.
// The answer: one byte, kTaken once the path is queued to open.
constexpr char kTaken = 'A';
constexpr int kHeaderBytes = 4;
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 10000;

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

// The folder exists, is no link, belongs to the user and only the user can reach it.
bool PrivateFolder(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return false;
    return true;
}

// The connection comes from a process of the same user.
bool SameUser(const QLocalSocket* socket)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
           cred.uid == ::geteuid();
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
    if (!PrivateFolder(dir))
        return QString();
    const QString path = dir + QLatin1Char('/') + name;
    if (size_t(QFile::encodeName(path).size()) >= sizeof(sockaddr_un::sun_path))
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
    socket.write(Header(bytes.size()) + bytes);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

CShellOpenServer::CShellOpenServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // No socket options: with them the socket is made elsewhere and renamed over the path, which
    // would take it from an editor that listens there. The folder keeps others out.
    connect(m_server, &QLocalServer::newConnection, this, &CShellOpenServer::OnNewConnection);
}

CShellOpenServer::~CShellOpenServer() = default;

bool CShellOpenServer::Listen(const QString& socketPath)
{
    if (socketPath.isEmpty())
        return false;
    if (m_server->listen(socketPath))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Another editor listens there, or one that ended left its socket behind.
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(kConnectMs)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString CShellOpenServer::SocketPath() const
{
    return m_server->fullServerName();
}

void CShellOpenServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CShellOpenServer::OnReadyRead(QLocalSocket* socket)
{
    if (socket->property("done").toBool() || socket->bytesAvailable() < kHeaderBytes)
        return;
    const quint32 length = ReadLength(socket->peek(kHeaderBytes));
    if (length == 0 || length > quint32(kMaxPathBytes)) {
        socket->setProperty("done", true);
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < qint64(kHeaderBytes + length))
        return;
    socket->read(kHeaderBytes);
    const QString path = CheckedPath(socket->read(length));
    socket->setProperty("done", true);
    if (path.isEmpty()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->putChar(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    emit openRequested(path);
}
