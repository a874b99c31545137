/*
 * Connects one document to the canvas, the property pages and the commands. Before the first New
 * or Open there is no canvas, and most commands test m_pCanvas or are disabled through HasCanvas;
 * CreateFirstProject then builds the workspace. From there, canvas signals choose which page is
 * visible, while document signals refill the screen page or take away a page whose element is
 * going. New, Save and Open share the flags m_bSaveAs and m_bNewAsksDevice, which decide whether a
 * path is asked for, whether the device dialog runs and whether a save shows progress, so the
 * order in which they are set matters.
 */
#include "editor/CKelmTextView.h"

#include "widgets/ProjectFileDialog.h"

#include "devices/CDeviceSelectDlg.h"
#include "devices/CAlarmListDlg.h"
#include "devices/CSystemSettingsDlg.h"
#include "panel/CSimulatorDlg.h"
#include "editor/CCopyScreenDlg.h"
#include "editor/CNewScreenDlg.h"
#include "editor/CPaneCtrl.h"
#include "editor/CScreenAttrDlg.h"
#include "editor/ElementTools.h"
#include "pages/CBarGraphPropDlg.h"
#include "pages/CDynTextPropDlg.h"
#include "pages/CFuncKeyPropDlg.h"
#include "pages/CLampPropDlg.h"
#include "pages/CLineChartPropDlg.h"
#include "pages/CPicturePropDlg.h"
#include "pages/CRegisterPropDlg.h"
#include "pages/CScreenPropDlg.h"
#include "pages/CStaticTextPropDlg.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CTextElement.h"
#include "model/PanelKeys.h"
#include "model/ProjectFile.h"
#include "model/ProjectLoader.h"
#include "model/ScreenCommands.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"
#include "widgets/CProgressDlg.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kMaxFuncKeysToPlace = 23; // one more may still be placed
// Compared with a strict less-than, unlike the function key limit: with 9 line charts the tool is
// enabled, with 10 it is not.
constexpr int kMaxLineCharts = 10;

QString DefaultName(const CKelmTextDoc& doc, int number)
{
    return FromGbk(DefaultScreenDescription(doc.ScreenPrefixId(), number));
}

} // namespace

CKelmTextView::CKelmTextView(CKelmTextDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc), m_ui(this)
{
    setObjectName(QStringLiteral("CKelmTextView"));
    setFocusPolicy(Qt::ClickFocus);
    // The view filters its own events too, so a key pressed while it has the focus takes the same
    // route as one the canvas receives.
    installEventFilter(this);
    if (m_pDoc) {
        m_pDoc->SetUi(&m_ui);
        ConnectDocument();
    }
    // The view starts with a set of its own, so m_pActions is valid before AttachCommands is
    // called.
    m_pActions = new CCommandActions(this);
    RegisterCommands();
    for (const auto& [id, action] : m_pActions->Actions())
        addAction(action);
}

CKelmTextView::~CKelmTextView()
{
    // The progress dialog is created without a parent, so Qt would not delete it along with the
    // view.
    CloseProgress();
    // The document holds a pointer to the member m_ui. It is cleared before that member goes, but
    // only if no other UI has been set in the meantime.
    if (m_pDoc && m_pDoc->Ui() == &m_ui)
        m_pDoc->SetUi(nullptr);
}

void CKelmTextView::ConnectDocument()
{
    CDocumentEvents* events = &m_pDoc->Events();
    connect(events, &CDocumentEvents::currentScreenChanged, this, [this] { ShowCurrentScreen(); });
    connect(events, &CDocumentEvents::projectLoaded, this, [this] { ShowCurrentScreen(); });
    connect(events, &CDocumentEvents::projectReset, this, [this] { ShowCurrentScreen(); });
    // A page whose element is about to be freed (a delete, a save's drop of an emptied static
    // text, a screen deleted, New, an open) gives way to the screen page. Connected before any
    // page exists, so the page still names its element here.
    connect(events, &CDocumentEvents::elementAboutToBeDeleted, this, [this](CElement* element) {
        // Hidden pages may still name the element, so only the page on show counts. isHidden() is
        // used rather than isVisible(), which would also be false for a shown page in a window
        // that is not visible.
        for (CPropertyDlg* p : ElementPages())
            if (p->BoundElement() == element && !p->isHidden()) {
                ShowScreenPage();
                return;
            }
    });
    // Changes to other screens are ignored, since the screen page shows the current one only.
    connect(events, &CDocumentEvents::screenChanged, this, [this](int number) {
        if (number == m_pDoc->GetCurrentScreen())
            if (const ScreenRecord* rec = m_pDoc->FindScreen(number))
                FillScreenPage(*rec);
    });
}

void CKelmTextView::ShowCurrentScreen()
{
    // New and Open can signal before the workspace exists; CreateFirstProject calls this again
    // once it does.
    if (!m_pCanvas)
        return;
    if (const ScreenRecord* rec = m_pDoc->FindScreen(m_pDoc->GetCurrentScreen()))
        FillScreenPage(*rec);
    ShowScreenPage();
}

void CKelmTextView::AttachCommands(CCommandActions* actions)
{
    if (!actions || actions == m_pActions)
        return;
    // Only the set parented to the view is deleted here. A set handed in by a caller has another
    // owner and is merely replaced.
    if (m_pActions && m_pActions->parent() == this)
        delete m_pActions;
    m_pActions = actions;
    RegisterCommands();
}

void CKelmTextView::RegisterCommands()
{
    // Needs a valid m_pActions. It runs once for the view's own set and again for each set
    // attached later, so a new command belongs here to work in both.
    CCommandActions& a = *m_pActions;
    const auto needsCanvas = [this](QAction* action) { action->setEnabled(HasCanvas()); };

    for (const ElementTool& t : kElementTools) {
        if (t.tool == CPaneCtrl::TOOL_PICTURE)
            continue;
        // The tool number is copied into the handler, because the loop's reference t is gone by
        // the time the command runs.
        a.SetHandler(t.command, [this, tool = t.tool] { OnTool(tool); });
        a.SetUpdate(t.command, needsCanvas);
    }
    // These two rules come after the loop, which gave both tools the plain canvas rule; the limit
    // per screen is added here.
    a.SetUpdate(ID_TOOL_FUNCKEY, [this](QAction* action) { action->setEnabled(HasCanvas() && CanPlaceFuncKey()); });
    a.SetUpdate(ID_TOOL_LINE_CHART, [this](QAction* action) { action->setEnabled(HasCanvas() && CanPlaceLineChart()); });
    a.SetHandler(ID_TOOL_PICTURE, [this] { OnToolPicture(); });
    a.SetUpdate(ID_TOOL_PICTURE, needsCanvas);

    a.SetHandler(ID_DELETE_ELEMENT, [this] { OnDeleteElement(); });
    a.SetUpdate(ID_DELETE_ELEMENT, [this](QAction* action) { action->setEnabled(HasSelectedElement()); });
    a.Action(ID_SHOW_GRID)->setCheckable(true);
    a.SetHandler(ID_SHOW_GRID, [this] { OnShowGrid(); });
    a.SetUpdate(ID_SHOW_GRID, [this](QAction* action) {
        action->setEnabled(HasCanvas());
        action->setChecked(g_bShowGrid == 1);
    });
    a.SetHandler(ID_DELETE_SCREEN, [this] { OnDeleteScreen(); });
    a.SetUpdate(ID_DELETE_SCREEN, needsCanvas);
    a.SetHandler(ID_SCREEN_ATTRIBUTES, [this] { OnScreenAttributes(); });
    a.SetUpdate(ID_SCREEN_ATTRIBUTES, needsCanvas);
    a.SetHandler(ID_DEVICE, [this] { OnDevice(); });
    a.SetUpdate(ID_DEVICE, needsCanvas);
    a.SetHandler(ID_NEW_SCREEN, [this] { OnNewScreen(); });
    a.SetUpdate(ID_NEW_SCREEN, needsCanvas);
    a.SetHandler(ID_COPY_SCREEN, [this] { OnCopyScreen(); });
    a.SetUpdate(ID_COPY_SCREEN, needsCanvas);

    // The alarm list is a window of its own beside the main window, one at a time.
    a.SetHandler(ID_ALARM_LIST, [this] {
        // m_bCanOpenAlarmList is 1 while no list is open. It drops to 0 on opening and comes back
        // with the closed signal, so a second trigger does nothing in between.
        if (m_bCanOpenAlarmList != 1)
            return;
        auto* dlg = new CAlarmListDlg(m_pDoc, window());
        connect(dlg, &CAlarmListDlg::closed, this, [this] { m_bCanOpenAlarmList = 1; });
        // The pointer is cleared only if it still names this dialog: a newer list may have been
        // stored before the older one is destroyed.
        connect(dlg, &QObject::destroyed, this, [this, dlg] {
            if (m_pAlarmListDlg == dlg)
                m_pAlarmListDlg = nullptr;
        });
        m_pAlarmListDlg = dlg;
        m_bCanOpenAlarmList = 0;
        dlg->Create();
        dlg->show();
    });
    a.SetUpdate(ID_ALARM_LIST, [this](QAction* action) {
        // UpdateAlarmList stands first in the condition, so its call to GetWholeScreens is made
        // even while a simulation is running. The simulating pointer may be null until it is
        // filled in, hence the test before it is read.
        action->setEnabled(UpdateAlarmList() && !(m_downloadShare.simulating && *m_downloadShare.simulating));
    });
    a.SetHandler(ID_SYSTEM_SETTINGS, [this] { OnSystemSettings(); });
    a.SetUpdate(ID_SYSTEM_SETTINGS, needsCanvas);
    a.SetHandler(ID_DOWNLOAD, [this] { OnDownload(); });
    a.SetUpdate(ID_DOWNLOAD, [this](QAction* action) {
        action->setEnabled(HasCanvas() && !(m_downloadShare.simulating && *m_downloadShare.simulating));
    });
    a.SetHandler(ID_DOWNLOAD_PORT, [this] { OnDownloadPort(); });

    // New has no update rule, since it must be available before there is a canvas: it is one of
    // the two ways to create it.
    a.SetHandler(ID_FILE_NEW, [this] { OnFileNew(); });
    a.SetHandler(ID_FILE_SAVE, [this] { OnFileSave(); });
    a.SetUpdate(ID_FILE_SAVE, needsCanvas);
    a.SetHandler(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    a.SetUpdate(ID_FILE_SAVE_AS, needsCanvas);
    a.UpdateAll();
}

// --- update rules ---------------------------------------------------------------------

bool CKelmTextView::CanPlaceFuncKey() const
{
    // With 23 keys on the screen the result is still true and a 24th can be placed; with 24 it is
    // false.
    int keys = 0;
    for (const ElementRef& r : m_pDoc->GetCurrentElements())
        if (r.kind == ELEM_FUNCKEY)
            ++keys;
    return keys <= kMaxFuncKeysToPlace;
}

bool CKelmTextView::CanPlaceLineChart() const
{
    int charts = 0;
    // The kind ELEM_CHART alone is not enough, as charts that are not line charts must not use up
    // the limit.
    for (const ElementRef& r : m_pDoc->GetCurrentElements())
        if (r.kind == ELEM_CHART && r.element && static_cast<const CChartElement*>(r.element)->IsLineChart())
            ++charts;
    return charts < kMaxLineCharts;
}

bool CKelmTextView::HasSelectedElement() const
{
    if (!HasCanvas())
        return false;
    for (const ElementRef& r : m_pDoc->GetCurrentElements())
        if (r.element && r.element->m_bSelected == 1)
            return true;
    return false;
}

bool CKelmTextView::UpdateAlarmList()
{
    // Fetched before the checks, so that the working list is written back even when the answer
    // turns out to be false.
    const std::vector<ScreenRecord>& screens = m_pDoc->GetWholeScreens();
    if (!HasCanvas() || m_bCanOpenAlarmList != 1 || m_pDoc->Content().m_strDevice.empty())
        return false;
    // An alarm key on any screen, not just the current one, rules the list out. The same key among
    // the global buttons does so below, where it is compared in the form ButtonKeyOf gives.
    for (const ScreenRecord& s : screens)
        for (const ElementRef& r : s.elements)
            if (r.kind == ELEM_FUNCKEY && r.element && static_cast<const CFuncKeyElement*>(r.element)->GetKeyCode() == panelkey::kAlm)
                return false;
    const int almButton = ButtonKeyOf(panelkey::kAlm);
    for (const GlobalButton& b : m_pDoc->Content().m_globalButtons)
        if (b.keyCode == almButton)
            return false;
    return true;
}

// --- editing commands -----------------------------------------------------------------

void CKelmTextView::OnTool(int tool)
{
    if (m_pCanvas)
        m_pCanvas->m_nTool = tool;
}

void CKelmTextView::OnToolPicture()
{
    if (m_pCanvas)
        m_pCanvas->ChoosePicture();
}

void CKelmTextView::OnDeleteElement()
{
    if (!m_pCanvas)
        return;
    m_pDoc->DeleteSelectedElements();
    m_pCanvas->update();
    // The selected elements are gone, so the view returns to the page used when nothing is
    // selected.
    ShowScreenPage();
}

void CKelmTextView::OnShowGrid()
{
    // Any value other than 1 counts as off and becomes 1, matching the == 1 tests used for the
    // check mark.
    g_bShowGrid = g_bShowGrid == 1 ? 0 : 1;
    m_pDoc->MarkModifiedUnconditionally();
    if (m_pCanvas)
        m_pCanvas->update();
    if (m_pActions)
        m_pActions->Action(ID_SHOW_GRID)->setChecked(g_bShowGrid == 1);
}

void CKelmTextView::OnDeleteScreen()
{
    if (m_pCanvas)
        emit deleteScreenRequested();
}

void CKelmTextView::OnScreenAttributes()
{
    if (m_pCanvas)
        emit screenAttributesRequested();
}

bool CKelmTextView::RunScreenAttrDialog(QString* itemText)
{
    CScreenAttrDlg dlg(this);
    // On Cancel *itemText is left untouched. On OK an empty description yields the default name,
    // so the caller gets the name by which an undescribed screen goes.
    if (dlg.DoModal() != IDOK)
        return false;
    // The dialog changed the record through the document; the page follows its signal.
    if (itemText)
        *itemText = dlg.m_strDescription.isEmpty() ? DefaultName(*m_pDoc, m_pDoc->GetCurrentScreen()) : dlg.m_strDescription;
    return true;
}

void CKelmTextView::OnNewScreen()
{
    if (!m_pCanvas)
        return;
    // Checked before the dialog opens, so the user is not asked for a new screen that has no room.
    if (IsProjectFull(*m_pDoc)) {
        ShowMessage(kMsgScreensFull);
        return;
    }
    CNewScreenDlg dlg(this);
    dlg.DoModal();
}

void CKelmTextView::OnCopyScreen()
{
    if (!m_pCanvas)
        return;
    if (IsProjectFull(*m_pDoc)) {
        ShowMessage(kMsgScreensFull);
        return;
    }
    // The dialog only picks the target number; the copy is made here, after OK, from the
    // document's current screen.
    CCopyScreenDlg dlg(this, m_pDoc->GetCurrentScreen());
    if (dlg.DoModal() == IDOK)
        CopyScreenTo(*m_pDoc, int(dlg.m_nTarget));
}

void CKelmTextView::OnSystemSettings()
{
    if (!m_pCanvas)
        return;
    CKelmTextDoc& doc = *m_pDoc;
    CSystemSettingsDlg dlg(m_pDoc);
    // The dialog's OK stores every field, reporting a change of what the file holds.
    if (dlg.DoModal() == IDOK)
        doc.MarkModifiedUnconditionally();
}

void CKelmTextView::OnDevice()
{
    // The device, its serial settings and the default port are saved.
    RunMarkingFileChanges([this] { RunDeviceDialog(); });
}

void CKelmTextView::RunMarkingFileChanges(const std::function<void()>& run)
{
    if (HasCanvas())
        m_pDoc->MarkIfFileChanges(run);
    else
        run();
}

void CKelmTextView::RunDeviceDialog()
{
    // Stays IDCANCEL until a dialog has answered, and anything but IDOK leaves the device flag as
    // it was.
    int result = IDCANCEL;
    if (m_deviceDialog) {
        result = m_deviceDialog();
    } else {
        CDeviceSelectDlg dlg(m_pDoc, window(), HasCanvas());
        result = dlg.DoModal();
    }
    if (result != IDOK)
        return;
    // OnFileNew tests this flag right after the dialog. It is cleared at the end of each New, so a
    // cancelled dialog leaves it false and the command stops.
    m_pDoc->SetDeviceSet(true);
    // The dialog's OK has stored its choices; a test's stand-in for it has not.
    if (m_deviceDialog)
        StoreDeviceChoice(*m_pDoc, ScreenPorts::Keep);
}

// --- pages ----------------------------------------------------------------------------

QList<CPropertyDlg*> CKelmTextView::ElementPages() const
{
    // Skips empty slots: slot 0 belongs to no tool, and before CreateWorkspace every slot is null,
    // which gives an empty list and makes the loops over it harmless.
    QList<CPropertyDlg*> pages;
    for (CPropertyDlg* p : m_pElementPages)
        if (p)
            pages.append(p);
    return pages;
}

void CKelmTextView::HideElementPages()
{
    for (CPropertyDlg* p : ElementPages())
        p->hide();
}

void CKelmTextView::ShowScreenPage()
{
    HideElementPages();
    if (m_pScreenPage)
        m_pScreenPage->show();
}

CPropertyDlg* CKelmTextView::PageOfTool(int tool) const
{
    // Any number that is not in the tool table, 0 included, falls through to the screen page,
    // which is null until the workspace exists.
    if (FindElementTool(tool))
        return m_pElementPages[size_t(tool)];
    return m_pScreenPage;
}

void CKelmTextView::ShowElementPage(int kind, CElement* element, bool load)
{
    // An element without a matching tool maps to tool 0 and so to the screen page. Everything is
    // hidden first, so that one page at most remains on show.
    const ElementTool* t = ToolOfElement(kind, element);
    if (m_pScreenPage)
        m_pScreenPage->hide();
    HideElementPages();
    CPropertyDlg* page = PageOfTool(t ? t->tool : 0);
    if (!page)
        return;
    page->show();
    // The screen page is not tied to an element, so nothing is bound to it.
    if (page == m_pScreenPage)
        return;
    if (load)
        page->Bind(element);
    else
        page->ShowElement(element);
}

void CKelmTextView::FillScreenPage(const ScreenRecord& screen)
{
    // The fields are stored even without a page, so ScreenPage() can be read before the workspace
    // is built.
    m_screenPage.label = LoadStr(kStrScreenNumber) + QString::number(screen.number);
    m_screenPage.description = FromGbk(screen.description);
    m_screenPage.upScreen = screen.upScreen;
    m_screenPage.downScreen = screen.downScreen;
    m_screenPage.port = screen.port;
    if (m_pScreenPage)
        m_pScreenPage->ShowScreen(screen);
}

// --- workspace ------------------------------------------------------------------------

void CKelmTextView::CreateWorkspace()
{
    // Each tool of the table gets one page, kept for the life of the view and rebound to other
    // elements. Tools without a class of their own use the general page with the table's template.
    // A tool number serves as array index, so it must stay below 9.
    for (const ElementTool& t : kElementTools) {
        CPropertyDlg* p = nullptr;
        switch (t.tool) {
        case CPaneCtrl::TOOL_LAMP: p = new CLampPropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_FUNCKEY: p = new CFuncKeyPropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_STATIC_TEXT: p = new CStaticTextPropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_DYN_TEXT: p = new CDynTextPropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_PICTURE: p = new CPicturePropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_REGISTER: p = new CRegisterPropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_BAR_GRAPH: p = new CBarGraphPropDlg(m_pDoc, this); break;
        case CPaneCtrl::TOOL_LINE_CHART: p = new CLineChartPropDlg(m_pDoc, this); break;
        default: p = new CPropertyDlg(t.page, m_pDoc, this); break;
        }
        p->Create();
        p->hide();
        m_pElementPages[size_t(t.tool)] = p;
    }
    m_pScreenPage = new CScreenPropDlg(m_pDoc, this);
    m_pScreenPage->Create();
    m_pScreenPage->hide();
    auto* simulator = new CSimulatorDlg(m_pDoc, this);
    simulator->Create();
    simulator->hide();
    m_pSimulatorDlg = simulator;

    // HasCanvas turns true here, after the pages and the simulator have been made, so code that
    // finds a canvas finds them as well.
    m_pCanvas = new CPaneCtrl(m_pDoc, this);
    m_pCanvas->installEventFilter(this);
    connect(m_pCanvas, &CPaneCtrl::selectionCleared, this, [this] { ShowScreenPage(); });
    connect(m_pCanvas, &CPaneCtrl::elementPagesHidden, this, [this] { HideElementPages(); });
    connect(m_pCanvas, &CPaneCtrl::elementSelected, this, [this](int kind, CElement* e) { ShowElementPage(kind, e); });
    // After placing, the dynamic text and the register take a preset of their address.
    connect(m_pCanvas, &CPaneCtrl::elementPlaced, this, [this](int tool, int kind, CElement* e) {
        // The page must be bound to the new element before the preset is applied, or the preset
        // would act on whatever element the page held last.
        ShowElementPage(kind, e);
        CPropertyDlg* page = PageOfTool(tool);
        if (auto* dyn = qobject_cast<CDynTextPropDlg*>(page))
            dyn->RunGuarded([dyn] { dyn->ApplyPresetTexts(); });
        else if (auto* reg = qobject_cast<CRegisterPropDlg*>(page))
            reg->RunGuarded([reg] { reg->ApplyPresetRegister(); });
    });
    if (auto* dyn = qobject_cast<CDynTextPropDlg*>(PageOfTool(CPaneCtrl::TOOL_DYN_TEXT)))
        connect(m_pCanvas, &CPaneCtrl::pressed, dyn, &CDynTextPropDlg::EndCellEdit);
    m_pCanvas->show();
    // Sent last, so that receivers find the canvas and all pages in place.
    emit canvasCreated();
}

void CKelmTextView::LayoutChildren()
{
    if (!m_pCanvas)
        return;
    // In a view of 1000 by 800 at the origin, a is (0 + 100) / 2 = 50 and the canvas sits at x =
    // (0 + 100) / 4 = 25, y = 50. The pages start 100 pixels plus the canvas height from the top
    // and take the remaining height, which is held at 0 when the view is too low.
    const QRect rc = rect();
    const int w = rc.width(), h = rc.height();
    const int a = (rc.top() + h / 8) / 2;
    m_pCanvas->setGeometry((rc.left() + w / 10) / 4, a, CPaneCtrl::kWidth, CPaneCtrl::kHeight);
    const QRect pageRect(rc.left(), rc.top() + 2 * a + CPaneCtrl::kHeight, w, std::max(0, h - 2 * a - CPaneCtrl::kHeight));
    for (CPropertyDlg* p : ElementPages())
        p->setGeometry(pageRect);
    if (m_pScreenPage)
        m_pScreenPage->setGeometry(pageRect);
    // The simulator covers the whole view, canvas included, and not just the strip of the pages.
    if (m_pSimulatorDlg)
        m_pSimulatorDlg->setGeometry(rc);
}

void CKelmTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CKelmTextView::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), QColor(214, 211, 206));
    UpdateTitle();
}

QString CKelmTextView::TitleText() const
{
    return LoadStr(kStrAppTitle) + QStringLiteral("-") + QString::fromStdString(m_pDoc->ProjectPath());
}

void CKelmTextView::UpdateTitle()
{
    QWidget* top = window();
    // UpdateTitle runs on every paint, so the title is set only when it differs. A view that is
    // its own top window keeps its title.
    if (top != this && top->windowTitle() != TitleText())
        top->setWindowTitle(TitleText());
}

bool CKelmTextView::IsCanvasKey(QObject* watched) const
{
    if (!m_pCanvas)
        return false;
    if (watched == m_pCanvas)
        return true;
    if (watched != this)
        return false;
    // A key that a page's control leaves unused is passed up to the view as well: it belongs to
    // the control that has the focus, not to the canvas.
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget in the application, for example while it is inactive, the window's own
    // record of its last focus is used.
    if (!focus)
        focus = window()->focusWidget();
    // Only focus on a child of the view other than the canvas, such as an edit on a page, keeps
    // the key away from the canvas. Focus outside the view does not.
    return !focus || focus == this || focus == m_pCanvas || !isAncestorOf(focus);
}

bool CKelmTextView::eventFilter(QObject* watched, QEvent* event)
{
    // Keys of the view and of the canvas go to the canvas and no further: not even the main
    // window's shortcuts see them.
    if (IsCanvasKey(watched)) {
        // Alt combinations and F10 are system keys, not key presses: the menu bar's keys act
        // and the canvas does not see them.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers();
            // Alt+F counts as a system key, but Ctrl+Alt+F does not, because AltGr is reported as
            // Ctrl+Alt on some keyboards and types ordinary characters.
            const bool system = key->key() == Qt::Key_F10 || key->key() == Qt::Key_Alt ||
                                ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier));
            // The override is passed over without being accepted, so Qt goes on to look for a
            // shortcut; the key press itself is swallowed.
            if (system)
                return event->type() == QEvent::KeyPress;
        }
        // Accepting the override tells Qt to deliver the key as a normal KeyPress instead of
        // triggering a shortcut; the branch below then receives it.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            m_pCanvas->OnKeyDown(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- progress dialog ------------------------------------------------------------------

bool CKelmTextView::OpenProgress(int titleId, int textId)
{
    // The dialog is made on first use and reused until CloseProgress. If Create fails the pointer
    // goes back to null, so the next call tries again.
    if (!m_pProgressDlg) {
        m_pProgressDlg = new CProgressDlg(nullptr);
        if (!m_pProgressDlg->Create()) {
            delete m_pProgressDlg;
            m_pProgressDlg = nullptr;
            return false;
        }
    }
    m_pProgressDlg->show();
    m_pProgressDlg->SetBarFocus();
    m_pProgressDlg->SetCaption(LoadStr(titleId));
    m_pProgressDlg->SetText(LoadStr(textId));
    return true;
}

void CKelmTextView::CloseProgress()
{
    if (!m_pProgressDlg)
        return;
    m_pProgressDlg->DestroyWindow();
    delete m_pProgressDlg;
    m_pProgressDlg = nullptr;
}

// --- New ------------------------------------------------------------------------------

void CKelmTextView::OnFileNew()
{
    CKelmTextDoc& doc = *m_pDoc;
    // Without a canvas there is no project to lose, so no save question is asked and the workspace
    // is built instead of reset.
    if (!m_pCanvas) {
        if (m_bNewAsksDevice == 1)
            OnDevice();
        if (!doc.IsDeviceSet())
            return;
        CreateFirstProject();
    } else {
        // The order matters: the save question comes first, then the device, and only then the
        // reset, so a Cancel at either point stops before the project is replaced.
        if (!AskSaveChanges())
            return;
        if (m_bNewAsksDevice == 1)
            OnDevice();
        if (!doc.IsDeviceSet())
            return;
        doc.ResetForNew(ToGbk(DefaultName(doc, 1)));
    }
    // Cleared for the next New, which must get its own OK from the device dialog.
    doc.SetDeviceSet(false);
    m_bNewAsksDevice = 1;
    UpdateTitle();
}

void CKelmTextView::CreateFirstProject()
{
    CKelmTextDoc& doc = *m_pDoc;
    doc.SetFirstProjectPort(doc.Content().m_nDefaultPort);
    // The canvas and pages must exist before they are laid out, and ShowCurrentScreen returns at
    // once without a canvas.
    CreateWorkspace();
    LayoutChildren();
    ShowCurrentScreen();
    if (m_pSimulatorDlg)
        m_pSimulatorDlg->hide();
    update();
}

bool CKelmTextView::AskSaveChanges()
{
    if (!m_pDoc->IsModified())
        return true;
    switch (ShowMessage(kMsgSaveChanges, MsgButtons::YesNoCancel)) {
    case QMessageBox::Yes:
        // Forces the file dialog even if the project already has a path. A save that is cancelled
        // or fails returns false, which stops the New or Open that asked.
        m_bSaveAs = 1;
        return SaveProject() == SaveOutcome::Saved;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// --- Save -----------------------------------------------------------------------------

void CKelmTextView::OnFileSave()
{
    // With 0 the known path is written without a question; a project that has no path yet still
    // gets the file dialog.
    m_bSaveAs = 0;
    if (SaveProject() == SaveOutcome::Saved)
        m_pDoc->SetProjModified(false);
}

void CKelmTextView::OnFileSaveAs()
{
    m_bSaveAs = 1;
    if (SaveProject() == SaveOutcome::Saved)
        m_pDoc->SetProjModified(false);
}

QString CKelmTextView::AskSavePath()
{
    QFileDialog dlg(window());
    // SaveProject asks about replacing an existing file itself, so the dialog's own question would
    // be a second one.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    const QString current = QString::fromStdString(m_pDoc->ProjectPath());
    if (!current.isEmpty())
        dlg.setDirectory(QFileInfo(current).absolutePath());
    PrepareProjectFileDialog(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

CKelmTextView::SaveOutcome CKelmTextView::SaveProject()
{
    CKelmTextDoc& doc = *m_pDoc;
    doc.BeginSave();
    QString path = QString::fromStdString(doc.ProjectPath());
    if (path.isEmpty() || m_bSaveAs == 1) {
        // Ends with a path that is free or that the user agreed to replace. Answering No opens the
        // file dialog again, and cancelling that dialog is the way out.
        for (;;) {
            path = AskSavePath();
            if (path.isEmpty()) {
                doc.SetSaveCancelled(true);
                m_bSaveCancelled = 1;
                return SaveOutcome::Cancelled;
            }
            if (!QFileInfo::exists(path))
                break;
            if (ShowMessage(path + LoadStr(kMsgReplaceFile), MsgButtons::YesNo) == QMessageBox::Yes)
                break;
        }
    }
    if (!WriteProjectFile(path))
        return SaveOutcome::Failed;
    // The path is taken over only after a successful write, so a failed Save As leaves the project
    // under its former one.
    doc.SetProjectPath(path.toStdString());
    UpdateTitle();
    doc.SetSaveCancelled(false);
    m_bSaveCancelled = 0;
    return SaveOutcome::Saved;
}

bool CKelmTextView::WriteProjectFile(const QString& path)
{
    SaveOptions options;
    options.addressMode = m_pDoc->Content().m_nAddressMode;
    // OpenProject sets m_bNewAsksDevice to 0 around its save question, which is what switches the
    // progress display off for that save.
    options.showProgress = m_bNewAsksDevice == 1;
    const int flag = m_pCanvas ? m_pCanvas->m_nFileFlag : 1;
    return SaveProjectFile(*m_pDoc, path.toStdString(), flag, options) == 1;
}

// --- Open -----------------------------------------------------------------------------

bool CKelmTextView::OpenProject(const QString& path, bool cleanUpFirst)
{
    CKelmTextDoc& doc = *m_pDoc;
    if (cleanUpFirst)
        doc.BeginOpen();
    // A save asked for here shows no progress dialog of its own.
    m_bNewAsksDevice = 0;
    // Without a canvas the comma expression builds the first project and yields true, so nothing
    // is asked. Either way a canvas exists from here on.
    const bool go = m_pCanvas ? AskSaveChanges() : (CreateFirstProject(), true);
    // Restored before the early return below, or the next New would skip its device dialog.
    m_bNewAsksDevice = 1;
    if (!go) {
        UpdateTitle();
        return false;
    }
    doc.SetDeviceSet(false);
    LoadInfo info;
    // The file is read into a separate document, so a refused file leaves the current project as
    // it was.
    std::unique_ptr<CKelmTextDoc> project = ReadProjectFile(doc, path.toStdString(), &info);
    if (project) {
        // The reset must come before the adoption, which would otherwise be wiped out by it.
        doc.ResetForNew(ToGbk(DefaultName(doc, 1)));
        AdoptProject(doc, *project, info);
        doc.SetProjectPath(path.toStdString());
        // Only a flag of 0 is passed on; with any other value the canvas keeps the flag it has,
        // which the next save writes.
        if (info.fileFlag == 0)
            m_pCanvas->m_nFileFlag = 0;
    }
    doc.ClearSelection();
    UpdateTitle();
    return project != nullptr;
}
