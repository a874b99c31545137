/*
 * Resolves where tables are read and written. The program's folder and the override of the user's
 * folder are function-local statics, made on first use and changed through the setters. Reading
 * prefers the user's copy and falls back to the shipped one, while writing goes only below the
 * user's folder.
 */
#include "platform/AppDir.h"

#include "platform/FileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {
std::string& Dir()
{
    // The link is read only on the first call. readlink adds no terminating zero, so the string is
    // built from the length `n`; "/opt/q/app" becomes "/opt/q/".
    static std::string dir = [] {
        char path[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0) return std::string("./");
        std::string p(path, size_t(n));
        return p.substr(0, p.rfind('/') + 1);
    }();
    return dir;
}

std::string& UserDirOverride()
{
    static std::string dir;
    return dir;
}

std::string WithSlash(const std::string& dir)
{
    // An empty text stays empty: for the override it means "not set", and a slash would turn it
    // into the root folder.
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return "/";
}

// Makes every missing folder of `path` (absolute), each with mode 0700.
bool MakeFolders(const std::string& path)
{
    // Each prefix ending before a slash, or at the end, is made in turn: "/a/b" gives "/a", then
    // "/a/b". Starting at 1 skips the root's slash.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported for a plain file of that name, so the last part is checked to be a
    // folder.
    return QFileInfo(QString::fromStdString(path)).isDir();
}

} // namespace

const std::string& AppDir() { return Dir(); }

void SetAppDir(const std::string& dir) { Dir() = WithSlash(dir); }

std::string UserDataDir()
{
    if (!UserDirOverride().empty())
        return UserDirOverride();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string base = xdg && *xdg == '/' ? std::string(xdg) : HomeDir() + "/.local/share";
    return WithSlash(base) + "quarn/";
}

std::string SetUserDataDir(const std::string& dir)
{
    return std::exchange(UserDirOverride(), WithSlash(dir));
}

std::string FindTable(const std::string& relative)
{
    const std::string user = UserDataDir() + relative;
    if (QFileInfo::exists(QString::fromStdString(user)))
        return user;
    return AppDir() + relative;
}

std::string TableWritePath(const std::string& relative)
{
    const std::string path = UserDataDir() + relative;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || !MakeFolders(path.substr(0, slash)))
        return {};
    return path;
}

QStringList ListTables(const QString& folder)
{
    QStringList names = ListFiles(QString::fromStdString(UserDataDir()) + folder);
    const QSet<QString> own(names.begin(), names.end());
    for (const QString& name : ListFiles(QString::fromStdString(AppDir()) + folder))
        if (!own.contains(name))
            names.append(name);
    // Names equal but for case are ordered by the exact comparison, so their order does not depend
    // on which folder they came from.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
