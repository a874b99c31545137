#pragma once
// The main window: menu, tool bar 128, status bar, the left bar with the project tree, and the
// view in the middle. It keeps its size, shows the project path in its title, switches screens
// when the tree asks, and holds what the editor and the download share.
#include "download/CPanelSerial.h"
#include "download/OnlinePoll.h"
#include "model/Records.h"

#include <QBasicTimer>
#include <QMainWindow>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CCommandActions;
class CCoolBar;
class CCoolTabCtrl;
class CKelmTextDoc;
class CKelmTextView;
class CPrjTreeCtrl;
class QStatusBar;
class QThread;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Window size in units of 1/96 inch.
    static constexpr int kWidthUnits = 778;
    static constexpr int kClientHeightUnits = 570;
    static constexpr int kGlyphBytes = 3000;

    explicit CMainFrame(CKelmTextDoc* doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // n units in pixels at `dpiY` dots per inch (truncating); the vertical value serves widths too.
    static int Units(int n, int dpiY);
    // The screen's vertical dots per inch.
    int LogPixelsY() const;
    // Sets the window's fixed size: 778 units wide, a client area 570 units high below the menu.
    void ApplyFixedSize();
    // string 61227, "-" and the project path.
    QString FrameTitle() const;
    void UpdateTitle();

    CKelmTextDoc* GetActiveDocument() const { return m_pDoc; }
    CKelmTextView* GetActiveView() const { return m_pView; }
    CPrjTreeCtrl& GetProjectTree() { return *m_wndProjectTree; }
    CCommandActions* Commands() const { return m_pActions; }
    CCoolBar* DockBar() const { return m_wndDockBar; }
    CCoolTabCtrl* TabCtrl() const { return m_wndTabCtrl; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QStatusBar* StatusBar() const { return m_wndStatusBar; }
    bool HasCanvas() const;

    // The project tree's selection changed; `byClick` when a left click in the tree changed it
    // (only a click opens the address table).
    void OnTreeSelect(bool byClick = false);
    void OnHelpContents();
    // The address-table node: device information first when no device is named.
    void OpenAddressTable();

    // The glyph table of the download: m_nGlyphCount = 0 and every byte of m_glyphChars = 0.
    void ClearGlyphTable();

    // Members the editor and the download share.
    CPanelSerial m_serial;
    std::string m_strAppDir;  // ends in "/"
    int m_nGlyphCount = 0;
    std::array<char, kGlyphBytes> m_glyphChars{};
    int m_nEndPage = 40;
    int m_nStartPage = 40;
    int m_nStation = 1;
    // The online poll (MainFrameOnline.cpp). Nothing starts it: a start would open m_serial,
    // set m_bSimulating, start m_pollTimer and create the first worker with StartPollThread.
    static constexpr int kPollTimerId = 1;
    static constexpr int kPollThreadTries = 3;
    int m_bSimulating = 0;
    int m_nTimerTicks = 0;
    int m_bResetChart = 0;
    std::vector<PollGroup> m_pollGroups;
    std::mutex m_pollLock;      // the poll-list lock
    std::mutex m_serialLock;    // one exchange at a time on m_serial (poll worker, simulator keys)
    QThread* m_pPollThread = nullptr;
    std::atomic<int> m_nQueuedKey{-1};
    std::atomic<int> m_bAlarmRaised{0};
    std::atomic<bool> m_bStopPoll{false};
    AlarmSnapshot m_alarmSnapshot{};
    std::vector<int> m_alarmStartBit;
    int m_nAlarmFirstRow = 0;
    std::vector<std::string> m_activeAlarms;
    PollCycleInput m_pollInput;  // what the running worker reads besides the poll list
    QBasicTimer m_pollTimer;     // timer 1
    // Makes and starts a worker on `run`; null when the thread could not be created.
    std::function<QThread*(std::function<void()> run)> m_createPollThread;
    int m_nPingAddress = 0;

    // Timer `id` (1 is the poll's); false when the message is to get the default processing.
    bool OnTimer(int id);
    // A new worker for one cycle, at most kPollThreadTries attempts; the finished worker it
    // replaces is deleted only once the new one runs. False (nothing changed) otherwise.
    bool StartPollThread();
    static void OnlineThreadProc(CMainFrame* frame);
    // One cycle on the worker: the poll list copied under its lock, exchanged and decoded.
    PollCycleResult PollOnce();
    // On the user-interface thread: the values into the elements, the alarm display, the queued key.
    void ApplyPollResult(const PollCycleResult& result);
    // The simulator page's links to this window and the view.
    void ConnectSimulator();
    // Ends the worker, if one exists, and waits for it.
    void StopPollThread();

    // Commands 32784 (F4), 32786 and 32812.
    void OnDownloadBinFile();
    void OnDownloadGlyphs();
    void OnPingSet();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateBars();
    void RegisterCommands();

    CKelmTextDoc* m_pDoc;
    CKelmTextView* m_pView = nullptr;
    CCommandActions* m_pActions = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    CCoolBar* m_wndDockBar = nullptr;
    CCoolTabCtrl* m_wndTabCtrl = nullptr;
    CPrjTreeCtrl* m_wndProjectTree = nullptr;
};
