// The online poll and the hidden panel commands in the running editor: the poll's timer, worker
// and cycle started as a simulation would start them, against a libmodbus PLC; the page download
// on F4 with its file and range dialogs into a panel on a pseudo-terminal; dialogs 143 and 168;
// pictures of the simulator page and the dialogs.
#include "common/AppFixture.h"
#include "common/DocFields.h"
#include "common/PtyPanel.h"
#include "common/PlcPeer.h"

#include "panel/CPageSetDlg.h"
#include "panel/CPingSetDlg.h"
#include "panel/CPortDlg.h"
#include "panel/CSimulatorDlg.h"
#include "model/CFuncKeyElement.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "platform/TextCodec.h"
#include "widgets/CDataExchange.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

#include <chrono>
#include <fstream>

using namespace apptest;
using namespace std::chrono_literals;

namespace {

class OnlineFrame : public Editor {
protected:
    void SetUp() override
    {
        QDir(QString::fromStdString(dir.Root())).mkpath("Protocol");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_BIN_DIR "/Protocol/ModBus Slave.dll"),
                                QString::fromStdString(dir.Root() + "Protocol/ModBus Slave.dll")));
    }

    // Screen 1: a lamp on coil M3, a register D1 and ENT setting coil M5; screen 2 empty.
    std::string Project()
    {
        CKelmTextDoc doc;
        Fields(doc).m_strDevice = "Dev";
        Fields(doc).m_addrGroups = FixtureTable();
        const int one = 1;
        ProjectBuilder(doc).Screen(one).Targets(1, 2);
        auto* lamp = Put(doc, one, ELEM_LAMP, new CLampElement);
        lamp->m_strGroup = "M";
        lamp->m_strName = "M3";
        auto* reg = Put(doc, one, ELEM_REGISTER, new CRegisterElement);
        reg->m_strGroup = "D";
        reg->m_strName = "D1";
        reg->SetPos(40, 0);
        auto* ent = Put(doc, one, ELEM_FUNCKEY, new CFuncKeyElement);
        ent->SetKeyCode(CSimulatorDlg::kKeyEnt);
        ent->SetFunctionKind(KindOf(KeyFunction::SetCoil));
        ent->m_strGroup = "M";
        ent->m_strName = "M5";
        ent->SetPos(80, 20);
        AddScreen(doc, 2, "S2");
        return WriteProject("online.kdf", ProjectFileBytes(doc, 1, 1));
    }

    // A download into a panel on COM1 leaves the library's entry points in the view.
    void Download()
    {
        PtyPanel panel;
        panel.Bind(1);
        g_nDownloadPort = 1;
        Answers ok;
        Command(CKelmTextView::ID_DOWNLOAD)->trigger();
        ASSERT_EQ(ok.texts, std::vector<QString>{QStringLiteral("组态画面下载完成!")});
    }

    // Waits for the running worker, then lets the window apply what it read.
    void FinishCycle()
    {
        QThread* worker = Frame()->m_pPollThread;
        ASSERT_NE(worker, nullptr);
        ASSERT_TRUE(worker->wait(5000));
        QApplication::processEvents();
    }

    CSimulatorDlg* Simulator() const { return qobject_cast<CSimulatorDlg*>(View()->m_pSimulatorDlg); }
};

TEST_F(OnlineFrame, PollRunsOnItsWorkerAndFeedsTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProject(Project()));
    ASSERT_NE(Simulator(), nullptr);
    EXPECT_EQ(Simulator()->objectName(), QStringLiteral("166"));
    EXPECT_FALSE(Simulator()->isVisible());
    Download();
    ASSERT_NE(View()->StoredEntryPoints(), nullptr);

    CMainFrame* f = Frame();
    PlcPeer plc;
    ASSERT_TRUE(plc.Ready());
    ASSERT_NE(f->m_serial.InitComm(plc.Bind(2), 19200, 8, 0, 1.0f, 300, 2048), 0);
    plc.SetCoil(3, true);
    plc.SetRegister(1, 4321);
    // The simulator's screen switch builds the poll list.
    Simulator()->SwitchToScreen(1);
    ASSERT_EQ(f->m_pollGroups.size(), 2u);

    auto* lamp = static_cast<CLampElement*>(Doc()->GetScreens()[0].elements[0].element);
    auto* reg = static_cast<CRegisterElement*>(Doc()->GetScreens()[0].elements[1].element);
    f->m_bSimulating = 1;
    ASSERT_TRUE(f->StartPollThread());
    FinishCycle();
    EXPECT_EQ(lamp->m_nState, 0);
    EXPECT_EQ(reg->GetText(), "04321");

    // The next tick makes a new worker for the next cycle.
    plc.SetCoil(3, false);
    plc.ClearRequests();
    f->OnTimer(CMainFrame::kPollTimerId);
    FinishCycle();
    EXPECT_EQ(lamp->m_nState, 1);
    EXPECT_EQ(plc.Requests().size(), 2u);

    // A key queued while the alarm display was up reaches the page after the cycle: ENT sets M5.
    f->m_nQueuedKey = 20;
    f->OnTimer(CMainFrame::kPollTimerId);
    FinishCycle();
    EXPECT_EQ(f->m_nQueuedKey, -1);
    QApplication::processEvents();
    EXPECT_TRUE(plc.Coil(5));

    // A new alarm raises the page's alarm display.
    AlarmBlock block;
    block.startAddress = 8;
    block.station = 1;
    block.alarmCount = 2;
    block.hasCoilCmds = 1;
    Fields(*Doc()).m_alarmBlocks.push_back(block);
    f->OnTimer(CMainFrame::kPollTimerId);
    FinishCycle();
    EXPECT_EQ(Simulator()->m_bAlarmMode, 0);
    plc.SetCoil(9, true);
    f->OnTimer(CMainFrame::kPollTimerId);
    FinishCycle();
    EXPECT_EQ(Simulator()->m_bAlarmMode, 1);
    EXPECT_EQ(f->m_bAlarmRaised, 1);

    // Simulation off: the next tick ends the worker, closes the link and stops the timer.
    f->m_bSimulating = 0;
    f->OnTimer(CMainFrame::kPollTimerId);
    EXPECT_EQ(f->m_pPollThread, nullptr);
    EXPECT_FALSE(f->m_serial.IsOpen());
    EXPECT_FALSE(f->m_pollTimer.isActive());
    const int ticks = f->m_nTimerTicks;
    f->OnTimer(CMainFrame::kPollTimerId);
    EXPECT_EQ(f->m_nTimerTicks, ticks + 1);
}

TEST_F(OnlineFrame, ThreadCreationIsTriedABoundedNumberOfTimes)
{
    Start();
    FirstNew();
    CMainFrame* f = Frame();
    int tries = 0;
    f->m_createPollThread = [&](std::function<void()>) -> QThread* {
        ++tries;
        return nullptr;
    };
    EXPECT_FALSE(f->StartPollThread());
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(f->m_pPollThread, nullptr);

    // A finished worker stays until a new one runs: the next tick tries again.
    f->m_createPollThread = {};
    ASSERT_TRUE(f->StartPollThread());
    FinishCycle();
    QThread* finished = f->m_pPollThread;
    f->m_bSimulating = 1;
    int failures = 0;
    f->m_createPollThread = [&](std::function<void()> run) -> QThread* {
        ++tries;
        if (failures++ < 4)
            return nullptr;
        QThread* t = QThread::create(std::move(run));
        t->start();
        return t;
    };
    tries = 0;
    f->OnTimer(CMainFrame::kPollTimerId);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(f->m_pPollThread, finished);
    f->OnTimer(CMainFrame::kPollTimerId);
    EXPECT_EQ(tries, 5);
    EXPECT_NE(f->m_pPollThread, nullptr);
    f->m_bSimulating = 0;
    f->OnTimer(CMainFrame::kPollTimerId);
    EXPECT_EQ(f->m_pPollThread, nullptr);
}

TEST_F(OnlineFrame, F4SendsThePagesWithItsDialogs)
{
    Start();
    PtyPanel panel(PtyPanel::Dialect::Pages);
    ASSERT_TRUE(panel.Ready());
    panel.Bind(1);
    const std::string bin = dir.File("pages.bin");
    {
        std::ofstream out(bin, std::ios::binary);
        for (int i = 0; i < 300; ++i)
            out.put(char(i));
    }
    QAction* f4 = Command(32784);
    ASSERT_NE(f4, nullptr);
    EXPECT_TRUE(f4->isEnabled());
    EXPECT_EQ(f4->shortcut(), QKeySequence(Qt::Key_F4));

    const auto run = [&](const QString& first, const QString& last) {
        AnswerFileDialog(&watch, QString::fromStdString(bin));
        WhenShown<CPageSetDlg>(&watch, [first, last](CPageSetDlg* d) {
            d->Edit(1057)->setText(first);
            d->Edit(1058)->setText(last);
            d->Button(IDOK)->click();
        });
        Answers answers;
        f4->trigger();
        return answers.texts;
    };
    EXPECT_EQ(run("0", "1"), std::vector<QString>{QStringLiteral("正常结束!")});
    ASSERT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x05, 0x10}));
    EXPECT_EQ(panel.Frames()[2][3 + 43], 43);  // page 1: byte 299 of the file
    EXPECT_EQ(Frame()->m_nStartPage, 0);
    EXPECT_EQ(Frame()->m_nEndPage, 1);

    // A panel that keeps refusing: the page three times, then the message; no end frame.
    panel.SetFault(PtyPanel::Fault::Refused, panel.FrameCount() + 1, -1);
    bool shownWithDefaults = false;
    AnswerFileDialog(&watch, QString::fromStdString(bin));
    WhenShown<CPageSetDlg>(&watch, [&](CPageSetDlg* d) {
        shownWithDefaults = d->Edit(1057)->text() == "0" && d->Edit(1058)->text() == "1";
        d->Button(IDOK)->click();
    });
    Answers refused;
    f4->trigger();
    EXPECT_TRUE(shownWithDefaults);  // the range entered last time
    EXPECT_EQ(refused.texts, std::vector<QString>{QStringLiteral("确保正确连接并运行设备!")});
    EXPECT_EQ(panel.Functions(), (std::vector<int>{0x02, 0x05, 0x05, 0x10, 0x02, 0x05, 0x05, 0x05}));
}

TEST_F(OnlineFrame, HiddenCommandsGlyphsAndPing)
{
    Start();
    for (int id : {32786, 32812}) {
        QAction* a = Command(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_TRUE(a->isEnabled()) << id;
        EXPECT_TRUE(a->shortcut().isEmpty()) << id;
        EXPECT_TRUE(Frame()->actions().contains(a)) << id;
    }
    WhenShown<CPingSetDlg>(&watch, [this](CPingSetDlg* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("168"));
        EXPECT_EQ(d->parentWidget(), Frame());  // made without a parent, over the main window
        d->Edit(1143)->setText("1a");
        d->Button(IDOK)->click();
    });
    Command(32812)->trigger();
    EXPECT_EQ(Frame()->m_nPingAddress, 26);

    // No font file in the current folder: the message names it, and no port is opened.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.Root()));
    Answers answers;
    Command(32786)->trigger();
    QDir::setCurrent(saved);
    EXPECT_EQ(answers.texts, std::vector<QString>{QStringLiteral("Hzk16宋.dat\n保存或打开文件出错!")});
}

TEST(PanelDialogs, PageSetReportsTheEndPageFirst)
{
    std::vector<QString> texts;
    ScopedMessageHook hook([&](const MessageRequest& r) {
        texts.push_back(r.text);
        return QMessageBox::Ok;
    });
    int start = 40, end = 40;
    CPageSetDlg dlg(start, end);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("PAGE SET"));
    EXPECT_EQ(dlg.Edit(1057)->text(), "40");
    EXPECT_EQ(dlg.Edit(1058)->text(), "40");
    dlg.Edit(1057)->setText("abc");
    dlg.Edit(1058)->setText("300");
    dlg.Button(IDOK)->click();
    dlg.Edit(1058)->setText("7");
    dlg.Button(IDOK)->click();
    EXPECT_EQ(texts, (std::vector<QString>{CDataExchange::RangeText(0, 255), CDataExchange::NotANumberText()}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(std::pair(start, end), std::pair(40, 40));
    dlg.Edit(1057)->setText("3");
    dlg.Button(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 7));

    CPageSetDlg cancelled(start, end);
    cancelled.show();
    cancelled.Edit(1057)->setText("9");
    cancelled.Button(IDCANCEL)->click();
    EXPECT_EQ(cancelled.result(), IDCANCEL);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 7));
}

TEST(PanelDialogs, PingAddressIsOneHexByte)
{
    struct Case {
        QString text;
        bool closes;
        int stored;
        QString message;
    };
    const Case cases[] = {
        {"FF", true, 255, ""},
        {"ff", true, 255, ""},
        {"", true, 0, ""},
        {"0A", true, 10, ""},
        {"100", false, -1, ""},
        {"G1", false, -1, QStringLiteral("请输入16进制数!")},
        {"12345", false, -1, CDataExchange::TooLongText(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::vector<QString> texts;
        ScopedMessageHook hook([&](const MessageRequest& r) {
            texts.push_back(r.text);
            return QMessageBox::Ok;
        });
        int address = -1;
        CPingSetDlg dlg(address);
        dlg.show();
        dlg.Edit(1143)->setText(c.text);
        dlg.Button(IDOK)->click();
        EXPECT_EQ(!dlg.isVisible(), c.closes);
        EXPECT_EQ(address, c.stored);
        EXPECT_EQ(texts, c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
    }
}

// Pictures for a look by eye, written to the folder named by QUARN_SHOTS when it is set.
TEST(PanelDialogs, ScreenshotsOfTheSimulatorAndThePageDialogs)
{
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    CKelmTextDoc doc;
    auto* text = new CTextElement(false);
    text->SetText(ToGbk(QStringLiteral("温度")));
    text->SetPos(4, 4);
    text->SetSize(32, 16);
    auto* reg = new CRegisterElement;
    reg->SetPos(44, 4);
    reg->SetSize(40, 16);
    auto* lamp = new CLampElement;
    lamp->SetPos(100, 4);
    lamp->SetSize(16, 16);
    ProjectBuilder(doc).Add(ELEM_TEXT, text).Add(ELEM_REGISTER, reg).Add(ELEM_LAMP, lamp);

    CSimulatorDlg page(&doc, nullptr);
    page.show();
    page.OnLButtonDown(560, 70);  // F1 held
    const QPixmap shot = page.grab();
    EXPECT_EQ(shot.size(), QSize(642, 514));
    EXPECT_TRUE(page.m_bF1Down);
    page.OnLButtonUp();
    EXPECT_FALSE(page.m_bF1Down);

    int start = 40, end = 40, ping = 0;
    CPageSetDlg range(start, end);
    range.show();
    CPingSetDlg address(ping);
    address.show();
    address.Edit(1143)->setText("1F");
    const QPixmap rangeShot = range.grab(), pingShot = address.grab();
    EXPECT_EQ(rangeShot.size(), QSize(300, 172));
    EXPECT_EQ(pingShot.size(), QSize(254, 100));
    if (!folder.isEmpty()) {
        shot.save(QDir(folder).filePath("simulator-166.png"));
        rangeShot.save(QDir(folder).filePath("pageset-143.png"));
        pingShot.save(QDir(folder).filePath("pingset-168.png"));
    }
    QApplication::processEvents();  // the F1 press posted its command
}

} // namespace
