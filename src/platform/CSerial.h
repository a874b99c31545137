#pragma once
// A serial port on termios: open by COM name, raw 8-bit settings, and one
// frame/reply exchange with a bounded wait.
#include <string>

// "COMn" (optionally with the "\\.\" prefix) to a device path: $QUARN_COMn when
// set, else /dev/ttyS<n-1>. Any other name gives "" and is not opened.
std::string SerialDevicePath(const std::string& portName);

class CSerial {
public:
    // Result of an exchange; 0 is success.
    enum ErrType : long {
        ERR_OK = 0,
        ERR_NOT_OPEN = 1,   // the port is not open
        ERR_ARGUMENT = 2,   // null buffer or a length out of range
        ERR_WRITE = 3,      // the frame could not be written whole
        ERR_TIMEOUT = 4,    // the reply did not arrive whole in time
        ERR_READ = 5,       // the port failed while reading
        ERR_CHECK = 6,      // the reply arrived but failed the reply check
    };
    enum EParity : unsigned char { EParNone = 0, EParOdd = 1, EParEven = 2, EParMark = 3, EParSpace = 4 };
    // 2, the value the download asks for, is no flow control: the link is binary
    // (XON/XOFF would swallow data bytes) and the panel cable has no RTS/CTS.
    enum EHandshake : int { EHandshakeUnknown = -1, EHandshakeSoftware = 0, EHandshakeHardware = 1, EHandshakeOff = 2 };
    enum EReadTimeout : int { EReadTimeoutBlocking = 0, EReadTimeoutNonblocking = 1 };
    enum EEvent : unsigned long { EEventNone = 0, EEventRecv = 0x0001, EEventRcvEv = 0x0002 };

    static constexpr unsigned long kDefaultTimeoutMs = 1000;
    static constexpr unsigned long kMaxLength = 65536;

    CSerial();
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens the port in raw mode with the current settings; 0 on success, else an errno value.
    virtual long Open(const std::string& portName);
    virtual long Open(const std::string& portName, unsigned long inQueue, unsigned long outQueue);
    // Opens and sets up the port; 0 when it fails (the port is then closed).
    // readTimeoutMs bounds the wait for a whole reply; inQueue / outQueue are queue sizes.
    virtual int InitComm(const std::string& portName, unsigned long baud, unsigned char dataBits,
                         unsigned char parity, float stopBits, unsigned long readTimeoutMs, unsigned long inQueue);
    virtual int InitComm(const std::string& portName, unsigned long baud, unsigned char dataBits,
                         unsigned char parity, float stopBits, unsigned long readTimeoutMs, unsigned long inQueue,
                         unsigned long outQueue);
    virtual long Close();
    virtual long SetupHandshaking(int handshake);
    virtual unsigned long GetBaudrate() const;
    virtual unsigned char GetDataBits() const;
    virtual unsigned char GetParity() const;
    virtual float GetStopBits() const;
    // Writes the bytes whole within a bounded time; 0 on success, else an ErrType.
    virtual long Write(const void* data, unsigned long size, unsigned long* written = nullptr);
    virtual long Write(const char* text, unsigned long* written = nullptr);
    // Reads what arrives within timeoutMs (non-blocking mode: what is there now), up to size bytes.
    virtual long Read(void* buffer, unsigned long size, unsigned long* read = nullptr,
                      unsigned long timeoutMs = kDefaultTimeoutMs);
    // One exchange: stale input is dropped, the frame sent, and replyLength bytes
    // awaited within the read time-out; the whole reply must pass CheckFrameCrc.
    virtual ErrType CommandSend(const unsigned char* frame, unsigned long frameLength, unsigned char* reply,
                                unsigned long replyLength);
    // The reply check applied to the replies of CommandSend; this class accepts every reply.
    virtual bool CheckFrameCrc(const unsigned char* buffer, int length);
    // The bound of CommandSend's wait for a reply, in milliseconds.
    virtual long SetupReadTimer(unsigned long timeoutMs);

    bool IsOpen() const { return m_fd >= 0; }
    // Whether CommandSend applies the reply check (on until turned off, for replies that carry a
    // check of their own).
    void SetReplyCheck(bool on) { m_replyCheck = on; }
    bool ReplyCheck() const { return m_replyCheck; }
    // Whether the waits of Write and CommandSend allow the bytes' time on the wire at the line's
    // rate on top of the read time-out; on until turned off (a pseudo-terminal takes no wire time).
    void SetWireTimeAllowed(bool on) { m_wireTimeAllowed = on; }
    bool WireTimeAllowed() const { return m_wireTimeAllowed; }
    // Time in microseconds that `bytes` bytes take on the wire at the current settings.
    long long WireTimeUs(unsigned long bytes) const;

private:
    long ApplySettings();
    // 1 when ready, 0 at the deadline, -1 on hang-up or error.
    int WaitFd(short events, long long deadlineNs);
    // The deadline of a wait for `bytes` on the wire and the read time-out, from now.
    long long DeadlineNs(unsigned long bytes) const;

    int m_fd = -1;
    unsigned long m_baud = 19200;
    unsigned char m_dataBits = 8;
    unsigned char m_parity = EParNone;
    float m_stopBits = 1.0f;
    int m_handshake = EHandshakeOff;
    int m_readMode = EReadTimeoutBlocking;
    unsigned long m_timeoutMs = kDefaultTimeoutMs;
    bool m_replyCheck = true;
    bool m_wireTimeAllowed = true;
    bool m_savedValid = false;
    unsigned char m_saved[64] = {};   // the termios found at Open, put back at Close
};
