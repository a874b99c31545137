// The main window's online poll (timer 1, its worker and the cycle) and its hidden panel
// commands 32784, 32786 and 32812.
#include "app/CMainFrame.h"

#include "panel/CSimulatorDlg.h"
#include "panel/PanelCommands.h"
#include "editor/CKelmTextView.h"
#include "editor/CPaneCtrl.h"
#include "model/CKelmTextDoc.h"

#include <QMetaObject>
#include <QThread>
#include <QTimerEvent>

namespace {

// Returns a started thread that the caller owns, or null. A short run may be over before the check
// below, so a finished thread counts as started too.
QThread* StartWorker(std::function<void()> run)
{
    QThread* thread = QThread::create(std::move(run));
    thread->start(QThread::LowPriority);
    // A thread that could not be made is neither running nor finished.
    if (!thread->isRunning() && !thread->isFinished()) {
        delete thread;
        return nullptr;
    }
    return thread;
}

} // namespace

void CMainFrame::timerEvent(QTimerEvent* event)
{
    // Qt chooses timer ids at run time, so the poll timer's id is mapped to the fixed 1 that
    // OnTimer expects.
    const int id = event->timerId() == m_pollTimer.timerId() ? kPollTimerId : event->timerId();
    if (!OnTimer(id))
        QMainWindow::timerEvent(event);
}

bool CMainFrame::OnTimer(int id)
{
    // Counts ticks of other timers too; ApplyPollResult passes the count on with the polled
    // values.
    ++m_nTimerTicks;
    if (id != kPollTimerId)
        return false;
    if (m_bSimulating) {
        // A tick that finds the worker still busy is skipped, so cycles never overlap. The first
        // worker is not created here: without one, the tick does nothing.
        if (!m_pPollThread || m_pPollThread->isRunning())
            return true;
        StartPollThread();
        return false;
    }
    if (!m_pPollThread)
        return true;
    // Polling was switched off. The worker is waited for first because it may be using m_serial;
    // only then is the port closed.
    StopPollThread();
    m_serial.Close();
    m_pollTimer.stop();
    return false;
}

bool CMainFrame::StartPollThread()
{
    if (m_pPollThread && m_pPollThread->isRunning())
        return false;
    // Taken here, while no worker runs: the worker itself reads no document.
    m_pollInput = MakePollCycleInput(*m_pDoc, m_pView ? m_pView->StoredEntryPoints() : nullptr);
    // Must be cleared before the thread starts, or a stop left over from StopPollThread would
    // reach the new cycle.
    m_bStopPoll = false;
    for (int attempt = 0; attempt < kPollThreadTries; ++attempt) {
        auto run = [this] { OnlineThreadProc(this); };
        QThread* thread = m_createPollThread ? m_createPollThread(run) : StartWorker(run);
        if (!thread)
            continue;
        // The check at the top has shown that the old worker no longer runs; destroying a running
        // QThread would abort the program.
        delete m_pPollThread;
        m_pPollThread = thread;
        return true;
    }
    return false;
}

void CMainFrame::StopPollThread()
{
    if (!m_pPollThread)
        return;
    // The flag is what reaches the cycle, through PollOnce; quit() only ends an event loop. wait()
    // blocks the caller until the cycle returns, and a result queued by then is still delivered
    // afterwards.
    m_bStopPoll = true;
    m_pPollThread->quit();
    m_pPollThread->wait();
    delete m_pPollThread;
    m_pPollThread = nullptr;
}

void CMainFrame::OnlineThreadProc(CMainFrame* frame)
{
    PollCycleResult result = frame->PollOnce();
    // Runs on the worker, so the result is queued to the frame's thread, where document and
    // widgets may be touched.
    QMetaObject::invokeMethod(
        frame, [frame, result = std::move(result)] { frame->ApplyPollResult(result); }, Qt::QueuedConnection);
}

PollCycleResult CMainFrame::PollOnce()
{
    std::vector<PollGroup> requests;
    {
        // The lock covers only the copy. Holding it through the serial exchange would block
        // whoever edits the list for a whole cycle.
        std::lock_guard guard(m_pollLock);
        requests = m_pollGroups;
    }
    return RunPollCycle(m_pollInput, requests, m_serial, &m_serialLock, m_alarmSnapshot, m_alarmStartBit, &m_bStopPoll);
}

void CMainFrame::ApplyPollResult(const PollCycleResult& result)
{
    if (m_pDoc && ApplyPolledValues(*m_pDoc, result.values, m_nTimerTicks, m_bResetChart != 0))
        if (CPaneCtrl* canvas = m_pView ? m_pView->GetCanvas() : nullptr)
            canvas->update();
    // A chart reset applies to one result only, even one from a cycle that ended early; such a
    // cycle skips the alarm and key steps below.
    m_bResetChart = 0;
    if (result.ended)
        return;

    auto* simulator = m_pView ? qobject_cast<CSimulatorDlg*>(m_pView->m_pSimulatorDlg) : nullptr;
    if (result.alarmScanned) {
        // Each scan clears the flag; it is set again only when an alarm rose and the simulator was
        // not yet in alarm mode.
        m_bAlarmRaised = 0;
        if (result.alarmRose && !(simulator && simulator->m_bAlarmMode)) {
            if (simulator)
                simulator->m_bAlarmMode = 1;
            m_bAlarmRaised = 1;
        }
    }
    const int key = m_nQueuedKey;
    if (key >= 1 && key <= 24) {
        // The key is taken out of the queue even without a simulator, so it cannot fire later.
        // Values outside 1 to 24 stay untouched.
        m_nQueuedKey = onlinepoll::kQueuedKeyNone;
        if (simulator)
            simulator->PostCommand(QueuedKeyCommand(key));
    }
}

void CMainFrame::ConnectSimulator()
{
    auto* simulator = m_pView ? qobject_cast<CSimulatorDlg*>(m_pView->m_pSimulatorDlg) : nullptr;
    if (!simulator)
        return;
    SimulatorLinks links;
    // The links point at members of this window, so it must outlive their use.
    links.serial = &m_serial;
    links.serialLock = &m_serialLock;
    links.pollLock = &m_pollLock;
    links.pollGroups = &m_pollGroups;
    links.queuedKey = &m_nQueuedKey;
    links.alarmFirstRow = &m_nAlarmFirstRow;
    links.activeAlarms = &m_activeAlarms;
    // A local copy lets the lambdas capture the view pointer itself instead of this.
    CKelmTextView* view = m_pView;
    links.entryPoints = [view] { return view->StoredEntryPoints(); };
    links.invalidateCanvas = [view] {
        if (CPaneCtrl* canvas = view->GetCanvas())
            canvas->update();
    };
    links.selectErrorElement = [view](int screen, int element, int kind) { view->SelectErrorElement(screen, element, kind); };
    simulator->SetLinks(std::move(links));
}

void CMainFrame::OnDownloadBinFile()
{
    RunPageDownloadCommand(m_nStartPage, m_nEndPage, this);
}

void CMainFrame::OnDownloadGlyphs()
{
    // Passes the whole 3000-byte table, not just the part in use.
    RunGlyphExchangeCommand(m_glyphChars.data(), m_glyphChars.size());
}

void CMainFrame::OnPingSet()
{
    RunPingSetCommand(m_nPingAddress);
}
