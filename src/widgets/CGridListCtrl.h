#pragma once
// A report-style list of rows and columns with grid lines, filled in one call, that paints the
// rows of its own selection list, selects rows by click and by dragging (with automatic
// scrolling at its edges) and edits one cell at a time in place with CGridCellEdit.
//
// Presses and key-downs on the grid are handed to whoever connects to cellPressed and
// keyPressed; the grid itself never moves a selection or opens an editor on a click. The
// editor reports every change of its text through cellChanged.
#include <QLineEdit>
#include <QTableView>

#include <functional>
#include <vector>

class CGridCellEdit;
class CGridListModel;
class QTimer;

struct GridColumn {
    QString heading;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 50;         // pixels
    bool editable = true;   // a cell editor opens on it
};

class CGridListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CGridListCtrl(QWidget* parent = nullptr);
    ~CGridListCtrl() override;

    // --- columns and rows -------------------------------------------------------------------
    // Replaces the columns; the rows are emptied.
    void SetColumns(const std::vector<GridColumn>& columns);
    int GetColumnCount() const;
    int GetColumnWidth(int col) const;
    const GridColumn& Column(int col) const;

    int GetItemCount() const;
    // Replaces every row in one pass: `columns[c][r]` is the text of row r in column c (columns
    // may be shorter than the longest; missing texts are empty), followed by `blankRows` empty rows.
    void SetRows(std::vector<std::vector<QString>> columns, int blankRows = 0);
    void AppendBlankRows(int count);
    void DeleteAllItems();
    // Removes the rows named (in any order; repeats and rows outside the grid are ignored) in
    // one pass; the selection is emptied.
    void DeleteRows(std::vector<int> rows);
    QString GetItemText(int row, int col) const;
    void SetItemText(int row, int col, const QString& text);

    // Geometry in the viewport's coordinates (the client area).
    int GetTopIndex() const;
    // Rows that fit whole into the client area.
    int GetCountPerPage() const;
    // The row's bounding rectangle; empty for a row outside the grid.
    QRect GetItemRect(int row) const;
    // Scrolls a row into view (a partly visible row counts as visible); false for no such row.
    bool EnsureVisible(int row);
    // Scrolls by whole rows (positive: down), or to a top row.
    void ScrollRows(int rows);
    void SetTopRow(int row);

    // The row under `point`, with the column in *col when asked for (0 when no column matches).
    // A point on the boundary of two columns belongs to the left one; -1 when no row holds it.
    int HitTestEx(const QPoint& point, int* col) const;

    // --- in-place editing -------------------------------------------------------------------
    // Opens an editor over (row, col) and returns it; null for a column that takes no editor or
    // is narrower than 5 pixels, a row outside the grid, or (with a key column) a cell beside an
    // empty key cell. With a number column, a row below the first row without a number opens
    // that row instead, so that rows are added one after the other. An editor already open is
    // committed and closed first.
    CGridCellEdit* EditSubLabel(int row, int col);
    CGridCellEdit* Editor() const { return m_pEdit; }
    // Commits and closes the open editor. With `checkDuplicates` (a click on the grid) an
    // editor whose text repeats another cell of its column is refused with the duplicate
    // message and stays open with the focus: false then. True when no editor is left open.
    bool CloseEditor(bool checkDuplicates = false);
    // Lets go of the open editor without committing it: nothing it does reaches the grid any
    // more (a grid or dialog being destroyed).
    void DropEditor();

    // --- selection painted by the grid ------------------------------------------------------
    const std::vector<int>& SelRows() const { return m_selRows; }
    // Rows outside the grid and repeats are dropped.
    void SetSelRows(std::vector<int> rows);
    void ClearSelRows() { SetSelRows({}); }
    bool IsRowSelected(int row) const;
    // The selection rules of a click: alone, the row becomes the anchor and the selection;
    // Shift (also with Ctrl) selects from the anchor to the row when something is selected;
    // Ctrl alone toggles the row, and a row added becomes the anchor.
    void ClickSelect(int row, Qt::KeyboardModifiers modifiers);
    // Drag selection: the rows from the anchor to `row`.
    void SelectRange(int anchor, int row);

    // --- settings, set by the owner ---------------------------------------------------------
    int m_nCurCol = 0;                   // column of the current cell: of the last press, or of the open editor
    QString m_strLastText;               // last accepted text of the open editor
    int m_nAnchorRow = 0;
    CGridCellEdit* m_pEdit = nullptr;
    bool m_bInTabPage = false;           // rows may be selected by dragging from column 0
    int m_nCanEdit = 1;                  // 0: read-only, the list's own single-row highlight
    int m_nNumberColumn = -1;            // gets the row's number when a row is first typed into
    int m_nKeyColumn = -1;               // the other columns edit only beside a text in it
    int m_nBlankRows = 0;                // blank rows kept after the last row with a key text
    int m_nDuplicateMessage = 0;         // string shown for a repeated text; 0: no check
    // Judges the text of the open editor after each change; false puts back the last accepted
    // text. The filter may rewrite the text (upper case, say).
    std::function<bool(int row, int col, QString& text)> m_cellFilter;

    // Drag auto-scroll requests: the pointer is near the lower or upper edge during a drag.
    bool m_bScrollDown = false;
    bool m_bScrollUp = false;
    bool IsDragging() const { return m_bDragging; }
    // The drag ends (the button was released, perhaps outside the grid).
    void EndDrag();
    // One step of the auto-scroll timer (every 100 ms during a drag).
    void OnAutoScroll();

    // What the editor does to the grid (public for CGridCellEdit).
    void CommitCell(int row, int col, const QString& text);
    void KeepBlankRows();
    void NumberRow(int row);
    void EmitCellChanged(int row, int col, const QString& text) { emit cellChanged(row, col, text); }
    void EditorClosed(CGridCellEdit* edit);
    // The first row after the last row with a number (the row count when every row has one).
    int FirstBlankRow() const;

signals:
    // A left-button press on the grid: the row and column of HitTestEx (-1 for no row).
    void cellPressed(int row, int col, Qt::KeyboardModifiers modifiers);
    // A key-down while the grid has the focus (Tab is swallowed; nothing while read-only).
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The open editor's whole text after a change, untrimmed.
    void cellChanged(int row, int col, const QString& text);
    // A committed cell became empty.
    void cellEmptied(int row, int col);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void ApplyEditMode();
    void TakeFocusFromEditor();

    std::vector<GridColumn> m_columns;  // before the model, which reads them
    CGridListModel* m_model;
    std::vector<int> m_selRows;
    std::vector<char> m_selMask;  // per row: selected
    bool m_bDragging = false;
    int m_nDragRow = 0;           // the row the drag selection reaches
    QTimer* m_scrollTimer;
};

// The single-line editor laid over one cell of a CGridListCtrl. It writes its text into the
// cell after every change, and closes (committing its text) when it loses the focus.
class CGridCellEdit : public QLineEdit {
    Q_OBJECT
public:
    CGridCellEdit(CGridListCtrl* list, int row, int col, const QString& initText);

    CGridListCtrl* m_pList;
    int m_nRow;
    int m_nCol;
    QString m_strInitText;
    int m_bCancelled = 0;  // Esc: the cell keeps what was committed before

    // See CGridListCtrl::CloseEditor.
    bool Close(bool checkDuplicates);
    // Closed without a commit; its window goes with the next event loop.
    void Drop();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void OnTextEdited(const QString& text);
    // Moves the editor to another cell of the grid; the grid refuses what it refuses.
    void MoveTo(int row, int col);
    void Widen(const QString& text);

    bool m_bClosed = false;
    bool m_bAsking = false;  // the duplicate message is up: its focus change closes nothing
};
