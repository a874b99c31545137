#pragma once
// What the bar-graph and line-chart pages share: position and size, the binding through the
// address picker with station and register count, the number mode, and the two scales with
// their check, up-downs and the re-fits that follow a type or count change. The pages add the
// bar's direction and the line chart's samples, interval and preview points.
#include "widgets/CAddressPicker.h"
#include "pages/CPropertyDlg.h"
#include "model/ChartScales.h"
#include "model/ValueText.h"

#include <functional>
#include <initializer_list>

class CChartElement;

class CChartPageBase : public CPropertyDlg {
    Q_OBJECT
public:
    // The controls whose numbers differ between the two templates.
    struct Ids {
        int station, stationSpin, count, countSpin, type, group, hex, decimal, sign, fullSpin, zeroSpin;
    };
    static constexpr int kX = 1029, kY = 1030, kWidth = 1040, kHeight = 1041, kFull = 1066, kZero = 1067;

    void RefreshPosition() override;
    void OnAddressTableChanged() override;
    void FillTypeAndGroupCombos(int width);
    void ReloadAddressCombos();
    CAddressPicker& Picker() { return *m_picker; }

    // Whether `text` is a scale of the bound chart's number mode and form (empty, a lone "-"
    // in the signed mode, HEX no longer than its value's decimal form).
    bool CheckScaleText(const QString& text) const;

    // The exchanged fields both pages have.
    int m_nX = 0;
    int m_nY = 0;
    int m_nCy = 0;
    int m_nCx = 0;
    int m_nStation = 1;
    int m_nRegCount = 1;
    int m_nMode = -1;  // 0 HEX/BCD, 1 decimal, -1 none checked
    QString m_strFullScale = QStringLiteral("65535");
    QString m_strZeroScale = QStringLiteral("0");

protected:
    CChartPageBase(int templateNumber, bool line, const Ids& ids, CKelmTextDoc* doc, QWidget* parent);

    CChartElement* Chart() const;
    // The bound chart's own register count: the bar's m_nRegCount, the line's m_nLineRegCount.
    int& CountOf(CChartElement& chart) const;
    ValueFormat Format() const;
    // The chart is in its 32-bit form (two registers or a 32-bit group).
    bool Wide() const;

    // Up-down ranges, every one stepping by one; the scale up-downs are stepped by the page.
    void InitSpins(std::initializer_list<std::pair<int, std::pair<int, int>>> ranges);
    void LoadMode();
    void LoadScaleTexts();
    void RefreshSize(bool write);

    void OnChangePosition(bool horizontal);
    // Reads a size edit (the width when `width`): false, with both size fields back, when the
    // size is below 16 or leaves the panel. The project is marked modified either way.
    bool AcceptSize(bool width);
    // The bar's width and height, the line chart's height.
    void OnChangeSize(bool width);
    void OnChangeStation();
    void OnChangeRegisterCount();
    void OnHexBcd();
    void OnDecimal();
    void OnSigned();
    void OnChangeScale(bool full);
    void OnSpinScale(bool full, int delta);
    // The line chart refills the element's preview points; a bar graph has none.
    void RebuildPreviewPoints();

    // Edits whose refused text stays until they lose the focus; then the page shows the element.
    void WriteOnFocusLoss(std::initializer_list<int> ids);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void OnKillfocusEdit();

    const Ids m_ids;
    const bool m_bLine;

private:
    // The page's scale texts with the element's scales, and adjusted ones written back.
    ChartScales Scales() const;
    void TakeScales(const ChartScales& s);
    // Brings the scale texts, and the element's scales with them, into the new binding's range.
    void RefitScales(ChartRefit after);
    void OnTypeChanged(int width);
    void OnTypeDone();
    void OnGroupChanged();
    void CaretToEnd(int id);

    CAddressPicker* m_picker;
};
