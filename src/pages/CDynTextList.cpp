/*
 * Shows a table of value and text rows and lets one cell at a time be edited in place.
 * EditSubLabel lays a CDynTextCellEdit over a cell; each change the editor accepts is announced by
 * Report and stored by OnEndLabelEdit, so the table stays current during typing. End closes the
 * editor and warns of duplicate values. m_pEdit names the current editor, and whoever calls
 * EditSubLabel has to set it. Signals can end or detach an editor, so its state is checked again
 * after them.
 */
#include "pages/CDynTextList.h"

#include "model/CTextElement.h"
#include "model/Converters.h"
#include "model/ValueText.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"
#include "widgets/TabKey.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {


// The band below the last row reaches this far to the right.
constexpr int kBandRight = 256;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(QChar c) { return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Digits without their leading zeros ("0" stays one digit).
QString Significant(const QString& digits)
{
    qsizetype i = 0;
    // Stopping one short of the end keeps the last digit: "007" gives "7" and "000" gives "0".
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

}  // namespace

// --- the cell editor ------------------------------------------------------------------------

CDynTextCellEdit::CDynTextCellEdit(CDynTextList* list, int row, int column, const QString& initial)
    : QLineEdit(list->viewport()), m_pList(list), m_nRow(row), m_nColumn(column), m_strInitial(initial)
{
    setObjectName(QString::number(kId));
    setFont(list->font());
    setFrame(true);
    setText(initial);
    // Connected after setText, so the initial text is not reported as a change.
    connect(this, &QLineEdit::textChanged, this, [this] { OnChange(); });
}

// Checks, reports and stores the text on every change. A refused value is put back with setText,
// which enters this method again one level deeper; the depth limit ends the chain if the
// replacement is refused too.
void CDynTextCellEdit::OnChange()
{
    if (!m_pList || m_bEnded || m_nChangeDepth > 4)
        return;
    ++m_nChangeDepth;
    QString t = text();
    int cell = m_nRow;
    const int mode = m_pList->m_nValueMode;
    if (m_nColumn == 1) {
        // Value cells are reported with the row shifted by kValueCellOffset, text cells with the
        // plain row, so one number tells the receiver both row and column.
        cell = m_nRow + CDynTextList::kValueCellOffset;
        if (!CDynTextList::IsValueText(t, mode)) {
            // The replacement reports itself through the change it causes.
            QString back = m_pList->m_strLastValue;
            // The last value is handed over as decimal and rewritten for the mode: "255" comes
            // back as "FF" in mode 3.
            if (mode >= 1 && mode <= 3)
                back = CDynTextList::FormatValue(back.toStdString(), mode);
            setText(back);
            --m_nChangeDepth;
            return;
        }
        t = t.toUpper();
    }
    m_pList->Report(this, t, cell);
    // A receiver of the report may have ended or detached this editor.
    if (m_pList && !m_bEnded) {
        // The editor grows with its text but never shrinks, and growth stops at the viewport's
        // right edge. An editor 80 wide at x 100 in a viewport of 200 that needs 125 becomes 100
        // wide.
        const int need = fontMetrics().horizontalAdvance(text()) + 5;
        if (need > width())
            resize(std::min(need, std::max(width(), m_pList->viewport()->width() - x())), height());
        SendEndLabelEdit();
    }
    --m_nChangeDepth;
}

void CDynTextCellEdit::SendEndLabelEdit()
{
    if (!m_pList)
        return;
    // nullopt leaves the cell as it is, but labelEditEnded is still emitted.
    if (m_bCancelled) {
        m_pList->OnEndLabelEdit(m_nRow, m_nColumn, std::nullopt);
        return;
    }
    QString t = text();
    if (m_nColumn == 1)
        t = t.toUpper();
    m_pList->OnEndLabelEdit(m_nRow, m_nColumn, t);
}

void CDynTextCellEdit::End()
{
    if (m_bEnded)
        return;
    // Set before anything else, because hiding the editor or moving the focus can bring
    // focusOutEvent, which calls End again.
    m_bEnded = true;
    CDynTextList* list = m_pList;
    if (list) {
        SendEndLabelEdit();
        // Another editor may already be the current one; only this editor's own entry is cleared.
        if (list->m_pEdit == this)
            list->m_pEdit = nullptr;
        // A proxy left behind would pass the viewport's focus to a hidden editor.
        if (list->viewport()->focusProxy() == this)
            list->viewport()->setFocusProxy(nullptr);
    }
    hide();
    // Comes after the final store, so the check sees this edit's value. The flag limits the
    // message to one per editor.
    if (list && !m_bDuplicateReported && list->HasDuplicateValues()) {
        m_bDuplicateReported = 1;
        ShowMessage(kStrDuplicate);
    }
    // End can run inside one of the editor's own event handlers, so deletion waits for the event
    // loop.
    deleteLater();
}

bool CDynTextCellEdit::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // These keys, and every key with Ctrl, are the editor's: no shortcut takes them.
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
            e->accept();
            return true;
        default:
            if (k->modifiers() & Qt::ControlModifier) {
                e->accept();
                return true;
            }
        }
    }
    // Tab would move the focus before keyPressEvent saw it.
    if (QKeyEvent* k = TabKeyPress(e)) {
        keyPressEvent(k);
        return true;
    }
    return QLineEdit::event(e);
}

void CDynTextCellEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    // Tab is swallowed: it neither leaves the editor nor changes the cell.
    case Qt::Key_Backtab:
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The cell already holds the text; the editor stays open.
        SendEndLabelEdit();
        e->accept();
        return;
    case Qt::Key_Escape:
        // Ends the edit without touching the cell; every change was stored as it was typed.
        m_bCancelled = 1;
        // Moving the focus ends the edit through focusOutEvent, so m_bCancelled has to be set
        // before this.
        if (m_pList)
            m_pList->setFocus(Qt::OtherFocusReason);
        // Returns at once if the loss of focus has already ended the edit.
        End();
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = e->key() == Qt::Key_Up ? -1 : +1;
        // When m_runEdit is set, the move is handed to it to run; otherwise the row changes
        // directly.
        if (m_pList && m_pList->m_runEdit)
            m_pList->m_runEdit([this, step] { MoveRow(step); });
        else
            MoveRow(step);
        e->accept();
        return;
    }
    default:
        QLineEdit::keyPressEvent(e);
    }
}

// Moves the edit one row up or down in the same column and keeps the element's entries in step.
// Entries may be added before the later checks, so each return after that point must emit
// elementEdited when `edited` is set.
void CDynTextCellEdit::MoveRow(int step)
{
    CDynTextList* list = m_pList;
    if (!list || m_bEnded)
        return;
    if (!list->m_bPage) {
        MoveRowStandalone(step);
        return;
    }
    CTextElement* element = list->m_elementOf ? list->m_elementOf() : nullptr;
    if (!element)
        return;
    const int target = m_nRow + step;
    const bool bit = element->m_nWidth == 0;
    // In a word element a row's value comes before its text.
    if (m_nColumn == 2 && element->m_nWidth == 16 && list->CellText(target, 1).isEmpty())
        return;
    // Rows up to the one below get their entries (a bit element keeps to rows 0 and 1).
    const int upTo = std::min(m_nRow + 1, bit ? 1 : CDynTextList::kRows - 1);
    bool edited = false;
    // Entries are added whichever way the step goes. From row 2 of a word element with one entry,
    // upTo is 3 and three entries are added, making four.
    while (element->GetEntryCount() <= upTo) {
        element->AddEntry("", "");
        edited = true;
    }
    // Duplicate values stop the move: the edit ends, and End shows the message.
    if (list->m_pEdit && list->HasDuplicateValues()) {
        window()->setFocus(Qt::OtherFocusReason);
        End();
        if (edited)
            emit list->elementEdited();
        return;
    }
    // There is no row above the first, so the editor stays open where it is.
    if (step < 0 && m_nRow == 0) {
        if (edited)
            emit list->elementEdited();
        return;
    }
    // A bit element can only step down from row 0 to row 1.
    if (step > 0 && bit) {
        if (m_nRow != 0) {
            if (edited)
                emit list->elementEdited();
            return;
        }
        if (m_nColumn == 2 && list->CellText(1, 1).isEmpty() && element->GetEntryCount() > 1) {
            list->SetCellText(1, 1, QStringLiteral("1"));
            DynTextEntry entry;
            // SetEntry writes text and value together, so the entry's text is read first and
            // passed back unchanged.
            element->GetEntry(1, &entry);
            element->SetEntry(1, entry.text, "1");
            edited = true;
        }
    }
    if (edited)
        emit list->elementEdited();
    // Below row 31 none opens and this editor stays the current one.
    if (CDynTextCellEdit* next = list->EditSubLabel(target, m_nColumn))
        list->m_pEdit = next;
}

// The same move for a list without a page: no element is involved, and only the cells are read and
// filled.
void CDynTextCellEdit::MoveRowStandalone(int step)
{
    CDynTextList* list = m_pList;
    const int target = m_nRow + step;
    // A text needs its row's value first, except in a bit element, whose values are fixed.
    if (m_nColumn == 2 && !list->m_bBitElement && list->CellText(target, 1).isEmpty())
        return;
    if (step > 0 && list->m_bBitElement) {
        if (m_nRow >= 1)
            return;
        list->SetCellText(1, 1, QStringLiteral("1"));
    }
    // A target outside the table gives null before any editor is closed, so this one stays open
    // and current.
    if (CDynTextCellEdit* next = list->EditSubLabel(target, m_nColumn))
        list->m_pEdit = next;
}

void CDynTextCellEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A context menu of the editor keeps the edit open.
    if (e->reason() != Qt::PopupFocusReason)
        End();
}

// --- the list -------------------------------------------------------------------------------

CDynTextList::CDynTextList(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(3);
    verticalHeader()->hide();
    // Lifts the style's minimum section size, which could otherwise be larger than kRowHeight.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own cell editing is off; editors open only through EditSubLabel.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    // A scroll ends an open edit: the list takes the focus first.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { TakeFocusForScroll(); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { TakeFocusForScroll(); });
}

CDynTextList::~CDynTextList()
{
    if (m_pEdit)
        m_pEdit->Detach();
    // Ended editors waiting for deleteLater are still children of the viewport although m_pEdit no
    // longer names them, so they are detached as well.
    for (auto* e : viewport()->findChildren<CDynTextCellEdit*>(Qt::FindDirectChildrenOnly))
        e->Detach();
}

void CDynTextList::SetUpColumns()
{
    setHorizontalHeaderLabels({QString(), LoadStr(kStrValues), LoadStr(kStrTexts)});
    if (QTableWidgetItem* h = horizontalHeaderItem(0))
        h->setTextAlignment(Qt::AlignCenter);
    // With column 0 hidden, values are in column 1 and texts in column 2 throughout.
    setColumnHidden(0, true);
    // The client width: the frame and the vertical scroll bar that 32 rows need are not in it.
    int client = width() - 2 * frameWidth();
    if (kRows * kRowHeight > height() - horizontalHeader()->sizeHint().height())
        client -= verticalScrollBar()->sizeHint().width();
    client = std::max(client, 8);
    // The subtraction gives the rounding remainder to the texts: a client width of 203 splits into
    // 50 and 153.
    setColumnWidth(1, client / 4);
    setColumnWidth(2, client - client / 4);
}

void CDynTextList::ResetRows()
{
    // Going through zero rows deletes the old items, so every cell starts empty.
    setRowCount(0);
    setRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c, item);
        }
}

// A row outside the table gives an empty text. The row moves rely on this when their target is -1
// or past the end.
QString CDynTextList::CellText(int row, int column) const
{
    const QTableWidgetItem* it = (row >= 0 && row < rowCount()) ? item(row, column) : nullptr;
    return it ? it->text() : QString();
}

void CDynTextList::SetCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, it);
    }
    it->setText(text);
}

// Returns the row at a viewport point, or -1 when no row is hit; `column` is then 0.
int CDynTextList::HitTestEx(QPoint pt, int* column) const
{
    if (column)
        *column = 0;
    if (rowCount() == 0)
        return -1;
    const int top = std::max(0, rowAt(0));
    // rowAt gives -1 when the rows end above the viewport's lower edge; the scan then runs to the
    // last row.
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = rowCount() - 1;
    const int left = -horizontalOffset();
    const int length = horizontalHeader()->length();
    for (int r = top; r <= bottom; ++r) {
        const QRect bounds(left, rowViewportPosition(r), length, rowHeight(r));
        if (!bounds.contains(pt))
            continue;
        // A point on a border counts for the column on its left.
        int x = left;
        for (int c = 0; c < columnCount(); ++c) {
            const int w = isColumnHidden(c) ? 0 : columnWidth(c);
            // With a hidden column 0, an unscrolled list and column 1 being 50 wide, x 50 gives
            // column 1 and x 51 gives column 2.
            if (pt.x() >= x && pt.x() <= x + w) {
                if (column)
                    *column = c;
                return r;
            }
            x += w;
        }
    }
    return -1;
}

// Gives a cell's place in the viewport, with width 0 for a hidden column. A row at or past
// rowCount() gives the band below the last row, which paintEvent uses.
QRect CDynTextList::CellRect(int row, int column) const
{
    int x = -horizontalOffset();
    for (int c = 0; c < column && c < columnCount(); ++c)
        x += isColumnHidden(c) ? 0 : columnWidth(c);
    const int w = (column < columnCount() && !isColumnHidden(column)) ? columnWidth(column) : 0;
    if (row >= rowCount()) {
        // The band below the last row.
        const int y = rowViewportPosition(rowCount() - 1) + kRowHeight;
        // A column at x 40 that is 300 wide is cut at 256 here, so its band is 216 wide.
        const int right = std::min(x + w, kBandRight);
        return QRect(x, y, std::max(0, right - x), kRowHeight);
    }
    return QRect(x, rowViewportPosition(row), w, rowHeight(row));
}

// Opens an editor over a cell and returns it; the caller must store it in m_pEdit. The refusals
// come before the open editor is ended, so a null result leaves that one untouched.
CDynTextCellEdit* CDynTextList::EditSubLabel(int row, int column)
{
    if (column <= 0 || row < 0 || row >= rowCount())
        return nullptr;
    if (column >= columnCount() || isColumnHidden(column) || columnWidth(column) <= 4)
        return nullptr;
    // The open editor ends before another opens.
    if (m_pEdit)
        m_pEdit->End();
    // The row comes into view; partly visible is enough.
    const int y = rowViewportPosition(row);
    if (y + rowHeight(row) <= 0 || y >= viewport()->height())
        scrollTo(model()->index(row, column), QAbstractItemView::EnsureVisible);
    QRect rc = CellRect(row, column);
    if (rc.left() < 0 || rc.left() >= viewport()->width()) {
        // Scrolls until the column starts at the left edge, or as far as the bar goes. The
        // rectangle is stale after that and is worked out again.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rc.left());
        rc = CellRect(row, column);
    }
    rc.setRight(std::min(rc.right(), viewport()->width() - 1));

    auto* edit = new CDynTextCellEdit(this, row, column, CellText(row, column));
    Qt::Alignment align = Qt::AlignLeft;
    if (const QTableWidgetItem* h = horizontalHeaderItem(column)) {
        const int a = h->textAlignment();
        if (a & Qt::AlignHCenter)
            align = Qt::AlignHCenter;
        else if (a & Qt::AlignRight)
            align = Qt::AlignRight;
    }
    edit->setAlignment(align | Qt::AlignVCenter);
    edit->setGeometry(rc);
    edit->show();
    // A press on the rows leaves the focus with the editor.
    viewport()->setFocusProxy(edit);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return edit;
}

// Moving the focus usually ends the edit already and clears m_pEdit, hence the local pointer. The
// second End then returns at once; the object still exists because it is deleted later.
void CDynTextList::EndEdit()
{
    if (!m_pEdit)
        return;
    CDynTextCellEdit* edit = m_pEdit;
    setFocus(Qt::OtherFocusReason);
    edit->End();
}

// m_pReporting names the editor while the signal runs. Putting the outer value back allows a
// receiver to cause another report inside this one.
void CDynTextList::Report(CDynTextCellEdit* editor, const QString& text, int cell)
{
    CDynTextCellEdit* outer = m_pReporting;
    m_pReporting = editor;
    emit dynTextCellChanged(text, cell);
    m_pReporting = outer;
}

void CDynTextList::OnEndLabelEdit(int row, int column, const std::optional<QString>& text)
{
    if (text) {
        // Stored before the signals go out, so receivers read the new text from the cell.
        SetCellText(row, column, *text);
        if (CellText(row, column).isEmpty())
            emit dynTextCellEmptied(row, column);
    }
    emit labelEditEnded(row, column);
}

// Compares values as 16-bit patterns, not as texts: in mode 3 "0A" and "a" are duplicates. Empty
// cells, a lone "-" in mode 2 and texts that do not parse are left out.
bool CDynTextList::HasDuplicateValues() const
{
    std::vector<int> values;
    const int rows = std::min(rowCount(), kRows);
    for (int r = 0; r < rows; ++r) {
        std::string decimal;
        if (ParseValue(CellText(r, 1), m_nValueMode, &decimal) && !decimal.empty())
            values.push_back(AtoiText(decimal) & 0xFFFF);
    }
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (values[i] == values[j])
                return true;
    return false;
}

QString CDynTextList::FormatValue(const std::string& decimal, int mode)
{
    if (decimal.empty())
        return QString();
    // Only the low 16 bits count: 65535 becomes "FFFF" in mode 3, "-1" in mode 2 and "65535"
    // otherwise.
    const int v = AtoiText(decimal) & 0xFFFF;
    switch (mode) {
    case 3: return QString::number(v, 16).toUpper();
    case 2: return QString::number(int(std::int16_t(std::uint16_t(v))));
    default: return QString::number(v);
    }
}

// Checks characters only, not the size: "99999" passes in mode 1 and is refused by ParseValue. An
// empty text passes, and a mode outside 1 to 3 takes any text.
bool CDynTextList::IsValueText(const QString& text, int mode)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (mode) {
        case 1:
            if (!IsDigit(c))
                return false;
            break;
        case 2:
            if (!IsDigit(c) && !(c == u'-' && i == 0))
                return false;
            break;
        case 3:
            if (!IsHexDigit(c))
                return false;
            break;
        default: break;
        }
    }
    return true;
}

// Turns a cell text into a decimal string, which is empty for an empty text or a lone "-" in mode
// 2. On failure `decimal` is left untouched.
bool CDynTextList::ParseValue(const QString& text, int mode, std::string* decimal)
{
    std::string out;
    if (text.isEmpty() || (mode == 2 && text == QStringLiteral("-"))) {
        if (decimal)
            *decimal = out;
        return true;
    }
    if (mode == 3) {
        if (!IsValueText(text, 3))
            return false;
        // Leading zeros go before the length is tested, so "000FF" is taken as 255. Four digits
        // keep the value within 16 bits.
        const QString digits = Significant(text);
        if (digits.size() > 4)
            return false;
        out = std::to_string(digits.toInt(nullptr, 16));
    } else {
        const bool negative = mode == 2 && text.startsWith(u'-');
        const QString body = negative ? text.mid(1) : text;
        if (body.isEmpty() || !IsValueText(body, 1))
            return false;
        const QString digits = Significant(body);
        // Five digits keep toInt far from overflow; the range test decides the rest, so "65536"
        // gets past here and is refused below.
        if (digits.size() > 5)
            return false;
        const int magnitude = digits.toInt();
        const int v = negative ? -magnitude : magnitude;
        // Outside mode 2 no minus is taken, so v cannot be negative and the upper bound is enough.
        const bool inRange = mode == 2 ? (v >= kMinSigned16 && v <= kMaxSigned16) : (v <= kMaxUnsigned16);
        if (!inRange)
            return false;
        out = std::to_string(v);
    }
    if (decimal)
        *decimal = out;
    return true;
}

void CDynTextList::TakeFocusForScroll()
{
    if (hasFocus())
        return;
    // EndEdit moves the focus to the list itself.
    if (m_pEdit)
        EndEdit();
    else
        setFocus(Qt::OtherFocusReason);
}

void CDynTextList::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QTableWidget::mousePressEvent(e);
        return;
    }
    // The page decides what a press does; the list neither selects nor edits by itself.
    m_bForwardingClick = 1;
    // The point is in viewport coordinates, as HitTestEx expects.
    emit leftButtonDown(e->position().toPoint());
    m_bForwardingClick = 0;
    e->accept();
}

void CDynTextList::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends a double click in place of the second press, so it is treated as a press and quick
    // clicks are not lost.
    if (e->button() == Qt::LeftButton)
        mousePressEvent(e);
    else
        QTableWidget::mouseDoubleClickEvent(e);
}

void CDynTextList::mouseMoveEvent(QMouseEvent* e)
{
    // Swallowed so that dragging with the left button does not change the selection.
    if (e->buttons() & Qt::LeftButton) {
        e->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(e);
}

void CDynTextList::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class did not see the left press, so it does not get the release either.
    if (e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(e);
}

void CDynTextList::wheelEvent(QWheelEvent* e)
{
    // Ends an open edit before the base class scrolls, as the scroll bars' actions do.
    TakeFocusForScroll();
    QTableWidget::wheelEvent(e);
}

void CDynTextList::paintEvent(QPaintEvent* e)
{
    QTableWidget::paintEvent(e);
    if (!m_bBitElement || rowCount() != kRows)
        return;
    // A bit element uses the texts of rows 0 and 1 only: the rest is greyed out.
    QPainter p(viewport());
    const int top = std::max(0, rowAt(0));
    const int bottom = viewport()->height();
    // The loop includes kRows itself, for which CellRect gives the band below the last row.
    for (int r = top; r <= kRows; ++r) {
        for (int c = 1; c <= 2; ++c) {
            // Column 1 is grey from row 0 on, column 2 only from row 2.
            if (c == 2 && r < 2)
                continue;
            const QRect rc = CellRect(r, c);
            if (rc.width() <= 4)
                continue;
            if (rc.top() >= bottom)
                break;
            p.fillRect(rc, QColor(213, 210, 205));
            p.setPen(QColor(192, 192, 192));
            // A one-pixel outline reaches one pixel past the given width and height, hence the -1.
            p.drawRect(rc.adjusted(0, 0, -1, -1));
            // The fill has covered what the base class drew, so the values of rows 0 and 1 are
            // drawn again on top.
            if (r < 2) {
                p.setPen(palette().color(QPalette::Text));
                p.drawText(rc.adjusted(5, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, CellText(r, c));
            }
        }
    }
}
