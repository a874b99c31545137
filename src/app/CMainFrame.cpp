#include "app/CMainFrame.h"

#include "app/CCoolBar.h"
#include "app/CCoolTabCtrl.h"
#include "app/CKelmTextApp.h"
#include "app/CPrjTreeCtrl.h"
#include "devices/CAddrTableDlg.h"
#include "devices/CDeviceInfoDlg.h"
#include "editor/CKelmTextView.h"
#include "editor/ElementTools.h"
#include "model/CKelmTextDoc.h"
#include "res/DialogTemplate.h"
#include "res/MenuResource.h"
#include "res/StringTable.h"
#include "res/ToolIcons.h"
#include "widgets/CCommandActions.h"
#include "widgets/MessageBox.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int ID_HELP_CONTENTS = 32845;
constexpr int kDockBarId = 123;
constexpr int kTabCtrlId = 125;

// The widest property page in pixels: the view below the canvas never gets narrower.
int WidestPageWidth()
{
    int widest = 0;
    auto take = [&widest](int number) {
        if (const DialogTemplate* t = FindTemplate(number))
            widest = std::max(widest, DluToPixels(t->cx));
    };
    for (const ElementTool& tool : kElementTools)
        take(tool.page);
    take(kScreenPageTemplate);
    return widest;
}

QScreen* ScreenOf(const QWidget* w)
{
    QScreen* s = w->screen();
    return s ? s : QGuiApplication::primaryScreen();
}

}  // namespace

CMainFrame::CMainFrame(CKelmTextDoc* doc, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_pDoc(doc)
{
    setObjectName(QStringLiteral("128"));
    // Message boxes and dialogs made without a parent open over this window.
    SetMainWindow(this);
    setWindowIcon(QIcon(QPixmap::fromImage(AppIcon())));
    setAcceptDrops(true);
    m_pActions = new CCommandActions(this);

    CreateBars();

    m_pView = new CKelmTextView(doc, this);
    // The left bar's separator stops where the widest property page still fits beside it.
    m_pView->setMinimumWidth(WidestPageWidth());
    setCentralWidget(m_pView);
    m_pView->AttachCommands(m_pActions);
    m_pView->m_downloadShare = {m_glyphChars.data(), &m_nGlyphCount, &m_nStation, &m_bSimulating};
    connect(m_pView, &CKelmTextView::canvasCreated, this, [this] {
        m_wndProjectTree->SetItemColor(m_wndProjectTree->ScreensRoot(), CPrjTreeCtrl::kBlack);
        m_wndProjectTree->SetItemColor(m_wndProjectTree->AddrTableRoot(), CPrjTreeCtrl::kBlack);
        m_wndProjectTree->ShowScreens(false);
        ConnectSimulator();
    });
    connect(m_pView, &CKelmTextView::deleteScreenRequested, m_wndProjectTree, &CPrjTreeCtrl::OnDeleteScreen);
    connect(m_pView, &CKelmTextView::screenAttributesRequested, m_wndProjectTree, &CPrjTreeCtrl::OnScreenAttributes);
    if (m_pDoc)
        connect(&m_pDoc->Events(), &CDocumentEvents::projectReset, this, &CMainFrame::ClearGlyphTable);
    RegisterCommands();

    // A tenth of the screen from the top-left corner, at the fixed size.
    if (QScreen* s = ScreenOf(this))
        move(s->geometry().left() + s->geometry().width() / 10, s->geometry().top() + s->geometry().height() / 10);
    ApplyFixedSize();
    UpdateTitle();

    // What the framework does at idle time: command states, the bar's close area, the title.
    m_pActions->UpdateWhenIdle();
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            m_wndDockBar->OnUpdateCmdUI();
            UpdateTitle();
        });
    m_pActions->UpdateAll();
}

CMainFrame::~CMainFrame()
{
    StopPollThread();
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

void CMainFrame::CreateBars()
{
    // Menu 128 and its accelerators.
    if (const Menu* menu = FindMenu(128))
        m_pActions->BuildMenuBar(*menu, menuBar());

    // Tool bar 128: flat, not movable, no docking.
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("59392"));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    if (const ::ToolBar* bar = FindToolBar(128))
        m_pActions->BuildToolBar(*bar, m_wndToolBar);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    // One pane: the command prompts.
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("59393"));
    m_wndStatusBar->setSizeGripEnabled(false);
    setStatusBar(m_wndStatusBar);

    // The left bar, its tab strip and the project tree on the one tab.
    m_wndDockBar = new CCoolBar(LoadStr(kStrDockingWindow), this, QSize(120, 260), true, kDockBarId);
    m_wndTabCtrl = new CCoolTabCtrl(CCoolTabCtrl::kStyleBottom, QRect(0, 0, 100, 100), m_wndDockBar, kTabCtrlId);
    m_wndDockBar->setWidget(m_wndTabCtrl);
    m_wndProjectTree = new CPrjTreeCtrl(this, m_wndTabCtrl);
    m_wndProjectTree->setGeometry(0, 0, 50, 50);
    m_wndTabCtrl->AddTab(m_wndProjectTree, LoadStr(kStrProject));
    m_wndTabCtrl->UpdateLayout();
    m_wndProjectTree->ResetItems();
    connect(m_wndProjectTree, &CPrjTreeCtrl::TreeSelect, this, &CMainFrame::OnTreeSelect, Qt::DirectConnection);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndDockBar);
    resizeDocks({m_wndDockBar}, {m_wndDockBar->DefaultSize().width()}, Qt::Horizontal);
}

void CMainFrame::RegisterCommands()
{
    CKelmTextApp* app = AfxGetApp();
    auto always = [](QAction* a) { a->setEnabled(true); };
    // New belongs to the view; both are always enabled.
    m_pActions->SetUpdate(ID_FILE_NEW, always);
    m_pActions->SetUpdate(ID_FILE_OPEN, always);
    if (app) {
        m_pActions->SetHandler(ID_FILE_OPEN, [app] { app->OnFileOpen(); });
        m_pActions->SetHandler(ID_APP_ABOUT, [app] { app->OnAppAbout(); });
    }
    m_pActions->SetHandler(ID_APP_EXIT, [this] { close(); });
    m_pActions->SetHandler(ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    m_pActions->SetUpdate(ID_HELP_CONTENTS, always);

    // The framework's bar switches.
    m_pActions->SetHandler(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    m_pActions->SetUpdate(ID_VIEW_TOOLBAR, [this](QAction* a) {
        a->setEnabled(true);
        a->setCheckable(true);
        a->setChecked(!m_wndToolBar->isHidden());
    });
    m_pActions->SetHandler(ID_VIEW_STATUS_BAR, [this] { m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible()); });
    m_pActions->SetUpdate(ID_VIEW_STATUS_BAR, [this](QAction* a) {
        a->setEnabled(true);
        a->setCheckable(true);
        a->setChecked(!m_wndStatusBar->isHidden());
    });

    // The panel commands: F4 only for the page download, nothing in the interface for the others.
    m_pActions->SetHandler(32784, [this] { OnDownloadBinFile(); });
    m_pActions->SetHandler(32786, [this] { OnDownloadGlyphs(); });
    m_pActions->SetHandler(32812, [this] { OnPingSet(); });
    addAction(m_pActions->Action(32786));
    addAction(m_pActions->Action(32812));

    if (const AcceleratorTable* keys = FindAccelerators(128))
        m_pActions->ApplyAccelerators(*keys, this);
}

int CMainFrame::Units(int n, int dpiY)
{
    return n * dpiY / 96;
}

int CMainFrame::LogPixelsY() const
{
    QScreen* s = ScreenOf(this);
    return s ? int(s->logicalDotsPerInchY()) : 96;
}

void CMainFrame::ApplyFixedSize()
{
    const int dpi = LogPixelsY();
    // Qt's sizes leave out the window frame; the 778 units are the whole window's width.
    const int frameWidth = isVisible() ? frameGeometry().width() - geometry().width() : 0;
    const int menuHeight = menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
    const QSize size(Units(kWidthUnits, dpi) - frameWidth, Units(kClientHeightUnits, dpi) + menuHeight);
    if (minimumSize() != size || maximumSize() != size)
        setFixedSize(size);
}

QString CMainFrame::FrameTitle() const
{
    return LoadStr(kStrAppTitle) + QStringLiteral("-") + QString::fromStdString(m_pDoc ? m_pDoc->ProjectPath() : std::string());
}

void CMainFrame::UpdateTitle()
{
    const QString title = FrameTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
}

bool CMainFrame::HasCanvas() const
{
    return m_pView && m_pView->GetCanvas();
}

void CMainFrame::OnTreeSelect(bool byClick)
{
    CPrjTreeCtrl& tree = *m_wndProjectTree;
    QTreeWidgetItem* item = tree.GetSelectedItem();
    if (!item || !m_pDoc)
        return;
    int d = CPrjTreeCtrl::ItemData(item);

    if (d == CPrjTreeCtrl::kRootData) {
        if (g_bScreenDeleted != 1)
            return;
        // After a deletion left the root selected: the screen of the tree's last item.
        QTreeWidgetItem* last = tree.GetLastItem(nullptr);
        if (!last || last == tree.ScreensRoot())
            return;
        tree.SelectItem(last);
        d = CPrjTreeCtrl::ItemData(last);
    }
    if (d >= CPrjTreeCtrl::kAddrTableData) {
        if (tree.m_strClicked == LoadStr(kStrAddressTable) && HasCanvas() && byClick)
            OpenAddressTable();
        return;
    }
    if (d <= CPrjTreeCtrl::kScreenDataOffset)
        return;
    // The switch comes before the page is filled: the page's own edit handlers write into the
    // record of the current screen, which must already be the chosen one.
    m_pDoc->SwitchScreen(d - CPrjTreeCtrl::kScreenDataOffset);
}

void CMainFrame::OpenAddressTable()
{
    if (m_pDoc->Content().m_strDevice.empty()) {
        // The project file keeps the device's name: a new device marks the project.
        bool made = false;
        m_pDoc->MarkIfFileChanges([&] {
            CDeviceInfoDlg info(m_pDoc);
            made = info.DoModal() == IDOK;
        });
        if (!made)
            return;
    }
    // Made after the device step, so that it edits the table of the device now named.
    CAddrTableDlg editor(m_pDoc, this);
    editor.DoModal();
}

void CMainFrame::OnHelpContents()
{
    const QString path = QString::fromStdString(m_strAppDir) + QStringLiteral("KelmHelp.chm");
    if (!QFileInfo(path).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessage(kMsgNoHelpFile, MsgButtons::Ok, MsgIcon::Default, this);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_pDoc && m_pDoc->IsModified()) {
        const auto answer = ShowMessage(kMsgSaveChanges, MsgButtons::YesNoCancel, MsgIcon::Default, this);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) {
            m_pView->m_bSaveAs = 1;
            if (m_pView->SaveProject() != CKelmTextView::SaveOutcome::Saved) {
                event->ignore();
                return;
            }
        }
    }
    event->accept();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    ApplyFixedSize();
}

void CMainFrame::paintEvent(QPaintEvent* event)
{
    UpdateTitle();
    QMainWindow::paintEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // As the framework does for a single-document window: the first dropped file.
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        event->acceptProposedAction();
        activateWindow();
        if (CKelmTextApp* app = AfxGetApp())
            app->OpenDocumentFile(url.toLocalFile());
        break;
    }
}

void CMainFrame::ClearGlyphTable()
{
    m_nGlyphCount = 0;
    m_glyphChars.fill(0);
}
