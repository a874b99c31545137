#pragma once
// Dialog 235: one target of a register-copy group (station, port, a 16-bit element group and
// its start element) for the register-copy editor, which reads the four values after IDOK.
// The group and start-element combos are a binding picker of the register copies' rules (see
// CopyRegisterPicker): the combo always holds the group's names, and an exact typed name
// selects its element and opens the list.
#include "widgets/CAddressPicker.h"
#include "widgets/CTemplateDialog.h"

class CKelmTextDoc;

class CCopyRegTargetDlg : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CCopyRegTargetDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    int m_nStation = 1;
    int m_nPort = 0;             // 0 RS485, 1 COM1
    TypeAhead m_typeAhead;          // of the start-element combo
    std::string m_strStartElement;  // the committed start element: what the caller takes
    std::string m_strGroup;         // the chosen group: what the caller takes
    int m_bInitialised = 0;

    void OnChangeStation();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CKelmTextDoc* m_pDoc;
    CAddressPicker* m_picker;
};
