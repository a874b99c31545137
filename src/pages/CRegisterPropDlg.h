#pragma once
// The register's page (template 136): position and look, the display format with the sample
// the canvas draws, the binding through the address picker, settable and encrypted, and the raw
// and engineering limits with the value kind. Presets of the device are applied on binding.
#include "widgets/CAddressPicker.h"
#include "pages/CPropertyDlg.h"
#include "model/RegisterValues.h"
#include "model/ValueText.h"

#include <cstdint>
#include <functional>
#include <string>

class CRegisterElement;

class CRegisterPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    CRegisterPropDlg(CKelmTextDoc* doc, QWidget* parent);

    void LoadFromElement() override;
    void RefreshPosition() override;
    void OnAddressTableChanged() override;
    void OnPasswordLevels(int maxLevel, CElement* selected, int selectedKind) override;

    void FillTypeAndGroupCombos(int width);
    void ReloadAddressCombos();
    void LoadEncryptState();
    void SelectPasswordLevel();
    // The device's preset register record of the bound register's address, applied.
    void ApplyPresetRegister();

    CAddressPicker& Picker() { return *m_picker; }

    // The exchanged fields, in the order of the data exchange.
    int m_nX = 0;
    int m_nY = 0;
    int m_nDigits = 0;
    int m_nStation = 0;
    int m_nDecimals = 0;
    int m_nRegCount = 0;
    int m_nMode = 1;  // 0 HEX/BCD, 1 decimal
    QString m_strRawMin;
    QString m_strRawMax = QStringLiteral("65535");
    QString m_strEngMin;
    QString m_strEngMax;
    int m_nIndent = -1;  // 0 right, 1 left, -1 none

    int m_bFirstShow = 1;  // the digit field shows 5 after the first OnInitDialog

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    using Limit = RegisterLimit;

    CRegisterElement* Reg() const;

    // One 16-bit register, M (the largest digit count) and the format of the bound register.
    bool OneWord() const;
    int MaxDigits() const;
    int MaxDigits(bool hex) const;
    ValueFormat Format() const;
    void SetDigitRanges(int low, int high);

    // The element's size from its text; the right-edge and bottom fits.
    void SizeFromText(const std::string& text);
    bool FitRight();
    bool FitBottom();
    // The sample from the element's digits and decimals (its sign and indentation) set as its
    // text and size, then both fits.
    void SampleFromElement();
    // Digit and decimal counts fitted to the register's size (count and type changes).
    void FitFormat(bool afterType);
    // The number-format controls for the register (step 5 of loading).
    void LoadNumberFormat();

    // Limits: the element's field, the page's text, the edit and its up-down.
    std::int32_t& LimitValue(Limit which) const;
    QString& LimitText(Limit which);
    static int LimitEdit(Limit which);
    static int LimitSpin(Limit which);
    void LoadLimitText(Limit which);
    void LoadLimitTexts();
    bool IsLimitTextValid(const QString& text) const;
    void EnableRawLimits(bool on);
    void EnableEngLimits(bool on);
    void LoadValueKind();
    void ShowValueKind(int entry);
    // The four limits of the element, and adjusted ones written back with the texts of those
    // that changed.
    RegisterLimits Limits() const;
    void TakeLimits(const RegisterLimits& limits, const LimitChanges& changes, ValueFormat textFormat);
    // The limit adjustments of the format and size changes.
    void LimitsToSigned();
    void LimitsToUnsigned();
    void LimitsToHex();
    void LimitsAfterType();
    void LimitsAfterCount();
    void CaretToEnd(int id);

    void OnChangePosition(bool horizontal);
    void OnDoubleSize();
    void OnReverse();
    void OnChangeDigits();
    void OnChangeDecimals();
    void OnHex();
    void OnDecimal();
    void OnSigned();
    void OnIndent(int indent);
    void OnChangeStation();
    void OnChangeRegisterCount();
    void OnTypeChanged(int width);
    void OnTypeDone();
    void OnGroupChanged();
    void OnSettable();
    void OnEncrypt();
    void OnChangeLimit(Limit which);
    void OnSpinLimit(Limit which, int delta);
    void OnSelchangeValueKind();

    CAddressPicker* m_picker;
};
