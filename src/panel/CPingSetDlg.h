#pragma once
// Dialog 168 "Ping Set": a one-byte station address in hexadecimal, kept by the main window.
#include "widgets/CTemplateDialog.h"

#include <QString>

class CPingSetDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // OK stores the address in `pingAddress`.
    explicit CPingSetDlg(int& pingAddress, QWidget* parent = nullptr);

    QString m_strAddress;  // 1143, at most 4 characters

protected:
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    int& m_rPingAddress;
};
