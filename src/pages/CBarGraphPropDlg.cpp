/*
 * Edits a bar graph's position, size, direction, register binding and scales. LoadFromElement
 * copies the chart into the page's members, and UpdateData(false) then shows them through
 * DoDataExchange. Changes of size and direction come back through the handlers connected in the
 * constructor. Turning the bar between upright and lying swaps its width and height and keeps it
 * within the panel.
 */
#include "pages/CBarGraphPropDlg.h"

#include "model/CChartElement.h"
#include "model/PanelGeometry.h"
#include "widgets/CDataExchange.h"

#include <QComboBox>

namespace {

constexpr CChartPageBase::Ids kIds{1004, 1013, 1006, 1020, 1064, 1065, 1017, 1018, 1022, 1014, 1021};

bool Vertical(int direction) { return direction == CChartElement::DirUp || direction == CChartElement::DirDown; }
bool Horizontal(int direction) { return direction == CChartElement::DirLeft || direction == CChartElement::DirRight; }

}  // namespace

CBarGraphPropDlg::CBarGraphPropDlg(CKelmTextDoc* doc, QWidget* parent) : CChartPageBase(137, false, kIds, doc, parent)
{
    OnEditChange(kWidth, [this] { OnChangeSize(true); });
    OnEditChange(kHeight, [this] { OnChangeSize(false); });
    OnSelChange(kDirection, [this] { OnSelchangeDirection(); });
    WriteOnFocusLoss({kWidth, kHeight});
}

bool CBarGraphPropDlg::OnInitDialog()
{
    UpdateData(false);
    // The station and count ranges repeat the limits in DoDataExchange, so the two must change
    // together.
    InitSpins({{1009, {0, kPanelWidth}}, {1010, {0, kPanelHeight}}, {1011, {16, kPanelWidth}}, {1012, {16, kPanelHeight}}, {kIds.stationSpin, {1, 255}},
               {kIds.countSpin, {1, 2}}});
    {
        FillingGuard filling(this);
        Combo(kDirection)->setCurrentIndex(0);
    }
    FillTypeAndGroupCombos(16);
    return true;
}

void CBarGraphPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    dx.Int(kHeight, m_nCy);
    dx.Int(kWidth, m_nCx);
    dx.Int(kIds.station, m_nStation, 1, 255);
    dx.Int(kIds.count, m_nRegCount, 1, 2);
    dx.Radio(kIds.hex, m_nMode);
    dx.Text(kFull, m_strFullScale);
    dx.Text(kZero, m_strZeroScale);
}

void CBarGraphPropDlg::LoadFromElement()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    Picker().BindElement(chart, &CountOf(*chart));
    RefreshPosition();
    RefreshSize();
    {
        FillingGuard filling(this);
        const int direction = chart->GetDirection();
        // Directions 1 to 4 are rows 0 to 3; any other direction clears the selection.
        Combo(kDirection)->setCurrentIndex(direction >= 1 && direction <= 4 ? direction - 1 : -1);
    }
    ReloadAddressCombos();
    m_nStation = chart->GetStation();
    m_nRegCount = chart->m_nRegCount;
    LoadMode();
    LoadScaleTexts();
    UpdateData(false);
}

void CBarGraphPropDlg::OnSelchangeDirection()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    const int row = Combo(kDirection)->currentIndex();
    if (row < 0 || row > 3)
        return;
    const int direction = row + 1;
    // Read before SetDirection below, because the swap depends on the old direction.
    const int was = chart->GetDirection();
    // Up to down or left to right stays on one axis and keeps the size.
    if ((Vertical(was) && Horizontal(direction)) || (Horizontal(was) && Vertical(direction))) {
        // The bar turns: its size is swapped and pulled back inside the panel.
        int w = chart->GetSize().height(), h = chart->GetSize().width();
        int x = chart->GetPos().x(), y = chart->GetPos().y();
        // Too wide a bar starts at 0 and is cut to the panel; one that only sticks out is moved
        // back. If the panel were 320 wide, x 300 with w 60 would become x 260.
        if (w > kPanelWidth) {
            x = 0;
            w = kPanelWidth;
        } else if (x + w > kPanelWidth) {
            x = kPanelWidth - w;
        }
        if (h > kPanelHeight) {
            y = 0;
            h = kPanelHeight;
        } else if (y + h > kPanelHeight) {
            y = kPanelHeight - h;
        }
        chart->SetSize(w, h);
        chart->SetPos(x, y);
        // The members follow the chart, or UpdateData(false) below would show the old numbers.
        m_nCx = w;
        m_nCy = h;
        m_nX = x;
        m_nY = y;
    }
    chart->SetDirection(direction);
    UpdateData(false);
    RefreshCanvas();
}
