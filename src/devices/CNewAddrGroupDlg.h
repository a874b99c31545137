#pragma once
// Dialog 172 "新建元件组": name, data width, coil-command flag and 32-bit address step of a new
// element group of the address-table editor.
#include "model/Records.h"
#include "widgets/CTemplateDialog.h"

#include <vector>

class CKelmTextDoc;

class CNewAddrGroupDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // The groups already there are the editor's working table, the document's mirror of it.
    explicit CNewAddrGroupDlg(const CKelmTextDoc* doc, QWidget* parent = nullptr);

    // A table holds at most this many groups plus the one this dialog adds.
    static constexpr size_t kMaxGroups = 250;

    int m_nWidth = 0;        // 0, 16 or 32, set by OK
    QString m_strName;       // 1209
    int m_nCoilRadio = -1;   // 0 with coil commands (1179), 1 without (1180)
    int m_nStep32 = 0;       // 1254, 1 or 2
    int m_bInitDone = 0;

    // The group the editor appends after IDOK: no elements.
    AddrGroup MakeGroup() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnChangeName();
    void OnSelchangeWidth();
    void OnChangeStep();

    const std::vector<AddrGroup>& m_groups;
};
