#pragma once
// The line chart's page (template 138): position and size, the number of samples and the
// sampling interval, the binding of its register and the number mode and scales. The
// element's preview points follow the scales and the sample count.
#include "pages/ChartPageCommon.h"

class CLineChartPropDlg : public CChartPageBase {
    Q_OBJECT
public:
    CLineChartPropDlg(CKelmTextDoc* doc, QWidget* parent);

    void LoadFromElement() override;
    // The width and height fields take the element's size; the page is not written.
    void RefreshSize() { CChartPageBase::RefreshSize(false); }

    static constexpr int kSamples = 1015, kInterval = 1024;

    int m_nInterval = 2;
    int m_nSamples = 4;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnKillfocusEdit() override;

private:
    void OnChangeWidth();
    void OnChangeSampleCount();
    void OnChangeInterval();
};
