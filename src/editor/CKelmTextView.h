#pragma once
// The one view of the main window: owns the screen canvas, the property pages shown one at a
// time below it, the hidden simulator page and the progress dialog of long operations, and
// carries the editing commands with their enabling rules.
#include <QString>
#include <QWidget>

class CCommandActions;
class CKelmTextDoc;
class CPaneCtrl;
class CProgressDlg;
class CTemplateDialog;
class QAction;

// Whether the canvas draws its grid; not stored in the project.
extern int g_bShowGrid;

class CKelmTextView : public QWidget {
    Q_OBJECT
public:
    enum class SaveOutcome { Saved, Cancelled, Failed };

    CKelmTextView(CKelmTextDoc* doc, QWidget* parent);
    ~CKelmTextView() override;

    CKelmTextDoc* GetDocument() const { return m_pDoc; }
    CPaneCtrl* GetCanvas() const { return m_pCanvas; }

    // Registers the view's command handlers and update rules in `actions` (the main frame's,
    // so that its menu and tool bar share the actions). Without a call the view uses a set of
    // its own, parented to the view.
    void AttachCommands(CCommandActions* actions);
    CCommandActions* Commands() const { return m_pActions; }

    // 57600, 57603, 57604.
    void OnFileNew();
    void OnFileSave();
    void OnFileSaveAs();
    SaveOutcome SaveProject();
    // Loads `path` into the project (the silent New first), with the progress dialog, and
    // refreshes canvas, tree and pages. False when the file was refused; the project is then
    // as it was.
    bool OpenProject(const QString& path);

    // Tools 32774..32781.
    void OnTool(int tool);
    void OnToolPicture();
    void OnDeleteElement();  // 32793
    void OnShowGrid();       // 32792
    void OnDeleteScreen();   // 32791
    void OnScreenAttributes(); // 32800
    void OnAlarmList();      // 32790
    void OnSystemSettings(); // 32801
    void OnDevice();         // 32794
    void OnDownloadPort();   // 32802
    void OnDownload();       // 32785
    void OnNewScreen();      // 32782
    void OnCopyScreen();     // 32783

    // Update rules, as the idle update runs them.
    void OnUpdateNeedsCanvas(QAction* action);
    void OnUpdateFuncKeyTool(QAction* action);
    void OnUpdateLineChartTool(QAction* action);
    void OnUpdateDeleteElement(QAction* action);
    void OnUpdateShowGrid(QAction* action);
    void OnUpdateAlarmList(QAction* action);

    // Shows the screen page and hides the element pages.
    void ShowScreenPage();
    // The page of placement tool `tool` (1..8), the screen page for 0.
    QWidget* PageOfTool(int tool) const;

    int m_bSaveCancelled = 0;
    CTemplateDialog* m_pSimulatorDlg = nullptr;
    CPaneCtrl* m_pCanvas = nullptr;
    // The property pages; placeholders until the pages themselves are built.
    QWidget* m_pFuncKeyPage = nullptr;    // 133
    QWidget* m_pBarGraphPage = nullptr;   // 137
    QWidget* m_pDynTextPage = nullptr;    // 135
    QWidget* m_pLampPage = nullptr;       // 141
    QWidget* m_pPicturePage = nullptr;    // 139
    QWidget* m_pRegisterPage = nullptr;   // 136
    QWidget* m_pScreenPage = nullptr;     // 140
    QWidget* m_pStaticTextPage = nullptr; // 134
    QWidget* m_pLineChartPage = nullptr;  // 138
    int m_bSaveAs = 1;
    int m_bNewAsksDevice = 1;
    int m_bCanOpenAlarmList = 1;
    QWidget* m_pAlarmListDlg = nullptr;
    CProgressDlg* m_pProgressDlg = nullptr;

signals:
    // The project was reset, opened or saved: the main frame refreshes its title and tree.
    void ProjectChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutChildren();

    CKelmTextDoc* m_pDoc;
    CCommandActions* m_pActions = nullptr;
    bool m_ownActions = false;
};
