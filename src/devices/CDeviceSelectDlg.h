#pragma once
// Dialog 154: the project's device, the two serial parameter sets of the panel's links to the
// PLC and the default port.
#include "devices/CCommParamDlg.h"
#include "model/CKelmTextDoc.h"
#include "model/Records.h"

#include <string>
#include <vector>

class CKelmTextDoc;

// Default port chosen in dialog 154: 0 RS232, 1 RS485, -1 none. Lives for the whole run.
extern int g_nDefaultPortChoice;
// Index of the device last chosen in the device list, -1 none. Lives for the whole run.
extern int g_nDeviceChoice;

// Stores the serial settings, the default port and the device index chosen in dialog 154: its
// OK is their one writer. A new default port is given to every screen with `Follow`.
enum class ScreenPorts { Follow, Keep };
void StoreDeviceChoice(CKelmTextDoc& doc, ScreenPorts screens);

class CDeviceSelectDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // `doc` is the active document (not null); `hasCanvas`: a project is open, so that a
    // device change resets its bindings.
    explicit CDeviceSelectDlg(CKelmTextDoc* doc, QWidget* parent = nullptr, bool hasCanvas = false);

    CCommParamDlg& CommDialog() { return m_commDlg; }

    int m_nPortRadio = 0;                       // 0 RS232, 1 RS485

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id) override;

private:
    void OnRs485Params();
    void OnRs232Params();
    void OnDefaultPort();
    void OnSelchangeDevice(int index);
    void RunCommDialog(int set, CommParams& target);
    void ResetAfterDeviceChange();

    CKelmTextDoc* m_pDoc;
    bool m_bHasCanvas;
    // The device as the dialog found it (its name follows an OK).
    CKelmTextDoc::DeviceState m_atEntry;
    CCommParamDlg m_commDlg;
};

