#pragma once
// A program folder in a temporary directory, with the subfolders the program reads (Device/,
// Protocol/, PreSetDText/, PreSetReg/); it is the program's folder while it lives.
#include "platform/AppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace testcommon {

class ProgramFolder {
public:
    ProgramFolder() : m_saved(AppDir()), m_root(m_dir.path().toStdString() + "/")
    {
        EXPECT_TRUE(m_dir.isValid());
        for (const char* sub : {"Device", "Protocol", "PreSetDText", "PreSetReg"})
            EXPECT_TRUE(QDir(m_dir.path()).mkpath(sub)) << sub;
        SetAppDir(m_root);
    }
    ~ProgramFolder() { SetAppDir(m_saved); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& Root() const { return m_root; }
    QString Path() const { return m_dir.path(); }
    std::string File(const std::string& relative) const { return m_root + relative; }
    // Copies the file `from` to `relative` in the folder.
    bool CopyIn(const QString& from, const std::string& relative) const
    {
        return QFile::copy(from, QString::fromStdString(File(relative)));
    }

private:
    QTemporaryDir m_dir;
    std::string m_saved;
    std::string m_root;
};

} // namespace testcommon
