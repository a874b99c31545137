#pragma once
// The main window: menu, tool bar 128, status bar, the left bar with the project tree, and the
// view in the middle. It keeps its size, shows the project path in its title, switches screens
// when the tree asks, and holds what the editor and the download share.
#include "download/CPanelSerial.h"
#include "model/Records.h"

#include <QMainWindow>

#include <array>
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
    // Bits per pixel of the screen.
    int GetColorDepth() const;
    bool HasCanvas() const;

    // The project tree's selection changed.
    void OnTreeSelect();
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
    int m_bTreeClick = 0;
    // The online poll (never started).
    int m_bSimulating = 0;
    int m_nTimerTicks = 0;
    int m_bResetChart = 0;
    std::vector<PollGroup> m_pollGroups;
    QThread* m_pPollThread = nullptr;
    int m_nQueuedKey = -1;
    int m_bAlarmRaised = 0;
    std::array<std::array<unsigned char, 10>, 8> m_alarmSnapshot{};
    std::vector<int> m_alarmStartBit;
    int m_nAlarmFirstRow = 0;
    int m_nPingAddress = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
