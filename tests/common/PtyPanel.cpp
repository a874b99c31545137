/*
 * Cuts the bytes arriving on a pseudo-terminal into frames, records them and sends back good or
 * deliberately spoilt replies. Run works on the peer's thread and hands each whole frame to
 * Answer, which files it, builds the reply with ReplyTo and bends it to the fault in force. The
 * test's thread sets faults and reads the records meanwhile, so m_mutex guards both.
 */
#include "PtyPanel.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Covers all bytes present, so it must come after the last change to them. The low byte goes
// first: 0x4B37 is sent as 37 4B.
void AppendCrc(PtyPanel::Bytes& bytes)
{
    const unsigned crc = PtyPanel::Crc(bytes.data(), bytes.size());
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
}

constexpr size_t kFlashPageFrame = 136;
constexpr size_t kPagesPageFrame = 261;

} // namespace

PtyPanel::PtyPanel(Dialect dialect, int pacedBaud) : m_dialect(dialect), m_pacedBaud(pacedBaud)
{
    Start([this] { Run(); });
}

PtyPanel::~PtyPanel()
{
    Stop();
}

unsigned PtyPanel::Crc(const std::uint8_t* data, size_t length)
{
    // The Modbus CRC-16: the ASCII digits 123456789 give 0x4B37, and no bytes at all give 0xFFFF.
    unsigned crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xA001u : 0u);
    }
    return crc;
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

std::vector<int> PtyPanel::Functions() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> functions;
    for (const Bytes& frame : m_frames)
        functions.push_back(frame[1]);
    return functions;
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
    // Frames with a bad CRC count too, and true may come before the reply is written, because
    // Answer notifies first.
    return m_changed.wait_for(lock, timeout, [&] { return static_cast<int>(m_frames.size()) >= count; });
}

bool PtyPanel::WaitInputQueued(std::chrono::milliseconds timeout) const
{
    pollfd p{Slave(), POLLIN, 0};
    return poll(&p, 1, static_cast<int>(timeout.count())) == 1 && (p.revents & POLLIN);
}

PtyPanel::Bytes PtyPanel::ReplyTo(const Bytes& frame, Dialect dialect)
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
        if (dialect == Dialect::Pages && frame.size() >= 3)
            reply = {frame[0], 0x05, frame[2]};
        else if (dialect == Dialect::Flash && frame.size() >= 6)
            reply = {frame[0], 0x05, frame[2], frame[3], frame[4], frame[5]};
        else
            return {};
        break;
    default:
        return {};
    }
    AppendCrc(reply);
    return reply;
}

// 0 marks a byte that starts no frame. Each function given a length here needs a reply in ReplyTo,
// as Answer alters that reply's last bytes and relies on it not being empty.
size_t PtyPanel::FrameLength(std::uint8_t function) const
{
    switch (function) {
    case 0x02:
    case 0x10: return 4;
    case 0x05: return m_dialect == Dialect::Flash ? kFlashPageFrame : kPagesPageFrame;
    default: return 0;
    }
}

void PtyPanel::WritePieces(const Bytes& bytes)
{
    for (std::uint8_t byte : bytes) {
        Write(Bytes{byte});
        // The next byte waits until the port under test has taken this one; a new frame means
        // it has given up on this reply.
        int queued = 1;
        // FIONREAD counts what the slave end still holds unread; it is asked again after at most
        // about 0.2 ms.
        while (ioctl(Slave(), FIONREAD, &queued) == 0 && queued > 0)
            if (!Pause(200000))
                return;
    }
}

bool PtyPanel::Answer(const Bytes& frame, long long firstByteNs)
{
    // Chosen under the lock but acted on after it, so the test's thread is not held up while a
    // reply is paced or written.
    Fault fault = Fault::None;
    {
        std::lock_guard lock(m_mutex);
        const int index = static_cast<int>(m_frames.size());
        m_frames.push_back(frame);
        const bool crcOk = Crc(frame.data(), frame.size() - 2) ==
                           (frame[frame.size() - 2] | (static_cast<unsigned>(frame.back()) << 8));
        if (!crcOk)
            ++m_badFrames;
        // With m_faultFrom 2 and m_faultCount 3, frames 2, 3 and 4 are hit.
        if (m_fault != Fault::None && index >= m_faultFrom && (m_faultCount < 0 || index < m_faultFrom + m_faultCount))
            fault = m_fault;
        // A bad CRC overrides the fault set, even HangUp, though the frame still uses up its
        // number.
        if (!crcOk)
            fault = Fault::Silent;
    }
    m_changed.notify_all();

    const Bytes good = ReplyTo(frame, m_dialect);
    Bytes reply = good;
    switch (fault) {
    case Fault::None: break;
    case Fault::Silent: return true;
    case Fault::HangUp: return false;
    case Fault::Pieces: break;
    case Fault::Cut: reply.resize(reply.size() / 2); break;
    case Fault::BadCrc: reply.back() ^= 0x5A; break;
    case Fault::WrongFunction:
    case Fault::Refused:
        reply.resize(reply.size() - 2);
        reply[1] = fault == Fault::Refused ? 0x03 : reply[1] | 0x80;
        AppendCrc(reply);
        break;
    }
    if (m_pacedBaud > 0) {
        // At 9600 baud a flash page of 136 bytes and its reply of 8 make 1440 bits, so 150 ms. The
        // unspoilt reply's length counts, so a cut reply takes as long as a whole one.
        const long long wireNs = static_cast<long long>(frame.size() + good.size()) * 10 * 1000000000LL / m_pacedBaud;
        if (!WaitUntil(firstByteNs + wireNs))
            return true;
    }
    if (fault == Fault::Pieces)
        WritePieces(reply);
    else
        Write(reply);
    return true;
}

void PtyPanel::Run()
{
    Bytes pending;
    long long firstByteNs = 0;
    while (WaitReadable()) {
        std::uint8_t buffer[512];
        const ssize_t n = ::read(Master(), buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // A frame spread over several reads keeps the time of its first bytes.
        if (pending.empty())
            firstByteNs = NowNs();
        pending.insert(pending.end(), buffer, buffer + n);
        while (pending.size() >= 2) {
            const size_t length = FrameLength(pending[1]);
            if (length == 0) {   // not a frame start: resynchronise
                // Only one byte goes, as the next may start a frame: FF 01 10 loses FF, and then
                // 10 is in the function's place.
                pending.erase(pending.begin());
                continue;
            }
            if (pending.size() < length)
                break;
            const Bytes frame(pending.begin(), pending.begin() + static_cast<long>(length));
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
            if (!Answer(frame, firstByteNs)) {
                HangUp();
                return;
            }
            firstByteNs = NowNs();
        }
    }
}
