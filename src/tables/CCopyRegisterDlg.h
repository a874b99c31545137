#pragma once
// Dialog 231: the project's register-copy groups. Three groups by number, each a source
// (station, port, a 16-bit element group, a start element and a register count) and up to
// five targets, listed in a grid where a click selects one for editing. The dialog works on a
// copy of the document's groups: OK gives it back (and marks the project modified when it
// changed), Cancel drops it. The two element combos are binding pickers of the register copies'
// options that share one committed name and one type-ahead: the name last accepted in one is
// what the other restores until it accepts its own.
#include "model/Records.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CTemplateDialog.h"

#include <functional>
#include <vector>

class CComboBox;
class CGridListCtrl;
class CKelmTextDoc;
class CCopyRegTargetDlg;

class CCopyRegisterDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTargets = 5;

    explicit CCopyRegisterDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    // The count limit of the device: 16 for "WK07" and "RY510", 4 for "RZ510", else 10.
    static int CountLimit(const std::string& device);

    int m_nSrcStation = 1;
    int m_nSrcPort = 0;   // 0 RS485, 1 COM1
    int m_nCount = 1;
    int m_nTgtStation = 1;
    int m_nTgtPort = 0;
    int m_nRowCount = 1;
    std::vector<CopyRegGroup> m_groups;  // the working copy
    TypeAhead m_typeAhead;               // shared by both element combos
    std::string m_strLastValid;
    int m_bInitialised = 0;

    CGridListCtrl* m_targetList;
    // Runs the target dialog of 新建 (tests answer it in place of the user).
    std::function<int(CCopyRegTargetDlg&)> m_runTargetDialog;

    // The group number selected in 1241 is shown.
    void LoadGroup();
    // The handlers, as the controls call them.
    void OnSelchangeGroupNo();
    void OnNew();
    void OnDelete();
    void OnChangeSourceStation();
    void OnSourcePort(int port);
    void OnChangeCount();
    // The source's group: its own rule, since it keeps a record's start element and leaves
    // the shared name alone.
    void OnSelchangeSourceGroup();
    void OnChangeTargetStation();
    void OnTargetPort(int port);
    void OnSelchangeTargetGroup();
    // The element combos, 1235 of the source (target false) and 1022 of the target.
    void OnSelchangeElement(bool target);
    // A press on the target list at (row, column).
    void OnLButtonDown(int row);

    // The record of the group number selected in 1241, null when none.
    CopyRegGroup* CurrentGroup();
    // The target whose row is selected, null when none is (or it no longer exists).
    CopyRegTarget* SelectedTarget();
    int SelectedRow() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id) override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Fills the element combo with the elements of `group`.
    void FillElements(int comboId, const QString& group);
    // The pickers' groups are those the group combos select.
    void NotePairedGroups();
    // The selected target takes the committed name (and with `group` the target's group).
    void WriteTargetName();
    void WriteTargetGroup();
    // The rows of the current group; the selection stays on the rows that remain.
    void RefillList();
    void EnableTargetControls(bool enable);
    void ClearSelection();
    // Reads edit `id` into `field` when it holds a number within low..high; otherwise the
    // previous value comes back. True when the value was taken.
    bool ReadNumber(int id, int& field, int low, int high);
    CAddressPicker& Picker(bool target) const { return *(target ? m_tgtPicker : m_srcPicker); }

    CKelmTextDoc* m_pDoc;
    std::string m_strSrcGroup, m_strTgtGroup;  // the groups the combos select
    CAddressPicker* m_srcPicker;
    CAddressPicker* m_tgtPicker;
};
