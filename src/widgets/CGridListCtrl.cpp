/*
 * Shows rows of text in a table view with a row selection of its own, mouse dragging and one
 * in-place cell editor. While m_nCanEdit is set, Qt's selection is off: m_selRows lists the chosen
 * rows, m_selMask holds a flag per row for painting, and presses and keys go out as signals for
 * the owner to act on. The editor lies over its cell in the viewport and writes accepted typing
 * straight into the model. Whatever replaces or removes rows first closes the editor and empties
 * the selection, then sizes the mask to the new row count.
 */
#include "widgets/CGridListCtrl.h"

#include "widgets/MessageBox.h"
#include "widgets/TabKey.h"

#include <QAbstractTableModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

// Column-major texts: one vector per column, all of the row count's length.
class CGridListModel : public QAbstractTableModel {
public:
    // Keeps a reference to the grid's column list, not a copy, so the grid must call ResetColumns
    // after changing that list.
    CGridListModel(const std::vector<GridColumn>& columns, QObject* parent) : QAbstractTableModel(parent), m_columns(columns) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Indexes without a range check; this holds because Reset, Append and Remove leave every
        // column with m_rows texts.
        if (role == Qt::DisplayRole)
            return m_texts[size_t(index.column())][size_t(index.row())];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_columns[size_t(index.column())].alignment | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[size_t(section)].heading;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_columns[size_t(section)].alignment | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    const QString& Text(int row, int col) const { return m_texts[size_t(col)][size_t(row)]; }

    void ResetColumns()
    {
        beginResetModel();
        m_texts.assign(m_columns.size(), {});
        m_rows = 0;
        endResetModel();
    }

    // Pads all columns to the longest one plus the blank rows: columns of 3 and 5 texts with 2
    // blank rows give 7 rows. Missing columns come in empty, and those beyond the grid's count are
    // dropped.
    void Reset(std::vector<std::vector<QString>> columns, int blankRows)
    {
        beginResetModel();
        size_t rows = 0;
        for (const auto& c : columns)
            rows = std::max(rows, c.size());
        rows += size_t(std::max(0, blankRows));
        columns.resize(m_columns.size());
        for (auto& c : columns)
            c.resize(rows);
        m_texts = std::move(columns);
        m_rows = int(rows);
        endResetModel();
    }

    void Append(int count)
    {
        if (count <= 0)
            return;
        // Qt wants the last row inclusive: 3 rows added to 10 are announced as 10 to 12, before
        // the count changes.
        beginInsertRows({}, m_rows, m_rows + count - 1);
        m_rows += count;
        for (auto& c : m_texts)
            c.resize(size_t(m_rows));
        endInsertRows();
    }

    // Keeps the rows whose flag is 0.
    void Remove(const std::vector<char>& drop)
    {
        beginResetModel();
        // Closes the gaps in place, column by column: with flags 0, 1, 0 row 2 moves to row 1 and
        // the column shrinks to 2. `drop` needs one flag for each row.
        for (auto& c : m_texts) {
            size_t out = 0;
            for (size_t r = 0; r < c.size(); ++r) {
                if (drop[r])
                    continue;
                // Skips moving a text onto itself, which could lose it.
                if (out != r)
                    c[out] = std::move(c[r]);
                ++out;
            }
            c.resize(out);
        }
        // Counts flags equal to 1, so a flag of any other nonzero value would put m_rows out of
        // step with the columns.
        m_rows -= int(std::count(drop.begin(), drop.end(), char(1)));
        endResetModel();
    }

    void Set(int row, int col, const QString& text)
    {
        QString& cell = m_texts[size_t(col)][size_t(row)];
        // An unchanged text sends no dataChanged, so repeated commits of the same text cost no
        // repaint.
        if (cell == text)
            return;
        cell = text;
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

private:
    const std::vector<GridColumn>& m_columns;
    std::vector<std::vector<QString>> m_texts;
    int m_rows = 0;
};

namespace {

// Cells of the selected rows: a light blue fill in a white frame, the text 5 pixels in.
class SelectedRowDelegate : public QStyledItemDelegate {
public:
    SelectedRowDelegate(CGridListCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        opt.state &= ~QStyle::State_HasFocus;
        // Outside edit mode Qt's own selection applies, and the standard painting shows it.
        if (m_grid->m_nCanEdit == 0 || !m_grid->IsRowSelected(index.row())) {
            QStyledItemDelegate::paint(p, opt, index);
            return;
        }
        p->save();
        p->setPen(QPen(Qt::white, 1));
        p->setBrush(QColor(150, 150, 255));
        // One pixel less on the right and bottom, because the outline of drawRect falls one pixel
        // outside the rectangle's size.
        p->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        p->setPen(opt.palette.color(QPalette::Text));
        p->setFont(opt.font);
        p->drawText(opt.rect.adjusted(5, 1, 0, -1), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        p->restore();
    }

private:
    CGridListCtrl* m_grid;
};

}  // namespace

CGridListCtrl::CGridListCtrl(QWidget* parent)
    : QTableView(parent), m_model(new CGridListModel(m_columns, this)), m_scrollTimer(new QTimer(this))
{
    setModel(m_model);
    setItemDelegate(new SelectedRowDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Keeps the style's minimum from raising the row height that ApplyEditMode sets from the font.
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Makes the vertical bar's value a row number; SetTopRow and ScrollRows depend on it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Here the bar counts pixels, as EditSubLabel assumes when it adds a pixel distance to the
    // value.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A click must not take the focus from an open cell editor before the press is handled:
    // the press decides whether the editor may close.
    setFocusPolicy(Qt::TabFocus);
    ApplyEditMode();

    m_scrollTimer->setInterval(100);
    connect(m_scrollTimer, &QTimer::timeout, this, &CGridListCtrl::OnAutoScroll);
    // actionTriggered reports the user's handling of a bar, not setValue, so EditSubLabel can
    // scroll to a cell without closing an editor through this slot.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { TakeFocusFromEditor(); });
}

// Dropped, not closed: a focus change during destruction must not make the editor write to a grid
// that is going away.
CGridListCtrl::~CGridListCtrl() { DropEditor(); }

// Brings Qt's selection mode into line with m_nCanEdit. It has to run again after that field
// changes, which is why the press handler calls it too.
void CGridListCtrl::ApplyEditMode()
{
    const auto mode = m_nCanEdit ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection;
    if (selectionMode() != mode)
        setSelectionMode(mode);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void CGridListCtrl::SetColumns(const std::vector<GridColumn>& columns)
{
    if (m_pEdit) {
        // Marked cancelled so that Close does not write into cells that are about to be replaced.
        m_pEdit->m_bCancelled = 1;
        m_pEdit->Close(false);
    }
    m_columns = columns;
    // The model sizes itself from m_columns, so the list is assigned first; the widths come after,
    // when the header has its new sections.
    m_model->ResetColumns();
    for (size_t c = 0; c < m_columns.size(); ++c)
        setColumnWidth(int(c), m_columns[c].width);
    m_selRows.clear();
    m_selMask.clear();
    ApplyEditMode();
}

int CGridListCtrl::GetColumnCount() const { return int(m_columns.size()); }
int CGridListCtrl::GetColumnWidth(int col) const { return col >= 0 && col < GetColumnCount() ? columnWidth(col) : 0; }
// Throws std::out_of_range for a column outside the grid, where GetColumnWidth returns 0.
const GridColumn& CGridListCtrl::Column(int col) const { return m_columns.at(size_t(col)); }
int CGridListCtrl::GetItemCount() const { return m_model->rowCount(); }

void CGridListCtrl::SetRows(std::vector<std::vector<QString>> columns, int blankRows)
{
    if (m_pEdit) {
        m_pEdit->m_bCancelled = 1;
        m_pEdit->Close(false);
    }
    m_selRows.clear();
    m_model->Reset(std::move(columns), blankRows);
    // Sized after the reset, when GetItemCount gives the new count.
    m_selMask.assign(size_t(GetItemCount()), 0);
    ApplyEditMode();
}

// New rows go to the end, so the selection and an open editor keep their row numbers and are left
// alone.
void CGridListCtrl::AppendBlankRows(int count)
{
    if (count <= 0)
        return;
    m_model->Append(count);
    m_selMask.resize(size_t(GetItemCount()), 0);
}

void CGridListCtrl::DeleteAllItems() { SetRows({}, 0); }

void CGridListCtrl::DeleteRows(std::vector<int> rows)
{
    if (m_pEdit) {
        m_pEdit->m_bCancelled = 1;
        m_pEdit->Close(false);
    }
    // Turning the list into flags makes order and duplicates harmless: 4, 2, 4 removes two rows.
    // Numbers outside the grid are ignored.
    std::vector<char> drop(size_t(GetItemCount()), 0);
    for (int r : rows)
        if (r >= 0 && r < GetItemCount())
            drop[size_t(r)] = 1;
    m_selRows.clear();
    m_model->Remove(drop);
    m_selMask.assign(size_t(GetItemCount()), 0);
}

// A cell outside the grid reads as empty; NumberRow and EditSubLabel use this without checking the
// column themselves.
QString CGridListCtrl::GetItemText(int row, int col) const
{
    if (row < 0 || row >= GetItemCount() || col < 0 || col >= GetColumnCount())
        return {};
    return m_model->Text(row, col);
}

void CGridListCtrl::SetItemText(int row, int col, const QString& text)
{
    if (row < 0 || row >= GetItemCount() || col < 0 || col >= GetColumnCount())
        return;
    m_model->Set(row, col, text);
}

int CGridListCtrl::GetTopIndex() const
{
    const int top = rowAt(0);
    return top < 0 ? 0 : top;
}

// Whole rows that fit: 105 pixels at 20 per row give 5. At least 1, so that the page keys still
// move in a very low grid.
int CGridListCtrl::GetCountPerPage() const
{
    const int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? std::max(1, viewport()->height() / h) : 1;
}

// The whole row in viewport coordinates, not just its visible part: scrolled 30 pixels to the
// right, the left edge is -30.
QRect CGridListCtrl::GetItemRect(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return {};
    int width = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        width += columnWidth(c);
    return QRect(-horizontalOffset(), rowViewportPosition(row), width, rowHeight(row));
}

bool CGridListCtrl::EnsureVisible(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    const QRect r = GetItemRect(row);
    // A row that shows only in part counts as visible and causes no scrolling.
    if (r.bottom() >= 0 && r.top() < viewport()->height())
        return true;
    const int top = GetTopIndex();
    // A row above becomes the top row, one below the last whole row: with 10 rows to a page, row
    // 25 makes row 16 the top.
    SetTopRow(row < top ? row : row - GetCountPerPage() + 1);
    return true;
}

void CGridListCtrl::SetTopRow(int row)
{
    // The scroll range follows a refill only at the next layout: bring it up to date first.
    if (verticalScrollBar()->maximum() < row)
        updateGeometries();
    verticalScrollBar()->setValue(row);
}

void CGridListCtrl::ScrollRows(int rows) { SetTopRow(verticalScrollBar()->value() + rows); }

// Gives the row under the point, or -1 beside or below the cells. `col` may be null; otherwise it
// is 0 on a miss.
int CGridListCtrl::HitTestEx(const QPoint& point, int* col) const
{
    if (col)
        *col = 0;
    const int row = rowAt(point.y());
    if (row < 0)
        return -1;
    const QRect r = GetItemRect(row);
    if (point.y() < r.top() || point.y() > r.bottom() || point.x() < r.left() || point.x() > r.right())
        return -1;
    int left = r.left();
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int w = columnWidth(c);
        // The pixel on a boundary goes to the left column: with widths 40 and 60, x = 40 from the
        // row's left edge is still column 0.
        if (point.x() >= left && point.x() <= left + w) {
            if (col)
                *col = c;
            return row;
        }
        left += w;
    }
    return -1;
}

// Walks up from the end over rows without a number, so the result is the row after the last
// numbered one; blanks further up are not noticed. With numbers in rows 0 to 6 of 10 it gives 7,
// with none blank at the end the row count.
int CGridListCtrl::FirstBlankRow() const
{
    int r = GetItemCount();
    if (m_nNumberColumn < 0 || m_nNumberColumn >= GetColumnCount())
        return r;
    while (r > 0 && m_model->Text(r - 1, m_nNumberColumn).isEmpty())
        --r;
    return r;
}

// Opens the editor on a cell, or returns null when the cell may not be edited. The refusals come
// before the open editor is closed, so a refused move leaves that editor as it was.
CGridCellEdit* CGridListCtrl::EditSubLabel(int row, int col)
{
    if (col < 0 || col >= GetColumnCount() || !m_columns[size_t(col)].editable)
        return nullptr;
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    // Holds new entries together: a request for row 9 when row 7 is the first blank one opens row
    // 7.
    if (m_nNumberColumn >= 0)
        row = std::min(row, FirstBlankRow());
    // The other cells of a row open only after its key cell has a text.
    if (m_nKeyColumn >= 0 && col != m_nKeyColumn && GetItemText(row, m_nKeyColumn).isEmpty())
        return nullptr;
    if (columnWidth(col) < 5)
        return nullptr;
    // The same cell keeps its editor, with its caret and selection.
    if (m_pEdit && m_pEdit->m_nRow == row && m_pEdit->m_nCol == col)
        return m_pEdit;
    if (m_pEdit)
        m_pEdit->Close(false);

    EnsureVisible(row);
    int offset = 0;
    for (int c = 0; c < col; ++c)
        offset += columnWidth(c);
    QRect rect = GetItemRect(row);
    const int x = rect.left() + offset;
    if (x < 0 || x > viewport()->width()) {
        // Scrolls by the column's distance from the left edge, which brings it there as far as the
        // bar's range allows; the row rectangle is then read again because it moved.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x);
        rect = GetItemRect(row);
    }
    const int left = rect.left() + offset;
    const int right = std::min(left + columnWidth(col), viewport()->width());
    auto* edit = new CGridCellEdit(this, row, col, GetItemText(row, col));
    edit->setGeometry(left, rect.top(), std::max(1, right - left), rect.height());
    // Recorded before the focus moves, so that code run by the focus change finds the new editor.
    m_pEdit = edit;
    m_nCurCol = col;
    // The text OnTextEdited goes back to when the filter refuses the first typing.
    m_strLastText = edit->text();
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return edit;
}

// True when no editor is left open; false when the duplicate check kept it.
bool CGridListCtrl::CloseEditor(bool checkDuplicates)
{
    return m_pEdit ? m_pEdit->Close(checkDuplicates) : true;
}

void CGridListCtrl::DropEditor()
{
    if (CGridCellEdit* edit = m_pEdit) {
        // Cleared first, so nothing that runs while the editor hides reaches it through the grid.
        m_pEdit = nullptr;
        edit->Drop();
    }
}

void CGridListCtrl::EditorClosed(CGridCellEdit* edit)
{
    // An editor that closes late must not clear the pointer to its successor.
    if (m_pEdit == edit)
        m_pEdit = nullptr;
}

void CGridListCtrl::CommitCell(int row, int col, const QString& text)
{
    SetItemText(row, col, text);
    // Sent for every commit of an empty text, so an emptied cell can report once while typing and
    // again when the editor closes.
    if (text.isEmpty())
        emit cellEmptied(row, col);
}

void CGridListCtrl::KeepBlankRows()
{
    if (m_nBlankRows <= 0 || m_nKeyColumn < 0 || m_nKeyColumn >= GetColumnCount())
        return;
    const int n = GetItemCount();
    int last = 0;
    // Only the last m_nBlankRows rows matter, since a filled key further up already has enough
    // rows below it. With 20 rows, 5 to keep and a key in row 17, 23 rows are needed and 3 are
    // added.
    for (int r = n - 1; r >= std::max(0, n - m_nBlankRows); --r) {
        if (!m_model->Text(r, m_nKeyColumn).isEmpty()) {
            last = r;
            break;
        }
    }
    if (n < last + 1 + m_nBlankRows)
        AppendBlankRows(last + 1 + m_nBlankRows - n);
}

// Numbers count from 1, so row 0 gets "1"; a number already there stays.
void CGridListCtrl::NumberRow(int row)
{
    if (m_nNumberColumn >= 0 && GetItemText(row, m_nNumberColumn).isEmpty())
        SetItemText(row, m_nNumberColumn, QString::number(row + 1));
}

void CGridListCtrl::SetSelRows(std::vector<int> rows)
{
    // Clears just the flags of the old rows. These indexes are valid because m_selRows is emptied
    // wherever rows are replaced or removed.
    for (int r : m_selRows)
        m_selMask[size_t(r)] = 0;
    m_selRows.clear();
    m_selRows.reserve(rows.size());
    for (int r : rows) {
        // Rows outside the grid and duplicates are dropped; the rest keep the order given.
        if (r < 0 || r >= int(m_selMask.size()) || m_selMask[size_t(r)])
            continue;
        m_selMask[size_t(r)] = 1;
        m_selRows.push_back(r);
    }
    // Qt's selection model does not know these rows, so the repaint has to be asked for.
    viewport()->update();
}

bool CGridListCtrl::IsRowSelected(int row) const
{
    return row >= 0 && row < int(m_selMask.size()) && m_selMask[size_t(row)];
}

// A plain click selects one row and sets the anchor. Shift takes the range from the anchor and
// leaves the anchor there: with anchor 3, a click on 6 gives 3 to 6 and a later one on 1 gives 1
// to 3. Ctrl toggles a row, and moves the anchor only when adding. With both keys Shift wins.
void CGridListCtrl::ClickSelect(int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0 || row >= GetItemCount())
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (!shift && !ctrl) {
        m_nAnchorRow = row;
        SetSelRows({row});
    } else if (shift) {
        if (m_selRows.empty())
            return;
        std::vector<int> rows;
        for (int r = std::min(m_nAnchorRow, row); r <= std::max(m_nAnchorRow, row); ++r)
            rows.push_back(r);
        SetSelRows(std::move(rows));
    } else {
        std::vector<int> rows = m_selRows;
        auto it = std::find(rows.begin(), rows.end(), row);
        if (it != rows.end()) {
            rows.erase(it);
        } else {
            rows.push_back(row);
            m_nAnchorRow = row;
        }
        SetSelRows(std::move(rows));
    }
}

// Lists the rows from the anchor on, both ends included: 5 to 3 gives 5, 4, 3, so the anchor stays
// first in m_selRows.
void CGridListCtrl::SelectRange(int anchor, int row)
{
    std::vector<int> rows;
    const int step = row >= anchor ? 1 : -1;
    for (int r = anchor;; r += step) {
        rows.push_back(r);
        if (r == row)
            break;
    }
    SetSelRows(std::move(rows));
}

void CGridListCtrl::TakeFocusFromEditor()
{
    if (hasFocus())
        return;
    // Closes without the duplicate check, so the editor cannot stay open here.
    CloseEditor(false);
    setFocus(Qt::OtherFocusReason);
}

void CGridListCtrl::EndDrag()
{
    m_bDragging = false;
    m_bScrollDown = m_bScrollUp = false;
    m_scrollTimer->stop();
}

void CGridListCtrl::OnAutoScroll()
{
    if (!m_bDragging) {
        EndDrag();
        return;
    }
    const int count = GetItemCount();
    // Also guards the clamp below, which needs count - 1 to be no less than 0.
    if (m_selRows.empty() || count == 0)
        return;
    // The selection runs from the anchor to the drag row, which stays inside the grid.
    if (m_bScrollDown) {
        // Each tick moves the view and the end of the selection by one row, so the selection grows
        // while the mouse is held still.
        ScrollRows(1);
        m_nDragRow = std::min(count - 1, m_nDragRow + 1);
    } else if (m_bScrollUp) {
        ScrollRows(-1);
        m_nDragRow = std::max(0, m_nDragRow - 1);
    } else {
        return;
    }
    SelectRange(std::clamp(m_nAnchorRow, 0, count - 1), m_nDragRow);
}

bool CGridListCtrl::event(QEvent* e)
{
    // Qt turns Tab into a change of focus before keyPressEvent is reached, so it has to be caught
    // here.
    if (TabKeyPress(e)) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    return QTableView::event(e);
}

void CGridListCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    int col = 0;
    const int row = HitTestEx(e->position().toPoint(), &col);
    if (m_nCanEdit == 0) {
        ApplyEditMode();
        // Qt handles the press first, so its selection is up to date when cellPressed goes out.
        QTableView::mousePressEvent(e);
        emit cellPressed(row, col, e->modifiers());
        return;
    }
    m_bDragging = true;
    // Taken before the signal, whose slots may move the anchor. A press beside the cells starts
    // from the old anchor and reports row -1.
    m_nDragRow = row >= 0 ? row : m_nAnchorRow;
    emit cellPressed(row, col, e->modifiers());
    e->accept();
}

void CGridListCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The list's own label editing never starts; the second press of a double click is swallowed.
    e->accept();
}

void CGridListCtrl::mouseMoveEvent(QMouseEvent* e)
{
    if (m_nCanEdit == 0) {
        QTableView::mouseMoveEvent(e);
        return;
    }
    e->accept();
    if (!m_bInTabPage || !m_bDragging || !(e->buttons() & Qt::LeftButton) ||
        (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) || m_nCurCol != 0)
        return;
    const int count = GetItemCount();
    if (count == 0)
        return;
    TakeFocusFromEditor();
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    const int y = int(e->position().y());
    // Held to the last row of a short grid: top 0 and 8 rows per page give row 7, but with 5 rows
    // in all row 4.
    const int lastVisible = std::min(top + perPage, count) - 1;
    // Near the lower edge: in the last whole row or below; near the upper edge: above the
    // first row's top + 5.
    m_bScrollDown = y >= GetItemRect(lastVisible).top() && top + perPage < count;
    m_bScrollUp = y < GetItemRect(top).top() + 5 && top > 0;

    // The row under the pointer, the pointer held inside the client area.
    int i = rowAt(std::clamp(y, 0, std::max(0, viewport()->height() - 1)));
    // Below the last row rowAt gives -1; the drag then counts as on the last row.
    if (i < 0)
        i = count - 1;
    // While the list scrolls towards the other side, the selection is left to the timer, which
    // moves m_nDragRow itself.
    if (m_nAnchorRow < i && !m_bScrollUp) {
        m_nDragRow = i;
        SelectRange(m_nAnchorRow, i);
    } else if (i <= m_nAnchorRow && !m_bScrollDown) {
        m_nDragRow = i;
        SelectRange(m_nAnchorRow, i);
    }
    if (m_bScrollDown || m_bScrollUp) {
        // Starting a running timer would restart its interval, and steady mouse movement would
        // then hold off the scrolling.
        if (!m_scrollTimer->isActive())
            m_scrollTimer->start();
    } else {
        m_scrollTimer->stop();
    }
}

void CGridListCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    EndDrag();
    if (m_nCanEdit == 0)
        QTableView::mouseReleaseEvent(e);
    else
        e->accept();
}

void CGridListCtrl::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Enter and Esc go on to the dialog.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    e->accept();
    // Keys are accepted but do nothing outside edit mode; QTableView's own key handling is not
    // used in either mode.
    if (m_nCanEdit == 0)
        return;
    emit keyPressed(key, e->modifiers());
}

void CGridListCtrl::wheelEvent(QWheelEvent* e)
{
    // The editor writes its text back and closes before the rows move.
    TakeFocusFromEditor();
    QTableView::wheelEvent(e);
}

// --- the cell editor ---------------------------------------------------------------------------

CGridCellEdit::CGridCellEdit(CGridListCtrl* list, int row, int col, const QString& initText)
    : QLineEdit(list->viewport()), m_pList(list), m_nRow(row), m_nCol(col), m_strInitText(initText)
{
    setObjectName(QStringLiteral("1001"));
    setFrame(true);
    setFont(list->font());
    setAlignment(list->Column(col).alignment | Qt::AlignVCenter);
    setText(initText);
    connect(this, &QLineEdit::textEdited, this, &CGridCellEdit::OnTextEdited);
}

// Ends the editing and writes the trimmed text back unless cancelled. Returns false only when the
// duplicate check finds the same text in another row of the column; the editor then stays open
// with the focus. Empty texts are not compared.
bool CGridCellEdit::Close(bool checkDuplicates)
{
    if (m_bClosed)
        return true;
    const QString t = text().trimmed();
    if (checkDuplicates && m_pList->m_nDuplicateMessage && !t.isEmpty()) {
        const int rows = m_pList->GetItemCount();
        for (int r = 0; r < rows; ++r) {
            if (r != m_nRow && m_pList->GetItemText(r, m_nCol).trimmed() == t) {
                // The message takes the focus; without this flag focusOutEvent would close the
                // editor and let the duplicate through.
                m_bAsking = true;
                ShowMessage(m_pList->m_nDuplicateMessage, MsgButtons::Ok, MsgIcon::Default, window());
                m_bAsking = false;
                setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
    }
    // Set before the steps below, because moving the focus and hiding cause a focus-out that would
    // enter Close again.
    m_bClosed = true;
    if (!m_bCancelled)
        m_pList->CommitCell(m_nRow, m_nCol, t);
    m_pList->EditorClosed(this);
    // The focus goes to the grid before hiding; otherwise Qt would hand it to some other control.
    if (hasFocus())
        m_pList->setFocus(Qt::OtherFocusReason);
    hide();
    // Close is often called from the editor's own event handlers, so the object has to live until
    // they have returned.
    deleteLater();
    return true;
}

void CGridCellEdit::Drop()
{
    m_bClosed = true;
    hide();
    deleteLater();
}

bool CGridCellEdit::event(QEvent* e)
{
    // Tab moves between the cells instead of the dialog's controls.
    if (QKeyEvent* k = TabKeyPress(e)) {
        keyPressEvent(k);
        return true;
    }
    return QLineEdit::event(e);
}

// Moves by opening the target cell, which closes this editor. A refused target, such as column -1
// or a read-only column, leaves it open, so Tab stops there.
void CGridCellEdit::MoveTo(int row, int col)
{
    m_pList->EditSubLabel(row, col);
}

void CGridCellEdit::keyPressEvent(QKeyEvent* e)
{
    const int perPage = m_pList->GetCountPerPage();
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        e->accept();
        if (e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier))
            MoveTo(m_nRow, m_nCol - 1);
        else
            MoveTo(m_nRow, m_nCol + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        // Enter stores the text but keeps the editor open.
        m_pList->CommitCell(m_nRow, m_nCol, text().trimmed());
        return;
    case Qt::Key_Escape:
        e->accept();
        // Set before the focus moves, since the focus-out already closes the editor; the Close
        // below then returns at once.
        m_bCancelled = 1;
        m_pList->setFocus(Qt::OtherFocusReason);
        Close(false);
        return;
    case Qt::Key_Up:
        e->accept();
        if (m_nRow > 0)
            MoveTo(m_nRow - 1, m_nCol);
        return;
    case Qt::Key_Down:
        e->accept();
        MoveTo(m_nRow + 1, m_nCol);
        return;
    case Qt::Key_PageUp:
        e->accept();
        MoveTo(std::max(m_nRow - perPage, 0), m_nCol);
        return;
    case Qt::Key_PageDown:
        e->accept();
        // Stops at the last row: from row 15 of 20 with 10 to a page it asks for row 19.
        MoveTo(std::min(m_nRow + perPage, m_pList->GetItemCount() - 1), m_nCol);
        return;
    default:
        QLineEdit::keyPressEvent(e);
    }
}

void CGridCellEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A menu opening takes no focus; the duplicate message's own window closes nothing.
    if (m_bClosed || m_bAsking || e->reason() == Qt::PopupFocusReason)
        return;
    Close(false);
}

// Grows the editor to fit the text, up to the viewport's right edge, and does not shrink it. At x
// = 200 with 100 pixels needed and a viewport of 280 it becomes 80 wide.
void CGridCellEdit::Widen(const QString& text)
{
    const int need = fontMetrics().horizontalAdvance(text.trimmed()) + 5;
    if (width() >= need)
        return;
    const int right = std::min(x() + need, m_pList->viewport()->width());
    if (right - x() > width())
        resize(right - x(), height());
}

void CGridCellEdit::OnTextEdited(const QString& typed)
{
    QString t = typed;
    if (m_pList->m_cellFilter && !m_pList->m_cellFilter(m_nRow, m_nCol, t)) {
        const QString& old = m_pList->m_strLastText;
        // Puts the caret back where it was before the refused typing: "12" turned into "1a2" with
        // the caret at 2 gives 2 - 1 = 1.
        const int cursor = cursorPosition() - int(typed.size() - old.size());
        // setText does not send textEdited, so this does not come back into the handler.
        setText(old);
        setCursorPosition(std::clamp(cursor, 0, int(old.size())));
        return;
    }
    // The filter may also accept the typing with a changed text, which is then shown in its place.
    if (t != typed) {
        const int cursor = cursorPosition();
        setText(t);
        setCursorPosition(std::min(cursor, int(t.size())));
    }
    m_pList->m_strLastText = t;
    Widen(t);
    // The cell is stored first because KeepBlankRows reads the key column from the model. The
    // change is announced last, when the blank rows and the row number are in place.
    m_pList->CommitCell(m_nRow, m_nCol, t.trimmed());
    m_pList->KeepBlankRows();
    if (!t.isEmpty())
        m_pList->NumberRow(m_nRow);
    m_pList->EmitCellChanged(m_nRow, m_nCol, t);
}
