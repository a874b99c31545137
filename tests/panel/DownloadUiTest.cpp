// The download commands in the running editor: the port dialog 152, a download into a panel on
// a pseudo-terminal with its progress and messages, and a refused binding selecting its element.
#include "common/AppFixture.h"
#include "common/DocFields.h"
#include "common/PtyPanel.h"
#include "panel/CPortDlg.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "platform/TextCodec.h"
#include "widgets/CProgressDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <chrono>

using namespace apptest;
using namespace std::chrono_literals;

namespace {

constexpr int ID_DOWNLOAD = CKelmTextView::ID_DOWNLOAD;
constexpr int ID_DOWNLOAD_PORT = CKelmTextView::ID_DOWNLOAD_PORT;

// What a message box saw of the editor when it was shown.
struct Shown {
    QString text;
    bool progressOpen = false;
    int progressValue = -1, progressMax = -1;
    QString progressCaption, progressText;
    int currentScreen = 0;
};

class DownloadUi : public Editor {
protected:
    void SetUp() override
    {
        QDir(QString::fromStdString(dir.Root())).mkpath("Protocol");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_BIN_DIR "/Protocol/ModBus Slave.dll"),
                                QString::fromStdString(dir.Root() + "Protocol/ModBus Slave.dll")));
        ASSERT_TRUE(panel.Ready());
        panel.Bind(1);
        g_nDownloadPort = 1;
    }

    // Screen 1: a text, a settable register and a lamp; screen 2 "报警": a text and a lamp.
    std::string Project(const std::string& comPort = "COM1")
    {
        CKelmTextDoc doc;
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = FixtureTable();
        Fields(doc).m_strComPort = comPort;
        const int one = 1;
        auto* text = Put(doc, one, ELEM_TEXT, new CTextElement(false));
        text->SetText(ToGbk(QStringLiteral("温度")));
        auto* reg = Put(doc, one, ELEM_REGISTER, new CRegisterElement);
        reg->m_strGroup = "D";
        reg->m_strName = "D1";
        reg->SetSettable(1);
        reg->SetPos(40, 0);
        auto* lamp = Put(doc, one, ELEM_LAMP, new CLampElement);
        lamp->m_strGroup = "M";
        lamp->m_strName = "M3";
        lamp->SetPos(80, 0);
        const int two = AddScreen(doc, 2, ToGbk(QStringLiteral("报警")));
        Put(doc, two, ELEM_TEXT, new CTextElement(false))->SetText("B");
        auto* other = Put(doc, two, ELEM_LAMP, new CLampElement);
        other->m_strGroup = "M";
        other->m_strName = "M4";
        other->SetPos(20, 20);
        return WriteProject("project.kdf", ProjectFileBytes(doc, 1, 1));
    }

    // Triggers the download; every message box is answered with OK and recorded with the state
    // of the editor at that moment.
    std::vector<Shown> Download()
    {
        std::vector<Shown> shown;
        ScopedMessageHook hook([&](const MessageRequest& r) {
            Shown s;
            s.text = r.text;
            if (CProgressDlg* p = View()->m_pProgressDlg) {
                s.progressOpen = p->isVisible();
                s.progressValue = p->m_progress->value();
                s.progressMax = p->m_progress->maximum();
                s.progressCaption = p->windowTitle();
                s.progressText = p->m_stText->text();
            }
            s.currentScreen = Doc()->GetCurrentScreen();
            shown.push_back(s);
            return QMessageBox::Ok;
        });
        EXPECT_TRUE(Enabled(ID_DOWNLOAD));
        Command(ID_DOWNLOAD)->trigger();
        EXPECT_EQ(View()->m_pProgressDlg, nullptr);
        return shown;
    }

    PtyPanel panel;
};

} // namespace

TEST_F(DownloadUi, CommandsBeforeTheFirstProject)
{
    Start();
    EXPECT_FALSE(Enabled(ID_DOWNLOAD));
    EXPECT_TRUE(Enabled(ID_DOWNLOAD_PORT));
    // A port chosen before any project marks nothing: the first project starts unmarked.
    WhenShown<QDialog>(&watch, [](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("1115"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(4);
        d->accept();
    });
    Command(ID_DOWNLOAD_PORT)->trigger();
    EXPECT_EQ(g_nDownloadPort, 5);
    EXPECT_FALSE(Doc()->IsModified());
    ASSERT_NO_FATAL_FAILURE(FirstNew());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DownloadUi, ProjectDownloadsIntoThePanel)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProject(Project()));
    const std::vector<Shown> shown = Download();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("组态画面下载完成!"));
    EXPECT_FALSE(shown[0].progressOpen);  // closed before the message
    // Start, 2 data frames, 16 header frames, end.
    ASSERT_TRUE(panel.WaitFrames(20, 2s));
    EXPECT_EQ(panel.FrameCount(), 20);
    EXPECT_EQ(panel.BadFrames(), 0);
    // The table of the two characters is the main frame's.
    EXPECT_EQ(Frame()->m_nGlyphCount, 2);
    EXPECT_EQ(QByteArray(Frame()->m_glyphChars.data(), 4), QByteArray(ToGbk(QStringLiteral("温度")).c_str()));

    // A reply spoiled at the eighth frame: the bar stands at the seven frames acknowledged of 18.
    panel.Reset();
    panel.SetFault(PtyPanel::Fault::BadCrc, 8);
    const std::vector<Shown> failed = Download();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].text, LoadStr(61213));
    EXPECT_TRUE(failed[0].progressOpen);
    EXPECT_EQ(failed[0].progressCaption, QStringLiteral("组态数据下载"));
    EXPECT_EQ(failed[0].progressText, QStringLiteral("正在下载数据..."));
    EXPECT_EQ(failed[0].progressMax, 18);
    EXPECT_EQ(failed[0].progressValue, 7);
    ASSERT_TRUE(panel.WaitFrames(10, 2s));
    EXPECT_EQ(panel.Frames().back(), (PtyPanel::Bytes{1, 0x10, 1, 0xEC}));

    // And the next one works; a running simulation disables the command.
    panel.Reset();
    EXPECT_EQ(Download().at(0).text, QStringLiteral("组态画面下载完成!"));
    Frame()->m_bSimulating = 1;
    EXPECT_FALSE(Enabled(ID_DOWNLOAD));
    Frame()->m_bSimulating = 0;
}

TEST_F(DownloadUi, RefusedBindingSelectsItsElement)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProject(Project()));
    ASSERT_EQ(Doc()->GetCurrentScreen(), 1);
    // The device lost the lamp's element since it was bound.
    auto* lamp = static_cast<CLampElement*>(Doc()->GetScreens().at(1).elements.at(1).element);
    EXPECT_EQ(lamp->m_strName, "M4") << lamp->m_strGroup;
    lamp->m_strName = "M99";
    const std::vector<Shown> shown = Download();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("报警上的灯地址有错!"));
    EXPECT_EQ(shown[0].currentScreen, 1);  // the message comes first
    EXPECT_FALSE(panel.WaitFrames(1, 100ms));

    // Screen 2 is current, in the tree too, with its lamp selected and shown on the lamp page.
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    ASSERT_NE(Tree().currentItem(), nullptr);
    EXPECT_EQ(Tree().currentItem()->text(0), QStringLiteral("报警"));
    const std::vector<ElementRef>& list = Doc()->GetCurrentElements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].element->m_bSelected, 1);
    EXPECT_EQ(list[0].element->m_bSelected, 0);
    EXPECT_EQ(View()->GetCanvas()->m_nSelected, 2);
    CPropertyDlg* lampPage = View()->PageOfTool(CPaneCtrl::TOOL_LAMP);
    ASSERT_NE(lampPage, nullptr);
    EXPECT_TRUE(lampPage->isVisible());
    EXPECT_EQ(lampPage->BoundElement(), list[1].element);
    
}

// The error selection shows the refused register as it is: its empty binding is not filled
// with the first element, the project stays unmarked and the next download refuses it again.
TEST_F(DownloadUi, AnEmptyBindingIsRefusedUntilTheUserBindsIt)
{
    CKelmTextDoc doc;
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_addrGroups = FixtureTable();
    Put(doc, 1, ELEM_TEXT, new CTextElement(false))->SetText("T");
    auto* unbound = Put(doc, 1, ELEM_REGISTER, new CRegisterElement);
    unbound->SetPos(40, 0);
    unbound->m_strType = ToGbk(QStringLiteral("16位字元件"));
    unbound->m_nWidth = 16;
    ASSERT_NO_FATAL_FAILURE(StartWithProject(WriteProject("unbound.kdf", ProjectFileBytes(doc, 1, 1))));
    ASSERT_FALSE(Doc()->IsModified());
    const std::string saved = ProjectFileBytes(*Doc(), 1, 1, false);

    CPropertyDlg* page = View()->PageOfTool(CPaneCtrl::TOOL_REGISTER);
    ASSERT_NE(page, nullptr);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::vector<Shown> shown = Download();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("画面1上的寄存器地址有错!"));
        EXPECT_EQ(panel.FrameCount(), 0);

        const std::vector<ElementRef>& list = Doc()->GetCurrentElements();
        ASSERT_EQ(list.size(), 2u);
        auto* reg = static_cast<CRegisterElement*>(list[1].element);
        EXPECT_EQ(reg->m_bSelected, 1);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->BoundElement(), reg);
        EXPECT_EQ(reg->m_strGroup, "");
        EXPECT_EQ(reg->m_strName, "");
        EXPECT_EQ(page->Combo(1212)->currentText(), QString());
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(ProjectFileBytes(*Doc(), 1, 1, false), saved);
    }

    // Bound by the user, it downloads.
    auto* reg = static_cast<CRegisterElement*>(Doc()->GetCurrentElements().at(1).element);
    reg->m_strGroup = "D";
    reg->m_strName = "D1";
    EXPECT_EQ(Download().at(0).text, QStringLiteral("组态画面下载完成!"));
}

TEST_F(DownloadUi, PortDialogOffersThe32Ports)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProject(Project("COM7")));
    struct Step {
        std::function<void(CKelmTextDoc&)> before;
        QString shown;  // the entry selected on opening, "" for none
        int choose;     // index to choose, -1 none
        bool ok;
    };
    int dialogs = 0;
    const auto run = [&](const Step& step) {
        if (step.before)
            step.before(*Doc());
        WhenShown<QDialog>(&watch, [&](QDialog* d) {
            ++dialogs;
            EXPECT_EQ(d->objectName(), QStringLiteral("152"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("选择通信口"));
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("1115"));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->count(), 32);
            EXPECT_EQ(combo->itemText(0), QStringLiteral("COM1"));
            EXPECT_EQ(combo->itemText(31), QStringLiteral("COM32"));
            EXPECT_EQ(combo->currentIndex() < 0 ? QString() : combo->currentText(), step.shown);
            if (step.choose >= 0)
                combo->setCurrentIndex(step.choose);
            if (step.ok)
                d->accept();
            else
                d->reject();
        });
        Command(ID_DOWNLOAD_PORT)->trigger();
    };

    std::vector<CDocumentEvents::Part> reports;
    QObject listener;
    QObject::connect(&Doc()->Events(), &CDocumentEvents::settingsChanged, &listener,
                     [&reports](CDocumentEvents::Part p) { reports.push_back(p); });

    // The opened project's port is shown; the download port takes it when it is confirmed.
    EXPECT_EQ(Fields(*Doc()).m_nComPort, 7);
    run({{}, QStringLiteral("COM7"), -1, false});
    EXPECT_EQ(g_nDownloadPort, 1);
    run({{}, QStringLiteral("COM7"), -1, true});
    EXPECT_EQ(g_nDownloadPort, 7);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(reports.empty());
    run({{}, QStringLiteral("COM7"), 11, true});
    EXPECT_TRUE(Doc()->IsModified()) << "the project file keeps the port";
    EXPECT_EQ(reports, std::vector<CDocumentEvents::Part>{CDocumentEvents::Part::SerialSettings});
    EXPECT_EQ(Fields(*Doc()).m_strComPort, "COM12");
    EXPECT_EQ(g_nDownloadPort, 12);
    EXPECT_EQ(Fields(*Doc()).m_nComPort, 12);
    run({{}, QStringLiteral("COM12"), 4, false});
    EXPECT_EQ(Fields(*Doc()).m_strComPort, "COM12");
    EXPECT_EQ(g_nDownloadPort, 12);
    // A name none of the entries has selects nothing; confirming keeps both.
    run({[](CKelmTextDoc& d) { Fields(d).m_strComPort = "COM40"; }, QString(), -1, true});
    EXPECT_EQ(Fields(*Doc()).m_strComPort, "COM40");
    EXPECT_EQ(g_nDownloadPort, 12);
    // No name: the number chooses, held within COM1..COM32.
    for (const auto& [number, entry] : {std::pair{5, "COM5"}, std::pair{40, "COM32"}, std::pair{0, "COM1"}, std::pair{-3, "COM1"}})
        run({[number = number](CKelmTextDoc& d) {
                 Fields(d).m_strComPort.clear();
                 Fields(d).m_nComPort = number;
             },
             QString::fromLatin1(entry), -1, false});
    EXPECT_EQ(dialogs, 9);

    // The download goes to the port confirmed.
    panel.Bind(12);
    Fields(*Doc()).m_strComPort = "COM12";
    EXPECT_EQ(Download().at(0).text, QStringLiteral("组态画面下载完成!"));
    EXPECT_TRUE(panel.WaitFrames(20, 2s));
    unsetenv("QUARN_COM12");
}
