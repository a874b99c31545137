#include "platform/CFile.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

bool CFile::OpenRead(const std::string& path)
{
    m_mode = -1;
    m_data.clear();
    m_pos = 0;
    m_path = path;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    m_data.assign(bytes.constData(), size_t(bytes.size()));
    m_mode = modeRead;
    return true;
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
    // rather than lost in a final flush.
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
