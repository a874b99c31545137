#pragma once
// A peer on a pseudo-terminal, the base of the panel and PLC peers of the tests: it keeps the
// master end of a raw line (the port under test opens the slave end by its path) and serves it
// on a thread of its own until it is stopped.
#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The read time-out of a port under test whose peer is to stay silent, with the port's wire
// time left out (CSerial::SetWireTimeAllowed): a peer on a pseudo-terminal answers at once, so
// a short wait tells silence from a reply.
inline constexpr unsigned long kSilenceTimeoutMs = 20;

class PtyPeer {
public:
    using Bytes = std::vector<std::uint8_t>;

    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The line is open and its serving thread runs.
    bool Ready() const { return m_thread.joinable(); }
    const std::string& SlavePath() const { return m_slavePath; }
    // Points $QUARN_COM<n> at the line; returns "COM<n>".
    std::string Bind(int comNumber) const;
    // The line settings the port under test left on the pseudo-terminal.
    termios LineSettings() const;
    // Returns once the peer has taken, and answered, every byte written to the line before the
    // call. The bound only guards against a peer that is stuck.
    bool Settle();

protected:
    PtyPeer();
    // Every derived peer calls Stop() first in its own destructor, before its members go.
    ~PtyPeer();

    bool LineOpen() const { return m_master >= 0; }
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }
    // Runs `serve` on the peer's thread.
    void Start(std::function<void()> serve);
    // Tells the thread to stop and waits for it.
    void Stop();
    // Waits until the line has bytes to read (true) or the peer is told to stop (false).
    bool WaitReadable();
    // Waits until `deadlineNs` on the monotonic clock (true) or until told to stop (false).
    bool WaitUntil(long long deadlineNs);
    // Waits `ns` at most, ending early (false) when told to stop or when the line has bytes to read.
    bool Pause(long long ns);
    // The peer drops the line: its master end is closed.
    void HangUp();
    void Write(const Bytes& bytes);

    static long long NowNs();

private:
    std::atomic<int> m_master{-1};
    int m_slave = -1;
    int m_stop = -1;
    int m_sync = -1;
    std::string m_slavePath;
    std::thread m_thread;

    std::mutex m_syncMutex;
    std::condition_variable m_synced;
    std::uint64_t m_syncAsked = 0;
    std::uint64_t m_syncDone = 0;
};
