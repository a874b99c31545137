/*
 * Checks the list of recent files kept in the user's profile, both in normal use and when the
 * profile is damaged. The fixture points HOME at a fresh temporary folder before each test and
 * restores it afterwards, so the user's own profile is left alone.
 */
#include <gtest/gtest.h>

#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Each test keeps its profile in a HOME of its own.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        const char* home = std::getenv("HOME");
        m_hadHome = home != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv.
        if (home) m_savedHome = home;
        setenv("HOME", m_home.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override
    {
        if (m_hadHome) setenv("HOME", m_savedHome.c_str(), 1);
        else unsetenv("HOME");
    }
    QTemporaryDir m_home;
    std::string m_savedHome;
    bool m_hadHome = false;
};

} // namespace

TEST_F(ProfileTest, KeepsFourMostRecentFirstUnderHome)
{
    EXPECT_TRUE(RecentFiles().isEmpty());
    for (const char* p : {"/p/a.kdf", "/p/b.kdf", "/p/c.kdf", "/p/d.kdf", "/p/e.kdf"}) AddRecentFile(p);
    // Five were added, so the oldest, a.kdf, has dropped out.
    EXPECT_EQ(RecentFiles(), (QStringList{"/p/e.kdf", "/p/d.kdf", "/p/c.kdf", "/p/b.kdf"}));
    EXPECT_TRUE(ProfilePath().startsWith(m_home.path() + "/"));
    EXPECT_TRUE(QFile::exists(ProfilePath()));

    // A path already listed moves to the front and is not entered twice.
    AddRecentFile("/p/c.kdf");
    EXPECT_EQ(RecentFiles(), (QStringList{"/p/c.kdf", "/p/e.kdf", "/p/d.kdf", "/p/b.kdf"}));
    // Cleans to /p/b.kdf and so matches the existing entry.
    AddRecentFile("/p/./x/../b.kdf");
    EXPECT_EQ(RecentFiles(), (QStringList{"/p/b.kdf", "/p/c.kdf", "/p/e.kdf", "/p/d.kdf"}));
    AddRecentFile("");
    EXPECT_EQ(RecentFiles().size(), 4);

    RemoveRecentFile("/p/e.kdf");
    RemoveRecentFile("/p/absent.kdf");
    EXPECT_EQ(RecentFiles(), (QStringList{"/p/b.kdf", "/p/c.kdf", "/p/d.kdf"}));

    AddRecentFile("rel.kdf");
    EXPECT_EQ(RecentFiles().first(), QDir::current().absoluteFilePath("rel.kdf"));
}

TEST_F(ProfileTest, DamagedProfileGivesWhatCanBeRead)
{
    // QFile creates no folders, and this HOME is still empty.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ProfilePath()).path()));
    QFile file(ProfilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Recent%20File%20List]\nFile1=/p/a.kdf\nFile2=\nFile3=/p/a.kdf\nFile4=/p/d.kdf\nFile5=/p/e.kdf\n"
               "\x01\xFF garbage [[[\n");
    file.close();
    // File2 is empty and File3 repeats File1, so both drop out; File5 lies past the fourth slot
    // and does not move up.
    EXPECT_EQ(RecentFiles(), (QStringList{"/p/a.kdf", "/p/d.kdf"}));
    AddRecentFile("/p/n.kdf");
    EXPECT_EQ(RecentFiles(), (QStringList{"/p/n.kdf", "/p/a.kdf", "/p/d.kdf"}));
}
