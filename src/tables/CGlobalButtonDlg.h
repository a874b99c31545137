#pragma once
// Dialog 221: the project's global buttons, at most 16 panel keys with a project-wide function
// each (screen jump, set coil, set register, increment, decrement) bound to an element of the
// address table. The dialog edits a copy of the document's list; OK writes it back.
#include "model/Records.h"
#include "model/KeyValues.h"
#include "pages/KeyFunctionEditor.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CTemplateDialog.h"

#include <string>
#include <vector>

class CKelmTextDoc;

class CGlobalButtonDlg : public CTemplateDialog {
    Q_OBJECT
public:
    static constexpr size_t kMaxButtons = 16;

    explicit CGlobalButtonDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    // Shows the button chosen in the key list (the defaults, disabled, when there is none).
    void LoadFromRecord();
    // Type, group and element lists for a width: the first group of that width and its first element.
    void FillTypeAndGroupCombos(int width);

    // The working copy and the chosen button (its index in the key list; -1 for none).
    std::vector<GlobalButton> m_buttons;
    int m_nCur = -1;

    // The exchanged fields.
    int m_nFunction = RadioOf(KeyFunction::SetCoil);
    int m_nCoilAction = RadioOf(CoilAction::On);
    int m_nStation = 1;
    int m_nTargetScreen = 1;
    QString m_strParameter;
    QString m_strRegCount = QStringLiteral("1");
    QString m_strStep;
    QString m_strLimit;
    int m_nPort = 0;  // 0 RS485, 1 COM1

    // The binding the lists show (GBK); the element is the name typed or taken last, while the
    // button's own is the one accepted.
    int m_nWidth = 0;
    std::string m_strType;
    std::string m_strGroup;
    std::string m_strElement;

    // Type-ahead of the element list.
    TypeAhead m_typeAhead;

    bool m_bInitialised = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    GlobalButton* Current();
    // Clamped where they index a list: format 0..2, level 0..2, key 0..23.
    static int FormatIndex(const GlobalButton& b);
    static int LevelIndex(const GlobalButton& b);
    static int KeyIndex(const GlobalButton& b);

    // One 16-bit register: the 16-bit ranges apply.
    bool Single16() const;
    ValueFormat SelectedFormat() const;

    void EnableButtonControls(bool enable);
    void ClearProtection();
    // The picker works on the lists' binding and the chosen button's element and count.
    void BindPicker();
    // Station 0 is allowed for the writing functions on a group with coil commands.
    bool StationZeroAllowed(const std::string& group) const;
    // After the binding moved to another group: a station 0 that group does not allow becomes 1.
    void FitStationToGroup();
    // Parameter, step and limit held within the range of the format and width (type and count changes).
    void ResetRange() { m_keyEditor->FitValuesToRange(false); }

    void OnSelchangeKey();
    void OnFunction(KeyFunction function);
    void OnCoilAction(CoilAction action);
    void OnPort(int port);
    void OnEncrypt();
    void OnSelchangePasswordLevel();
    void OnChangeRegisterCount() { m_keyEditor->OnChangeRegisterCount(); }
    void OnAdd();
    void OnDelete();

    CKelmTextDoc* m_pDoc;
    CAddressPicker* m_picker = nullptr;
    CKeyFunctionEditor* m_keyEditor = nullptr;
    bool m_bTypeChanged = false;  // between the picker's type change and the end of its handling
};
