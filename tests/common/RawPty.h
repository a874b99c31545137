#pragma once
// A pseudo-terminal for a peer in a test: raw, both ends closed on exec. The peer keeps the
// master end; the port under test opens the slave end by its path.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>

#include <string>

namespace testcommon {

// False when no pseudo-terminal could be had; `speed` 0 leaves the line's speed as it comes.
inline bool OpenRawPty(int& master, int& slave, std::string& slavePath, speed_t speed = 0)
{
    termios raw{};
    cfmakeraw(&raw);
    if (speed) {
        cfsetispeed(&raw, speed);
        cfsetospeed(&raw, speed);
    }
    char name[256] = {};
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        master = slave = -1;
        return false;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    slavePath = name;
    return true;
}

} // namespace testcommon
