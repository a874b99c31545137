#pragma once
// Dialog 209: up to six user passwords of the panel, four decimal digits each, with a level
// ("低级", "中级", "高级"). A row switched off shows "7395" and the first level, disabled. OK
// makes the rows switched on the project's password entries (row number = id).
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
    // The entries the rows make: the rows switched on, in row order.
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

    CKelmTextDoc* m_pDoc;
    CDigitEdit* m_edits[kRows] = {};
};
