#pragma once
// The one view of the main window: owns the screen canvas, the property pages shown one at a
// time below it, the hidden simulator page and the progress dialog of long operations, and
// carries the editing commands with their enabling rules.
#include "editor/CViewUi.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CCommandActions;
class CElement;
class CKelmTextDoc;
class CPaneCtrl;
class CProgressDlg;
class CPropertyDlg;
class CScreenPropDlg;
class CTemplateDialog;
class QAction;
struct ProtocolEntryPoints;
struct ScreenRecord;
struct ViewDownload;

class CKelmTextView : public QWidget {
    Q_OBJECT
public:
    enum class SaveOutcome { Saved, Cancelled, Failed };

    // Command numbers of the view.
    enum Command {
        ID_TOOL_LAMP = 32774,
        ID_TOOL_FUNCKEY = 32775,
        ID_TOOL_STATIC_TEXT = 32776,
        ID_TOOL_DYN_TEXT = 32777,
        ID_TOOL_REGISTER = 32778,
        ID_TOOL_BAR_GRAPH = 32779,
        ID_TOOL_LINE_CHART = 32780,
        ID_TOOL_PICTURE = 32781,
        ID_NEW_SCREEN = 32782,
        ID_COPY_SCREEN = 32783,
        ID_DOWNLOAD = 32785,
        ID_ALARM_LIST = 32790,
        ID_DELETE_SCREEN = 32791,
        ID_SHOW_GRID = 32792,
        ID_DELETE_ELEMENT = 32793,
        ID_DEVICE = 32794,
        ID_SCREEN_ATTRIBUTES = 32800,
        ID_SYSTEM_SETTINGS = 32801,
        ID_DOWNLOAD_PORT = 32802,
        ID_FILE_NEW = 57600,
        ID_FILE_SAVE = 57603,
        ID_FILE_SAVE_AS = 57604,
    };

    // What the screen page shows (label, description, up-key and down-key targets, port).
    struct ScreenPageFields {
        QString label;
        QString description;
        int upScreen = 1;
        int downScreen = 1;
        int port = 0;
    };

    CKelmTextView(CKelmTextDoc* doc, QWidget* parent);
    ~CKelmTextView() override;

    CKelmTextDoc* GetDocument() const { return m_pDoc; }
    CPaneCtrl* GetCanvas() const { return m_pCanvas; }

    // Registers the view's command handlers and update rules in `actions` (the main frame's,
    // so that its menu and tool bar share the actions). Until it is called the view uses a
    // set of its own, parented to the view.
    void AttachCommands(CCommandActions* actions);
    CCommandActions* Commands() const { return m_pActions; }

    // 57600, 57603, 57604.
    void OnFileNew();
    void OnFileSave();
    void OnFileSaveAs();
    SaveOutcome SaveProject();
    // Open after its file dialog, and open by path: New's save question, then the file is read
    // with its progress dialog, and only a file that read well replaces the project (New's
    // reset, then the swap); canvas, tree and pages show it. False when nothing was loaded
    // (the question was cancelled or the file refused: the project stays as it was). Without
    // a canvas the empty project is set up first. The Open command runs the document's clean-up
    // first (BeginOpen); open by path does not.
    bool OpenProject(const QString& path, bool cleanUpFirst = true);

    // Tools 32774..32781: arm placement tool 1..8 of the canvas.
    void OnTool(int tool);
    void OnToolPicture();
    void OnDeleteElement();    // 32793
    void OnShowGrid();         // 32792
    void OnDeleteScreen();     // 32791: deleteScreenRequested, for the tree's handler
    void OnScreenAttributes(); // 32800: screenAttributesRequested, for the tree's handler
    void OnDevice();           // 32794
    void OnSystemSettings();   // 32801
    void OnNewScreen();        // 32782
    void OnCopyScreen();       // 32783

    // The screen-attributes dialog on the current screen, as the tree's double click and its
    // 61209 run it: on OK the screen page takes the dialog's values and the project is marked
    // modified; *itemText is then the text for the tree item. False on Cancel.
    bool RunScreenAttrDialog(QString* itemText);

    // 32785 and 32802, and the compile-error selection of the download (DownloadCommands.cpp).
    void OnDownload();
    void OnDownloadPort();
    void SelectErrorElement(int screenIndex, int elementIndex, int pageKind);
    // What the main frame shares with the download: its character table (3000 bytes and the
    // count), the station byte of the frames and its simulation flag.
    struct DownloadShare {
        char* glyphChars = nullptr;
        int* glyphCount = nullptr;
        const int* station = nullptr;
        const int* simulating = nullptr;
    };
    DownloadShare m_downloadShare;
    // The library entry points and alarm offsets a download leaves behind.
    std::shared_ptr<ViewDownload> m_pDownload;
    // The entry points the last download stored; null before any download.
    const ProtocolEntryPoints* StoredEntryPoints() const;

    // Update rules, as the idle update runs them.
    bool HasCanvas() const { return m_pCanvas != nullptr; }
    bool CanPlaceFuncKey() const;
    bool CanPlaceLineChart() const;
    bool HasSelectedElement() const;
    // Writes the working list back (the alarm list's update) and tells whether the alarm list
    // could open.
    bool UpdateAlarmList();

    // Pages. The screen page is shown when no element is selected.
    void ShowScreenPage();
    void HideElementPages();
    void FillScreenPage(const ScreenRecord& screen);
    const ScreenPageFields& ScreenPage() const { return m_screenPage; }
    // The page of placement tool `tool` (1..8), the screen page for 0.
    CPropertyDlg* PageOfTool(int tool) const;
    // The title of the main window: string 61227, "-" and the project path.
    QString TitleText() const;
    void UpdateTitle();

    // The progress dialog (template 204) of a save, an open or a download.
    bool OpenProgress(int titleId, int textId);
    void CloseProgress();

    // Replaces the device dialog (tests, or a frame without the devices): returns IDOK or
    // IDCANCEL and leaves the file-scope choices as the dialog would.
    std::function<int()> m_deviceDialog;

    int m_bSaveCancelled = 0;
    QWidget* m_pSimulatorDlg = nullptr;
    CPaneCtrl* m_pCanvas = nullptr;
    // The property pages, built from their templates as child dialogs: the screen page (140)
    // and the page of each placement tool (ElementTools.h), indexed by tool.
    CScreenPropDlg* m_pScreenPage = nullptr;
    std::array<CPropertyDlg*, 9> m_pElementPages{};
    int m_bSaveAs = 1;
    int m_bNewAsksDevice = 1;
    int m_bCanOpenAlarmList = 1;
    QWidget* m_pAlarmListDlg = nullptr;
    CProgressDlg* m_pProgressDlg = nullptr;

signals:
    // The canvas and the pages exist (the first New or Open).
    void canvasCreated();
    // Commands 32791 and 32800, which the project tree carries out.
    void deleteScreenRequested();
    void screenAttributesRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The device dialog and the view's stores after its OK.
    void RunDeviceDialog();
    // Runs a dialog whose stores mark nothing themselves: in an open project, what they change in
    // the file marks it (before the first project there is nothing to mark).
    void RunMarkingFileChanges(const std::function<void()>& run);
    // A key event `watched` sees is the canvas's: sent to the canvas, or to the view itself.
    bool IsCanvasKey(QObject* watched) const;
    void RegisterCommands();
    void ConnectDocument();
    void CreateWorkspace();
    // The first New and the first Open: canvas, pages and tree for the document's one screen.
    void CreateFirstProject();
    // New's question 61212 when the project was modified; false when the command stops.
    bool AskSaveChanges();
    void ShowCurrentScreen();
    void LayoutChildren();
    bool WriteProjectFile(const QString& path);
    // The save dialog; empty when cancelled.
    QString AskSavePath();
    QList<CPropertyDlg*> ElementPages() const;
    // Shows the page of the element's kind and binds the element to it: loaded (a click or a
    // placement), or only shown as it is.
    void ShowElementPage(int kind, CElement* element, bool load = true);

    CKelmTextDoc* m_pDoc;
    CCommandActions* m_pActions = nullptr;
    CViewUi m_ui;
    ScreenPageFields m_screenPage;
};
