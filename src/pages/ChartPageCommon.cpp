/*
 * Keeps three copies of a chart's settings in step: the controls, the page's exchanged fields and
 * the bound chart element. UpdateData(true) reads the controls into the fields and
 * UpdateData(false) shows the fields again, so an edit handler typically saves the old field,
 * reads, then stores into the element or puts the old value back. A change of binding arrives
 * through the picker's signals, resets the register count and re-fits the scales before the
 * preview and canvas follow. The edit, radio and up-down handlers do nothing while no chart is
 * bound; the load helpers need one.
 */
#include "pages/ChartPageCommon.h"

#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "model/PanelGeometry.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/PickerStrategies.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QtDebug>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace {


}  // namespace

CChartPageBase::CChartPageBase(int templateNumber, bool line, const Ids& ids, CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(templateNumber, doc, parent), m_ids(ids), m_bLine(line), m_picker(new CAddressPicker(this, doc, {ids.type, ids.group, 1212}, PagePicker::Register()))
{
    // HandlerContext() is the context object of these connections, so Qt drops them when it is
    // destroyed and the captured page pointer is not used through them afterwards.
    connect(m_picker, &CAddressPicker::typeChanged, HandlerContext(), [this](int width) { OnTypeChanged(width); });
    connect(m_picker, &CAddressPicker::typeDone, HandlerContext(), [this] { OnTypeDone(); });
    connect(m_picker, &CAddressPicker::groupChanged, HandlerContext(), [this] { OnGroupChanged(); });

    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnEditChange(m_ids.station, [this] { OnChangeStation(); });
    OnEditChange(m_ids.count, [this] { OnChangeRegisterCount(); });
    OnClicked(m_ids.hex, [this] { OnHexBcd(); });
    OnClicked(m_ids.decimal, [this] { OnDecimal(); });
    OnClicked(m_ids.sign, [this] { OnSigned(); });
    OnEditChange(kFull, [this] { OnChangeScale(true); });
    OnEditChange(kZero, [this] { OnChangeScale(false); });
    // The page steps the scale texts itself; the up-downs keep their own ranges.
    for (const auto& [id, full] : {std::pair{m_ids.fullSpin, true}, std::pair{m_ids.zeroSpin, false}})
        OnSpinPress(id, [this, full = full](int delta) { OnSpinScale(full, delta); }, false);
}

// --- protocol ---------------------------------------------------------------------------

CChartElement* CChartPageBase::Chart() const
{
    return Element<CChartElement>();
}

// Returns a reference into the element, so callers can assign through it and the picker can be
// given its address. It stays valid only as long as the chart does.
int& CChartPageBase::CountOf(CChartElement& chart) const
{
    return m_bLine ? chart.m_nLineRegCount : chart.m_nRegCount;
}

// HEX wins over the sign flag, and it is also the answer with no chart bound. The result follows
// the element, not m_nMode, so handlers that switch the mode must mind whether they call this
// before or after updating the element.
ValueFormat CChartPageBase::Format() const
{
    const CChartElement* chart = Chart();
    if (!chart || chart->IsHex())
        return ValueFormat::Hex;
    return chart->IsSigned() ? ValueFormat::Signed : ValueFormat::Unsigned;
}

// With no chart bound the form counts as wide.
bool CChartPageBase::Wide() const
{
    const CChartElement* chart = Chart();
    return !chart || !chart->Is16BitForm();
}

void CChartPageBase::InitSpins(std::initializer_list<std::pair<int, std::pair<int, int>>> ranges)
{
    for (const auto& [id, range] : ranges)
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(range.first, range.second);
    // The scale up-downs get a fixed range of 0 to 2147483646 whatever the caller passes, because
    // OnSpinScale works out the new text from the direction and the scale texts.
    for (int id : {m_ids.fullSpin, m_ids.zeroSpin})
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(0, 0x7FFFFFFE);
}

void CChartPageBase::FillTypeAndGroupCombos(int width)
{
    m_picker->FillTypeAndGroupCombos(width);
}

void CChartPageBase::ReloadAddressCombos()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    // Rebinding happens only when the element changes. The picker receives the address of the
    // count that belongs to this kind of page, so a bar page and a line page do not touch each
    // other's count.
    if (chart != m_picker->BoundElement())
        m_picker->BindElement(chart, &CountOf(*chart));
    m_picker->ReloadAddressCombos(!ShowingOnly());
}

// The picker is invalidated before the combos are refilled. Without a chart there is no binding to
// show, so the combos are filled for 16-bit elements.
void CChartPageBase::OnAddressTableChanged()
{
    m_picker->Invalidate();
    if (Chart())
        ReloadAddressCombos();
    else
        FillTypeAndGroupCombos(16);
}

void CChartPageBase::RefreshPosition()
{
    ShowPosition(m_nX, m_nY);
}

// Without a chart the size fields keep their values. Passing false for `write` updates the fields
// alone and leaves the controls to a later UpdateData(false).
void CChartPageBase::RefreshSize(bool write)
{
    if (CChartElement* chart = Chart()) {
        m_nCx = chart->GetSize().width();
        m_nCy = chart->GetSize().height();
    }
    if (write)
        UpdateData(false);
}

// Needs a bound chart, as the pointer is used unchecked. It sets m_nMode without showing it, while
// the sign box is set directly; the box is cleared and disabled in HEX, where Format() ignores the
// sign.
void CChartPageBase::LoadMode()
{
    CChartElement* chart = Chart();
    const bool hex = chart->IsHex();
    m_nMode = hex ? 0 : 1;
    CheckDlgButton(m_ids.sign, !hex && chart->IsSigned());
    EnableDlgItem(m_ids.sign, !hex);
}

// Needs a bound chart. Format() and Wide() read the element, so its mode, width and count must be
// settled before the texts are built.
void CChartPageBase::LoadScaleTexts()
{
    CChartElement* chart = Chart();
    m_strFullScale = TextOfStored(chart->m_nFull, Format(), Wide());
    m_strZeroScale = TextOfStored(chart->m_nZero, Format(), Wide());
}

void CChartPageBase::RebuildPreviewPoints()
{
    if (CChartElement* chart = Chart(); chart && m_bLine)
        chart->BuildPreviewPoints();
}

// --- guards and focus -------------------------------------------------------------------

void CChartPageBase::WriteOnFocusLoss(std::initializer_list<int> ids)
{
    for (int id : ids)
        if (QLineEdit* e = Edit(id))
            e->installEventFilter(this);
}

// The event is always handed on to the base class, so the edit still gets its own focus handling.
// Focus changes while the page is filling its controls are ignored.
bool CChartPageBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched) && !IsFilling())
        RunGuarded([this] { OnKillfocusEdit(); });
    return CPropertyDlg::eventFilter(watched, event);
}

void CChartPageBase::OnKillfocusEdit()
{
    // A refused size may still stand in its edit: the element's own shows again.
    RefreshSize(false);
    UpdateData(false);
}

void CChartPageBase::CaretToEnd(int id)
{
    if (QLineEdit* e = Edit(id))
        e->setCursorPosition(int(e->text().size()));
}

// --- position, size, station, count -----------------------------------------------------

void CChartPageBase::OnChangePosition(bool horizontal)
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    if (AcceptPosition(m_nX, m_nY, horizontal)) {
        chart->SetPos(m_nX, m_nY);
        UpdateData(false);
        RefreshCanvas();
    } else {
        UpdateData(false);
    }
}

// UpdateData(true) reads both size edits, and the one not being edited may still hold a refused
// text. That is why the other size is taken from the element: with a 200 by 100 chart, a new width
// of 240 and a leftover height text of 5, the result is 240 by 100. Needs a bound chart.
bool CChartPageBase::AcceptSize(bool width)
{
    CChartElement* chart = Chart();
    const int keptCx = m_nCx, keptCy = m_nCy;
    UpdateData(true);
    const QPoint pos = chart->GetPos();
    const bool accepted = width ? ChartExtentAccepted(m_nCx, pos.x(), kPanelWidth) : ChartExtentAccepted(m_nCy, pos.y(), kPanelHeight);
    if (!accepted) {
        m_nCx = keptCx;
        m_nCy = keptCy;
        return false;
    }
    // Only the edited size is taken; the other comes from the element.
    if (width)
        m_nCy = chart->GetSize().height();
    else
        m_nCx = chart->GetSize().width();
    return true;
}

// A refused size is not written back to the edit at once. Typing 120 passes through 1 and 12,
// which are both below the minimum of 16, and restoring the old text after each key would make the
// number impossible to type. OnKillfocusEdit shows the real size later for edits given to
// WriteOnFocusLoss.
void CChartPageBase::OnChangeSize(bool width)
{
    CChartElement* chart = Chart();
    if (!chart || !AcceptSize(width))
        return;
    chart->SetSize(m_nCx, m_nCy);
    RefreshCanvas();
}

void CChartPageBase::OnChangeStation()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    // The read may overwrite the field even when it fails, so the old station is kept for
    // restoring.
    const int kept = m_nStation;
    if (UpdateData(true)) {
        chart->SetStation(m_nStation);
    } else {
        m_nStation = kept;
    }
    UpdateData(false);
}

// The count depends on the bound width: 16-bit elements take 1, or 2 if the next register exists,
// 32-bit elements always take 1, and other widths keep the old count. The scales are re-fitted
// after any readable text, even a refused one; an unreadable text only brings the old count back.
void CChartPageBase::OnChangeRegisterCount()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    const int kept = m_nRegCount;
    const bool read = UpdateData(true);
    if (!read) {
        m_nRegCount = kept;
    } else {
        int& count = CountOf(*chart);
        if (chart->m_nWidth == 16) {
            // A second register needs the element at the next address of the chart's own.
            if (m_nRegCount == 1 || (m_nRegCount == 2 && m_picker->HasNextRegister()))
                count = m_nRegCount;
            else
                m_nRegCount = kept;
        } else if (chart->m_nWidth == 32) {
            count = 1;
            m_nRegCount = 1;
        } else {
            m_nRegCount = kept;
        }
        RefitScales(ChartRefit::Count);
    }
    UpdateData(false);
    RefreshCanvas();
    RebuildPreviewPoints();
}

// --- binding ----------------------------------------------------------------------------

void CChartPageBase::OnTypeChanged(int width)
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    if (width == 16) {
        if (CSpinButtonCtrl* s = Spin(m_ids.countSpin))
            s->SetRange(1, 2);
    } else if (width == 32) {
        CountOf(*chart) = 1;
        m_nRegCount = 1;
    }
    if (m_bLine)
        chart->m_strAddr = "0";
}

void CChartPageBase::OnTypeDone()
{
    if (!Chart())
        return;
    RefitScales(ChartRefit::Type);
    RebuildPreviewPoints();
    UpdateData(false);
    RefreshCanvas();
}

// The count of 1 has to reach the edit before OnChangeRegisterCount runs, because that handler
// reads the controls again and would otherwise pick up the old count. Calling it also re-fits the
// scales and redraws.
void CChartPageBase::OnGroupChanged()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    CountOf(*chart) = 1;
    m_nRegCount = 1;
    UpdateData(false);
    OnChangeRegisterCount();
}

// --- number mode and scales -------------------------------------------------------------

bool CChartPageBase::CheckScaleText(const QString& text) const
{
    return IsValueText(text, Format(), Wide(), ValueTextMode::HexNotLongerThanDecimal);
}

// The braces fill ChartScales by position: zero text, full text, zero value, full value. Needs a
// bound chart.
ChartScales CChartPageBase::Scales() const
{
    const CChartElement* chart = Chart();
    return {m_strZeroScale, m_strFullScale, chart->m_nZero, chart->m_nFull};
}

// Texts and stored values are written together so that they keep describing the same scales; the
// controls change only at the caller's next UpdateData(false).
void CChartPageBase::TakeScales(const ChartScales& s)
{
    CChartElement* chart = Chart();
    m_strZeroScale = s.zeroText;
    m_strFullScale = s.fullText;
    chart->m_nZero = s.zero;
    chart->m_nFull = s.full;
}

// After a count edit the count comes from the page's field, after a type change from the element.
// The leading :: in the call picks the free function; without it the name would find this member.
void CChartPageBase::RefitScales(ChartRefit after)
{
    CChartElement* chart = Chart();
    ChartScales s = Scales();
    ::RefitScales(s, Format(), after == ChartRefit::Count ? m_nRegCount : CountOf(*chart), chart->m_nWidth, after);
    TakeScales(s);
}

void CChartPageBase::OnHexBcd()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    m_nMode = 0;
    UpdateData(false);
    CheckDlgButton(m_ids.sign, false);
    EnableDlgItem(m_ids.sign, false);
    ChartScales s = Scales();
    // Format() still gives the previous number mode here, since the element is switched only
    // afterwards. Moving SetSigned or SetHex above this call would make the conversion start from
    // HEX.
    ScalesToHex(s, Format(), Wide(), m_bLine);
    TakeScales(s);
    chart->SetSigned(false);
    chart->SetHex(true);
    RebuildPreviewPoints();
    UpdateData(false);
    RefreshCanvas();
}

void CChartPageBase::OnDecimal()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    EnableDlgItem(m_ids.sign, true);
    // Here the element is switched first, because the texts below are built by Format() in the new
    // decimal mode. The stored scales do not change, only their texts.
    chart->SetHex(false);
    m_nMode = 1;
    m_strFullScale = TextOfStored(chart->m_nFull, Format(), Wide());
    m_strZeroScale = TextOfStored(chart->m_nZero, Format(), Wide());
    UpdateData(false);
}

void CChartPageBase::OnSigned()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    const bool checked = IsDlgButtonChecked(m_ids.sign);
    ChartScales s = Scales();
    // Format() must still describe the old sign mode while `checked` carries the new one, so
    // SetSigned follows the conversion.
    ScalesToSign(s, Format(), checked, Wide(), m_bLine);
    chart->SetSigned(checked);
    TakeScales(s);
    UpdateData(false);
    RebuildPreviewPoints();
    UpdateData(true);
    RefreshCanvas();
}

void CChartPageBase::OnChangeScale(bool full)
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    // `text` refers to the page's own field, which UpdateData(true) overwrites, so the old text is
    // copied before the read.
    QString& text = full ? m_strFullScale : m_strZeroScale;
    const QString kept = text;
    const bool read = UpdateData(true);
    // An accepted text is stored without being written back, which leaves the edit and its caret
    // as the user has them.
    if (read && CheckScaleText(text)) {
        (full ? chart->m_nFull : chart->m_nZero) = StoredOfText(text, Format());
        RebuildPreviewPoints();
        RefreshCanvas();
        return;
    }
    text = kept;
    UpdateData(false);
    CaretToEnd(full ? kFull : kZero);
    RefreshCanvas();
}

void CChartPageBase::OnSpinScale(bool full, int delta)
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    QString& text = full ? m_strFullScale : m_strZeroScale;
    // Scales() and the other scale's text go in as well as the stepped one. The stepped text is
    // shown first because OnChangeScale reads the edit again, so a step passes the same check and
    // storing as typed text.
    if (StepScaleText(text, GetDlgItemText(full ? kFull : kZero), GetDlgItemText(full ? kZero : kFull), Scales(), full,
                      delta, Format(), Wide()))
        UpdateData(false);
    OnChangeScale(full);
}
