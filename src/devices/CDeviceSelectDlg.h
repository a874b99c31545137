#pragma once
// Dialog 154: the project's device, the two serial parameter sets of the panel's links to the
// PLC and the default port.
#include "devices/CCommParamDlg.h"
#include "model/Records.h"

#include <string>
#include <vector>

class CKelmTextDoc;

// Default port chosen in dialog 154: 0 RS232, 1 RS485, -1 none. Lives for the whole run.
extern int g_nDefaultPortChoice;
// Index of the device last chosen in the device list, -1 none. Lives for the whole run.
extern int g_nDeviceChoice;

// What the dialog's OK asks of the view and the main frame. Every call defaults to nothing.
class IDeviceSelectHost {
public:
    virtual ~IDeviceSelectHost() = default;
    // Whether a project is open (the view has its canvas); a device change resets its bindings.
    virtual bool HasCanvas() const { return false; }
    // The main frame's address mode (1: addresses from the device table).
    virtual void SetAddressMode(int mode) { (void)mode; }
    // Device change, before the re-binding: refill the type and group combos of the six address
    // pages for their default widths.
    virtual void RefillAddressPages() {}
    // Device change: the view's re-binding pass; the document's m_bDeviceChanged is 1 meanwhile.
    virtual void RebindElementAddresses() {}
    // Device change, last: enable the station field and its spin on the six address pages.
    virtual void EnableStationFields() {}
    // The default port changed: the screen page's port radio shows `port`.
    virtual void ShowScreenPagePort(int port) { (void)port; }
};

class CDeviceSelectDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // `doc` is the active document (not null); `host` may be null (no project open).
    explicit CDeviceSelectDlg(CKelmTextDoc* doc, QWidget* parent = nullptr, IDeviceSelectHost* host = nullptr);

    CCommParamDlg& CommDialog() { return m_commDlg; }

    int m_nPortRadio = 0;                       // 0 RS232, 1 RS485
    std::string m_strDeviceAtEntry;
    std::vector<AddrGroup> m_savedAddrGroups;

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

    // What a failed OK may have changed beyond the name and the table.
    struct HeaderValues {
        std::string dllName;
        int canEdit = 1, commBuffLen = 30, highFront = 0;
    };

    CKelmTextDoc* m_pDoc;
    IDeviceSelectHost* m_pHost;
    HeaderValues m_headerAtEntry;
    CCommParamDlg m_commDlg;
    bool m_bFilling = false;
};

