#pragma once
// Dialog 225: a new device with its name, protocol library, buffer length and word order.
// OK writes its device file with an empty address table and makes it the project's device.
#include "widgets/CTemplateDialog.h"

#include <QString>

class CKelmTextDoc;

class CDeviceInfoDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // `doc` is the active document (not null).
    explicit CDeviceInfoDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    static constexpr int kMaxNameBytes = 20;

    QString m_strName;
    unsigned m_nBuffLen = 30;
    int m_nWordOrder = 0;  // 0 low 16 bits first, 1 high first
    QString m_strProtocol;
    int m_bInitDone = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnChangeDeviceName();
    void OnChangeBufferLength();
    void OnLowWordFirst();
    void OnHighWordFirst();
    void OnSelchangeProtocol(int index);
    void ShowFields();
    // The buffer length of the edit; false (with the standard message) when it is no number
    // of 0 to 65535.
    bool ReadBufferLength(unsigned& value);

    CKelmTextDoc* m_pDoc;
    bool m_bUpdating = false;
};
