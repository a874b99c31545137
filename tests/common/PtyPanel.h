#pragma once
// A panel on a pseudo-terminal: reads the download frames the editor sends
// (start 4 bytes, page 136, end 4), answers them as a panel does, records them,
// and misbehaves at chosen frames. Runs on its own thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

class PtyPanel {
public:
    enum class Fault {
        None,
        Silent,         // no reply
        Cut,            // only the first half of the reply
        BadCrc,         // the reply's last byte flipped
        WrongFunction,  // byte 1 with its top bit set, valid CRC
        Pieces,         // the reply a byte at a time, each read before the next is written
        HangUp,         // the panel closes its end of the line instead of answering
    };
    using Bytes = std::vector<unsigned char>;

    // With `paced`, each reply is held until the frame and the reply would have
    // crossed a wire at `baud` (10 bits a byte), counted from the frame's first byte.
    explicit PtyPanel(bool paced = false, int baud = 19200);
    ~PtyPanel();
    PtyPanel(const PtyPanel&) = delete;
    PtyPanel& operator=(const PtyPanel&) = delete;

    bool IsOpen() const { return m_master >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }
    // Points $QUARN_COM<n> at the pseudo-terminal; returns "COM<n>".
    std::string Bind(int comNumber) const;

    // Frames are counted from 0 since the last Reset; `count` < 0 means every frame from `fromFrame` on.
    void SetFault(Fault fault, int fromFrame, int count = 1);
    // Forgets the frames seen and the faults set.
    void Reset();

    std::vector<Bytes> Frames() const;
    int FrameCount() const;
    // Frames whose own CRC was wrong (they are not answered).
    int BadFrames() const;
    // Waits until `count` frames have arrived.
    bool WaitFrames(int count, std::chrono::milliseconds timeout) const;

    // The line settings the port under test left on the pseudo-terminal.
    termios LineSettings() const;

    // Writes bytes to the line at once, as a late reply would arrive.
    void Inject(const Bytes& bytes);
    // Waits until bytes sit unread in the port's input queue.
    bool WaitInputQueued(std::chrono::milliseconds timeout) const;

    // The reply a well-behaved panel gives to `frame` (empty for an unknown frame).
    static Bytes ReplyTo(const Bytes& frame);

private:
    void Run();
    // False when the panel has hung up.
    bool Answer(const Bytes& frame, long long firstByteNs);
    void WritePieces(const Bytes& bytes);
    bool WaitUntil(long long deadlineNs);   // false when told to stop

    std::atomic<int> m_master{-1};
    int m_slave = -1;
    int m_stop = -1;
    bool m_paced;
    int m_baud;
    std::string m_slavePath;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Bytes> m_frames;
    int m_badFrames = 0;
    Fault m_fault = Fault::None;
    int m_faultFrom = 0;
    int m_faultCount = 0;
};
