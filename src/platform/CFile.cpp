#include "platform/CFile.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of a regular file opened for reading, or -1. O_NONBLOCK: a FIFO without a
// writer would otherwise hold the open until one comes.
int OpenRegularFile(const std::string& path, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads to the end of the file, at most `maxBytes`; false when there is more (unless `cut`,
// which stops there) or a read fails.
bool ReadAll(int fd, size_t sizeHint, size_t maxBytes, bool cut, std::string& out)
{
    std::string data(sizeHint, '\0');
    size_t have = 0;
    for (;;) {
        // Past the size fstat told, the file may have grown (or tells none, as /proc does):
        // what follows comes through a small buffer, within the bound.
        char more[65536];
        const bool inSize = have < data.size();
        char* to = inSize ? data.data() + have : more;
        const ssize_t n = ::read(fd, to, inSize ? data.size() - have : sizeof more);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        size_t got = size_t(n);
        if (!inSize) {
            if (got > maxBytes - have) {
                if (!cut)
                    return false;
                got = maxBytes - have;
            }
            data.append(more, got);
        }
        have += got;
        if (cut && have == maxBytes)
            break;
    }
    data.resize(have);
    out = std::move(data);
    return true;
}

}  // namespace

bool CFile::OpenRead(const std::string& path, size_t maxBytes, Oversize oversize)
{
    m_mode = -1;
    m_data.clear();
    m_data.shrink_to_fit();
    m_pos = 0;
    m_path = path;
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0)
        return false;
    const bool cut = oversize == Oversize::Cut;
    bool ok = cut || uint64_t(st.st_size) <= maxBytes;
    try {
        ok = ok && ReadAll(fd, size_t(std::min<uint64_t>(uint64_t(st.st_size), maxBytes)), maxBytes, cut, m_data);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ::close(fd);
    if (!ok) {
        m_data.clear();
        return false;
    }
    m_mode = modeRead;
    return true;
}

bool CFile::IsReadableFile(const std::string& path)
{
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::string CFile::TakeData()
{
    m_mode = -1;
    m_pos = 0;
    std::string bytes = std::move(m_data);
    m_data.clear();
    return bytes;
}

void CFile::OpenCreate(const std::string& path)
{
    m_mode = modeCreate;
    m_path = path;
    m_data.clear();
    m_pos = 0;
}

void CFile::OpenBytes(std::string bytes)
{
    m_mode = modeRead;
    m_path.clear();
    m_data = std::move(bytes);
    m_pos = 0;
}

size_t CFile::Read(void* buffer, size_t count)
{
    size_t n = std::min(count, Remaining());
    if (n) std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void CFile::ReadExact(void* buffer, size_t count)
{
    if (count > Remaining()) throw CFileException("unexpected end of file");
    Read(buffer, count);
}

uint8_t CFile::ReadByte()
{
    uint8_t b;
    ReadExact(&b, 1);
    return b;
}

uint16_t CFile::ReadLE16()
{
    uint8_t b[2];
    ReadExact(b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

uint16_t CFile::ReadBE16()
{
    uint8_t b[2];
    ReadExact(b, 2);
    return uint16_t(b[0] << 8 | b[1]);
}

uint32_t CFile::ReadLE32()
{
    uint8_t b[4];
    ReadExact(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void CFile::Write(const void* buffer, size_t count)
{
    m_data.append(static_cast<const char*>(buffer), count);
}

void CFile::WriteLE16(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Write(b, 2);
}

void CFile::WriteBE16(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    Write(b, 2);
}

void CFile::WriteLE32(uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Write(b, 4);
}

bool CFile::Close()
{
    if (m_mode != modeCreate) {
        m_mode = -1;
        return true;
    }
    m_mode = -1;
    // Unbuffered, so that a short write (disk full, size limit) is seen here
    // rather than lost in a final flush. The program ignores SIGXFSZ, so that a write past
    // the size limit fails here instead of ending it.
    QSaveFile f(QString::fromStdString(m_path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (f.write(m_data.data(), qint64(m_data.size())) != qint64(m_data.size()) || f.error() != QFileDevice::NoError) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void CFile::Abort()
{
    m_mode = -1;
    m_data.clear();
}
