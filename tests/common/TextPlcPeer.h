#pragma once
// A PLC on a pseudo-terminal that speaks the text frames of the test library "Other Protocol.dll"
// (tests/download/library): "@", fields as upper-case hex digit pairs, the sum of the bytes
// before as two hex digits, CR. It answers reads from its own tables (a register holds one hex
// digit, 0..F; a digit of a coil reply holds four coils, the first in bit 0) and acknowledges
// writes, until it is destroyed. A frame whose sum is wrong is not answered.
#include "PtyPeer.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TextPlcPeer : public PtyPeer {
public:
    static constexpr int kPoints = 4000;

    TextPlcPeer()
    {
        if (LineOpen())
            Start([this] { Run(); });
    }
    ~TextPlcPeer() { Stop(); }

    void SetRegister(int address, int digit)
    {
        std::lock_guard lock(m_mutex);
        m_registers[size_t(address)] = std::uint8_t(digit & 15);
    }
    int Register(int address) const
    {
        std::lock_guard lock(m_mutex);
        return m_registers[size_t(address)];
    }
    void SetCoil(int address, bool on)
    {
        std::lock_guard lock(m_mutex);
        m_coils[size_t(address)] = on;
    }
    // The frames received, without their sum and CR.
    std::vector<std::string> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // "@" + text + the sum of the bytes before + CR.
    static std::string Sealed(const std::string& text)
    {
        std::string s = "@" + text;
        int sum = 0;
        for (unsigned char c : s)
            sum += c;
        return s + Hex2(sum & 0xFF) + "\r";
    }

private:
    static std::string Hex2(int v)
    {
        static const char* digits = "0123456789ABCDEF";
        return {digits[(v >> 4) & 15], digits[v & 15]};
    }
    static int HexAt(const std::string& s, size_t at)
    {
        int v = 0;
        for (size_t i = at; i < at + 2; ++i) {
            if (i >= s.size())
                return -1;
            const char c = s[i];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0)
                return -1;
            v = v * 16 + d;
        }
        return v;
    }

    void Run()
    {
        std::string pending;
        while (WaitReadable()) {
            char buffer[256];
            const ssize_t n = ::read(Master(), buffer, sizeof buffer);
            if (n <= 0)
                continue;
            pending.append(buffer, size_t(n));
            for (size_t end; (end = pending.find('\r')) != std::string::npos;) {
                const std::string frame = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                const std::string reply = Answer(frame);
                if (!reply.empty())
                    Write(Bytes(reply.begin(), reply.end()));
            }
        }
    }

    // The reply to a whole frame; empty when it is not one.
    std::string Answer(const std::string& frame)
    {
        const size_t at = frame.find('@');
        if (at == std::string::npos || frame.size() - at < 7)
            return {};
        const std::string f = frame.substr(at, frame.size() - at - 1);  // without CR
        const std::string body = f.substr(0, f.size() - 2);
        if (Sealed(body.substr(1)) != f + "\r")
            return {};
        std::lock_guard lock(m_mutex);
        m_requests.push_back(body);
        const int station = HexAt(body, 1);
        const char op = body[3];
        const int address = HexAt(body, 4) * 256 + HexAt(body, 6);
        const int count = HexAt(body, 8);
        std::string text = Hex2(station) + op;
        if (op == 'R' || op == 'B') {
            text += Hex2(count) + ":";
            static const char* digits = "0123456789ABCDEF";
            if (op == 'R') {
                for (int i = 0; i < count; ++i)
                    text += digits[Point(m_registers, address + i)];
            } else {
                for (int i = 0; i < count; i += 4) {
                    int d = 0;
                    for (int k = 0; k < 4 && i + k < count; ++k)
                        d |= Point(m_coils, address + i + k) << k;
                    text += digits[d];
                }
            }
        } else if (op == 'W') {
            for (int i = 0; i < count && address + i < kPoints; ++i)
                m_registers[size_t(address + i)] = std::uint8_t(HexAt(body, 10 + 4 * size_t(i) + 2) & 15);
        } else if (op == 'S') {
            if (address < kPoints && body.size() > 8)
                m_coils[size_t(address)] = body[8] == '1';
        } else {
            return {};
        }
        return Sealed(text);
    }
    template <class T> static int Point(const std::array<T, kPoints>& table, int address)
    {
        return address >= 0 && address < kPoints ? int(table[size_t(address)]) : 0;
    }

    mutable std::mutex m_mutex;
    std::array<std::uint8_t, kPoints> m_registers{};
    std::array<bool, kPoints> m_coils{};
    std::vector<std::string> m_requests;
};
