#pragma once
// The whole editor in-process: application, frame, view and tree over a program folder with
// one device, projects written by the project-file writer, and helpers that work modal windows.
#include "app/CCoolBar.h"
#include "common/DocFields.h"
#include "app/CCoolTabCtrl.h"
#include "app/CKelmTextApp.h"
#include "app/CMainFrame.h"
#include "app/CPrjTreeCtrl.h"
#include "editor/CKelmTextView.h"
#include "pages/CPropertyDlg.h"
#include "pages/CScreenPropDlg.h"
#include "editor/CPaneCtrl.h"
#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "res/DialogTemplate.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"
#include "common/ModalWatch.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <tuple>

namespace apptest {

using testcommon::WhenShown;

// Types `path` into the next file dialog and accepts it; an empty path cancels it.
inline void AnswerFileDialog(QObject* owner, const QString& path)
{
    WhenShown<QFileDialog>(owner, [path](QFileDialog* dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Answers message boxes from a list, in order, and records their texts.
class Answers {
public:
    explicit Answers(std::vector<QMessageBox::StandardButton> answers = {})
        : m_answers(std::move(answers)),
          m_hook([this](const MessageRequest& r) {
              texts.push_back(r.text);
              if (m_next < m_answers.size())
                  return m_answers[m_next++];
              return r.buttons == MsgButtons::YesNoCancel ? QMessageBox::Cancel : r.buttons == MsgButtons::YesNo ? QMessageBox::No : QMessageBox::Ok;
          })
    {
    }
    std::vector<QString> texts;

private:
    std::vector<QMessageBox::StandardButton> m_answers;
    size_t m_next = 0;
    ScopedMessageHook m_hook;
};

// A project file with the screens `numbers` in that record order, each with the default links
// of a ring in ascending order, one lamp on each.
inline std::string RingProjectBytes(const std::vector<int>& numbers)
{
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_addrGroups = FixtureTable();
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    std::vector<ScreenRecord> records;
    for (int n : numbers) {
        const auto at = std::find(sorted.begin(), sorted.end(), n) - sorted.begin();
        ScreenRecord& s = records.emplace_back(NewScreen(n, ""));
        s.upScreen = sorted[size_t((at + sorted.size() - 1) % sorted.size())];
        s.downScreen = sorted[size_t((at + 1) % sorted.size())];
        auto* lamp = Put(s, ELEM_LAMP, new CLampElement);
        lamp->SetPos(10 * n % 170, 8);
    }
    ProjectBuilder(doc).Records(records);
    return ProjectFileBytes(doc, 1, 1);
}

// The editor started as `quarn [args]`, over a program folder with the device "Dev".
class Editor : public ::testing::Test {
protected:
    // The desktop files and the open-request socket of the editor go into the test's folder
    // (once, before the editor first starts).
    void UseTestFolders()
    {
        if (!m_savedEnv.empty())
            return;
        for (const char* name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            m_savedEnv.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        QDir().mkpath(QString::fromStdString(DataHome()));
        QDir().mkpath(QString::fromStdString(RuntimeDir()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(DataHome()));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(RuntimeDir()));
    }
    std::string DataHome() const { return dir.File("data"); }
    std::string RuntimeDir() const { return dir.File("run"); }

    void Start(const QStringList& args = {})
    {
        UseTestFolders();
        m_app = std::make_unique<CKelmTextApp>();
        m_app->InitInstance(args);
        View()->m_deviceDialog = [this] {
            ++deviceDialogs;
            return deviceAnswer;
        };
    }
    void TearDown() override
    {
        if (m_app && Frame()) {
            ScopedMessageHook quiet([](const MessageRequest&) { return QMessageBox::No; });
            m_app.reset();
        }
        for (const auto& [name, value, set] : m_savedEnv) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

    // Starts as `quarn path`; a device dialog (154) during start-up is counted and cancelled.
    void StartWithProject(const std::string& path)
    {
        QObject startUp;
        WhenShown<QDialog>(&startUp, [this](QDialog* d) {
            if (d->objectName() != QLatin1String("154"))
                ADD_FAILURE() << "unanswered modal window " << testcommon::Describe(d).toStdString();
            else
                ++deviceDialogs;
            d->reject();
        });
        UseTestFolders();
        m_app = std::make_unique<CKelmTextApp>();
        m_app->InitInstance({QString::fromStdString(path)});
        View()->m_deviceDialog = [this] {
            ++deviceDialogs;
            return deviceAnswer;
        };
        // What follows reads the project: a start that failed (a modal left open) stops the test
        // where it is called through ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(HasFailure()) << "the editor did not start cleanly";
    }

    std::string WriteProject(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    std::string WriteRichProject(const std::string& name = "rich.kdf")
    {
        CKelmTextDoc doc;
        FillRichProject(doc);
        return WriteProject(name, ProjectFileBytes(doc, 1, 1));
    }

    // The first New, confirmed, so that the canvas exists.
    void FirstNew()
    {
        Command(ID_FILE_NEW)->trigger();
        ASSERT_NE(View()->GetCanvas(), nullptr);
    }

    CMainFrame* Frame() const { return m_app->MainWnd(); }
    CKelmTextView* View() const { return Frame()->GetActiveView(); }
    CKelmTextDoc* Doc() const { return m_app->Document(); }
    CPrjTreeCtrl& Tree() const { return Frame()->GetProjectTree(); }
    QAction* Command(int id) const
    {
        Frame()->Commands()->UpdateAll();
        return Frame()->findChild<QAction*>(QString::number(id));
    }
    bool Enabled(int id) const
    {
        QAction* a = Command(id);
        return a && a->isEnabled();
    }

    // The screen items under "画面": (number, text) in tree order.
    std::vector<std::pair<int, QString>> ScreenItems() const
    {
        std::vector<std::pair<int, QString>> out;
        QTreeWidgetItem* root = Tree().ScreensRoot();
        for (int i = 0; root && i < root->childCount(); ++i)
            out.emplace_back(CPrjTreeCtrl::ItemData(root->child(i)) - CPrjTreeCtrl::kScreenDataOffset, root->child(i)->text(0));
        return out;
    }
    QTreeWidgetItem* ItemByText(const QString& text) const
    {
        const auto found = Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void Click(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(item, nullptr);
        Tree().scrollToItem(item);
        QTest::mouseClick(Tree().viewport(), button, {}, Tree().visualItemRect(item).center());
    }
    const ScreenRecord* Screen(int number) const { return Doc()->FindScreen(number); }

    ProgramDir dir;
    testcommon::ModalGuard modalGuard;  // a modal window nothing answers fails the test
    QObject watch;  // owns the modal-window watches of one test
    int deviceDialogs = 0;
    int deviceAnswer = IDOK;
    std::unique_ptr<CKelmTextApp> m_app;

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_savedEnv;
};

}  // namespace apptest
