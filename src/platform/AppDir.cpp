#include "platform/AppDir.h"

#include <unistd.h>

#include <climits>

namespace {
std::string& Dir()
{
    static std::string dir = [] {
        char path[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0) return std::string("./");
        std::string p(path, size_t(n));
        return p.substr(0, p.rfind('/') + 1);
    }();
    return dir;
}
} // namespace

const std::string& AppDir() { return Dir(); }

void SetAppDir(const std::string& dir)
{
    Dir() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}
