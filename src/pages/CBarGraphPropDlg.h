#pragma once
// The bar graph's page (template 137): position and size, the bar's direction, the binding of
// its register and the number mode and scales it shows.
#include "pages/ChartPageCommon.h"

class CBarGraphPropDlg : public CChartPageBase {
    Q_OBJECT
public:
    CBarGraphPropDlg(CKelmTextDoc* doc, QWidget* parent);

    void LoadFromElement() override;
    // The width and height fields show the element's size; the page is written.
    void RefreshSize() { CChartPageBase::RefreshSize(true); }

    static constexpr int kDirection = 1023;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnSelchangeDirection();
};
