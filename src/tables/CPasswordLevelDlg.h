#pragma once
// Dialog 209: up to six user passwords of the panel, four decimal digits each, with a level
// ("低级", "中级", "高级"). A row switched off shows "7395" and the first level, disabled. Row r
// shows the first entry of id r + 1; OK puts what was edited into that entry, drops it when the
// row was switched off and appends an entry for a row switched on. Entries no row shows (other
// ids, a second entry of an id) and what was only shown stay as they are.
#include "model/Records.h"
#include "widgets/CTemplateDialog.h"

#include <vector>

class CDigitEdit;
class CKelmTextDoc;

class CPasswordLevelDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 6;
    struct RowIds {
        int check, edit, level;
    };
    static constexpr RowIds kRowIds[kRows] = {{1014, 1000, 1021}, {1015, 1001, 1013}, {1022, 1002, 1019},
                                              {1020, 1003, 1016}, {1024, 1004, 1017}, {1025, 1005, 1023}};

    explicit CPasswordLevelDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    CDigitEdit* DigitEdit(int row) const { return m_edits[row]; }
    // The document's entries with the rows' edits: what OK gives the document.
    std::vector<PasswordEntry> Entries() const;

    // The row texts (four digits each), exchanged with the edits.
    QString m_strPassword[kRows];

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnCheckRow(int row);
    void OnChangePassword(int row);

    // A row as it was first shown, and the index of its entry in the document's list (-1: none).
    struct Shown {
        bool on = false;
        QString text;
        int level = 0;
        int entry = -1;
    };
    bool RowOn(int row) const;
    int RowLevel(int row) const;

    CKelmTextDoc* m_pDoc;
    CDigitEdit* m_edits[kRows] = {};
    Shown m_shown[kRows];
};
