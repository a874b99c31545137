#pragma once
// Dialog 212: the device name under which the address-table editor's Save As writes the table.
#include "widgets/CTemplateDialog.h"

class CKelmTextDoc;

class CDeviceNameDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CDeviceNameDlg(const CKelmTextDoc* doc, QWidget* parent = nullptr);

    QString m_strName;  // 1000; trimmed by OK

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    const CKelmTextDoc* m_pDoc;
};
