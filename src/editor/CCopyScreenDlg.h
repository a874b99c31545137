#pragma once
// Dialog 159 "复制画面": collects the target number for the document's copy-screen command;
// the source is the current screen.
#include "widgets/CTemplateDialog.h"

class CKelmTextView;
class CSpinButtonCtrl;

class CCopyScreenDlg : public CTemplateDialog {
    Q_OBJECT
public:
    CCopyScreenDlg(CKelmTextView* view, int source);

    CSpinButtonCtrl* m_spinTarget = nullptr; // 1137
    QString m_strSource = QStringLiteral("1"); // 1135
    unsigned m_nTarget = 2;                  // 1136, 1..ScreenRecord::kMaxNumber
    int m_bInitDone = 0;

    void OnChangeTarget();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool ReadControls();
    void WriteControls();

    CKelmTextView* m_pView;
    int m_nSource;
};
