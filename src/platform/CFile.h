#pragma once
// A project file as the readers and writers see it: read whole into memory and
// taken apart with bounded reads, or assembled in memory and committed at once
// (through QSaveFile) so that a failed save leaves the earlier file whole.
#include <cstdint>
#include <stdexcept>
#include <string>

// Thrown by ReadExact when the file ends before the bytes asked for.
struct CFileException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CFile {
public:
    enum Mode { modeRead, modeCreate };

    CFile() = default;
    // Reading: the whole file is loaded; false when it cannot be opened or read, is no
    // regular file (a FIFO or a device is refused without waiting on it), holds more than
    // `maxBytes` (with `Oversize::Cut`: only its first `maxBytes` are loaded), or does not fit
    // in memory.
    enum class Oversize { Refuse, Cut };
    bool OpenRead(const std::string& path, size_t maxBytes, Oversize oversize = Oversize::Refuse);
    // Whether OpenRead could take the path: a regular file that opens for reading.
    static bool IsReadableFile(const std::string& path);
    // Writing: nothing reaches the disk before Close().
    void OpenCreate(const std::string& path);
    // Reading from bytes already in memory (tests, fuzzing).
    void OpenBytes(std::string bytes);

    bool IsOpen() const { return m_mode >= 0; }
    const std::string& Path() const { return m_path; }

    // Copies up to `count` bytes and returns how many there were.
    size_t Read(void* buffer, size_t count);
    // Copies exactly `count` bytes or throws CFileException (the position stays).
    void ReadExact(void* buffer, size_t count);
    uint8_t ReadByte();
    uint16_t ReadLE16();
    uint16_t ReadBE16();
    uint32_t ReadLE32();
    // Bytes left to read: the bound for any count or length read from the file.
    size_t Remaining() const { return m_data.size() - m_pos; }
    size_t Position() const { return m_pos; }

    void Write(const void* buffer, size_t count);
    void WriteByte(uint8_t b) { Write(&b, 1); }
    void WriteLE16(uint16_t v);
    void WriteBE16(uint16_t v);
    void WriteLE32(uint32_t v);
    const std::string& Data() const { return m_data; }
    // The bytes read, handed over whole; the file is closed.
    std::string TakeData();

    // Writing: commits the bytes over the target file atomically; false when the
    // write or the commit fails (the earlier file is then untouched).
    bool Close();
    // Drops what was written without touching the disk.
    void Abort();

private:
    int m_mode = -1;
    std::string m_path;
    std::string m_data;
    size_t m_pos = 0;
};
