#pragma once
// A FIFO that a test hands to the program in place of a file. Should the program wait on it
// (an open or a read with no writer), the guard's thread opens the other end after a deadline,
// and again until the guard ends, so that the wait ends and the test fails on Blocked()
// instead of hanging.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testcommon {

class FifoGuard {
public:
    explicit FifoGuard(std::string path, std::chrono::milliseconds deadline = std::chrono::seconds(10))
        : m_path(std::move(path)), m_made(::mkfifo(m_path.c_str(), 0600) == 0)
    {
        m_thread = std::thread([this, deadline] { Watch(deadline); });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
        if (m_made)
            ::unlink(m_path.c_str());
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    const std::string& Path() const { return m_path; }
    bool Made() const { return m_made; }
    // Whether a reader still held the FIFO open, or waited to, after the deadline.
    bool Blocked() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blocked;
    }

private:
    void Watch(std::chrono::milliseconds deadline)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_made || m_wake.wait_for(lock, deadline, [this] { return m_done; }))
            return;
        // A writer's open succeeds only while a reader is there; opening and closing it ends
        // the reader's wait in open, and its read then sees the end of the file.
        while (!m_done) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_blocked = true;
                ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; });
        }
    }

    std::string m_path;
    bool m_made;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_blocked = false;
    std::thread m_thread;
};

}  // namespace testcommon
