/*
 * Draws the alarm rows of the current segment itself, on a table view whose model holds just the
 * column headings, and edits their texts in one line editor laid over a row. The last row of a
 * segment is the blank input row. Typing goes straight into the entry; Enter or the loss of focus
 * leads to CommitInputRow, which checks the input row against the address group, binds its element
 * and appends the next blank row. Row i belongs to element start + i of the group. m_nTopRow,
 * m_nEditRow and the scroll bar must be brought into line after the row count changes, by
 * UpdateScrollBar and KeepEditRow. m_bSkipFocusCommit holds back the focus-loss commit during
 * clicks and Enter.
 */
#include "devices/CAlarmListCtrl.h"

#include "model/AlarmBlocks.h"
#include "model/CAddrGroupTable.h"
#include "model/Converters.h"
#include "platform/TextCodec.h"
#include "widgets/MessageBox.h"
#include "res/StringTable.h"
#include "widgets/TabKey.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The header is exactly one row high, whatever the font asks for.
class CAlarmHeader : public QHeaderView {
public:
    explicit CAlarmHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // Painting, hit test and editor placement count the rows from kHeaderHeight, so a taller
        // header would shift them against it.
        s.setHeight(CAlarmListCtrl::kHeaderHeight);
        return s;
    }
};

// Qt reports the main key as Return and the one on the number pad as Enter.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// --- the cell editor -----------------------------------------------------------------------

CAlarmCellEdit::CAlarmCellEdit(CAlarmListCtrl* list, const QString& initText)
    : QLineEdit(list->viewport()), m_pList(list), m_strInitText(initText)
{
    setObjectName(QString::number(CAlarmListCtrl::kCellEditId));
    setFrame(false);
    // textEdited comes from typing and not from setText, so texts the list puts into the editor do
    // not run back through OnChange.
    connect(this, &QLineEdit::textEdited, this, &CAlarmCellEdit::OnChange);
}

void CAlarmCellEdit::OnCreate()
{
    setFont(m_pList->font());
    setText(m_strInitText);
    // Set by hand, since an inactive window delivers no focus event. FocusList and OpenEditor read
    // the flag to learn whether the focus loss still has to be handled.
    m_bFocused = true;
    // Taking the focus here makes an older editor lose it, so that editor's OnKillFocus can run
    // inside this call.
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CAlarmCellEdit::OnChange(const QString& typed)
{
    std::string text = ToGbk(typed);
    // The limit counts GBK bytes, in which a Chinese character takes two and an ASCII one takes
    // one. A longer text is cut and put back with the cursor at its end.
    if (text.size() > AlarmList::kTextBytes) {
        text = CutGbk(text, AlarmList::kTextBytes);
        setText(FromGbk(text));
        end(false);
    }
    AlarmSegment* seg = m_pList->CurSegment();
    // The entry follows each edit, so the tests for blank rows see the text while it is being
    // typed.
    if (seg && m_pList->m_nEditRow >= 0 && size_t(m_pList->m_nEditRow) < seg->entries.size())
        seg->entries[size_t(m_pList->m_nEditRow)].text = text;
}

void CAlarmCellEdit::OnKillFocus()
{
    CAlarmListCtrl* list = m_pList;
    if (m_bClosed)
        return;
    if (list->m_bSkipFocusCommit) {
        // During a forwarded click or an Enter the flag has to outlast several focus losses, as
        // editors are closed and opened. Outside of them it covers one loss and is then used up.
        if (!list->m_bForwardingClick && !list->m_bEnterBusy)
            list->m_bSkipFocusCommit = 0;
        return;
    }
    // If blank rows were removed at the end, there is no new alarm to commit. The top row moves
    // back by the same number: from 4 with one row removed to 3.
    const int removed = list->TrimTrailingRows();
    if (removed) {
        list->m_nTopRow = std::max(0, list->m_nTopRow - removed);
        list->UpdateScrollBar();
        list->KeepEditRow();
        list->viewport()->update();
    } else {
        // A refused commit leaves the editor open, so the input row can be filled again.
        if (!list->CommitInputRow(CAlarmListCtrl::Commit::FocusLoss))
            return;
        list->viewport()->update();
    }
    // If the list has another editor by now, that one is left alone.
    if (list->m_pCellEdit == this)
        list->DestroyEditor();
}

bool CAlarmCellEdit::event(QEvent* e)
{
    // Tab stays in the editor, which does nothing with it.
    if (TabKeyPress(e)) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void CAlarmCellEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        e->accept();
        // This may replace the editor while its own key handler is running; DestroyEditor
        // therefore deletes it later and not at once.
        m_pList->OnKeyDown(e->key());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CAlarmCellEdit::focusInEvent(QFocusEvent* e)
{
    m_bFocused = true;
    QLineEdit::focusInEvent(e);
}

void CAlarmCellEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A menu opening takes no focus.
    if (e->reason() == Qt::PopupFocusReason || !m_bFocused)
        return;
    // Cleared before the handling, so that OpenEditor and FocusList do not handle the same loss a
    // second time.
    m_bFocused = false;
    OnKillFocus();
}

void CAlarmCellEdit::wheelEvent(QWheelEvent* e)
{
    e->accept();
    m_pList->OnMouseWheel(e->angleDelta().y());
}

// --- the row list --------------------------------------------------------------------------

CAlarmListCtrl::CAlarmListCtrl(QWidget* parent)
    : QTableView(parent), m_scrollBar(new CAlarmScrollBar(this)), m_header(new QStandardItemModel(this))
{
    // The model never gets rows, so the view paints the header and leaves the area below to
    // paintEvent.
    setModel(m_header);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    // A click must not take the focus from an open cell editor before the press is handled.
    setFocusPolicy(Qt::TabFocus);
    // The header's columns can be neither resized nor clicked: its presses go to the dialog.
    auto* header = new CAlarmHeader(this);
    setHorizontalHeader(header);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Otherwise Qt would widen narrow columns to its own minimum, and the header would not match
    // the given widths.
    header->setMinimumSectionSize(0);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The view's own bars would follow its empty model; m_scrollBar counts the entries instead.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);

    m_scrollBar->setObjectName(QString::number(kScrollBarId));
    m_scrollBar->setSingleStep(kRowHeight);
    m_scrollBar->setPageStep(kRowHeight);
    m_scrollBar->hide();
    // At this signal the slider position has moved but the value has not, so OnVScroll can still
    // correct the position to a whole row.
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) { OnVScroll(action); });

    // Keys and presses on these five pass through eventFilter before their own handlers;
    // EditSubLabel adds each new editor to them.
    for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(viewport()), static_cast<QObject*>(header),
                       static_cast<QObject*>(header->viewport()), static_cast<QObject*>(m_scrollBar)})
        o->installEventFilter(this);
}

// The editor's focus-loss commit must not reach a list being destroyed.
CAlarmListCtrl::~CAlarmListCtrl()
{
    m_pTable = nullptr;
    if (CAlarmCellEdit* edit = m_pCellEdit) {
        m_pCellEdit = nullptr;
        // OnKillFocus returns at this flag before it uses the list.
        edit->m_bClosed = true;
    }
}

void CAlarmListCtrl::SetColumns(const std::vector<GridColumn>& columns)
{
    m_columns = columns;
    // Clearing also removes the headings and columns, so the columns are created again before
    // headings and widths are set on them.
    m_header->clear();
    m_header->setColumnCount(int(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c) {
        auto* item = new QStandardItem(columns[c].heading);
        item->setTextAlignment(columns[c].alignment | Qt::AlignVCenter);
        m_header->setHorizontalHeaderItem(int(c), item);
        setColumnWidth(int(c), columns[c].width);
    }
}

int CAlarmListCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < GetColumnCount() ? columnWidth(col) : 0;
}

AlarmSegment* CAlarmListCtrl::CurSegment()
{
    // The pointer leads into m_segments and holds until that vector changes. An index out of range
    // gives null, which the callers take as no rows.
    return m_nCurSeg >= 0 && size_t(m_nCurSeg) < m_segments.size() ? &m_segments[size_t(m_nCurSeg)] : nullptr;
}

const AlarmSegment* CAlarmListCtrl::CurSegment() const
{
    return m_nCurSeg >= 0 && size_t(m_nCurSeg) < m_segments.size() ? &m_segments[size_t(m_nCurSeg)] : nullptr;
}

int CAlarmListCtrl::RowCount() const
{
    const AlarmSegment* seg = CurSegment();
    // The count includes the blank input row.
    return seg ? int(seg->entries.size()) : 0;
}

const AddrGroup* CAlarmListCtrl::Group() const
{
    // Looked up by name at each call, so no pointer into the table is kept; callers must expect
    // null.
    return m_pTable ? FindAlarmGroup(*m_pTable, m_strGroup) : nullptr;
}

void CAlarmListCtrl::ShowMessageOf(int stringId)
{
    ShowMessage(stringId, MsgButtons::Ok, MsgIcon::Default, window());
}

QPoint CAlarmListCtrl::ToListPoint(const QWidget* from, const QPoint& pos) const
{
    // The result counts from the inner corner of the frame with the header included, the system in
    // which HitTestEx works. The widget must be the list or lie inside it.
    const QPoint inList = from == this ? pos : from->mapTo(this, pos);
    return inList - contentsRect().topLeft();
}

QRect CAlarmListCtrl::ToViewport(const QRect& rc) const
{
    // The way from list coordinates to the viewport, which begins below the header: y =
    // kHeaderHeight becomes 0 there.
    return rc.translated(viewport()->mapFrom(this, contentsRect().topLeft()));
}

// --- drawing and hit test ------------------------------------------------------------------

void CAlarmListCtrl::DrawRowFrame(QPainter& dc, int row)
{
    // Here row counts from the first visible one and is not an index into the entries.
    const int top = kHeaderHeight + kRowHeight * row;
    // Rectangles of (left, top) to (right, bottom), the right and bottom edges outside.
    const auto frame = [&](int left, int right) { dc.drawRect(QRect(left, top, right - left - 1, kRowHeight)); };
    dc.save();
    dc.setPen(QPen(QColor(190, 190, 190), 1, Qt::SolidLine));
    dc.setBrush(Qt::white);
    frame(0, kNameWidth);
    // Starts one pixel to the left, so that both cells share their dividing line, and ends earlier
    // while the scroll bar takes its allowance.
    frame(kNameWidth - 1, kNameWidth + kTextWidth - m_nBarAllowance);
    dc.restore();
}

void CAlarmListCtrl::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    // Lets the drawing use list coordinates, the same ones as hit test and editor placement.
    dc.translate(viewport()->mapFrom(this, contentsRect().topLeft()));
    dc.setFont(font());
    const AlarmSegment* seg = CurSegment();
    if (!seg)
        return;
    const int n = int(seg->entries.size());
    for (int r = m_nTopRow; r < n; ++r) {
        // Entry r is drawn at place r - m_nTopRow: with top row 3, entry 5 stands in the third
        // place.
        const int i = r - m_nTopRow;
        const int y = kHeaderHeight + 1 + kRowHeight * i;
        if (y > viewport()->height() + kHeaderHeight)
            break;
        DrawRowFrame(dc, i);
        const AlarmEntry& e = seg->entries[size_t(r)];
        dc.setPen(palette().color(QPalette::Text));
        dc.drawText(QRect(5, y, kNameWidth - 6, kRowHeight - 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FromGbk(e.elementName));
        dc.drawText(QRect(kNameWidth + 1, y, kTextWidth - 2, kRowHeight - 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    FromGbk(e.text));
    }
}

int CAlarmListCtrl::HitTestEx(const QPoint& point, int* col) const
{
    if (col)
        *col = 0;
    const int rows = RowCount();
    // The bound is inclusive, so the place just below the last row still counts as a hit. The
    // result is the visible place, to which m_nTopRow has not been added; the header and the area
    // below give -1.
    for (int r = 0; r <= rows; ++r) {
        const QRect row(0, kHeaderHeight + kRowHeight * r, kHitWidth, kRowHeight);
        if (!row.contains(point))
            continue;
        int left = 0;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int w = GetColumnWidth(c);
            // Both edges count and the left column is tried first: with a first column 100 wide, x
            // = 100 still belongs to it.
            if (point.x() >= left && point.x() <= left + w) {
                if (col)
                    *col = c;
                break;
            }
            left += w;
        }
        return r;
    }
    return -1;
}

// --- the cell editor's life ----------------------------------------------------------------

CAlarmCellEdit* CAlarmListCtrl::EditSubLabel(int row, int col)
{
    // The element name in column 0 comes from the address table and is not typed. The row is the
    // visible place, which is why OpenEditor subtracts m_nTopRow.
    if (col == 0 || col < 0 || col >= GetColumnCount() || GetColumnWidth(col) < 5)
        return nullptr;
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += GetColumnWidth(c);
    const int right = left + GetColumnWidth(col) - m_nBarAllowance - 1;
    // One pixel is left free above and below, so the frame lines of the row stay visible.
    const QRect cell(left, kHeaderHeight + 1 + kRowHeight * row, right - left, kRowHeight - 2);
    auto* edit = new CAlarmCellEdit(this, QString());
    edit->installEventFilter(this);
    edit->setAlignment(m_columns[size_t(col)].alignment | Qt::AlignVCenter);
    edit->setGeometry(ToViewport(cell));
    // Shown before OnCreate, because a hidden widget does not take the focus at once.
    edit->show();
    edit->OnCreate();
    return edit;
}

void CAlarmListCtrl::OpenEditor(int row, bool selectAll)
{
    CAlarmCellEdit* old = m_pCellEdit;
    // Created while the old editor still exists: the focus passes directly from one to the other,
    // and the old one commits on losing it.
    CAlarmCellEdit* edit = EditSubLabel(row - m_nTopRow, 1);
    if (!edit)
        return;
    // The new editor took the focus: the old one has had its focus-loss handling, unless the
    // window is not active; a refused commit keeps it, but only one editor stays.
    if (old && m_pCellEdit == old) {
        // Still set when no focus event came, so the loss is handled here by hand.
        if (old->m_bFocused) {
            old->m_bFocused = false;
            old->OnKillFocus();
        }
        if (m_pCellEdit == old)
            DestroyEditor();
    }
    m_pCellEdit = edit;
    // The old editor's commit may have trimmed rows, so the segment and the row are looked up
    // again. If the row is gone, the new editor goes too and the edit row is moved into range.
    const AlarmSegment* seg = CurSegment();
    if (!seg || row < 0 || row >= int(seg->entries.size())) {
        DestroyEditor();
        KeepEditRow();
        return;
    }
    edit->setText(FromGbk(seg->entries[size_t(row)].text));
    if (selectAll) {
        edit->selectAll();
    } else {
        edit->deselect();
        edit->end(false);
    }
}

void CAlarmListCtrl::DestroyEditor()
{
    CAlarmCellEdit* edit = m_pCellEdit;
    if (!edit)
        return;
    // Both marks come before the focus moves, so the focus loss that setFocus causes finds a
    // closed editor and commits nothing.
    m_pCellEdit = nullptr;
    edit->m_bClosed = true;
    // The focus stays in the list rather than moving on to the dialog's next control.
    if (edit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    edit->hide();
    // The call may come from one of the editor's own handlers, so the object must last until
    // control is back in the event loop.
    edit->deleteLater();
    viewport()->update();
}

void CAlarmListCtrl::FocusList()
{
    setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes: the editor is told all the same.
    if (m_pCellEdit && m_pCellEdit->m_bFocused) {
        m_pCellEdit->m_bFocused = false;
        m_pCellEdit->OnKillFocus();
    }
}

void CAlarmListCtrl::KeepEditRow()
{
    // For three rows the range is 0 to 2; for none the result is 0.
    m_nEditRow = std::clamp(m_nEditRow, 0, std::max(0, RowCount() - 1));
}

// --- rows ------------------------------------------------------------------------------------

void CAlarmListCtrl::BindEntries(const std::string& start)
{
    // Renames the rows after a new start or group. A negative start counts as 0, and a missing
    // group as one without elements.
    AlarmSegment* seg = CurSegment();
    if (!seg)
        return;
    std::vector<AlarmEntry>& rows = seg->entries;
    const size_t n = rows.size();
    const size_t k = size_t(std::max(0, AtoiText(start)));
    const AddrGroup* group = Group();
    const size_t m = group ? group->items.size() : 0;
    if (m >= n) {
        // The input row at the end is left out, and writing i + 1 < n avoids the wrap of n - 1 for
        // no rows. With k = 5, seven elements and four rows, rows 0 and 1 take elements 5 and 6
        // and row 2 gets an empty name.
        for (size_t i = 0; i + 1 < n; ++i)
            rows[i].elementName = k + i < m ? group->items[k + i].name : std::string();
    } else {
        for (size_t i = 0; i < m; ++i)
            rows[i].elementName = group->items[i].name;
        // This branch has fewer elements than rows, so resize does not add any. Five rows and two
        // elements leave three rows, the last one emptied as the input row.
        rows.resize(m + 1);
        rows.back() = AlarmEntry{};
        // An editor over a removed row has to go before KeepEditRow moves the edit row to another
        // one.
        if (m_nEditRow >= int(rows.size()))
            DestroyEditor();
        KeepEditRow();
        UpdateScrollBar();
    }
    viewport()->update();
}

int CAlarmListCtrl::TrimTrailingRows()
{
    AlarmSegment* seg = CurSegment();
    if (!seg)
        return 0;
    std::vector<AlarmEntry>& rows = seg->entries;
    int removed = 0;
    // The caller moves the top row back by the rows removed.
    const int top = m_nTopRow;
    // Keeps one blank row at the end: for the texts A, blank, blank, blank it removes two rows and
    // leaves A and one blank. Blank rows between filled ones stay.
    while (rows.size() > 1 && rows.back().text.empty() && rows[rows.size() - 2].text.empty()) {
        // This row becomes the input row, which carries no element until it is committed.
        rows[rows.size() - 2].elementName.clear();
        rows.pop_back();
        ++removed;
        UpdateScrollBar();
    }
    // UpdateScrollBar has clamped the top row along the way. Restoring it keeps the caller from
    // subtracting the removed rows from an already lowered value.
    m_nTopRow = top;
    return removed;
}

bool CAlarmListCtrl::CommitInputRow(Commit kind)
{
    AlarmSegment* seg = CurSegment();
    if (!seg || seg->entries.empty())
        return false;
    const size_t n = seg->entries.size();
    // Leaving a blank input row is no error. Enter goes on to the checks even then, so the user
    // learns why no further alarm fits.
    if (kind != Commit::Enter && seg->entries.back().text.empty())
        return true;
    // A segment whose start element left the table binds no new alarm until a start is chosen.
    const int start = AlarmNumber(m_strStart, 0x7FFFFFFF);
    const size_t k = size_t(std::max(0, start));
    const AddrGroup* group = Group();
    const size_t size = group ? group->items.size() : 0;
    int refusal = 0;
    // Row n - 1 needs element k + n - 1: start 10 with three rows needs 13 elements. This test
    // must come first, because passing it proves that the group exists and that the indexes used
    // below are in range.
    if (start < 0 || size < k + n)
        refusal = kMsgOutsideAddressTable;
    else if (n > AlarmList::kMaxAlarms)
        refusal = kMsgAlarmBlockFull;
    else if (n > 1 && !AlarmFollows(*group, group->items[k + n - 2], group->items[k + n - 1]))
        refusal = kMsgAddressGap;
    if (refusal) {
        ShowMessageOf(refusal);
        // The segment is fetched again, since the message box ran an event loop in which the rows
        // may have changed.
        if (AlarmSegment* s = CurSegment(); s && !s->entries.empty()) {
            s->entries.back().text.clear();
            // Entry and editor are cleared separately, because setText does not reach OnChange.
            if (m_pCellEdit && m_nEditRow == int(s->entries.size()) - 1)
                m_pCellEdit->setText(QString());
        }
        viewport()->update();
        return false;
    }
    if (seg->entries.back().text.empty())
        return true;
    seg->entries.back().elementName = group->items[k + n - 1].name;
    // The committed row stops being the input row and a blank one takes its place. References to
    // single entries taken before this may no longer hold.
    seg->entries.emplace_back();
    UpdateScrollBar();
    if (kind == Commit::Enter) {
        if (seg->entries.size() > size_t(kVisibleRows))
            ++m_nTopRow;
        // Closed before the edit row moves on, so that no later typing lands in the next entry.
        DestroyEditor();
        ++m_nEditRow;
        UpdateScrollBar();
        OpenEditor(m_nEditRow, false);
    }
    viewport()->update();
    return true;
}

void CAlarmListCtrl::OnEnter()
{
    m_bSkipFocusCommit = 1;
    m_bEnterBusy = 1;
    // Taken before the commit, which may move the edit row itself. From the input row 3 of four
    // rows it goes to 4, which is not below 3, so no second step follows. From row 1 with a blank
    // input row the commit moves nothing, and the step to 2 is made here.
    const int lastBefore = RowCount() - 1;
    if (CommitInputRow(Commit::Enter) && m_nEditRow < lastBefore) {
        DestroyEditor();
        ++m_nEditRow;
        // The editor's row stays in view, as with Down.
        if (m_nEditRow - m_nTopRow > kVisibleRows - 1) {
            ++m_nTopRow;
            UpdateScrollBar();
        }
        OpenEditor(m_nEditRow, false);
    }
    viewport()->update();
    m_bEnterBusy = 0;
}

// --- keys, wheel, scroll bar -----------------------------------------------------------------

void CAlarmListCtrl::OnKeyDown(int key)
{
    if (const AlarmSegment* seg = CurSegment()) {
        const size_t n = seg->entries.size();
        // Two blank rows at the end mean that an alarm was emptied. Taking the focus from the
        // editor lets its OnKillFocus trim them, which is why the rows are counted again
        // afterwards.
        if (n >= 2 && seg->entries[n - 1].text.empty() && seg->entries[n - 2].text.empty())
            FocusList();
    }
    const int n = RowCount();
    if (key == Qt::Key_Down) {
        // Down stops at the input row; new rows come from a commit.
        if (m_nEditRow + 1 >= n)
            return;
        ++m_nEditRow;
        if (m_nEditRow - m_nTopRow > kVisibleRows - 1) {
            ++m_nTopRow;
            UpdateScrollBar();
        }
        OpenEditor(m_nEditRow, true);
        viewport()->update();
    } else if (key == Qt::Key_Up) {
        // Within the visible rows only the editor moves; at the top row, edit row and view go up
        // together. An edit row above the visible ones is not moved by Up.
        if (m_nEditRow > m_nTopRow) {
            --m_nEditRow;
            OpenEditor(m_nEditRow, true);
        } else if (m_nEditRow == m_nTopRow && m_nTopRow > 0) {
            --m_nEditRow;
            --m_nTopRow;
            UpdateScrollBar();
            OpenEditor(m_nEditRow, true);
            viewport()->update();
        }
    }
}

void CAlarmListCtrl::OnMouseWheel(int delta)
{
    if (delta == 0)
        return;
    // One event moves the edit row by one, whatever the size of the delta; the view follows when
    // the row would leave it.
    OnKeyDown(delta < 0 ? Qt::Key_Down : Qt::Key_Up);
}

void CAlarmListCtrl::CreateScrollBar()
{
    // The bar object exists from the start; this shows it and makes the text cells narrower by its
    // allowance.
    m_bHasScrollBar = 1;
    m_nBarAllowance = kBarAllowance;
    PlaceScrollBar();
    m_scrollBar->show();
    m_scrollBar->raise();
}

void CAlarmListCtrl::PlaceScrollBar()
{
    const QPoint origin = contentsRect().topLeft();
    m_scrollBar->setGeometry(origin.x() + kBarLeft, origin.y(), kBarWidth, kHeaderHeight + kRowHeight * kVisibleRows);
}

void CAlarmListCtrl::UpdateScrollBar()
{
    const int n = RowCount();
    // With two rows more than fit, the top row may be 0 to 2 and the bar runs from 0 to 2 *
    // kRowHeight. If all rows fit, the top row is 0.
    m_nTopRow = std::clamp(m_nTopRow, 0, std::max(0, n - kVisibleRows));
    if (n > kVisibleRows) {
        if (!m_bHasScrollBar)
            CreateScrollBar();
        m_scrollBar->setRange(0, kRowHeight * (n - kVisibleRows));
        m_scrollBar->setSliderPosition(kRowHeight * m_nTopRow);
        m_scrollBar->setValue(kRowHeight * m_nTopRow);
        m_nLastScrollPos = kRowHeight * m_nTopRow;
    } else if (m_bHasScrollBar) {
        // Giving the allowance back widens the text cells again.
        m_scrollBar->hide();
        m_bHasScrollBar = 0;
        m_nBarAllowance = 0;
    }
    viewport()->update();
}

void CAlarmListCtrl::OnVScroll(int action)
{
    // The focus loss lets the editor commit or trim first; then it is closed even if the commit
    // was refused. The rows are counted after both, as either may change their number.
    FocusList();
    DestroyEditor();
    const int n = RowCount();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        if (m_nTopRow > 0)
            --m_nTopRow;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        if (m_nTopRow < n - kVisibleRows)
            ++m_nTopRow;
        break;
    case QAbstractSlider::SliderMove:
        // Adding half a row rounds to the nearest one: with rows 20 high, position 29 gives row 1
        // and position 30 gives row 2.
        m_nTopRow = std::clamp((m_scrollBar->sliderPosition() + kRowHeight / 2) / kRowHeight, 0, std::max(0, n - kVisibleRows));
        break;
    default:
        break;  // pages, the ends and the released thumb do not move the rows
    }
    KeepEditRow();
    const int pos = kRowHeight * m_nTopRow;
    // Snaps the slider to a whole row and takes back the movement of actions that leave the rows
    // where they are.
    m_scrollBar->setSliderPosition(pos);
    if (pos != m_nLastScrollPos)
        viewport()->update();
    m_nLastScrollPos = pos;
}

// --- events ----------------------------------------------------------------------------------

bool CAlarmListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Enter is consumed here for the editor as well as the list, so their own key handlers do
        // not see it.
        if (IsEnter(static_cast<QKeyEvent*>(event)->key())) {
            OnEnter();
            return true;
        }
        // Any other key ends the effect of an earlier click or Enter, and the next focus loss
        // commits again.
        m_bSkipFocusCommit = 0;
        break;
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        // A press on the scroll bar is the bar's: it scrolls, and the editor it closes commits.
        if (press->button() != Qt::LeftButton || watched == m_scrollBar) {
            m_bSkipFocusCommit = 0;
            break;
        }
        auto* from = static_cast<QWidget*>(watched);
        const bool onEdit = qobject_cast<CAlarmCellEdit*>(watched) != nullptr;
        // The receiver of the signal may cause the editor to be deleted. The guarded pointer then
        // turns null, and the press is swallowed so that it does not reach a dead object.
        QPointer<QObject> target = watched;
        m_bForwardingClick = 1;
        // The receiver can move the focus and change editors without a commit in between. The flag
        // stays set after the signal, until the next such event or focus loss clears it.
        m_bSkipFocusCommit = 1;
        emit pressHandedOn(ToListPoint(from, press->position().toPoint()), onEdit);
        m_bForwardingClick = 0;
        // The list's own press handler does nothing; the editor's takes the press.
        return !target || !onEdit;
    }
    case QEvent::Wheel:
        m_bSkipFocusCommit = 0;
        if (watched == m_scrollBar) {
            // The bar would otherwise scroll by itself; this way the wheel moves the edit row
            // there too.
            OnMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyRelease:
        m_bSkipFocusCommit = 0;
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

bool CAlarmListCtrl::event(QEvent* event)
{
    // Tab does not leave the list.
    if (TabKeyPress(event)) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void CAlarmListCtrl::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The bar is placed by hand outside the view's layout, so it is set again after a resize.
    PlaceScrollBar();
}

void CAlarmListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The press was already handed on by eventFilter; accepting it keeps it from reaching the
    // parent a second time.
    event->accept();
}

void CAlarmListCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        OnKeyDown(key);
        return;
    }
    // Enter and Esc go on to the dialog; other keys stop here.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

void CAlarmListCtrl::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // The wheel over the editor, the bar or the rows ends in the same method.
    OnMouseWheel(event->angleDelta().y());
}
