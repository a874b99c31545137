#pragma once
// Dialog 165 "新建元件": one element or a batch of numbered elements for a group of the
// address-table editor. The fields are checked while they are typed and on OK; the editor
// creates the elements from the result (AddressTableEdit::CreateElements).
#include "devices/AddressTableEdit.h"
#include "widgets/CTemplateDialog.h"

#include <vector>

class CKelmTextDoc;

class CNewAddrItemDlg : public CTemplateDialog {
    Q_OBJECT
public:
    // The groups are the document's mirror of the editor's working table; the group of the
    // editor's shown tab (DeviceDialogs().addrTab) is preselected.
    explicit CNewAddrItemDlg(const CKelmTextDoc* doc, QWidget* parent = nullptr);

    static constexpr int kMaxNameBytes = 10;
    static constexpr int kMaxAddressChars = 6;
    static constexpr int kMaxCount = 10000;
    // Start number + count stays within this.
    static constexpr long long kMaxNumberEnd = 65536;

    QString m_strName;          // 1138
    int m_nCount = 0;           // 1139
    int m_nRadix = -1;          // 1017.. : 0 octal, 1 decimal, 2 hexadecimal
    QString m_strStartNo;       // 1140
    int m_nStep = 1;            // 1142
    QString m_strAddress;       // 1001
    QString m_strGroup;         // 1213
    int m_bInitDone = 0;
    unsigned m_nInsertPos = 0;  // 1267

    // The dialog's result for the creation.
    AddressTableEdit::NewElements Request() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnChangeName();
    void OnChangeCount();
    void OnChangeStartNumber();
    void OnChangeAddress();
    void OnRadix(int radix);
    void OnSelchangeGroup();
    void OnBatch();
    void OnChangeStep();
    void OnChangeInsertPos();
    void EnableBatch(bool enable);
    // The start number's value in the chosen radix; -1 when it holds a foreign digit.
    long long StartValue() const;
    // Puts `text` into edit `id` under the guard, the caret as it was before the typing.
    void PutBack(int id, const QString& text, int typedLength);

    const std::vector<AddrGroup>& m_groups;
    const CKelmTextDoc* m_pDoc;
};
