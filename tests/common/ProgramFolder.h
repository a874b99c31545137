#pragma once
// A program folder in a temporary directory, with the subfolders the program reads (Device/,
// Protocol/, PreSetDText/, PreSetReg/), and a user's data folder in another, empty; they are
// the program's and the user's folders while they live.
#include "platform/AppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace testcommon {

class ProgramFolder {
public:
    ProgramFolder()
        : m_saved(AppDir()), m_root(m_dir.path().toStdString() + "/"),
          m_userRoot(m_userDir.path().toStdString() + "/quarn/")
    {
        EXPECT_TRUE(m_dir.isValid());
        EXPECT_TRUE(m_userDir.isValid());
        for (const char* sub : {"Device", "Protocol", "PreSetDText", "PreSetReg"})
            EXPECT_TRUE(QDir(m_dir.path()).mkpath(sub)) << sub;
        SetAppDir(m_root);
        m_savedUser = SetUserDataDir(m_userRoot);
    }
    ~ProgramFolder()
    {
        SetAppDir(m_saved);
        SetUserDataDir(m_savedUser);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& Root() const { return m_root; }
    QString Path() const { return m_dir.path(); }
    std::string File(const std::string& relative) const { return m_root + relative; }
    // The user's data folder, ending with '/' (made when a table is first written), and a path in it.
    const std::string& UserRoot() const { return m_userRoot; }
    std::string UserFile(const std::string& relative) const { return m_userRoot + relative; }
    // Copies the file `from` to `relative` in the folder.
    bool CopyIn(const QString& from, const std::string& relative) const
    {
        return QFile::copy(from, QString::fromStdString(File(relative)));
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_userDir;
    std::string m_saved;
    std::string m_savedUser;
    std::string m_root;
    std::string m_userRoot;
};

} // namespace testcommon
