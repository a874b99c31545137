#pragma once
// The function key's page (template 133): the key, its look and encryption, the five function
// kinds with the controls each shows, the coil action, the jump target, the PLC binding through
// the address picker, and the parameter, step and limit of the register kinds.
#include "model/KeyFunction.h"
#include "widgets/CAddressPicker.h"
#include "pages/CPropertyDlg.h"
#include "pages/KeyFunctionEditor.h"
#include "model/KeyValues.h"

#include <string>

class CFuncKeyElement;

class CFuncKeyPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    CFuncKeyPropDlg(CKelmTextDoc* doc, QWidget* parent);

    void LoadFromElement() override;
    void RefreshPosition() override;
    void OnAddressTableChanged() override;
    void OnPasswordLevels(int maxLevel, CElement* selected, int selectedKind) override;

    void FillTypeAndGroupCombos(int width);
    void ReloadAddressCombos();
    void LoadEncryptState();
    void SelectPasswordLevel();
    // The keys the screen leaves free; the bound key's own selected (or moved to the first free).
    void FillKeyCombo();
    // Function radio, frame title and control set of the bound key's function kind.
    void LoadFunctionKind();

    CAddressPicker& Picker() { return *m_picker; }

    // Panel keys by code: the key list's text of a code ("" outside 0..24), and the code of a text (-1 for none).
    static QString KeyText(int keyCode);
    static int KeyCodeOfText(const QString& text);

    // The exchanged fields, in the order of the data exchange.
    int m_nX = 0;
    int m_nY = 0;
    int m_nFunction = -1;  // radio index (RadioOf)
    int m_nStation = 1;
    int m_nAction = -1;
    int m_nTarget = 1;
    QString m_strValue;
    QString m_strRegCount = QStringLiteral("1");
    QString m_strStep;
    QString m_strLimit;
    // The page's copy of the key's plain address text (never shown).
    std::string m_strAddr = "0";

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CFuncKeyElement* Key() const;
    void ShowKindControls(KeyFunction f);

    // Value width and format of the bound key.
    bool Wide() const;
    ValueFormat Format() const;
    void FitValuesToRange(bool afterCount) { m_keyEditor->FitValuesToRange(afterCount); }
    // Binds a key that turns into a register kind to the first 16-bit group.
    void BindRegisterKind(bool stepKind);

    void OnChangePosition(bool horizontal);
    void OnDoubleSize();
    void OnReverse();
    void OnHand();
    void OnInvisible();
    void OnEncrypt();
    void OnSelchangeKey();
    void OnSelchangeLevel();
    void OnFunction(KeyFunction kind);
    void OnCoilAction(CoilAction action);
    void OnTypeChanged(int width);
    void OnGroupChanged();

    CAddressPicker* m_picker;
    CKeyFunctionEditor* m_keyEditor;
};
