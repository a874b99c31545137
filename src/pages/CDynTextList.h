#pragma once
// The value-to-text table of the dynamic-text page: a 32-row report list whose cells are edited
// one at a time in a cell editor that opens over the cell. The list does not handle its own
// clicks: it passes every left-button press to the page, which decides where an editor opens.
// The editor filters what is typed into a value cell by the list's value mode and reports every
// change to the page at once.
#include <QLineEdit>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <string>

class CTextElement;
class CDynTextList;

class CDynTextCellEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kId = 1008;

    CDynTextCellEdit(CDynTextList* list, int row, int column, const QString& initial);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

    // Reads the text (upper-cased in the value column) and hands it to the list's cell; none
    // when the edit was cancelled.
    void SendEndLabelEdit();
    // Ends the edit: the cell gets the text once more, the list forgets this editor, the
    // duplicate values are reported, and the editor deletes itself later. Runs once.
    void End();
    // The list is going away: nothing more is sent.
    void Detach() { m_pList = nullptr; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void OnChange();
    void MoveRow(int step);
    void MoveRowStandalone(int step);

    CDynTextList* m_pList;
    int m_nRow;
    int m_nColumn;  // 1 value, 2 text
    QString m_strInitial;
    int m_bCancelled = 0;
    int m_bDuplicateReported = 0;
    bool m_bEnded = false;
    int m_nChangeDepth = 0;
};

class CDynTextList : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 32;
    static constexpr int kRowHeight = 16;
    // The value column's report carries the row plus this.
    static constexpr int kValueCellOffset = 255;

    explicit CDynTextList(QWidget* parent = nullptr);
    ~CDynTextList() override;

    // Columns 0 (hidden), 1 "数值" (a quarter of the client width) and 2 "内容", 32 empty rows.
    void SetUpColumns();
    // All rows deleted and 32 empty ones inserted.
    void ResetRows();

    // The row under `pt` (viewport coordinates) or -1; *column the column under it (0 first).
    int HitTestEx(QPoint pt, int* column) const;
    // Opens a cell editor over (row, column); null for column 0, a row or column that does not
    // exist, or a column of 4 pixels or less. The caller keeps it in m_pEdit.
    CDynTextCellEdit* EditSubLabel(int row, int column);
    // Ends the open edit, if any (the list takes the focus first).
    void EndEdit();
    // The editor that is reporting a change right now (the page may replace its text).
    CDynTextCellEdit* ReportingEditor() const { return m_pReporting; }

    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    // The cell takes what an ended edit carries; an emptied cell is announced.
    void OnEndLabelEdit(int row, int column, const std::optional<QString>& text);

    // Two value cells of rows 0..31 with the same value (compared as 16-bit numbers read in
    // the value mode; texts that are no number do not count).
    bool HasDuplicateValues() const;

    // Value text `decimal` (the model's decimal text) as value mode `mode` shows it: upper-case
    // hexadecimal (3), signed (2) or unsigned (1) decimal of its low 16 bits; empty stays empty.
    static QString FormatValue(const std::string& decimal, int mode);
    // Reads a value typed in mode `mode`. Empty (or a lone "-") gives an empty value; false when
    // the text is no number of the mode or lies outside its 16-bit range. *decimal gets the
    // canonical decimal text (signed in mode 2, unsigned otherwise).
    static bool ParseValue(const QString& text, int mode, std::string* decimal);
    // The characters mode `mode` lets into a value cell.
    static bool IsValueText(const QString& text, int mode);

    int m_nValueMode = 0;       // 1 unsigned decimal, 2 signed decimal, 3 hexadecimal
    // 1: the editor works with the page's element; 0: standalone, on the list's cells alone.
    int m_bPage = 1;
    CDynTextCellEdit* m_pEdit = nullptr;
    int m_bForwardingClick = 0;
    int m_bBitElement = 0;
    QString m_strLastValue;     // the last accepted value, as decimal text

    // The page's bound element, which the editor's row moves consult.
    std::function<CTextElement*()> m_elementOf;
    // Runs an edit of the editor's own on the element as a handler of the page (or directly).
    std::function<void(const std::function<void()>&)> m_runEdit;

signals:
    // WM_DYNTEXT_CELLCHANGED: the edited text, the row (column 2) or the row + 255 (column 1).
    void dynTextCellChanged(const QString& text, int cell);
    // WM_DYNTEXT_CELLEMPTIED: a cell became empty.
    void dynTextCellEmptied(int row, int column);
    // A left-button press on the rows, in viewport coordinates.
    void leftButtonDown(QPoint pt);
    // A cell took the text of an edit (the page shows what it stored).
    void labelEditEnded(int row, int column);
    // The editor's row move added entries or set a bit element's value.
    void elementEdited();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class CDynTextCellEdit;
    // The cell's rectangle in viewport coordinates; row 32 is the band below the last row.
    QRect CellRect(int row, int column) const;
    void TakeFocusForScroll();
    void Report(CDynTextCellEdit* editor, const QString& text, int cell);

    CDynTextCellEdit* m_pReporting = nullptr;
};
