/*
 * Keeps a two-root tree in step with the document's screens and turns clicks and keys into screen
 * switches and commands. Commands alter the document or call the view, and the document's signals
 * then add, remove, renumber or relabel items. The input handlers move the selection first and
 * emit TreeSelect afterwards, so a receiver can read the new selection. SelectItem emits no
 * TreeSelect, which keeps a selection made by the document from looping back. Screens need the
 * roots that ResetItems makes; before that, lookups and inserts yield null. m_strClicked carries
 * the clicked text from the input handlers to the commands.
 */
#include "app/CPrjTreeCtrl.h"

#include "app/CMainFrame.h"
#include "editor/CKelmTextView.h"
#include "model/CKelmTextDoc.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Goes to 1 before OnDeleteScreen emits TreeSelect, so receivers can tell a deletion from a click.
// A selection moved by a key other than Up or Down clears it too; Up and Down leave it as it is.
int g_bScreenDeleted = 0;

CPrjTreeCtrl::CPrjTreeCtrl(CMainFrame* frame, QWidget* parent) : QTreeWidget(parent), m_pFrame(frame)
{
    setObjectName(QStringLiteral("projectTree"));
    setColumnCount(1);
    header()->hide();
    // Long names scroll sideways instead of being elided.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideNone);
    setRootIsDecorated(true);  // buttons and lines at the root
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setFrameShape(QFrame::StyledPanel);
    // mousePressEvent opens the menu itself on a right press, after it has moved the selection.
    setContextMenuPolicy(Qt::NoContextMenu);
    ConnectDocument();
}

void CPrjTreeCtrl::ConnectDocument()
{
    // The document is looked up once, from the constructor. If the frame has none at that moment,
    // no signal is connected and the items will not follow later changes.
    CKelmTextDoc* doc = Document();
    if (!doc)
        return;
    CDocumentEvents* events = &doc->Events();
    connect(events, &CDocumentEvents::screenAdded, this, &CPrjTreeCtrl::OnScreenAdded);
    connect(events, &CDocumentEvents::screenRemoved, this, &CPrjTreeCtrl::OnScreenRemoved);
    // The item still carries the old number while the record is already found under the new one.
    // For 3 to 7 the item with data 12 gets data 16. The text is rebuilt as well, because a
    // default name contains the number.
    connect(events, &CDocumentEvents::screenRenumbered, this, [this, doc](int from, int to) {
        QTreeWidgetItem* item = ScreenItem(from);
        const ScreenRecord* rec = doc->FindScreen(to);
        if (!item || !rec)
            return;
        SetItemData(item, to + kScreenDataOffset);
        item->setText(0, ScreenText(*doc, to, rec->description));
    });
    connect(events, &CDocumentEvents::screenChanged, this, [this, doc](int number) {
        QTreeWidgetItem* item = ScreenItem(number);
        const ScreenRecord* rec = doc->FindScreen(number);
        if (item && rec)
            item->setText(0, ScreenText(*doc, number, rec->description));
    });
    connect(events, &CDocumentEvents::currentScreenChanged, this, [this](int number) {
        if (QTreeWidgetItem* item = ScreenItem(number))
            SelectItem(item);
    });
    // Needs at least one screen in the document, since front() on an empty list is undefined.
    connect(events, &CDocumentEvents::projectReset, this, [this, doc] {
        const ScreenRecord& rec = doc->GetScreens().front();
        KeepLastScreen(rec.number, ScreenText(*doc, rec.number, rec.description));
    });
    connect(events, &CDocumentEvents::projectLoaded, this, [this] { ShowScreens(true); });
}

void CPrjTreeCtrl::OnScreenAdded(int number)
{
    CKelmTextDoc* doc = Document();
    const ScreenRecord* rec = doc ? doc->FindScreen(number) : nullptr;
    if (!rec)
        return;
    const QString text = ScreenText(*doc, number, rec->description);
    // Without roots InsertScreen returns null, and SelectItem then clears the selection.
    SelectItem(InsertScreen(number, text, doc->ScreenPosition(number)));
    // The new screen counts as the clicked one, so the menu commands that test m_strClicked accept
    // it at once.
    m_strClicked = text;
}

void CPrjTreeCtrl::OnScreenRemoved(int number)
{
    if (QTreeWidgetItem* item = ScreenItem(number)) {
        // Styles are keyed by item address. The entry goes before the item, otherwise a later item
        // allocated at the same address would inherit the old colour in GetItemColor.
        m_itemStyles.erase(item);
        delete item;
    }
}

void CPrjTreeCtrl::ShowScreens(bool fromFile)
{
    CKelmTextDoc* doc = Document();
    QTreeWidgetItem* root = ScreensRoot();
    if (!doc || !root)
        return;
    RemoveScreens();
    std::vector<const ScreenRecord*> sorted;
    sorted.reserve(doc->GetScreens().size());
    for (const ScreenRecord& s : doc->GetScreens())
        sorted.push_back(&s);
    // Sorts pointers, so the document keeps its own order. They point into its screen list, which
    // must not change until the items are built.
    std::sort(sorted.begin(), sorted.end(), [](const ScreenRecord* a, const ScreenRecord* b) { return a->number < b->number; });
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(sorted.size()));
    QTreeWidgetItem* current = nullptr;
    for (const ScreenRecord* s : sorted) {
        auto* item = new QTreeWidgetItem(QStringList(ScreenText(*doc, s->number, s->description)));
        SetItemData(item, s->number + kScreenDataOffset);
        if (s->number == doc->GetCurrentScreen())
            current = item;
        items.append(item);
    }
    root->addChildren(items);
    root->setExpanded(true);
    if (fromFile && !doc->GetScreens().empty()) {
        // This is the last record in document order, not the highest number: with screens stored
        // as 5, 2, 9, 4 the items read 2, 4, 5, 9, but the clicked text becomes that of screen 4.
        const ScreenRecord& last = doc->GetScreens().back();
        m_strClicked = ScreenText(*doc, last.number, last.description);
    }
    if (current)
        SelectItem(current);
}

int CPrjTreeCtrl::ItemData(const QTreeWidgetItem* item)
{
    // Null gives -1, which stays distinct from 0, the data of the screens root.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CPrjTreeCtrl::SetItemData(QTreeWidgetItem* item, int data)
{
    if (item)
        item->setData(0, Qt::UserRole, data);
}

QTreeWidgetItem* CPrjTreeCtrl::GetNextItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    if (item->childCount() > 0)
        return item->child(0);
    // With no children, climbs until an ancestor has a following sibling. From the last screen,
    // the step up to the screens root finds the address table next to it; from the address table
    // the climb runs out and null is returned.
    for (QTreeWidgetItem* at = item; at; at = at->parent()) {
        QTreeWidgetItem* parent = at->parent();
        const int count = parent ? parent->childCount() : topLevelItemCount();
        const int index = parent ? parent->indexOfChild(at) : indexOfTopLevelItem(at);
        if (index + 1 < count)
            return parent ? parent->child(index + 1) : topLevelItem(index + 1);
    }
    return nullptr;
}

QTreeWidgetItem* CPrjTreeCtrl::GetPrevItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    // A first child leads to its parent. For the first root the parent is null, which ends a
    // backward walk.
    if (index <= 0)
        return parent;
    QTreeWidgetItem* prev = parent ? parent->child(index - 1) : topLevelItem(index - 1);
    // The predecessor in display order is the deepest last descendant, so stepping back from the
    // address table lands on the last screen rather than on the screens root.
    while (prev->childCount() > 0)
        prev = prev->child(prev->childCount() - 1);
    return prev;
}

QTreeWidgetItem* CPrjTreeCtrl::GetLastItem(QTreeWidgetItem* item) const
{
    if (!item)
        item = ScreensRoot();
    while (item && item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

QTreeWidgetItem* CPrjTreeCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void CPrjTreeCtrl::SelectItem(QTreeWidgetItem* item)
{
    if (!item) {
        // Both the selection and the current item are dropped, because Qt tracks them separately.
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void CPrjTreeCtrl::SetItemColor(QTreeWidgetItem* item, COLORREF colour)
{
    if (!item)
        return;
    // The map keeps the exact COLORREF for GetItemColor; the brush below is what gets painted.
    m_itemStyles[item] = colour;
    item->setForeground(0, QBrush(ToQColor(colour)));
}

COLORREF CPrjTreeCtrl::GetItemColor(QTreeWidgetItem* item) const
{
    auto it = m_itemStyles.find(item);
    // RGB() leaves the top byte zero, so -1 (0xFFFFFFFF) cannot be mistaken for a colour made with
    // it.
    return it == m_itemStyles.end() ? COLORREF(-1) : it->second;
}

void CPrjTreeCtrl::ResetItems()
{
    // Cleared together with the items, as the keys are their addresses.
    m_itemStyles.clear();
    clear();
    // The order of the two insertions matters: ScreensRoot and AddrTableRoot find the roots by
    // index 0 and 1.
    auto* screens = new QTreeWidgetItem(this, QStringList(LoadStr(kStrScreens)));
    SetItemData(screens, kRootData);
    auto* table = new QTreeWidgetItem(this, QStringList(LoadStr(kStrAddressTable)));
    SetItemData(table, kAddrTableData);
    SetItemColor(screens, kGrey);
    SetItemColor(table, kGrey);
    screens->setExpanded(true);
    setCurrentItem(nullptr);
}

QTreeWidgetItem* CPrjTreeCtrl::ScreenItem(int number) const
{
    QTreeWidgetItem* root = ScreensRoot();
    // Searches only the children of the screens root, by data: screen 4 is the child whose data is
    // 13.
    for (int i = 0; root && i < root->childCount(); ++i)
        if (ItemData(root->child(i)) == number + kScreenDataOffset)
            return root->child(i);
    return nullptr;
}

QTreeWidgetItem* CPrjTreeCtrl::InsertScreen(int number, const QString& text, int position)
{
    QTreeWidgetItem* root = ScreensRoot();
    if (!root)
        return nullptr;
    auto* item = new QTreeWidgetItem(QStringList(text));
    SetItemData(item, number + kScreenDataOffset);
    // A position outside the list is pulled in: with three children, -1 inserts at the front and
    // 10 appends. From here on the root owns the item.
    root->insertChild(std::clamp(position, 0, root->childCount()), item);
    root->setExpanded(true);
    return item;
}

void CPrjTreeCtrl::KeepLastScreen(int number, const QString& text)
{
    QTreeWidgetItem* root = ScreensRoot();
    if (!root)
        return;
    if (root->childCount() == 0) {
        SelectItem(InsertScreen(number, text, 0));
        return;
    }
    // Taken before the loop, which always leaves one child.
    const bool deleted = root->childCount() > 1;
    // Deletes from the front so that the last item survives and is reused. With screens 1, 2 and 5
    // and a new number 1, items 1 and 2 go, and the item of 5 gets data 10. Deleting an item
    // detaches it from its parent, which is what ends the loop.
    while (root->childCount() > 1) {
        QTreeWidgetItem* first = root->child(0);
        m_itemStyles.erase(first);
        delete first;
    }
    QTreeWidgetItem* last = root->child(0);
    last->setText(0, text);
    SetItemData(last, number + kScreenDataOffset);
    // Each deletion selected the item that followed; with nothing deleted the selection stays.
    if (deleted)
        SelectItem(last);
}

void CPrjTreeCtrl::RemoveScreens()
{
    QTreeWidgetItem* root = ScreensRoot();
    if (!root)
        return;
    while (root->childCount() > 0) {
        QTreeWidgetItem* child = root->child(root->childCount() - 1);
        m_itemStyles.erase(child);
        delete child;
    }
}

QString CPrjTreeCtrl::ScreenText(const CKelmTextDoc& doc, int number, const std::string& description)
{
    // The default name is built from the number, so callers must ask again after a renumbering.
    if (description.empty())
        return FromGbk(DefaultScreenDescription(doc.ScreenPrefixId(), number));
    return FromGbk(description);
}

void CPrjTreeCtrl::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const QAbstractItemModel* m = index.model();
    // A top-level index has an invalid parent, for which rowCount gives the number of roots.
    auto hasNextSibling = [m](const QModelIndex& i) { return i.row() + 1 < m->rowCount(i.parent()); };
    const int indent = indentation();
    const int midY = rect.top() + rect.height() / 2;
    // The rightmost indent-wide cell belongs to the item itself, and the cells to its left to its
    // ancestors. With rect.right() 59 and an indent of 20, the cell starts at 40 and its centre
    // line is at 50.
    int column = rect.right() + 1 - indent;
    painter->save();
    painter->setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    const int cx = column + indent / 2;
    painter->drawLine(cx, midY, column + indent - 2, midY);
    // The upper half of the vertical line joins the item to the one above; the very first root has
    // nothing above it.
    if (index.parent().isValid() || index.row() > 0)
        painter->drawLine(cx, rect.top(), cx, midY);
    if (hasNextSibling(index))
        painter->drawLine(cx, midY, cx, rect.bottom());
    int ancestorColumn = column - indent;
    // An ancestor with a later sibling needs its line carried through this whole row, or the line
    // down to that sibling would show gaps.
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent(), ancestorColumn -= indent)
        if (hasNextSibling(a))
            painter->drawLine(ancestorColumn + indent / 2, rect.top(), ancestorColumn + indent / 2, rect.bottom());

    // Drawn last, so the white box covers the crossing of the dotted lines. The upright stroke
    // turns the minus into a plus while the item is collapsed.
    if (m->rowCount(index) > 0) {
        const QRect box(cx - 4, midY - 4, 8, 8);
        painter->setPen(QPen(QColor(128, 128, 128), 1));
        painter->fillRect(box, Qt::white);
        painter->drawRect(box);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(cx - 2, midY, cx + 2, midY);
        if (!isExpanded(index))
            painter->drawLine(cx, midY - 2, cx, midY + 2);
    }
    painter->restore();
}

CKelmTextDoc* CPrjTreeCtrl::Document() const
{
    return m_pFrame ? m_pFrame->GetActiveDocument() : nullptr;
}

bool CPrjTreeCtrl::HasCanvas() const
{
    return m_pFrame && m_pFrame->HasCanvas();
}

bool CPrjTreeCtrl::ClickedIsRoot() const
{
    // Compares texts, not item data. An empty text, left by a click below the items, is not a
    // root.
    return m_strClicked == LoadStr(kStrScreens) || m_strClicked == LoadStr(kStrAddressTable);
}

void CPrjTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    QTreeWidgetItem* hit = itemAt(pt);
    if (event->button() == Qt::LeftButton) {
        m_strClicked = hit ? hit->text(0) : QString();
        // Without a canvas the press is swallowed: the selection stays and no TreeSelect goes out,
        // though the clicked text has been recorded.
        if (!HasCanvas()) {
            event->accept();
            return;
        }
        g_bScreenDeleted = 0;
        // The base class moves the selection, so it must run before TreeSelect is emitted.
        QTreeWidget::mousePressEvent(event);
        emit TreeSelect(true);
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (!HasCanvas()) {
            event->accept();
            return;
        }
        m_strClicked = hit ? hit->text(0) : QString();
        // A right press below the items clears the selection. The menu still opens there, and its
        // delete command then only shows the message asking for a screen.
        SelectItem(hit);
        event->accept();
        if (hit)
            emit TreeSelect();
        // A click below the items leaves the text empty: the menu is offered there too.
        if (!ClickedIsRoot())
            ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CPrjTreeCtrl::ShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    const struct {
        int text;
        int id;
        void (CPrjTreeCtrl::*handler)();
    } items[] = {
        {kStrNewScreen, ID_NEW_SCREEN, &CPrjTreeCtrl::OnNewScreen},
        {kStrDeleteScreen, ID_DELETE_SCREEN, &CPrjTreeCtrl::OnDeleteScreen},
        {kStrCopyScreen, ID_COPY_SCREEN, &CPrjTreeCtrl::OnCopyScreen},
        {kStrScreenAttributes, ID_SCREEN_ATTRIBUTES, &CPrjTreeCtrl::OnScreenAttributes},
    };
    for (const auto& item : items) {
        QAction* action = menu.addAction(LoadStr(item.text));
        action->setObjectName(QString::number(item.id));
        connect(action, &QAction::triggered, this, item.handler);
    }
    // The command runs after the menu has closed, as a posted command would.
    QAction* chosen = menu.exec(pos);
    Q_UNUSED(chosen);
}

void CPrjTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!HasCanvas()) {
        event->accept();
        return;
    }
    // A double click on a root skips the dialog and just gets the base class's expand or collapse.
    if (event->button() == Qt::LeftButton) {
        QTreeWidgetItem* hit = itemAt(event->position().toPoint());
        if (hit && hit->text(0) != LoadStr(kStrScreens) && hit->text(0) != LoadStr(kStrAddressTable))
            RunScreenAttributes();
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CPrjTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Home, End, letter search and the like go to the base class. Comparing the selection before
    // and after shows whether a switch is due.
    if (key != Qt::Key_Up && key != Qt::Key_Down) {
        // A selection moved by the keyboard switches the screen as a click does.
        QTreeWidgetItem* before = GetSelectedItem();
        QTreeWidget::keyPressEvent(event);
        QTreeWidgetItem* after = GetSelectedItem();
        if (after && after != before && HasCanvas()) {
            m_strClicked = after->text(0);
            g_bScreenDeleted = 0;
            emit TreeSelect();
        }
        return;
    }
    // Up and Down never reach the base class, which would step to the neighbouring item.
    event->accept();
    CKelmTextDoc* doc = Document();
    if (!doc || !HasCanvas() || doc->GetScreens().empty() || ClickedIsRoot())
        return;
    const ScreenRecord* rec = doc->FindScreen(doc->GetCurrentScreen());
    if (!rec)
        rec = &doc->GetScreens().front();
    // With current screen 3 and its downScreen 8, the target is 17 and the item of screen 8 is
    // selected. If no item has that number the selection stays, but TreeSelect is still emitted.
    const int target = (key == Qt::Key_Up ? rec->upScreen : rec->downScreen) + kScreenDataOffset;
    // The screens' own links, not the order of the items.
    if (QTreeWidgetItem* item = ScreenItem(target - kScreenDataOffset))
        SelectItem(item);
    emit TreeSelect();
}

void CPrjTreeCtrl::RunScreenAttributes()
{
    // The item follows the record through the document.
    if (CKelmTextView* view = m_pFrame ? m_pFrame->GetActiveView() : nullptr)
        view->RunScreenAttrDialog(nullptr);
}

void CPrjTreeCtrl::OnScreenAttributes()
{
    if (!HasCanvas() || ClickedIsRoot())
        return;
    RunScreenAttributes();
}

void CPrjTreeCtrl::OnNewScreen()
{
    if (CKelmTextView* view = m_pFrame ? m_pFrame->GetActiveView() : nullptr)
        view->OnNewScreen();
}

void CPrjTreeCtrl::OnCopyScreen()
{
    CKelmTextDoc* doc = Document();
    if (!doc)
        return;
    // A project of 255 screens may still get a copy; one of 256 may not.
    if (doc->GetScreens().size() > 255) {
        ShowMessage(kMsgScreensFull);
        return;
    }
    if (HasCanvas() && m_strClicked != LoadStr(kStrScreens))
        m_pFrame->GetActiveView()->OnCopyScreen();
}

void CPrjTreeCtrl::OnDeleteScreen()
{
    CKelmTextDoc* doc = Document();
    if (!doc)
        return;
    QTreeWidgetItem* sel = GetSelectedItem();
    const int selData = ItemData(sel);
    // Screen data runs from 10 (screen 1) to 65544 (screen 65535). The bounds shut out the screens
    // root with 0 and the address table with 65545.
    if (!sel || selData > 65544 || selData < 10) {
        ShowMessage(kMsgChooseScreen);
        return;
    }

    // The selection only has to be a screen; the question and the deletion use the document's
    // current screen.
    if (doc->FindScreen(doc->GetCurrentScreen())) {
        const QString question = LoadStr(kStrDeleteScreenAsk) + QString::number(doc->GetCurrentScreen()) + LoadStr(kStrDeleteScreenAskEnd);
        if (ShowMessage(question, MsgButtons::YesNo) == QMessageBox::Yes) {
            doc->DeleteCurrentScreen();
            g_bScreenDeleted = 1;
        }
    }
    // Emitted after a No as well; g_bScreenDeleted tells the receiver whether a deletion took
    // place.
    emit TreeSelect();
}
