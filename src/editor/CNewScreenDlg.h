#pragma once
// Dialog 158 "新建画面": number and description of a new screen. Its OK adds the screen
// record, inserts the tree item in number order, links the screen into the ring of up-key and
// down-key targets and makes it current.
#include "widgets/CTemplateDialog.h"

class CKelmTextView;
class CSpinButtonCtrl;

class CNewScreenDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CNewScreenDlg(CKelmTextView* view);

    CSpinButtonCtrl* m_spinNumber = nullptr; // 1037
    unsigned m_nNumber = 2;                  // 1133
    QString m_strDescription;                // 1001
    int m_bInitDone = 0;

    void OnChangeNumber();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Reads both controls into the members; false (after the framework's message) when the
    // number is no number.
    bool ReadControls();
    void WriteControls();

    CKelmTextView* m_pView;
};
