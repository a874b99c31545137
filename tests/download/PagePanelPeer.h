/*
 * Emulates the panel with one background thread that polls the pty master and an eventfd, cuts the
 * byte stream into frames and answers them one by one. The constructor starts the thread only once
 * the pty is open; the destructor signals the eventfd and joins before closing the descriptors.
 * The test steers and inspects the thread through a refusal count, a silent flag and the frame
 * list, which share one mutex. A test checks Ready, then opens the port name that Bind returns
 * after publishing the slave path in the environment.
 */
#pragma once
// A panel on a pseudo-terminal for the page download and the glyph exchange: it reads start
// frames (4 bytes), 261-byte frames of function 5 and end frames (4 bytes), records them and
// answers as a panel does (4 bytes to start and end, 5 to a frame: station, function, its byte 2,
// CRC). It can refuse frames of function 5 (answering function 3), and stay silent.
#include "common/RawPty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PagePanelPeer {
public:
    using Bytes = std::vector<std::uint8_t>;

    PagePanelPeer()
    {
        if (!testcommon::OpenRawPty(m_master, m_slave, m_slavePath))
            return;
        // Gives poll a second descriptor to wake on, so the thread can block without a time-out
        // and still be stopped.
        m_stop = eventfd(0, EFD_CLOEXEC);
        m_thread = std::thread([this] { Run(); });
    }
    ~PagePanelPeer()
    {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            (void)!::write(m_stop, &one, sizeof one);
            m_thread.join();
        }
        for (int fd : {m_stop, m_slave, m_master})
            if (fd >= 0)
                ::close(fd);
    }
    PagePanelPeer(const PagePanelPeer&) = delete;
    PagePanelPeer& operator=(const PagePanelPeer&) = delete;

    bool Ready() const { return m_thread.joinable(); }
    std::string Bind(int comNumber) const
    {
        const std::string port = "COM" + std::to_string(comNumber);
        // The last argument replaces an earlier binding, so a later peer can take over the same
        // COM number.
        setenv(("QUARN_" + port).c_str(), m_slavePath.c_str(), 1);
        return port;
    }
    // The next `count` frames of function 5 are refused (-1: all of them).
    void RefuseFrames(int count)
    {
        std::lock_guard lock(m_mutex);
        m_refuse = count;
    }
    // No answer at all from now on.
    void SetSilent(bool silent)
    {
        std::lock_guard lock(m_mutex);
        m_silent = silent;
    }
    std::vector<Bytes> Frames() const
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    // The function bytes of the frames received, in order.
    std::vector<int> Functions() const
    {
        std::vector<int> f;
        for (const Bytes& b : Frames())
            f.push_back(b[1]);
        return f;
    }

    static unsigned Crc(const std::uint8_t* data, size_t length)
    {
        unsigned crc = 0xFFFF;
        for (size_t i = 0; i < length; ++i) {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ ((crc & 1) ? 0xA001u : 0u);
        }
        return crc;
    }

private:
    // Returns 0 for an unknown function byte, which Run takes as the sign to realign.
    static size_t FrameLength(std::uint8_t function)
    {
        return function == 0x02 || function == 0x10 ? 4 : function == 0x05 ? 261 : 0;
    }

    void Answer(const Bytes& frame)
    {
        Bytes reply;
        {
            std::lock_guard lock(m_mutex);
            // Recorded before the silence check, so frames that get no answer still show in
            // Frames().
            m_frames.push_back(frame);
            if (m_silent)
                return;
            if (frame[1] == 0x05) {
                // A nonzero count refuses, but only a positive one is used up: after
                // RefuseFrames(2) two frames get function 3 and the next gets 5, while -1 never
                // reaches 0.
                const bool refuse = m_refuse != 0;
                if (m_refuse > 0)
                    --m_refuse;
                reply = {frame[0], std::uint8_t(refuse ? 0x03 : 0x05), frame[2]};
            } else {
                reply = {frame[0], frame[1]};
            }
        }
        const unsigned crc = Crc(reply.data(), reply.size());
        // Low byte first: the CRC of 01 02 is 0xE181, so the start reply ends in 81 E1.
        reply.push_back(std::uint8_t(crc & 0xFF));
        reply.push_back(std::uint8_t(crc >> 8));
        (void)!::write(m_master, reply.data(), reply.size());
    }

    void Run()
    {
        Bytes pending;
        for (;;) {
            pollfd p[2] = {{m_master, POLLIN, 0}, {m_stop, POLLIN, 0}};
            if (poll(p, 2, -1) < 0)
                continue;
            if (p[1].revents)
                return;
            if (!(p[0].revents & POLLIN))
                continue;
            std::uint8_t buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            pending.insert(pending.end(), buffer, buffer + n);
            while (pending.size() >= 2) {
                const size_t length = FrameLength(pending[1]);
                if (length == 0) {
                    // Dropping a single byte lets the scan realign after noise: 00 01 02 81 E1
                    // loses the 00 and then matches a start frame.
                    pending.erase(pending.begin());
                    continue;
                }
                // A page frame can arrive over several reads; its first bytes stay in pending
                // until the rest comes.
                if (pending.size() < length)
                    break;
                const Bytes frame(pending.begin(), pending.begin() + long(length));
                pending.erase(pending.begin(), pending.begin() + long(length));
                Answer(frame);
            }
        }
    }

    int m_master = -1, m_slave = -1, m_stop = -1;
    std::string m_slavePath;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Bytes> m_frames;
    int m_refuse = 0;
    bool m_silent = false;
};
