#pragma once
// The dynamic text's page (template 135): position, 倍角, 反相, the number mode of the values,
// the PLC binding through the address picker, the station, and the value-to-text table in the
// list CDynTextList with its cell editor.
#include "widgets/CAddressPicker.h"
#include "pages/CPropertyDlg.h"

#include <string>

class CDynTextList;
class CTextElement;

class CDynTextPropDlg : public CPropertyDlg {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 24;
    static constexpr int kMaxDoubleBytes = 12;

    CDynTextPropDlg(CKelmTextDoc* doc, QWidget* parent);
    ~CDynTextPropDlg() override;

    // An open cell edit ends before another element is bound.
    void Bind(CElement* element) override;
    void LoadFromElement() override;
    void RefreshPosition() override;
    void OnAddressTableChanged() override;
    void FillTypeAndGroupCombos(int width);
    void ReloadAddressCombos();
    // The 32 rows show the first 32 entries.
    void FillTextList();
    // Replaces the entries by the device's preset table for the element's binding, if any.
    void ApplyPresetTexts();
    // A cell editor's change: `cell` is the row (text) or the row + 255 (value).
    void OnCellTextChanged(const QString& text, int cell);
    // A press forwarded by the list, in the list's viewport coordinates.
    void OnLButtonDown(QPoint pt);
    // Ends an open cell edit (a press on the canvas does so before it acts).
    void EndCellEdit();

    CDynTextList* List() const { return m_list; }
    CAddressPicker& Picker() { return *m_picker; }

    int m_nX = 0;
    int m_nY = 0;
    int m_nMode = 1;  // 0 HEX/BCD, 1 decimal
    int m_nStation = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Keys that reach the page itself go no further.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CTextElement* Text() const { return Element<CTextElement>(); }
    // List value mode of the element: 3 HEX/BCD, 2 signed, 1 unsigned.
    static int ValueMode(const CTextElement& e);
    // Longest entry text in bytes.
    static int LongestText(const CTextElement& e);

    void Load();
    void LoadNumberMode();
    void ApplyPresets();
    // Puts the element back inside the panel when its size carries it past the right or
    // bottom edge.
    void PullBackInside();
    void OnChangePosition(bool horizontal);
    void OnChangeStation();
    void OnDoubleSize();
    void OnInverse();
    void OnHexBcd();
    void OnDecimal();
    void OnSigned();
    void OnTypeChosen(int width);
    void OnNameCloseUp();
    // The value cells of rows 0..31 show the values in `mode`.
    void ShowValues(int mode);
    // The row's cells show what its entry holds.
    void SyncRow(int row);
    void TextCellChanged(const QString& text, int row);
    void ValueCellChanged(const QString& text, int row);
    // The end of an accepted cell edit: the position follows the width.
    void FinishCellEdit();

    CDynTextList* m_list;
    CAddressPicker* m_picker;
};
