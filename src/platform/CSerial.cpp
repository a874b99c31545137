/*
 * Drives a tty under a Windows-style COM name. InitComm checks and stores the line settings, then
 * Open maps the name to a device, claims it, saves its termios state and applies the stored
 * settings; Close puts the saved state back. The descriptor is non-blocking, so the transfer
 * methods do their waiting in WaitFd, against deadlines on the monotonic clock. CommandSend builds
 * on this for one exchange: discard old input, write a frame, collect a reply of known length.
 */
#include "platform/CSerial.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Open and Close copy a termios into and out of `m_saved` with memcpy, so a larger one has to stop
// the build.
static_assert(sizeof(termios) <= 64, "CSerial::m_saved holds a termios");

namespace {

long long NowNs()
{
    // The monotonic clock does not jump when the system time is set, so a running deadline keeps
    // its length.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

speed_t SpeedOf(unsigned long baud)
{
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    // B0 marks an unsupported rate. As a real setting it would tell the tty to hang up, which is
    // why InitComm refuses it.
    default: return B0;
    }
}

bool StopBitsValid(float stopBits) { return std::fabs(stopBits - 1.0f) < 0.01f || std::fabs(stopBits - 2.0f) < 0.01f; }

} // namespace

std::string SerialDevicePath(const std::string& portName)
{
    std::string name = portName;
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    // "COM" and one to three digits; the prefix `\\.\` has been removed by now.
    if (name.size() < 4 || name.size() > 6)
        return {};
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return {};
    const std::string digits = name.substr(3);
    // Without leading zeros each port has one spelling, and so one environment variable.
    if (digits[0] == '0')
        return {};
    for (char c : digits)
        if (c < '0' || c > '9')
            return {};
    const int number = std::atoi(digits.c_str());
    if (number < 1 || number > 256)
        return {};
    // A non-empty variable overrides the default: COM3 is the path in QUARN_COM3 if that is set,
    // else /dev/ttyS2, as COM ports count from 1 and ttyS from 0.
    const std::string variable = "QUARN_COM" + digits;
    if (const char* path = std::getenv(variable.c_str()); path && *path)
        return path;
    return "/dev/ttyS" + std::to_string(number - 1);
}

CSerial::CSerial() = default;

CSerial::~CSerial()
{
    CSerial::Close();
}

long CSerial::Open(const std::string& portName)
{
    if (IsOpen())
        Close();
    const std::string path = SerialDevicePath(portName);
    if (path.empty())
        return ENOENT;
    // O_NONBLOCK keeps the open from waiting for a carrier and makes later reads and writes return
    // at once. O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno ? errno : EIO;
    termios saved{};
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
        ::close(fd);
        return ENOTTY;
    }
    // A COM port has one user at a time.
    if (ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return EBUSY;
    }
    // The saved state and `m_fd` are set before ApplySettings, because Close relies on both to
    // undo a failed set-up.
    std::memcpy(m_saved, &saved, sizeof saved);
    m_savedValid = true;
    m_fd = fd;
    if (const long rc = ApplySettings(); rc != 0) {
        Close();
        return rc;
    }
    // Drops bytes that were queued before the new settings took effect.
    tcflush(m_fd, TCIOFLUSH);
    return 0;
}

long CSerial::Open(const std::string& portName, unsigned long, unsigned long)
{
    // The kernel sizes the tty queues itself.
    return Open(portName);
}

int CSerial::InitComm(const std::string& portName, unsigned long baud, unsigned char dataBits, unsigned char parity,
                      float stopBits, unsigned long readTimeoutMs, unsigned long inQueue)
{
    return InitComm(portName, baud, dataBits, parity, stopBits, readTimeoutMs, inQueue, inQueue);
}

int CSerial::InitComm(const std::string& portName, unsigned long baud, unsigned char dataBits, unsigned char parity,
                      float stopBits, unsigned long readTimeoutMs, unsigned long inQueue, unsigned long outQueue)
{
    // The old port is closed before the arguments are checked, so a refused call leaves the object
    // closed with its former settings. The result is 1 for success and 0 for failure, the reverse
    // of Open's.
    Close();
    if (SpeedOf(baud) == B0 || dataBits < 5 || dataBits > 8 || parity > EParSpace || !StopBitsValid(stopBits))
        return 0;
    // Stored before Open, which applies them; the time-out further down changes only when the port
    // has opened.
    m_baud = baud;
    m_dataBits = dataBits;
    m_parity = parity;
    m_stopBits = stopBits;
    if (Open(portName, inQueue, outQueue) != 0)
        return 0;
    SetupReadTimer(readTimeoutMs);
    return 1;
}

long CSerial::Close()
{
    if (!IsOpen())
        return 0;
    if (m_savedValid) {
        termios saved{};
        std::memcpy(&saved, m_saved, sizeof saved);
        tcsetattr(m_fd, TCSANOW, &saved);
    }
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_savedValid = false;
    return 0;
}

long CSerial::ApplySettings()
{
    termios t{};
    if (tcgetattr(m_fd, &t) != 0)
        return errno;
    // Raw mode switches off echo, line editing and character translation, so binary frames pass
    // unchanged. The flags set from the members are cleared first, so nothing is left over from
    // the previous state.
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= m_dataBits == 5 ? CS5 : m_dataBits == 6 ? CS6 : m_dataBits == 7 ? CS7 : CS8;
    switch (m_parity) {
    case EParOdd: t.c_cflag |= PARENB | PARODD; break;
    case EParEven: t.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
    case EParMark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case EParSpace: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (m_parity != EParNone)
        t.c_iflag |= INPCK;
    if (m_stopBits > 1.5f)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (m_handshake == EHandshakeHardware)
        t.c_cflag |= CRTSCTS;
    else if (m_handshake == EHandshakeSoftware)
        t.c_iflag |= IXON | IXOFF;
    // With both at 0 a read returns what is there, even nothing, and never waits by itself.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t speed = SpeedOf(m_baud);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    if (tcsetattr(m_fd, TCSANOW, &t) != 0)
        return errno ? errno : EIO;
    return 0;
}

long CSerial::SetupHandshaking(int handshake)
{
    if (handshake < EHandshakeSoftware || handshake > EHandshakeOff)
        return EINVAL;
    // Kept while the port is closed too; the next Open applies it.
    m_handshake = handshake;
    return IsOpen() ? ApplySettings() : 0;
}

unsigned long CSerial::GetBaudrate() const { return m_baud; }
unsigned char CSerial::GetDataBits() const { return m_dataBits; }
unsigned char CSerial::GetParity() const { return m_parity; }
float CSerial::GetStopBits() const { return m_stopBits; }

long long CSerial::WireTimeUs(unsigned long bytes) const
{
    // Start bit, data bits, optional parity bit and stop bits. With 8 data bits, no parity and 1
    // stop bit a byte takes 10 bits, so 96 bytes at 9600 baud take 100000 microseconds.
    const int bitsPerByte = 1 + m_dataBits + (m_parity != EParNone ? 1 : 0) + (m_stopBits > 1.5f ? 2 : 1);
    return static_cast<long long>(bytes) * bitsPerByte * 1000000LL / static_cast<long long>(m_baud ? m_baud : 1);
}

// Returns 1 when one of `events` is ready, 0 when the deadline has passed and -1 on an error or
// hang-up. A deadline already past gives 0 without polling.
int CSerial::WaitFd(short events, long long deadlineNs)
{
    for (;;) {
        // Worked out anew on each turn, so a wait interrupted by a signal resumes with the time
        // left, not the full time.
        const long long left = deadlineNs - NowNs();
        if (left <= 0)
            return 0;
        pollfd p{m_fd, events, 0};
        timespec ts{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        const int n = ppoll(&p, 1, &ts, nullptr);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        // A hung-up tty reports itself readable but reads nothing, ever.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
            return -1;
        if (p.revents & events)
            return 1;
    }
}

long CSerial::Write(const void* data, unsigned long size, unsigned long* written)
{
    if (written)
        *written = 0;
    if (!IsOpen())
        return ERR_NOT_OPEN;
    if (!data && size)
        return ERR_ARGUMENT;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The bytes take their wire time to drain; allow that plus the usual time-out.
    const long long deadline = DeadlineNs(size);
    unsigned long done = 0;
    // The kernel may take only part of the bytes; the loop goes on from `done`. EAGAIN means its
    // queue is full, so WaitFd waits for room against the one deadline set for the whole transfer.
    while (done < size) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        if (WaitFd(POLLOUT, deadline) <= 0)
            break;
    }
    if (written)
        *written = done;
    // ERR_OK means the kernel has accepted every byte; some may still be on their way out.
    return done == size ? ERR_OK : ERR_WRITE;
}

long CSerial::Write(const char* text, unsigned long* written)
{
    // A null text counts as zero bytes: on an open port nothing is sent and the result is ERR_OK.
    return Write(text, text ? static_cast<unsigned long>(std::strlen(text)) : 0, written);
}

long CSerial::Read(void* buffer, unsigned long size, unsigned long* read, unsigned long timeoutMs)
{
    if (read)
        *read = 0;
    if (!IsOpen())
        return ERR_NOT_OPEN;
    if (!buffer && size)
        return ERR_ARGUMENT;
    // Only the blocking mode waits, and for the `timeoutMs` given here, not the stored time-out.
    // An elapsed wait is ERR_OK with `*read` at 0, so callers tell silence from data by the count.
    if (m_readMode == EReadTimeoutBlocking) {
        const int ready = WaitFd(POLLIN, NowNs() + static_cast<long long>(timeoutMs) * 1000000);
        if (ready <= 0)
            return ready < 0 ? ERR_READ : ERR_OK;
    }
    // A single read: fewer than `size` bytes may come back even when more are still arriving.
    const ssize_t n = ::read(m_fd, buffer, size);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? ERR_OK : ERR_READ;
    if (read)
        *read = static_cast<unsigned long>(n);
    return ERR_OK;
}

CSerial::ErrType CSerial::CommandSend(const unsigned char* frame, unsigned long frameLength, unsigned char* reply,
                                      unsigned long replyLength)
{
    if (!IsOpen())
        return ERR_NOT_OPEN;
    if ((!frame && frameLength) || (!reply && replyLength) || frameLength > kMaxLength || replyLength > kMaxLength)
        return ERR_ARGUMENT;

    // A late reply to an earlier frame must not pass as this frame's reply.
    tcflush(m_fd, TCIFLUSH);
    unsigned char junk[256];
    // Reads until nothing is left, to catch bytes that arrive after the flush.
    while (::read(m_fd, junk, sizeof junk) > 0) {
    }

    if (Write(frame, frameLength) != ERR_OK)
        return ERR_WRITE;
    if (replyLength == 0)
        return ERR_OK;

    // The reply can only start once the frame has left the wire.
    const long long deadline = DeadlineNs(frameLength + replyLength);
    unsigned long got = 0;
    // Reading comes before waiting, so bytes already queued are taken without a poll. A reply
    // arriving in pieces is joined at `got`, and ERR_TIMEOUT can leave `reply` partly filled.
    while (got < replyLength) {
        const ssize_t n = ::read(m_fd, reply + got, replyLength - got);
        if (n > 0) {
            got += static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return ERR_READ;
        // n == 0 on a raw tty with VMIN 0 means no data yet, as EAGAIN.
        const int ready = WaitFd(POLLIN, deadline);
        if (ready < 0)
            return ERR_READ;
        if (ready == 0)
            return ERR_TIMEOUT;
    }
    return !m_replyCheck || CheckFrameCrc(reply, static_cast<int>(replyLength)) ? ERR_OK : ERR_CHECK;
}

bool CSerial::CheckFrameCrc(const unsigned char*, int)
{
    return true;
}

long long CSerial::DeadlineNs(unsigned long bytes) const
{
    // Sums in microseconds, then converts to nanoseconds. For 16 bytes at 9600 baud with 10 bits
    // each, 16666 microseconds are added to the time-out; without `m_wireTimeAllowed` the time-out
    // stands alone.
    const long long wireUs = m_wireTimeAllowed ? WireTimeUs(bytes) : 0;
    return NowNs() + (wireUs + static_cast<long long>(m_timeoutMs) * 1000) * 1000;
}

long CSerial::SetupReadTimer(unsigned long timeoutMs)
{
    // Takes effect with the next deadline; a transfer already running keeps its own.
    m_timeoutMs = timeoutMs;
    return 0;
}
