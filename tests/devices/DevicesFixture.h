#pragma once
// A program folder of its own for each test: Device/ with the shipped device, Protocol/,
// the preset folders; an empty user's data folder, where tables are written; messages answered
// Ok and recorded.
#include "common/ProgramFolder.h"
#include "common/ProjectBuilder.h"
#include "editor/CKelmTextView.h"
#include "model/CKelmTextDoc.h"
#include "platform/AppDir.h"
#include "res/DialogTemplate.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace devtest {

// A view in `window` with a new project of `doc`, its device dialog answered with OK.
inline CKelmTextView* NewProjectView(CKelmTextDoc& doc, QMainWindow& window)
{
    auto* view = new CKelmTextView(&doc, &window);
    window.setCentralWidget(view);
    view->m_deviceDialog = [] { return IDOK; };
    window.show();
    view->OnFileNew();
    return view;
}

inline const char* kShippedDevice = "Modbus RTUCommunication.add";

class DevicesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.emplace();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_BIN_DIR "/Device/") + kShippedDevice, DevicePath(kShippedDevice)));
        m_hook = std::make_unique<ScopedMessageHook>([this](const MessageRequest& r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        m_hook.reset();
        m_dir.reset();
    }

    QString Root() const { return m_dir->Path(); }
    // A shipped device file, in the program's folder.
    QString DevicePath(const QString& file) const { return Root() + "/Device/" + file; }
    QString UserRoot() const { return QString::fromStdString(m_dir->UserRoot()); }
    // A device file the program wrote, in the user's data folder.
    QString UserDevicePath(const QString& file) const
    {
        return UserRoot() + "Device/" + file;
    }
    void WriteFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile f(Root() + "/" + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file under the program folder, as relative paths, and under the user's data
    // folder, as relative paths after "user:".
    QStringList AllFiles() const
    {
        QStringList out;
        const auto list = [&out](const QString& folder, const QString& prefix) {
            QDir root(folder);
            for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
                for (const QString& f : QDir(root.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                    out << prefix + sub + "/" + f;
            for (const QString& f : root.entryList(QDir::Files | QDir::Hidden))
                out << prefix + f;
        };
        list(Root(), QString());
        list(UserRoot(), QStringLiteral("user:"));
        out.sort();
        return out;
    }
    static QString Str(int id) { return LoadStr(id); }

    QStringList messages;

private:
    std::optional<testcommon::ProgramFolder> m_dir;  // the program's folder from SetUp to TearDown
    std::unique_ptr<ScopedMessageHook> m_hook;
};

}  // namespace devtest
