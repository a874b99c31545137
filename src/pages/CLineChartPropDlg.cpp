/*
 * Edits a line chart, whose width and number of samples depend on each other. Narrowing the chart
 * lowers the count to what fits, and a new count may change the width. Each handler keeps the
 * element, the page's fields and the preview points in step and then repaints. Binding, scales and
 * number mode go through CChartPageBase.
 */
#include "pages/CLineChartPropDlg.h"

#include "model/CChartElement.h"
#include "model/PanelGeometry.h"
#include "widgets/CDataExchange.h"

#include <algorithm>

namespace {

constexpr CChartPageBase::Ids kIds{1061, 1075, 1070, 1076, 1088, 1089, 1080, 1079, 1083, 1081, 1082};

}  // namespace

CLineChartPropDlg::CLineChartPropDlg(CKelmTextDoc* doc, QWidget* parent) : CChartPageBase(138, true, kIds, doc, parent)
{
    m_nMode = 1;
    OnEditChange(kWidth, [this] { OnChangeWidth(); });
    OnEditChange(kHeight, [this] { OnChangeSize(false); });
    OnEditChange(kSamples, [this] { OnChangeSampleCount(); });
    OnEditChange(kInterval, [this] { OnChangeInterval(); });
    WriteOnFocusLoss({kSamples, kWidth, kHeight});
}

bool CLineChartPropDlg::OnInitDialog()
{
    UpdateData(false);
    InitSpins({{1009, {0, kPanelWidth}}, {1010, {0, kPanelHeight}}, {1011, {16, kPanelWidth}}, {1012, {16, kPanelHeight}}, {1023, {2, 190}}, {1025, {1, 65535}},
               {kIds.stationSpin, {1, 255}}, {kIds.countSpin, {1, 2}}});
    FillTypeAndGroupCombos(16);
    return true;
}

void CLineChartPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    dx.Int(kHeight, m_nCy);
    dx.Int(kWidth, m_nCx);
    dx.Int(kInterval, m_nInterval);
    dx.Int(kSamples, m_nSamples);
    dx.Int(kIds.station, m_nStation, 1, 255);
    dx.Radio(kIds.hex, m_nMode);
    dx.Int(kIds.count, m_nRegCount);
    dx.Text(kFull, m_strFullScale);
    dx.Text(kZero, m_strZeroScale);
}

void CLineChartPropDlg::LoadFromElement()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    Picker().BindElement(chart, &CountOf(*chart));
    m_nStation = chart->GetStation();
    m_nSamples = chart->m_nSamples;
    m_nInterval = chart->m_nInterval;
    // The loads from here on fill the fields in turn; the UpdateData(false) at the end shows them
    // together.
    LoadScaleTexts();
    RefreshSize();
    m_nRegCount = chart->m_nLineRegCount;
    ReloadAddressCombos();
    LoadMode();
    RefreshPosition();
    UpdateData(false);
}

void CLineChartPropDlg::OnKillfocusEdit()
{
    // OnChangeSampleCount leaves a refused number standing in the edit, so the field takes the
    // element's count again before the base handler runs.
    if (CChartElement* chart = Chart())
        m_nSamples = chart->m_nSamples;
    CChartPageBase::OnKillfocusEdit();
}

void CLineChartPropDlg::OnChangeWidth()
{
    CChartElement* chart = Chart();
    if (!chart || !AcceptSize(true))
        return;
    const int columns = SamplesInWidth(m_nCx);
    // With 10 samples and room for 6, the 4 points at the front are dropped. If only 3 points
    // exist, std::min makes it 3, so the erase cannot run past the end.
    if (columns < chart->m_nSamples) {
        // Fewer samples fit: the oldest points go.
        const size_t drop = std::min(chart->m_samples.size(), size_t(chart->m_nSamples - columns));
        chart->m_samples.erase(chart->m_samples.begin(), chart->m_samples.begin() + std::ptrdiff_t(drop));
        chart->m_nSamples = columns;
        m_nSamples = columns;
    }
    chart->SetSize(m_nCx, m_nCy);
    UpdateData(false);
    RefreshCanvas();
}

void CLineChartPropDlg::OnChangeSampleCount()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    // UpdateData(true) overwrites the field, so the old count has to be saved first.
    const int kept = m_nSamples;
    if (!UpdateData(true)) {
        m_nSamples = kept;
        UpdateData(false);
        RefreshCanvas();
        return;
    }
    // The read also took the width edit's text; the element's own width is the one to calculate
    // from.
    m_nCx = chart->GetSize().width();
    const int samples = m_nSamples;
    if (!SampleCountAccepted(samples, chart->GetPos().x())) {
        // The page is not written here, so the digits being typed stay in the edit.
        m_nSamples = kept;
        RefreshCanvas();
        return;
    }
    chart->m_nSamples = samples;
    // SetSize is called only when the new count needs another width; the height stays the
    // element's.
    if (WidthForSamples(samples, m_nCx) != m_nCx) {
        m_nCx = WidthForSamples(samples, m_nCx);
        chart->SetSize(m_nCx, chart->GetSize().height());
    }
    // Runs after the count and size are in the element, so the preview is built from the new
    // values.
    RebuildPreviewPoints();
    UpdateData(false);
    RefreshCanvas();
}

void CLineChartPropDlg::OnChangeInterval()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    const int kept = m_nInterval;
    // An interval that cannot be read or is not accepted gives way to the previous one, which is
    // shown again below.
    if (UpdateData(true) && IntervalAccepted(m_nInterval)) {
        chart->m_nInterval = m_nInterval;
    } else {
        m_nInterval = kept;
    }
    UpdateData(false);
    RefreshCanvas();
}
