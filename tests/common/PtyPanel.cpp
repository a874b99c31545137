#include "PtyPanel.h"
#include "RawPty.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Kept apart from the product's CRC so that the panel checks it independently.
unsigned Crc(const unsigned char* data, size_t length)
{
    unsigned crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xA001u : 0u);
    }
    return crc;
}

void AppendCrc(PtyPanel::Bytes& bytes)
{
    const unsigned crc = Crc(bytes.data(), bytes.size());
    bytes.push_back(static_cast<unsigned char>(crc & 0xFF));
    bytes.push_back(static_cast<unsigned char>(crc >> 8));
}

size_t FrameLength(unsigned char function)
{
    switch (function) {
    case 0x02: return 4;
    case 0x05: return 136;
    case 0x10: return 4;
    default: return 0;
    }
}

void WriteAll(int fd, const PtyPanel::Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

} // namespace

PtyPanel::PtyPanel(bool paced, int baud) : m_paced(paced), m_baud(baud)
{
    int master = -1;
    if (!testcommon::OpenRawPty(master, m_slave, m_slavePath, B19200))
        return;
    m_master = master;
    m_stop = eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { Run(); });
}

PtyPanel::~PtyPanel()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    for (int fd : {m_stop, m_slave, m_master.load()})
        if (fd >= 0)
            ::close(fd);
}

std::string PtyPanel::Bind(int comNumber) const
{
    const std::string port = "COM" + std::to_string(comNumber);
    setenv(("QUARN_" + port).c_str(), m_slavePath.c_str(), 1);
    return port;
}

void PtyPanel::SetFault(Fault fault, int fromFrame, int count)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
    m_faultFrom = fromFrame;
    m_faultCount = count;
}

void PtyPanel::Reset()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
    m_badFrames = 0;
    m_fault = Fault::None;
}

std::vector<PtyPanel::Bytes> PtyPanel::Frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

int PtyPanel::FrameCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_frames.size());
}

int PtyPanel::BadFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_badFrames;
}

bool PtyPanel::WaitFrames(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return static_cast<int>(m_frames.size()) >= count; });
}

termios PtyPanel::LineSettings() const
{
    termios t{};
    tcgetattr(m_slave, &t);
    return t;
}

void PtyPanel::Inject(const Bytes& bytes)
{
    WriteAll(m_master, bytes);
}

bool PtyPanel::WaitInputQueued(std::chrono::milliseconds timeout) const
{
    pollfd p{m_slave, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(timeout.count())) == 1 && (p.revents & POLLIN);
}

PtyPanel::Bytes PtyPanel::ReplyTo(const Bytes& frame)
{
    if (frame.size() < 2)
        return {};
    Bytes reply;
    switch (frame[1]) {
    case 0x02:
    case 0x10:
        reply = {frame[0], frame[1]};
        break;
    case 0x05:
        reply = {frame[0], 0x05, frame[2], frame[3], frame[4], frame[5]};
        break;
    default:
        return {};
    }
    AppendCrc(reply);
    return reply;
}

bool PtyPanel::WaitUntil(long long deadlineNs)
{
    for (;;) {
        const long long left = deadlineNs - NowNs();
        if (left <= 0)
            return true;
        pollfd p{m_stop, POLLIN, 0};
        timespec ts{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        const int n = ppoll(&p, 1, &ts, nullptr);
        if (n > 0)
            return false;
        if (n < 0 && errno != EINTR)
            return true;
    }
}

void PtyPanel::WritePieces(const Bytes& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        WriteAll(m_master, Bytes{bytes[i]});
        // Hold the next byte until the port under test has taken this one (bounded).
        const long long until = NowNs() + 1000000000LL;
        int queued = 1;
        while (ioctl(m_slave, FIONREAD, &queued) == 0 && queued > 0 && NowNs() < until)
            if (!WaitUntil(NowNs() + 200000))
                return;
    }
}

bool PtyPanel::Answer(const Bytes& frame, long long firstByteNs)
{
    Fault fault = Fault::None;
    {
        std::lock_guard lock(m_mutex);
        const int index = static_cast<int>(m_frames.size());
        m_frames.push_back(frame);
        const bool crcOk = Crc(frame.data(), frame.size() - 2) ==
                           (frame[frame.size() - 2] | (static_cast<unsigned>(frame.back()) << 8));
        if (!crcOk)
            ++m_badFrames;
        if (m_fault != Fault::None && index >= m_faultFrom && (m_faultCount < 0 || index < m_faultFrom + m_faultCount))
            fault = m_fault;
        if (!crcOk)
            fault = Fault::Silent;
    }
    m_changed.notify_all();

    Bytes reply = ReplyTo(frame);
    switch (fault) {
    case Fault::None: break;
    case Fault::Silent: return true;
    case Fault::HangUp: return false;
    case Fault::Pieces: break;
    case Fault::Cut: reply.resize(reply.size() / 2); break;
    case Fault::BadCrc: reply.back() ^= 0x5A; break;
    case Fault::WrongFunction:
        reply.resize(reply.size() - 2);
        reply[1] |= 0x80;
        AppendCrc(reply);
        break;
    }
    if (m_paced) {
        const long long wireNs = static_cast<long long>(frame.size() + ReplyTo(frame).size()) * 10 * 1000000000LL / m_baud;
        if (!WaitUntil(firstByteNs + wireNs))
            return true;
    }
    if (fault == Fault::Pieces) {
        WritePieces(reply);
        return true;
    }
    WriteAll(m_master, reply);
    return true;
}

void PtyPanel::Run()
{
    Bytes pending;
    long long firstByteNs = 0;
    for (;;) {
        pollfd p[2] = {{m_master, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        unsigned char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        if (pending.empty())
            firstByteNs = NowNs();
        pending.insert(pending.end(), buffer, buffer + n);
        for (;;) {
            if (pending.size() < 2)
                break;
            const size_t length = FrameLength(pending[1]);
            if (length == 0) {   // not a frame start: resynchronise
                pending.erase(pending.begin());
                continue;
            }
            if (pending.size() < length)
                break;
            const Bytes frame(pending.begin(), pending.begin() + static_cast<long>(length));
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
            if (!Answer(frame, firstByteNs)) {
                ::close(m_master.exchange(-1));
                return;
            }
            firstByteNs = NowNs();
        }
    }
}
