#pragma once
// A panel on a pseudo-terminal: reads the frames the editor sends (start 4 bytes, page frames,
// end 4), records them, answers them as a panel does and misbehaves at chosen frames.
// The flash download's page frames have 136 bytes and get 8 back (station, 5, address, length,
// CRC); those of the page download and the glyph exchange have 261 and get 5 (station, 5,
// their byte 2, CRC). Start and end frames get their first two bytes back with a CRC.
#include "PtyPeer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class PtyPanel : public PtyPeer {
public:
    enum class Dialect { Flash, Pages };
    enum class Fault {
        None,
        Silent,         // no reply
        Cut,            // only the first half of the reply
        BadCrc,         // the reply's last byte flipped
        WrongFunction,  // byte 1 with its top bit set, valid CRC
        Refused,        // byte 1 is 3, valid CRC
        Pieces,         // the reply a byte at a time, each read before the next is written
        HangUp,         // the panel closes its end of the line instead of answering
    };

    // With `pacedBaud`, each reply is held until the frame and the reply would have crossed a
    // wire at that speed (10 bits a byte), counted from the frame's first byte.
    explicit PtyPanel(Dialect dialect = Dialect::Flash, int pacedBaud = 0);
    ~PtyPanel();

    // Frames are counted from 0 since the last Reset; `count` < 0 means every frame from `fromFrame` on.
    void SetFault(Fault fault, int fromFrame, int count = 1);
    // Forgets the frames seen and the faults set.
    void Reset();

    std::vector<Bytes> Frames() const;
    // The function bytes of the frames, in order.
    std::vector<int> Functions() const;
    int FrameCount() const;
    // Frames whose own CRC was wrong (they are not answered).
    int BadFrames() const;
    // Waits until `count` frames have arrived.
    bool WaitFrames(int count, std::chrono::milliseconds timeout) const;

    // Writes bytes to the line at once, as a late reply would arrive.
    void Inject(const Bytes& bytes) { Write(bytes); }
    // Waits until bytes sit unread in the port's input queue.
    bool WaitInputQueued(std::chrono::milliseconds timeout) const;

    // The reply a well-behaved panel gives to `frame` (empty for an unknown frame).
    static Bytes ReplyTo(const Bytes& frame, Dialect dialect = Dialect::Flash);
    // CRC-16 as the panel computes it, apart from the product's so that it checks it independently.
    static unsigned Crc(const std::uint8_t* data, size_t length);

private:
    void Run();
    size_t FrameLength(std::uint8_t function) const;
    // False when the panel has hung up.
    bool Answer(const Bytes& frame, long long firstByteNs);
    void WritePieces(const Bytes& bytes);

    const Dialect m_dialect;
    const int m_pacedBaud;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Bytes> m_frames;
    int m_badFrames = 0;
    Fault m_fault = Fault::None;
    int m_faultFrom = 0;
    int m_faultCount = 0;
};
