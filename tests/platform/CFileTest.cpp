#include <gtest/gtest.h>

#include "platform/CFile.h"
#include "common/FifoGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <csignal>

TEST(CFile, WritesFieldsInTheirByteOrderAndReadsThemBack)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.kdf").toStdString();
    CFile out;
    out.OpenCreate(path);
    out.WriteByte(7);
    out.WriteLE16(0x1234);
    out.WriteBE16(0x1234);
    out.WriteLE32(0xA1B2C3D4);
    ASSERT_TRUE(out.Close());

    CFile in;
    ASSERT_TRUE(in.OpenRead(path, 64));
    EXPECT_EQ(in.Data(), std::string("\x07\x34\x12\x12\x34\xD4\xC3\xB2\xA1", 9));
    EXPECT_EQ(in.ReadByte(), 7);
    EXPECT_EQ(in.ReadLE16(), 0x1234);
    EXPECT_EQ(in.ReadBE16(), 0x1234);
    EXPECT_EQ(in.ReadLE32(), 0xA1B2C3D4u);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_THROW(in.ReadByte(), CFileException);
}

TEST(CFile, ShortReadThrowsWithoutMoving)
{
    CFile in;
    in.OpenBytes(std::string("\x01\x02\x03", 3));
    char buf[4];
    EXPECT_THROW(in.ReadExact(buf, 4), CFileException);
    EXPECT_EQ(in.Position(), 0u);
    EXPECT_EQ(in.Read(buf, 4), 3u);
}

TEST(CFile, FailedCommitLeavesTheEarlierFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.kdf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old project");
    }
    // A file size limit below the new file's size makes the write fail.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    CFile out;
    out.OpenCreate(path.toStdString());
    out.Write(std::string(4096, 'x').data(), 4096);
    const bool ok = out.Close();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old project"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(CFile, MissingFileDoesNotOpen)
{
    CFile in;
    EXPECT_FALSE(in.OpenRead("/nonexistent/dir/x.kdf", 64));
    EXPECT_FALSE(in.IsOpen());
}

// Only a regular file within the bound is read: a FIFO or a device is refused at once (a FIFO
// without a writer would hold the open for good, /dev/zero never ends).
TEST(CFile, ReadsOnlyRegularFilesWithinTheBound)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(name).toStdString(); };
    testcommon::FifoGuard fifo(at("fifo.kdf"));
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.kdf")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kdf"));
    {
        QFile f(dir.filePath("sparse.kdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 40));  // a hole: nothing to read in its bound
    }
    {
        QFile f(dir.filePath("full.kdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, 'x'));
    }

    const struct {
        std::string path;
        size_t bound;
        bool reads;
        bool regular;
    } cases[] = {
        {fifo.Path(), 64, false, false},
        {"/dev/zero", 64, false, false},
        {at("zero.kdf"), 64, false, false},
        {at("folder.kdf"), 64, false, false},
        {at("sparse.kdf"), 64, false, true},
        {at("full.kdf"), 63, false, true},
        {at("full.kdf"), 64, true, true},
        // A regular file that tells no size is read to its end, within the bound as well.
        {"/proc/self/status", 1 << 20, true, true},
        {"/proc/self/status", 16, false, true},
    };
    for (const auto& c : cases) {
        CFile in;
        EXPECT_EQ(in.OpenRead(c.path, c.bound), c.reads) << c.path << " " << c.bound;
        EXPECT_EQ(in.IsOpen(), c.reads) << c.path;
        EXPECT_EQ(in.Data().empty(), !c.reads) << c.path;
        EXPECT_EQ(CFile::IsReadableFile(c.path), c.regular) << c.path;
    }
    EXPECT_FALSE(fifo.Blocked());
}

// Cut at the bound: a longer file gives its first bytes, a shorter one all of them; what is
// no regular file is refused the same.
TEST(CFile, CutReadTakesTheFirstBytesWithinTheBound)
{
    QTemporaryDir dir;
    testcommon::FifoGuard fifo(dir.filePath("fifo.bin").toStdString());
    ASSERT_TRUE(fifo.Made());
    const std::string path = dir.filePath("full.bin").toStdString();
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    const struct {
        std::string path;
        size_t bound;
        bool reads;
        std::string data;
    } cases[] = {
        {path, 4, true, "0123"},
        {path, 10, true, "0123456789"},
        {path, 11, true, "0123456789"},
        {path, 0, true, ""},
        {"/proc/self/status", 5, true, "Name:"},
        {fifo.Path(), 4, false, ""},
        {"/dev/zero", 4, false, ""},
        {dir.filePath("none.bin").toStdString(), 4, false, ""},
    };
    for (const auto& c : cases) {
        CFile in;
        EXPECT_EQ(in.OpenRead(c.path, c.bound, CFile::Oversize::Cut), c.reads) << c.path << " " << c.bound;
        EXPECT_EQ(in.Data(), c.data) << c.path << " " << c.bound;
    }
    EXPECT_FALSE(fifo.Blocked());
}
