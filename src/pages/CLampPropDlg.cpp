/*
 * Moves the lamp's settings between the page's controls and the bound CLampElement.
 * LoadFromElement copies the element into the fields and controls and shows them with
 * UpdateData(false). The change handlers go the other way: each fetches the element, does nothing
 * while none is bound, and writes the one setting it serves. The picker holds the address combos
 * and has to be bound to the element before they are reloaded.
 */
#include "pages/CLampPropDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/PanelGeometry.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/PickerStrategies.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

constexpr int kX = 1029, kY = 1030, kStation = 1061, kDouble = 1033, kShape = 1016, kLogic = 1017;


}  // namespace

CLampPropDlg::CLampPropDlg(CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(141, doc, parent), m_picker(new CAddressPicker(this, doc, {1021, 1013, 1212}, std::make_unique<LampPicker>()))
{
    connect(m_picker, &CAddressPicker::groupChanged, HandlerContext(), [this] { UpdateData(false); });
    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnClicked(kDouble, [this] { OnDoubleSize(); });
    OnSelChange(kShape, [this] { OnSelchangeShape(); });
    OnSelChange(kLogic, [this] { OnSelchangeLogic(); });
    OnEditChange(kStation, [this] { OnChangeStation(); });
}

bool CLampPropDlg::OnInitDialog()
{
    UpdateData(false);
    SetPositionSpinRanges();
    if (CSpinButtonCtrl* s = Spin(1011))
        s->SetRange(1, 255);
    FillingGuard filling(this);
    Combo(kShape)->setCurrentIndex(0);
    Combo(kLogic)->setCurrentIndex(0);
    return true;
}

void CLampPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kStation, m_nStation, 1, 255);
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
}

void CLampPropDlg::FillTypeAndGroupCombos()
{
    m_picker->FillTypeAndGroupCombos(0);
}

void CLampPropDlg::ReloadAddressCombos()
{
    // The flag is true on a normal bind and false while the page only shows its element, which
    // keeps the rules of loading out of a mere redisplay.
    m_picker->ReloadAddressCombos(!ShowingOnly());
}

void CLampPropDlg::OnAddressTableChanged()
{
    // Comes before either branch, since both list the addresses again through the picker.
    m_picker->Invalidate();
    if (Lamp())
        ReloadAddressCombos();
    else
        FillTypeAndGroupCombos();
}

void CLampPropDlg::RefreshPosition()
{
    ShowPosition(m_nX, m_nY);
}

void CLampPropDlg::LoadFromElement()
{
    CLampElement* lamp = Lamp();
    if (!lamp)
        return;
    m_picker->BindElement(lamp);
    // This already writes the page, with the station of the element shown before; the
    // UpdateData(false) at the end puts the new station on screen.
    RefreshPosition();
    ReloadAddressCombos();
    EnableDlgItem(kStation, true);
    EnableDlgItem(1011, true);
    m_nStation = lamp->GetStation();
    FillingGuard filling(this);
    Combo(kLogic)->setCurrentIndex(lamp->IsPositive() ? 0 : 1);
    Combo(kShape)->setCurrentIndex(lamp->IsRound() ? 0 : 1);
    // The check mark is derived from the width: 32 shows as doubled, 16 as normal.
    CheckDlgButton(kDouble, lamp->GetSize().width() == 32);
    UpdateData(false);
}

void CLampPropDlg::OnChangePosition(bool horizontal)
{
    ChangePosition(m_nX, m_nY, horizontal);
}

void CLampPropDlg::OnDoubleSize()
{
    CLampElement* lamp = Lamp();
    if (!lamp)
        return;
    if (IsDlgButtonChecked(kDouble)) {
        lamp->SetSize(32, 32);
        int x = lamp->GetPos().x();
        // A lamp too close to the edge to grow goes to the fixed column 160, or to row 32 below,
        // not to the nearest place that fits. RefreshPosition then brings the new position into
        // the X and Y fields.
        if (x + 32 > kPanelWidth) {
            x = 160;
            lamp->SetPos(x, lamp->GetPos().y());
            RefreshPosition();
        }
        if (lamp->GetPos().y() + 32 > kPanelHeight) {
            // Uses the local x, so a column corrected just above is kept.
            lamp->SetPos(x, 32);
            RefreshPosition();
        }
        lamp->SetDoubleSize(1);
    } else {
        lamp->SetSize(16, 16);
        lamp->SetDoubleSize(0);
    }
    RefreshCanvas();
}

void CLampPropDlg::OnSelchangeShape()
{
    CLampElement* lamp = Lamp();
    if (!lamp)
        return;
    const int row = Combo(kShape)->currentIndex();
    // With no row selected the index is -1 and the lamp keeps its shape.
    if (row == 0 || row == 1)
        lamp->SetRound(row == 0);
    RefreshCanvas();
}

void CLampPropDlg::OnSelchangeLogic()
{
    CLampElement* lamp = Lamp();
    if (!lamp)
        return;
    const int row = Combo(kLogic)->currentIndex();
    if (row == 0 || row == 1)
        lamp->SetPositive(row == 0);
    RefreshCanvas();
}

void CLampPropDlg::OnChangeStation()
{
    CLampElement* lamp = Lamp();
    if (!lamp)
        return;
    const int previous = m_nStation;
    // A failed read and a number out of range end alike: with 5 stored and 300 typed, the field
    // goes back to 5 and the lamp is not written.
    if (UpdateData(true) && m_nStation >= 1 && m_nStation <= 255) {
        lamp->SetStation(m_nStation);
    } else {
        m_nStation = previous;
    }
    UpdateData(false);
}
