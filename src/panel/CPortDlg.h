#pragma once
// Dialog 152: the PC's serial port through which the download reaches the panel.
#include "widgets/CTemplateDialog.h"

class CKelmTextDoc;
class QComboBox;

// The download port of the running program, 1 (COM1) to 32; the download opens "COM%d" of it.
extern int g_nDownloadPort;

class CPortDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kPorts = 32;

    explicit CPortDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    QComboBox* m_port = nullptr;  // 1115

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // A choice in the list takes effect only when the dialog is confirmed.
    void OnSelchangePort() {}

    CKelmTextDoc* m_pDoc;
};
