#pragma once
// Dialog 155: one serial parameter set of the panel's link to the PLC.
#include "devices/CommParams.h"
#include "widgets/CTemplateDialog.h"

class CCommParamDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CCommParamDlg(QWidget* parent = nullptr);

    // Shows the working set named by m_nSet; after IDOK m_params holds the result.
    // The object may be run again: each run starts from the working set.
    int DoModal();

    int m_nBaudRadio = -1;      // 4800, 9600, 19200, 38400, 57600, 115200
    int m_nParityRadio = -1;    // none, odd, even
    int m_nDataBitsRadio = -1;  // 7, 8
    int m_nStopBitsRadio = -1;  // 1, 2
    CommParams m_params{0, -1, 0, 0};
    int m_nSet = 1;             // 1 g_commRs485, 0 g_commRs232

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnBaud4800() { m_params.nBaud = 4800; }
    void OnBaud9600() { m_params.nBaud = 9600; }
    void OnBaud19200() { m_params.nBaud = 19200; }
    void OnBaud38400() { m_params.nBaud = 38400; }
    void OnBaud57600() { m_params.nBaud = 57600; }
    void OnBaud115200() { m_params.nBaud = 115200; }
    void OnParityNone() { m_params.nParity = 0; }
    void OnParityOdd() { m_params.nParity = 1; }
    void OnParityEven() { m_params.nParity = 2; }
    void OnDataBits7() { m_params.nDataBits = 7; }
    void OnDataBits8() { m_params.nDataBits = 8; }
    void OnStopBits1() { m_params.nStopBits = 1; }
    void OnStopBits2() { m_params.nStopBits = 2; }

    void ShowFields();

    bool m_bRunBefore = false;
};
