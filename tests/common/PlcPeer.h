#pragma once
// A PLC on a pseudo-terminal: libmodbus, station 1 (or the one set), answers every request sent
// to the slave side, on the peer's thread, until it is destroyed. It can fall silent, or answer
// with only the first half of each reply. Coils and registers 0..points-1 exist (4000 unless
// given); a read past them gets Modbus's exception reply.
#include "PtyPeer.h"

#include <modbus.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class PlcPeer : public PtyPeer {
public:
    enum class Mode { Normal, Silent, Short };
    static constexpr int kPoints = 4000;

    explicit PlcPeer(int points = kPoints)
    {
        if (!LineOpen())
            return;
        m_ctx = modbus_new_rtu(SlavePath().c_str(), 19200, 'N', 8, 1);
        if (!m_ctx)
            return;
        // libmodbus talks on the master side; the editor opens the slave side by its path.
        modbus_set_socket(m_ctx, Master());
        modbus_set_slave(m_ctx, 1);
        modbus_set_indication_timeout(m_ctx, 1, 0);
        m_map = modbus_mapping_new(points, 0, points, 0);
        if (m_map && pipe(m_pipe) == 0)
            Start([this] { Run(); });
    }
    ~PlcPeer()
    {
        Stop();
        if (m_ctx) {
            modbus_set_socket(m_ctx, -1);
            modbus_free(m_ctx);
        }
        if (m_map)
            modbus_mapping_free(m_map);
        for (int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }

    void SetMode(Mode mode) { m_mode = mode; }
    // The station whose requests are answered (broadcasts are taken whatever it is).
    void SetStation(int station) { m_station = station; }
    // The point tables, for a test to fill or read while no request is under way.
    modbus_mapping_t* Map() { return m_map; }

    // What became of a request: its length as libmodbus took it, and the bytes sent back
    // (0 for a broadcast or when silent).
    struct Handled {
        int received = -1;
        int replied = -1;
    };
    // Waits until `count` requests have been handled since the start; the bound only guards
    // against a peer that never answers.
    bool WaitHandled(size_t count, Handled* last = nullptr) const
    {
        std::unique_lock lock(m_mutex);
        const bool done = m_handledCv.wait_for(lock, std::chrono::seconds(10), [&] { return m_handled.size() >= count; });
        if (done && last)
            *last = m_handled[count - 1];
        return done;
    }
    size_t HandledCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_handled.size();
    }

    void SetCoil(int address, bool on)
    {
        std::lock_guard lock(m_mutex);
        m_map->tab_bits[address] = on ? 1 : 0;
    }
    bool Coil(int address) const
    {
        std::lock_guard lock(m_mutex);
        return m_map->tab_bits[address] != 0;
    }
    void SetRegister(int address, std::uint16_t value)
    {
        std::lock_guard lock(m_mutex);
        m_map->tab_registers[address] = value;
    }
    std::uint16_t Register(int address) const
    {
        std::lock_guard lock(m_mutex);
        return m_map->tab_registers[address];
    }
    // The requests received, in order.
    std::vector<Bytes> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void ClearRequests()
    {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }

private:
    void Run()
    {
        std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
        while (WaitReadable()) {
            modbus_set_slave(m_ctx, m_station);
            const int n = modbus_receive(m_ctx, request);
            if (n <= 0)
                continue;
            std::lock_guard lock(m_mutex);
            m_requests.emplace_back(request, request + n);
            m_handled.push_back({n, Answer(request, n)});
            m_handledCv.notify_all();
        }
    }
    // The bytes sent back to a request.
    int Answer(const std::uint8_t* request, int n)
    {
        const Mode mode = m_mode;
        if (mode == Mode::Silent)
            return 0;
        if (mode == Mode::Normal)
            return modbus_reply(m_ctx, request, n, m_map);
        // The reply taken through a pipe, and half of it sent.
        modbus_set_socket(m_ctx, m_pipe[1]);
        const int length = modbus_reply(m_ctx, request, n, m_map);
        modbus_set_socket(m_ctx, Master());
        if (length <= 0)
            return length;
        std::uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
        const ssize_t got = ::read(m_pipe[0], reply, size_t(length));
        if (got <= 0)
            return 0;
        Write(Bytes(reply, reply + got / 2));
        return int(got / 2);
    }

    int m_pipe[2] = {-1, -1};
    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    std::atomic<Mode> m_mode{Mode::Normal};
    std::atomic<int> m_station{1};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_handledCv;
    std::vector<Bytes> m_requests;
    std::vector<Handled> m_handled;
};
