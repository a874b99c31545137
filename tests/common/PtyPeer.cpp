/*
 * Opens a raw pseudo-terminal and runs a derived peer's serving function on a thread, which sleeps
 * in WaitReadable until the line or one of two eventfds wakes it. m_stop is signalled once and not
 * read back, so later waits end at once too. m_sync, with the asked and done counts under
 * m_syncMutex, lets Settle learn that the line has been served.
 */
#include "PtyPeer.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

void Signal(int eventFd)
{
    const std::uint64_t one = 1;
    (void)!::write(eventFd, &one, sizeof one);
}

// Polls, again when a signal breaks in; false on a failure of poll itself.
bool PollAll(pollfd* fds, nfds_t count, int timeoutMs = -1)
{
    // A time-out also returns true, so callers must look at revents. A retry starts the full
    // time-out again, which changes nothing for the 0 and -1 used here.
    for (;;) {
        const int n = poll(fds, count, timeoutMs);
        if (n >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return PollAll(&p, 1, 0) && (p.revents & POLLIN);
}

} // namespace

PtyPeer::PtyPeer()
{
    // Raw mode turns off echo, line buffering and character translation, so that binary bytes such
    // as 0x03 or 0x0D pass unchanged.
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    int master = -1;
    if (openpty(&master, &m_slave, name, &raw, nullptr) != 0) {
        m_slave = -1;
        return;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = name;
    m_stop = eventfd(0, EFD_CLOEXEC);
    // Non-blocking, so that reading an already emptied counter cannot hang the serving thread.
    m_sync = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stop < 0 || m_sync < 0) {
        ::close(master);
        return;
    }
    // Set last, since LineOpen goes by it: after any failure above it stays -1 and Start runs no
    // thread.
    m_master = master;
}

PtyPeer::~PtyPeer()
{
    Stop();
    for (int fd : {m_stop, m_sync, m_slave, m_master.load()})
        if (fd >= 0)
            ::close(fd);
}

void PtyPeer::Start(std::function<void()> serve)
{
    if (!LineOpen())
        return;
    m_thread = std::thread([this, serve = std::move(serve)] {
        serve();
        // Nothing more is taken from the line: whoever settles need not wait.
        {
            std::lock_guard lock(m_syncMutex);
            m_syncDone = UINT64_MAX;
        }
        m_synced.notify_all();
    });
}

void PtyPeer::Stop()
{
    if (!m_thread.joinable())
        return;
    Signal(m_stop);
    m_thread.join();
}

std::string PtyPeer::Bind(int comNumber) const
{
    const std::string port = "COM" + std::to_string(comNumber);
    setenv(("QUARN_" + port).c_str(), m_slavePath.c_str(), 1);
    return port;
}

termios PtyPeer::LineSettings() const
{
    // The peer holds a slave descriptor of its own, so the settings outlast the tested port's
    // closing of its end.
    termios t{};
    tcgetattr(m_slave, &t);
    return t;
}

bool PtyPeer::Settle()
{
    std::unique_lock lock(m_syncMutex);
    // One pass can release several callers: with tickets 4 and 5 asked, a done count of 5
    // satisfies both.
    const std::uint64_t ticket = ++m_syncAsked;
    Signal(m_sync);
    return m_synced.wait_for(lock, std::chrono::seconds(10), [&] { return m_syncDone >= ticket; });
}

bool PtyPeer::WaitReadable()
{
    for (;;) {
        pollfd p[3] = {{m_master, POLLIN, 0}, {m_stop, POLLIN, 0}, {m_sync, POLLIN, 0}};
        if (!PollAll(p, 3) || p[1].revents)
            return false;
        if (p[0].revents & POLLIN)
            return true;
        // Tested after POLLIN, so bytes still buffered are served before a hang-up counts.
        if (p[0].revents) {
            // The line is gone: nothing more to serve until the peer is stopped.
            pollfd stop{m_stop, POLLIN, 0};
            PollAll(&stop, 1);
            return false;
        }
        if (p[2].revents & POLLIN) {
            // Whoever asked before the count is taken wrote before the line is looked at, and
            // the kernel hands over what was written before it answers poll.
            std::uint64_t count = 0;
            (void)!::read(m_sync, &count, sizeof count);
            // Must be read before the line is checked: a ticket taken after that check could cover
            // bytes the check did not see.
            std::uint64_t asked = 0;
            {
                std::lock_guard lock(m_syncMutex);
                asked = m_syncAsked;
            }
            if (Readable(m_master)) {
                Signal(m_sync);  // looked at again once these bytes are served
                return true;
            }
            {
                std::lock_guard lock(m_syncMutex);
                m_syncDone = asked;
            }
            m_synced.notify_all();
        }
    }
}

bool PtyPeer::WaitUntil(long long deadlineNs)
{
    for (;;) {
        // Worked out afresh each round, so a signal does not lengthen the wait.
        const long long left = deadlineNs - NowNs();
        if (left <= 0)
            return true;
        pollfd p{m_stop, POLLIN, 0};
        const timespec ts{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        const int n = ppoll(&p, 1, &ts, nullptr);
        if (n > 0)
            return false;
        // A lasting ppoll failure counts as the deadline reached, which keeps the loop from
        // spinning.
        if (n < 0 && errno != EINTR)
            return true;
    }
}

bool PtyPeer::Pause(long long ns)
{
    pollfd p[2] = {{m_master, POLLIN, 0}, {m_stop, POLLIN, 0}};
    const timespec ts{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    const int n = ppoll(p, 2, &ts, nullptr);
    // A signal passes for elapsed time, so the wait may be short and callers must test their
    // condition again.
    return n == 0 || (n < 0 && errno == EINTR);
}

void PtyPeer::HangUp()
{
    // Swapping in -1 before closing keeps the destructor from closing the same descriptor number
    // twice.
    const int fd = m_master.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

void PtyPeer::Write(const Bytes& bytes)
{
    // A short write goes on from where it ended; an error other than EINTR or EAGAIN drops the
    // rest without telling the caller, as after HangUp, when the descriptor is -1.
    const int fd = m_master;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

long long PtyPeer::NowNs()
{
    timespec ts{};
    // The monotonic clock keeps deadlines unaffected by changes to the system's time of day.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
