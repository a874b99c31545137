#pragma once
// The row list of the alarm list dialog (control 1026 of template 147). It keeps the dialog's
// working copy of every alarm segment, draws the rows of the shown segment itself (element name
// and alarm text, 20 pixels each below a 20-pixel header, 17 of them in view) and edits one
// alarm text at a time in CAlarmCellEdit, laid over the text cell. The last row of a segment is
// its empty input row; committing it binds it to the next element of the segment's address run
// and appends a new input row. The table view underneath supplies the header and the window
// only: its own rows stay empty (the grid list's rows, selection and cell editor are not used).
//
// Presses on the list and on its cell editor are handed to the dialog (pressHandedOn), which
// hit-tests them and commits; Enter commits here. A press on the scroll bar belongs to the bar.
#include "model/Records.h"
#include "widgets/CGridListCtrl.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <string>
#include <vector>

class CAddrGroupTable;
class CAlarmListCtrl;
class QPainter;
class QStandardItemModel;

// The vertical scroll bar of the list, shown while the segment has more than 17 rows.
class CAlarmScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit CAlarmScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}
};

// The in-place editor of one alarm text: it stores its text into the row after every change
// (cut to 24 bytes, never inside a character) and commits the input row when it loses the focus.
class CAlarmCellEdit : public QLineEdit {
    Q_OBJECT
public:
    CAlarmCellEdit(CAlarmListCtrl* list, const QString& initText);

    // Font of the list, the initial text, the focus, all text selected.
    void OnCreate();
    // The focus-loss commit; destroys this editor unless the commit was refused.
    void OnKillFocus();

    CAlarmListCtrl* m_pList;
    QString m_strInitText;
    // The editor holds the focus, as far as it knows: its loss has not been handled yet.
    bool m_bFocused = false;
    // Destroyed by the list: nothing more is committed.
    bool m_bClosed = false;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void OnChange(const QString& text);
};

class CAlarmListCtrl : public QTableView {
    Q_OBJECT
public:
    enum class Commit { Enter, Click, FocusLoss };

    static constexpr int kHeaderHeight = 20;
    static constexpr int kRowHeight = 20;
    static constexpr int kVisibleRows = 17;
    static constexpr int kNameWidth = 125;
    static constexpr int kTextWidth = 233;
    static constexpr int kHitWidth = 303;       // x 0 to 302 of a row take presses
    static constexpr int kBarAllowance = 15;
    static constexpr int kBarLeft = 340;
    static constexpr int kBarWidth = 20;
    static constexpr int kCellEditId = 1006;
    static constexpr int kScrollBarId = 1009;

    explicit CAlarmListCtrl(QWidget* parent = nullptr);
    ~CAlarmListCtrl() override;

    // The header's columns (headings, alignments, widths; `editable` is not used).
    void SetColumns(const std::vector<GridColumn>& columns);
    int GetColumnCount() const { return int(m_columns.size()); }
    // 0 for a column not in the header.
    int GetColumnWidth(int col) const;

    // The address table the rows are bound to (the dialog's copy of the document's); null: none.
    void SetAddressTable(const CAddrGroupTable* table) { m_pTable = table; }

    // The shown segment (null when none) and its row count.
    AlarmSegment* CurSegment();
    const AlarmSegment* CurSegment() const;
    int RowCount() const;
    // The bit group m_strGroup names, null when the table has none.
    const AddrGroup* Group() const;

    // Which cell a point of the client area (header included) lies in: the visible row, or -1.
    int HitTestEx(const QPoint& point, int* col) const;
    // Opens an editor over the cell (visible row, col); null for column 0, a column not in the
    // header or narrower than 5 pixels. The caller stores it in m_pCellEdit.
    CAlarmCellEdit* EditSubLabel(int row, int col);
    // Opens the editor on `row` (a segment row) showing its text, closing the open one first
    // through its focus-loss handling.
    void OpenEditor(int row, bool selectAll);
    // Destroys the open editor without committing it.
    void DestroyEditor();
    // Binds the alarm rows to the group's elements from `start`; rows past the end of a
    // shorter group are dropped.
    void BindEntries(const std::string& start);
    void CreateScrollBar();
    // The scroll bar exactly while the shown segment has more than 17 rows, at the top row.
    void UpdateScrollBar();
    // Removes trailing empty rows; the number removed.
    int TrimTrailingRows();
    // Tests and commits the input row; false when refused (after the message).
    bool CommitInputRow(Commit kind);
    // Up and Down (also from the editor and the wheel) move the editor's row.
    void OnKeyDown(int key);
    void OnMouseWheel(int delta);
    void OnVScroll(int action);
    // The list takes the focus; the open editor's focus-loss handling runs.
    void FocusList();
    // Keeps m_nEditRow on a row of the shown segment.
    void KeepEditRow();
    // The client point (header included) of `pos` in `from` (the list or one of its children).
    QPoint ToListPoint(const QWidget* from, const QPoint& pos) const;
    // The client rectangle (header included) of `rc` as a rectangle of the viewport.
    QRect ToViewport(const QRect& rc) const;

    int m_bForwardingClick = 0;
    int m_bSkipFocusCommit = 0;
    int m_bEnterBusy = 0;
    std::vector<AlarmSegment> m_segments;
    int m_nTrimmed = 0;
    int m_bHasScrollBar = 0;
    int m_nBarAllowance = 0;
    CAlarmScrollBar* m_scrollBar;
    int m_nLastScrollPos = -1;
    std::string m_strStart = "0";
    int m_nTopRow = 0;
    int m_nEditRow = 0;
    int m_nCurSeg = 0;
    std::string m_strGroup;
    CAlarmCellEdit* m_pCellEdit = nullptr;

signals:
    // A left-button press on the list or its cell editor, as a client point of the list;
    // the dialog's click handling. Sent while m_bForwardingClick is set.
    void pressHandedOn(const QPoint& point, bool onCellEdit);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class CAlarmCellEdit;
    void DrawRowFrame(QPainter& dc, int row);
    void OnEnter();
    void PlaceScrollBar();
    void ShowMessageOf(int stringId);

    const CAddrGroupTable* m_pTable = nullptr;
    std::vector<GridColumn> m_columns;
    QStandardItemModel* m_header;
};
