/*
 * Edits a working copy of the document's address groups, one tab per group, in a grid. The copy is
 * m_groups, and m_nShownTab tells which of its groups the grid shows; tabs and groups share their
 * indexes. ShowGroup fills the grid, OnCellEdited carries a cell's change into the copy at once,
 * and CommitGrid rebuilds the shown group from the grid, so it has to run before m_nShownTab
 * changes. OnOK, OnSave and OnSaveAs then go through CommitGrid, StoreTable and WriteTable in that
 * order. m_bFillingTabs silences the tab signal while the code itself changes the tabs.
 */
#include "devices/CAddrTableDlg.h"

#include "devices/AddressTableEdit.h"
#include "devices/CDeviceNameDlg.h"
#include "devices/CNewAddrGroupDlg.h"
#include "devices/CNewAddrItemDlg.h"
#include "devices/DialogDocumentUi.h"
#include "model/AlarmBlocks.h"
#include "model/CKelmTextDoc.h"
#include "model/DeviceFile.h"
#include "model/Rebinding.h"
#include "platform/TextCodec.h"
#include "res/MenuResource.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

namespace {

constexpr int kTabCtrl = 1055;
constexpr int kGrid = 1056;

constexpr int ID_ADDR_SAVE = 32828;
constexpr int ID_ADDR_SAVE_AS = 32827;
constexpr int ID_ADDR_NEW_GROUP = 32821;
constexpr int ID_ADDR_DELETE_GROUP = 32822;
constexpr int ID_ADDR_NEW_ITEM = 32817;
constexpr int ID_ADDR_DELETE_ITEM = 32835;

// Where the device file of a device is written; "" for none, which no write accepts.
std::string DeviceFilePath(const std::string& device)
{
    return device.empty() ? std::string() : DeviceFile::DeviceWritePath(device);
}

}  // namespace

CAddrTableDlg::CAddrTableDlg(CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(142, parent, Mode::Popup), m_pDoc(doc)
{
    // Both copies start equal, so Unwritten() compares against the table as it was opened: a cell
    // changed and then changed back causes no write, although m_bModified stays set.
    if (m_pDoc)
        m_groups = m_written = m_pDoc->Content().m_addrGroups.Groups();

    // The tab control: a tab bar over the page in which the grid lies.
    QWidget* tabCtrl = Subclass(kTabCtrl, new QWidget);
    m_wndTab = new QTabBar(tabCtrl);
    m_wndTab->setDrawBase(true);
    m_wndTab->setExpanding(false);
    m_wndTab->setUsesScrollButtons(true);
    m_wndTab->setFocusPolicy(Qt::TabFocus);
    const int tabHeight = m_wndTab->fontMetrics().height() + 12;
    m_wndTab->setGeometry(0, 0, tabCtrl->width(), tabHeight);
    auto* page = new QFrame(tabCtrl);
    page->setObjectName(QStringLiteral("page"));
    page->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The rule names the frame by its object name, so that the grid inside keeps its own frame
    // colour.
    page->setStyleSheet(QStringLiteral("QFrame#page { color: palette(mid); }"));
    // The page starts one pixel above the end of the tab bar, so that its top line and the tabs
    // meet. With a bar 28 high it starts at 27 and is one pixel taller, which keeps its lower edge
    // on that of the tab control.
    page->setGeometry(0, tabHeight - 1, tabCtrl->width(), tabCtrl->height() - tabHeight + 1);

    m_wndGrid = Subclass(kGrid, new CGridListCtrl);
    // Changing the parent hides a widget in Qt, hence the show() after the grid has its place.
    m_wndGrid->setParent(page);
    m_wndGrid->setGeometry(page->rect().adjusted(5, 5, -5, -5));
    m_wndGrid->show();
    m_wndGrid->m_cellFilter = [this](int, int col, QString& text) { return CellFilter(col, text); };

    QObject* context = HandlerContext();
    // currentChanged also comes when code adds, removes or selects a tab; OnTabChanged ignores
    // those while m_bFillingTabs is set.
    connect(m_wndTab, &QTabBar::currentChanged, context, [this](int index) { RunGuarded([this, index] { OnTabChanged(index); }); });
    connect(m_wndGrid, &CGridListCtrl::cellPressed, context, [this](int row, int col, Qt::KeyboardModifiers modifiers) {
        RunGuarded([=, this] { OnLButtonDown(row, col, modifiers); });
    });
    connect(m_wndGrid, &CGridListCtrl::keyPressed, context, [this](int key) { RunGuarded([this, key] { OnKeyDown(key); }); });
    connect(m_wndGrid, &CGridListCtrl::cellChanged, context, [this](int row, int col, const QString& text) {
        RunGuarded([&] { OnCellEdited(row, col, text); });
    });

    // Menu 169 above the template's client area.
    m_wndMenu = new QMenuBar(this);
    // A native menu bar would leave the window on some platforms, and the room made for it below
    // would stay empty.
    m_wndMenu->setNativeMenuBar(false);
    m_commands = new CCommandActions(this);
    if (const Menu* menu = FindMenu(169))
        m_commands->BuildMenuBar(*menu, m_wndMenu);
    m_commands->SetHandler(ID_ADDR_SAVE, [this] { OnSave(); });
    m_commands->SetHandler(ID_ADDR_SAVE_AS, [this] { OnSaveAs(); });
    m_commands->SetHandler(IDCANCEL, [this] { OnCancel(); });
    m_commands->SetHandler(ID_ADDR_NEW_GROUP, [this] { OnNewGroup(); });
    m_commands->SetHandler(ID_ADDR_DELETE_GROUP, [this] { OnDeleteGroup(); });
    m_commands->SetHandler(ID_ADDR_NEW_ITEM, [this] { OnNewItem(); });
    m_commands->SetHandler(ID_ADDR_DELETE_ITEM, [this] { OnDeleteItem(); });
    // A new group needs an editable table and no more; the other three commands also need a tab to
    // work on.
    m_commands->SetUpdate(ID_ADDR_NEW_GROUP, [this](QAction* a) { a->setEnabled(Editable()); });
    for (int id : {ID_ADDR_DELETE_GROUP, ID_ADDR_NEW_ITEM, ID_ADDR_DELETE_ITEM})
        m_commands->SetUpdate(id, [this](QAction* a) { a->setEnabled(Editable() && m_wndTab->count() > 0); });
    const int menuHeight = m_wndMenu->sizeHint().height();
    // Direct children alone are moved, since the grid and the tab bar travel with the tab control.
    // With a menu 22 high a control at y 10 goes to 32, and the window grows by the same 22.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != m_wndMenu)
            w->move(w->x(), w->y() + menuHeight);
    setFixedSize(width(), height() + menuHeight);
    m_wndMenu->setGeometry(0, 0, width(), menuHeight);
    UpdateMenu();
}

CAddrTableDlg::~CAddrTableDlg()
{
    // The application-wide filter goes first, so that no event enters eventFilter while the dialog
    // is being taken down. Removing a filter that was not installed does nothing.
    qApp->removeEventFilter(this);
    // The window hides as it goes: the open cell editor's focus loss commits nothing.
    m_wndGrid->DropEditor();
}

bool CAddrTableDlg::Editable() const { return m_pDoc && m_pDoc->Content().m_nCanEdit == 1; }


bool CAddrTableDlg::OnInitDialog()
{
    // Without a document the grid gets no columns and m_nShownTab stays -1, on which the editing
    // methods return early.
    if (!m_pDoc)
        return true;
    // Measured as the client will be with its vertical scroll bar, so that the columns fit.
    const int w = m_wndGrid->contentsRect().width() - m_wndGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_wndGrid);
    // The widths add up to about 53/56 of w plus 20, so they fit once w is 374 or more. For w =
    // 560 they are 70, 260 and 220, together 550.
    m_wndGrid->SetColumns({
        {LoadStr(kStrNumberColumn), Qt::AlignHCenter, w / 8, false},
        {LoadStr(kStrNameColumn), Qt::AlignLeft, w / 4 + 120, true},
        {LoadStr(kStrAddressColumn), Qt::AlignLeft, 4 * w / 7 - 100, true},
    });
    m_wndGrid->m_nCanEdit = Editable() ? 1 : 0;
    m_wndGrid->m_nNumberColumn = 0;
    m_wndGrid->m_nKeyColumn = 1;
    m_wndGrid->m_nBlankRows = kBlankRows;
    m_wndGrid->m_nDuplicateMessage = kMsgDuplicateItem;

    RebuildTabs(m_groups.empty() ? -1 : 0);
    m_pDoc->DeviceDialogs().addrTab = 0;
    SyncMirror();
    UpdateMenu();
    m_wndGrid->setFocus();
    m_wndGrid->m_bInTabPage = true;
    // A drag ends wherever the button is released.
    qApp->installEventFilter(this);
    return true;
}

void CAddrTableDlg::UpdateMenu() { m_commands->UpdateAll(); }

void CAddrTableDlg::SyncMirror()
{
    // The new-element and new-group dialogs read the mirror; it is brought up to date when
    // one of them opens and after each change of the table's structure.
    if (m_pDoc)
        m_pDoc->DeviceDialogs().editAddrGroups = m_groups;
}

// A refused name is left as typed, while the address filter may rewrite the text through the
// reference. The address rule is that of the shown group, because ShowGroup sets m_bCoilCmds with
// the rows.
bool CAddrTableDlg::CellFilter(int col, QString& text) const
{
    if (col == 1)
        return AddressTableEdit::IsStorableElementName(text);
    if (col == 2)
        return AddressTableEdit::AcceptAddressText(text, m_bCoilCmds);
    return true;
}

// An index without a group, such as the -1 for an empty table, empties the grid and sets
// m_nShownTab to -1. CommitGrid and OnCellEdited then have no group to write to.
void CAddrTableDlg::ShowGroup(int t)
{
    if (t < 0 || size_t(t) >= m_groups.size()) {
        m_nShownTab = -1;
        m_wndGrid->DeleteAllItems();
        return;
    }
    m_nShownTab = t;
    const AddrGroup& g = m_groups[size_t(t)];
    m_bCoilCmds = g.hasCoilCmds != 0;
    m_wndGrid->setUpdatesEnabled(false);
    m_wndGrid->SetRows(AddressTableEdit::GroupRows(g), kBlankRows);
    m_wndGrid->setUpdatesEnabled(true);
    // A drag begun over the former rows must not go on selecting among the new ones.
    m_wndGrid->EndDrag();
}

void CAddrTableDlg::RebuildTabs(int select)
{
    // Without the flag, removing a tab would call OnTabChanged, whose CommitGrid would write the
    // old grid rows into whatever group now stands at m_nShownTab. After a deletion that is a
    // different group.
    m_bFillingTabs = true;
    while (m_wndTab->count() > 0)
        m_wndTab->removeTab(m_wndTab->count() - 1);
    for (const AddrGroup& g : m_groups)
        m_wndTab->addTab(AddressTableEdit::NameText(g.name));
    if (select >= 0)
        m_wndTab->setCurrentIndex(select);
    m_bFillingTabs = false;
    // The silenced signal showed nothing, so the group is shown here; -1 clears the grid.
    ShowGroup(select);
}

void CAddrTableDlg::CommitGrid()
{
    const int t = m_nShownTab;
    if (t < 0 || size_t(t) >= m_groups.size())
        return;
    const int rows = m_wndGrid->GetItemCount();
    std::vector<AddrItem> items;
    items.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const QString name = m_wndGrid->GetItemText(r, 1).trimmed();
        // Blank input rows go this way, and so does a row that has an address but no name.
        if (name.isEmpty())
            continue;
        AddrItem item;
        item.name = AddressTableEdit::NameBytes(name);
        // "1A.3" gives address 26 and bit 3; "1A" gives address 26 and bit 0.
        AddressTableEdit::ParseAddress(m_wndGrid->GetItemText(r, 2).trimmed().toStdString(), item.address, item.bit);
        items.push_back(std::move(item));
    }
    // Five rows before the first blank one but four elements kept means that a row fell out. The
    // rows below it would then no longer match the element indexes on which OnCellEdited and
    // DeleteRows work.
    const bool dropped = items.size() != size_t(m_wndGrid->FirstBlankRow());
    m_groups[size_t(t)].items = std::move(items);
    if (dropped) {
        const int top = m_wndGrid->verticalScrollBar()->value();
        ShowGroup(t);
        m_wndGrid->verticalScrollBar()->setValue(top);
    }
}

void CAddrTableDlg::StoreTable()
{
    // The document must not be null here. It takes the table first, because the rebinding is
    // handed the document and not the table.
    m_pDoc->SetAddressTable(m_groups);
    // The project keeps its device: bindings stay, the pages relist the groups.
    RebindElementAddresses(*m_pDoc, BindingReset::Keep);
}

bool CAddrTableDlg::WriteTable(const std::string& path)
{
    DialogDocumentUi ui(m_pDoc, this);
    return m_pDoc->WriteAddressTable(path);
}

void CAddrTableDlg::OnTabChanged(int index)
{
    if (m_bFillingTabs)
        return;
    // The order matters: the editor closes before the cells are read, and CommitGrid still finds
    // the group being left in m_nShownTab. ShowGroup comes last because it overwrites that index.
    m_wndGrid->CloseEditor(false);
    CommitGrid();
    m_wndTab->setFocus();
    if (m_pDoc)
        m_pDoc->DeviceDialogs().addrTab = index;
    ShowGroup(index);
}

void CAddrTableDlg::OnLButtonDown(int row, int col, Qt::KeyboardModifiers modifiers)
{
    if (!Editable()) {
        m_wndGrid->setFocus();
        return;
    }
    if (row < 0)
        return;
    m_wndGrid->m_nCurCol = col;
    if (col == 0) {
        // A false result means that the editor stays open, so the press neither selects nor opens
        // another cell.
        if (!m_wndGrid->CloseEditor(true))
            return;
        m_wndGrid->setFocus();
        m_wndGrid->ClickSelect(row, modifiers);
        return;
    }
    // Row selection and cell editing exclude each other, so a later Delete does not hit rows
    // selected before the edit.
    if (!m_wndGrid->SelRows().empty())
        m_wndGrid->ClearSelRows();
    if (!m_wndGrid->CloseEditor(true))
        return;
    m_wndGrid->EditSubLabel(row, col);
}

void CAddrTableDlg::OnCellEdited(int row, int col, const QString& text)
{
    const int t = m_nShownTab;
    if (t < 0 || size_t(t) >= m_groups.size() || row < 0)
        return;
    AddrGroup& g = m_groups[size_t(t)];
    // Set even if the text is the same as before; Unwritten() compares the tables before a write
    // is made.
    m_bModified = 1;
    const QString trimmed = text.trimmed();
    const bool hasBit = trimmed.contains(QLatin1Char('.'));
    int address = 0, bit = 0;
    if (col == 2)
        AddressTableEdit::ParseAddress(trimmed.toStdString(), address, bit);
    // The grid opens no row below the first blank one: a row past the elements is the next.
    if (size_t(row) >= g.items.size()) {
        // The new element has just the part that was typed. If the address came first its name is
        // empty, and CommitGrid drops it unless a name follows.
        AddrItem item;
        if (col == 1)
            item.name = AddressTableEdit::NameBytes(trimmed);
        else if (col == 2) {
            item.address = address;
            item.bit = hasBit ? bit : 0;
        }
        g.items.push_back(std::move(item));
        return;
    }
    AddrItem& item = g.items[size_t(row)];
    if (col == 1) {
        item.name = AddressTableEdit::NameBytes(trimmed);
    } else if (col == 2) {
        item.address = address;
        if (hasBit)
            item.bit = bit;
    }
}

void CAddrTableDlg::OnKeyDown(int key)
{
    if (!Editable() || key != Qt::Key_Delete)
        return;
    // The selection is copied before the question is shown, and the indexes are used on m_groups
    // directly. That works because OnCellEdited has kept elements and rows in step.
    const std::vector<int> rows = m_wndGrid->SelRows();
    if (rows.empty()) {
        ShowMessage(kMsgChooseRecords, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    if (ShowMessage(kMsgDeleteRecords, MsgButtons::YesNo, MsgIcon::Default, this) != QMessageBox::Yes)
        return;
    const int t = m_nShownTab;
    if (t >= 0 && size_t(t) < m_groups.size()) {
        AddressTableEdit::DeleteRows(m_groups[size_t(t)], rows);
        SyncMirror();
        // Refilling the grid would lose the scroll position, so it is saved and put back.
        const int top = m_wndGrid->verticalScrollBar()->value();
        ShowGroup(t);
        m_wndGrid->verticalScrollBar()->setValue(top);
    }
    m_bModified = 1;
}

void CAddrTableDlg::OnDeleteItem() { OnKeyDown(Qt::Key_Delete); }

void CAddrTableDlg::keyPressEvent(QKeyEvent* e)
{
    // Catches a Delete that reaches the dialog itself, for instance with the focus on the tab bar,
    // and keeps it from the base class.
    if (e->key() == Qt::Key_Delete) {
        OnKeyDown(Qt::Key_Delete);
        return;
    }
    CTemplateDialog::keyPressEvent(e);
}

bool CAddrTableDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Being installed on the application, the filter sees releases over other widgets too. It ends
    // the drag and passes the event on, so that the widget under the mouse still gets its release.
    if (e->type() == QEvent::MouseButtonRelease && m_wndGrid && m_wndGrid->IsDragging())
        m_wndGrid->EndDrag();
    return CTemplateDialog::eventFilter(watched, e);
}

void CAddrTableDlg::OnNewItem()
{
    m_wndGrid->CloseEditor(false);
    SyncMirror();
    CNewAddrItemDlg dlg(m_pDoc, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_bModified = 1;
    // The dialog names the target group, which need not be the one shown. Names are compared as
    // GBK bytes, and the first group of that name takes the elements.
    const std::string groupName = AddressTableEdit::NameBytes(dlg.m_strGroup);
    for (AddrGroup& g : m_groups) {
        if (g.name != groupName)
            continue;
        AddressTableEdit::CreateElements(g, dlg.Request(), [this](const std::string& name) {
            const QString question = LoadStr(kStrItemName) + AddressTableEdit::NameText(name) + LoadStr(kStrReplaceAsk);
            return ShowMessage(question, MsgButtons::YesNo, MsgIcon::Default, this) == QMessageBox::Yes;
        });
        break;
    }
    SyncMirror();
    // Shows the current tab again, because the new elements may have gone into its group.
    ShowGroup(m_nShownTab);
}

void CAddrTableDlg::OnNewGroup()
{
    m_wndGrid->CloseEditor(false);
    SyncMirror();
    CNewAddrGroupDlg dlg(m_pDoc, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_bModified = 1;
    // The grid's rows go into the group still shown before another is appended and takes over
    // m_nShownTab.
    CommitGrid();
    m_groups.push_back(dlg.MakeGroup());
    SyncMirror();
    const int index = int(m_groups.size()) - 1;
    // With the signal silenced, the steps OnTabChanged would take, storing the tab index and
    // showing the group, follow by hand.
    m_bFillingTabs = true;
    m_wndTab->addTab(AddressTableEdit::NameText(m_groups.back().name));
    m_wndTab->setCurrentIndex(index);
    m_bFillingTabs = false;
    m_pDoc->DeviceDialogs().addrTab = index;
    ShowGroup(index);
    // The first group of an empty table enables the commands that need a tab.
    UpdateMenu();
}

void CAddrTableDlg::OnDeleteGroup()
{
    const int t = m_nShownTab;
    m_wndGrid->CloseEditor(false);
    if (t < 0 || size_t(t) >= m_groups.size())
        return;
    if (ShowMessage(kMsgDeleteGroup, MsgButtons::YesNo, MsgIcon::Default, this) != QMessageBox::Yes)
        return;
    // The grid is not committed after this: deleting group 2 of four moves the former group 3 to
    // index 2, and the rows still shown would overwrite it.
    m_groups.erase(m_groups.begin() + t);
    SyncMirror();
    RebuildTabs(m_groups.empty() ? -1 : 0);
    m_pDoc->DeviceDialogs().addrTab = 0;
    m_bModified = 1;
    UpdateMenu();
}

void CAddrTableDlg::OnSave()
{
    // A command chosen while a cell is being edited only ends the edit.
    if (m_wndGrid->Editor()) {
        m_wndGrid->CloseEditor(false);
        return;
    }
    if (m_pDoc->Content().m_strDevice.empty()) {
        ShowMessage(kMsgEmptyDeviceName, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    CommitGrid();
    // The document takes the table before the question, so it keeps the changes even if the user
    // answers No or nothing has to be written.
    StoreTable();
    if (!Unwritten())
        return;
    if (ShowMessage(kMsgSaveAddressTable, MsgButtons::YesNo, MsgIcon::Default, this) != QMessageBox::Yes)
        return;
    const bool written = WriteTable(DeviceFilePath(m_pDoc->Content().m_strDevice));
    // After a failed write m_written keeps the old table, so that a later Save or OK tries again.
    if (written)
        m_written = m_groups;
    ShowMessage(written ? kMsgSaved : kMsgAddressTableNotSaved, MsgButtons::Ok, MsgIcon::Default, this);
}

void CAddrTableDlg::OnSaveAs()
{
    if (m_wndGrid->Editor()) {
        m_wndGrid->CloseEditor(false);
        return;
    }
    CDeviceNameDlg dlg(m_pDoc, this);
    if (dlg.DoModal() != IDOK)
        return;
    CommitGrid();
    StoreTable();
    // The file of the chosen name is written without asking Unwritten(). m_written stays as it is,
    // since this dialog's record concerns the file of the project's own device.
    const bool written = WriteTable(DeviceFilePath(ToGbk(dlg.m_strName)));
    ShowMessage(written ? kMsgSaved : kMsgAddressTableNotSaved, MsgButtons::Ok, MsgIcon::Default, this);
}

void CAddrTableDlg::OnOK()
{
    if (!m_pDoc) {
        EndDialog(IDCANCEL);
        return;
    }
    if (m_wndGrid->Editor()) {
        m_wndGrid->CloseEditor(false);
        return;
    }
    m_wndGrid->setFocus();
    // With no group shown the table is stored empty; otherwise the grid's last state is taken in.
    if (m_nShownTab < 0)
        m_groups.clear();
    else
        CommitGrid();
    StoreTable();
    // The write comes after the store: if it fails the dialog stays open, but the document already
    // has the new table.
    if (Unwritten() && !WriteTable(DeviceFilePath(m_pDoc->Content().m_strDevice))) {
        ShowMessage(kMsgAddressTableNotSaved, MsgButtons::Ok, MsgIcon::Default, this);
        return;
    }
    m_pDoc->DeviceDialogs().addrTab = 0;
    EndDialog(IDOK);
}

void CAddrTableDlg::OnCancel()
{
    // The working copy is dropped with the dialog. What an earlier Save or Save As stored in the
    // document remains there.
    if (m_pDoc)
        m_pDoc->DeviceDialogs().addrTab = 0;
    EndDialog(IDCANCEL);
}
