/*
 * Checks where the program finds its tables, which names it lists and where it writes new ones.
 * The folder settings and environment variables behind this are shared by the whole process, so
 * two helper classes change them in their constructors and put them back in their destructors. A
 * test plants empty files in temporary folders and then compares the returned paths and names with
 * the expected ones.
 */
#include "platform/AppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <optional>
#include <string>

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // The old state is taken in the initialiser list, before the body changes the variable. m_had
    // tells an unset variable from an empty one, as qgetenv gives an empty array for both.
    ScopedEnv(const char* name, std::optional<QByteArray> value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Holds just the pointer, so the name must outlive the object; string literals do.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The program's and the user's folders in temporary directories for one scope.
class Folders {
public:
    // The program's folder is read before the body replaces it, while SetUserDataDir itself
    // returns the folder it replaces.
    Folders() : m_savedApp(AppDir())
    {
        SetAppDir(App());
        m_savedUser = SetUserDataDir(User());
    }
    // With two objects in one test the later one is destroyed first and brings back the folders of
    // the earlier one, which then brings back the original ones.
    ~Folders()
    {
        SetAppDir(m_savedApp);
        SetUserDataDir(m_savedUser);
    }
    std::string App() const { return m_app.path().toStdString() + "/"; }
    // QTemporaryDir makes just the parent; the quarn folder has to be created by whoever writes
    // there first.
    std::string User() const { return m_user.path().toStdString() + "/quarn/"; }
    // A failed ASSERT_TRUE leaves Put alone; the calling test goes on.
    static void Put(const std::string& path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(path)).path()));
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir m_app;
    QTemporaryDir m_user;
    std::string m_savedApp;
    std::string m_savedUser;
};

TEST(UserDataDir, FollowsXdgDataHomeWhenAbsoluteElseHome)
{
    const std::string saved = SetUserDataDir("");
    const ScopedEnv home("HOME", QByteArray("/home/u"));
    struct Case {
        std::optional<QByteArray> xdg;
        std::string expected;
    } cases[] = {
        {QByteArray("/data/x"), "/data/x/quarn/"},
        {QByteArray("/data/x/"), "/data/x/quarn/"},
        {std::nullopt, "/home/u/.local/share/quarn/"},
        {QByteArray(""), "/home/u/.local/share/quarn/"},
        {QByteArray("relative/x"), "/home/u/.local/share/quarn/"},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // EXPECT_EQ lets the loop go on after a mismatch, so the saved folder is still restored
        // below.
        EXPECT_EQ(UserDataDir(), c.expected) << (c.xdg ? c.xdg->toStdString() : "unset");
    }
    SetUserDataDir(saved);
}

TEST(TableFolders, TheUsersTableWinsOverTheShippedOne)
{
    Folders f;
    Folders::Put(f.App() + "Device/ShippedCommunication.add");
    Folders::Put(f.App() + "Device/BothCommunication.add");
    Folders::Put(f.User() + "Device/BothCommunication.add");
    Folders::Put(f.User() + "Device/MineCommunication.add");
    EXPECT_EQ(FindTable("Device/BothCommunication.add"), f.User() + "Device/BothCommunication.add");
    EXPECT_EQ(FindTable("Device/MineCommunication.add"), f.User() + "Device/MineCommunication.add");
    EXPECT_EQ(FindTable("Device/ShippedCommunication.add"), f.App() + "Device/ShippedCommunication.add");
    // A table in neither folder is looked for where it would be shipped.
    EXPECT_EQ(FindTable("Device/NoneCommunication.add"), f.App() + "Device/NoneCommunication.add");
    // BothCommunication.add lies in both folders but is listed once.
    EXPECT_EQ(ListTables("Device"), QStringList({"BothCommunication.add", "MineCommunication.add", "ShippedCommunication.add"}));
    EXPECT_EQ(ListTables("PreSetReg"), QStringList());
}

TEST(TableFolders, WritesGoIntoTheUsersFolderWhichIsMadePrivate)
{
    Folders f;
    // Asking for the path is enough to create the folder; nothing has been written when stat
    // looks.
    const std::string path = TableWritePath("Device/XCommunication.add");
    EXPECT_EQ(path, f.User() + "Device/XCommunication.add");
    struct stat st {};
    ASSERT_EQ(stat((f.User() + "Device").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(f.User().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(f.App() + "Device")));

    // A file where a folder must be: no path, not even for root.
    Folders blocked;
    Folders::Put(blocked.User() + "PreSetReg");
    EXPECT_EQ(TableWritePath("PreSetReg/X.psd"), "");
}

}  // namespace
