#pragma once
// Dialog 235: one target of a register-copy group (station, port, a 16-bit element group and
// its start element) for the register-copy editor, which reads the four values after IDOK.
// The start-element combo selects an element whose exact name is typed and opens its list.
#include "widgets/CAddressPicker.h"
#include "widgets/CTemplateDialog.h"

class CKelmTextDoc;

class CCopyRegTargetDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CCopyRegTargetDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);
    ~CCopyRegTargetDlg() override;

    int m_nStation = 1;
    int m_nPort = 0;             // 0 RS485, 1 COM1
    QString m_strTyped;          // last typed into, or highlighted in, the start-element combo
    QString m_strStartElement;   // the committed start element: what the caller takes
    QString m_strGroup;          // the chosen group: what the caller takes
    int m_bTypedOpen = 0;        // the start-element list was opened by the type-ahead
    int m_bInitialised = 0;

    // The handlers, as the controls call them.
    void OnChangeStation();
    void OnSelchangeGroup();
    void OnEditchangeStartElement();
    void OnSelchangeStartElement();
    void OnCloseupStartElement();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Element names of the group named by 1246's selection.
    QStringList ChosenElements() const;

    CKelmTextDoc* m_pDoc;
};
