#pragma once
// A program folder of its own for each test: Device/ with the shipped device, Protocol/,
// the preset folders; messages answered Ok and recorded.
#include "model/CKelmTextDoc.h"
#include "platform/AppDir.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace devtest {

inline const char* kShippedDevice = "Modbus RTUCommunication.add";

class DevicesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedAppDir = AppDir();
        for (const char* sub : {"Device", "Protocol", "PreSetDText", "PreSetReg"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(sub));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_BIN_DIR "/Device/") + kShippedDevice, DevicePath(kShippedDevice)));
        SetAppDir(m_dir.path().toStdString() + "/");
        m_hook = std::make_unique<ScopedMessageHook>([this](const MessageRequest& r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        m_hook.reset();
        SetAppDir(m_savedAppDir);
    }

    QString Root() const { return m_dir.path(); }
    QString DevicePath(const QString& file) const { return m_dir.path() + "/Device/" + file; }
    void WriteFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile f(m_dir.path() + "/" + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file under the program folder, as relative paths.
    QStringList AllFiles() const
    {
        QStringList out;
        QDir root(m_dir.path());
        for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            for (const QString& f : QDir(root.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                out << sub + "/" + f;
        for (const QString& f : root.entryList(QDir::Files | QDir::Hidden))
            out << f;
        out.sort();
        return out;
    }
    static QString Str(int id) { return LoadStr(id); }

    QStringList messages;

private:
    QTemporaryDir m_dir;
    std::string m_savedAppDir;
    std::unique_ptr<ScopedMessageHook> m_hook;
};

}  // namespace devtest
