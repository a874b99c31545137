#pragma once
// Dialog 240: the device's preset register settings. For one register element, chosen by
// type, group and name: the register count, the notation, digits and decimals, and the raw and
// engineering ranges. A record keeps only what differs from the defaults. The dialog works on
// a copy of the document's table: OK gives it back (and marks the project modified when it
// changed), Cancel drops it. Nothing writes the preset file. Leaving an element whose values
// are as they were shown leaves its record as it was.
#include "tables/CPresetDTextDlg.h"

class CPresetRegDlg : public CPresetElementDlg {
    Q_OBJECT
public:
    // The four limits, in the order of their members.
    enum Limit { RawMin, RawMax, EngMin, EngMax };
    static constexpr int kLimitEdit[4] = {1260, 1259, 1262, 1261};
    static constexpr int kLimitSpin[4] = {1264, 1263, 1266, 1265};

    explicit CPresetRegDlg(CKelmTextDoc* doc, QWidget* parent = nullptr);

    int m_nDigits = 5;
    int m_nDecimals = 0;
    int m_nRegCount = 1;
    QString m_strLimit[4];      // the texts of the limit fields
    int m_nLimit[4] = {};       // their values, 32-bit patterns
    int m_nShownFormat = 1;     // notation of the limit texts: 0 HEX, 1 unsigned, 2 signed
    int m_bInitialised = 0;
    std::vector<PreSetRegRecord> m_records;  // the working copy

    void LoadRecord() override;
    void StoreRecord(const QString& group, const QString& element) override;
    // Whether a limit text fits the notation of 1092, the register count and the width.
    bool CheckLimitText(const QString& text) const;

    void OnSelchangeType();
    void OnChangeDigits();
    void OnChangeDecimals();
    void OnChangeRegisterCount();
    void OnSelchangeFormat();
    void OnChangeLimit(Limit which);
    // A step of a limit's spin: a negative change raises the value, a positive one lowers it.
    void OnSpinLimit(Limit which, int delta);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // One 16-bit register (width 16, one register) under the width given.
    bool IsSingle(int width) const { return width == 16 && m_nRegCount == 1; }
    int FormatSelection() const;
    // The most digits of a notation under the width given (RegisterMaxDigits).
    int MaxDigits(int format, int width) const;
    // The most digits of a decimal notation (5 / 10).
    int DecimalMaxDigits(int width) const;
    void SetDefaultLimits(int format);
    void SetLimit(int which, int value, int format);
    // The digit and decimal spins for the notation and the width, with the digits lowered
    // into their range.
    void ApplyDigitLimits(int format);
    void SetSpinRange(int id, int lower, int upper);
    // Digits (true) or decimals typed: held to their range, the other following.
    void OnChangeDigitField(bool digits);

    // The values as LoadRecord last showed them, for the current element.
    struct Shown {
        QString group, element;
        std::vector<int> values;
    } m_shown;
    std::vector<int> Values() const;
};
