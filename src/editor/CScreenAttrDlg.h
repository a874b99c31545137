#pragma once
// Dialog 150 "画面属性": description, up-key and down-key targets and port of the current
// screen. The caller puts the values into the screen page and the tree item.
#include "widgets/CTemplateDialog.h"

class CKelmTextView;
class CSpinButtonCtrl;

class CScreenAttrDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CScreenAttrDlg(CKelmTextView* view);

    CSpinButtonCtrl* m_spinDown = nullptr; // 1010
    CSpinButtonCtrl* m_spinUp = nullptr;   // 1009
    QString m_strLabel;                    // 1105
    int m_nDownScreen = 1;                 // 1054, 1..ScreenRecord::kMaxNumber
    int m_nUpScreen = 1;                   // 1053, 1..ScreenRecord::kMaxNumber
    QString m_strDescription;              // 1052
    int m_nPort = -1;                      // 1200 RS232 / 1018 RS485
    int m_bInitDone = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CKelmTextView* m_pView;
};
