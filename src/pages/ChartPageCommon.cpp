#include "pages/ChartPageCommon.h"

#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QtDebug>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace {

constexpr int kPanelWidth = 192, kPanelHeight = 64, kMinSize = 16;

CAddressPicker::Options ChartPicker(const CChartPageBase::Ids& ids)
{
    CAddressPicker::Options o;
    o.typeId = ids.type;
    o.groupId = ids.group;
    o.nameId = 1212;
    o.types = CAddressPicker::Types::WordsOnly;
    o.keepNameWithoutItems = true;
    o.resetAddrOnGroup = true;
    return o;
}

}  // namespace

CChartPageBase::CChartPageBase(int templateNumber, bool line, const Ids& ids, CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(templateNumber, doc, parent), m_ids(ids), m_bLine(line), m_picker(new CAddressPicker(this, doc, ChartPicker(ids)))
{
    m_picker->onTypeChanged = [this](int width) { OnTypeChanged(width); };
    m_picker->onTypeDone = [this] { OnTypeDone(); };
    m_picker->onGroupChanged = [this] { OnGroupChanged(); };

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

int& CChartPageBase::CountOf(CChartElement& chart) const
{
    return m_bLine ? chart.m_nLineRegCount : chart.m_nRegCount;
}

ValueFormat CChartPageBase::Format() const
{
    const CChartElement* chart = Chart();
    if (!chart || chart->IsHex())
        return ValueFormat::Hex;
    return chart->IsSigned() ? ValueFormat::Signed : ValueFormat::Unsigned;
}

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
    if (chart != m_picker->BoundElement())
        m_picker->BindElement(chart, &CountOf(*chart));
    m_picker->ReloadAddressCombos(!ShowingOnly());
}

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

void CChartPageBase::RefreshSize(bool write)
{
    if (CChartElement* chart = Chart()) {
        m_nCx = chart->GetSize().width();
        m_nCy = chart->GetSize().height();
    }
    if (write)
        UpdateData(false);
}

void CChartPageBase::LoadMode()
{
    CChartElement* chart = Chart();
    const bool hex = chart->IsHex();
    m_nMode = hex ? 0 : 1;
    CheckDlgButton(m_ids.sign, !hex && chart->IsSigned());
    EnableDlgItem(m_ids.sign, !hex);
}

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

bool CChartPageBase::AcceptSize(bool width)
{
    CChartElement* chart = Chart();
    const int keptCx = m_nCx, keptCy = m_nCy;
    UpdateData(true);
    const QPoint pos = chart->GetPos();
    const int value = width ? m_nCx : m_nCy;
    const int room = width ? kPanelWidth - pos.x() : kPanelHeight - pos.y();
    if (value < kMinSize || value > room) {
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
    const int kept = m_nStation;
    if (UpdateData(true)) {
        chart->SetStation(m_nStation);
    } else {
        m_nStation = kept;
    }
    UpdateData(false);
}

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
        RefitScales(Refit::Count);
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
    RefitScales(Refit::Type);
    RebuildPreviewPoints();
    UpdateData(false);
    RefreshCanvas();
}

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

long long CChartPageBase::ScaleValue(const QString& text, ValueFormat f)
{
    if (f == ValueFormat::Signed)
        return std::int32_t(StoredOfText(text, f));
    return NumberOfText(text, f);
}

bool CChartPageBase::CheckScaleText(const QString& text) const
{
    return IsValueText(text, Format(), Wide(), ValueTextMode::HexNotLongerThanDecimal);
}

void CChartPageBase::RefitScales(Refit after)
{
    CChartElement* chart = Chart();
    const ValueFormat f = Format();
    const int regs = after == Refit::Count ? m_nRegCount : CountOf(*chart);
    const int width = chart->m_nWidth;
    auto set = [f](QString& text, int& scale, const char* literal) {
        text = QString::fromLatin1(literal);
        scale = StoredOfText(text, f);
    };
    const bool narrow = regs == 1 && width == 16;
    const bool widened = after == Refit::Count ? regs == 2 && width == 16 : regs == 1 && width == 32;
    if (narrow) {
        for (auto [text, scale] : {std::pair{&m_strZeroScale, &chart->m_nZero}, std::pair{&m_strFullScale, &chart->m_nFull}}) {
            const long long v = ScaleValue(*text, f);
            switch (f) {
            case ValueFormat::Signed:
                if (v > 32767)
                    set(*text, *scale, "32767");
                else if (v < -32768)
                    set(*text, *scale, "-32768");
                break;
            case ValueFormat::Unsigned:
                // Read as unsigned: a negative text counts as above.
                if (v > 65535)
                    set(*text, *scale, "65535");
                break;
            case ValueFormat::Hex:
                if (v > 0xFFFF)
                    set(*text, *scale, "FFFF");
                break;
            }
        }
    } else if (widened) {
        const long long full = ScaleValue(m_strFullScale, f);
        if (f == ValueFormat::Signed && full == 32767)
            set(m_strFullScale, chart->m_nFull, "2147483647");
        else if (f == ValueFormat::Unsigned && full == 65535)
            set(m_strFullScale, chart->m_nFull, "4294967295");
        else if (f == ValueFormat::Hex && full == 0xFFFF)
            set(m_strFullScale, chart->m_nFull, "FFFFFFFF");
    }
    // The element holds what the texts show: a 16-bit scale read from a file as 0..65535 is
    // a negative number in the signed mode and keeps its sign in the 32-bit form.
    if (after == Refit::Type || regs == 2) {
        chart->m_nZero = StoredOfText(m_strZeroScale, f);
        chart->m_nFull = StoredOfText(m_strFullScale, f);
    }
}

void CChartPageBase::OnHexBcd()
{
    CChartElement* chart = Chart();
    if (!chart)
        return;
    const bool wasHex = chart->IsHex();
    m_nMode = 0;
    UpdateData(false);
    CheckDlgButton(m_ids.sign, false);
    EnableDlgItem(m_ids.sign, false);
    if (!wasHex) {
        const bool sign = chart->IsSigned();
        // The bar graph goes by its decimal texts, the line chart by the element's scales.
        const ValueFormat was = Format();
        const long long zero = m_bLine ? chart->m_nZero : ScaleValue(m_strZeroScale, was);
        const long long full = m_bLine ? chart->m_nFull : ScaleValue(m_strFullScale, was);
        if (!Wide()) {
            if (m_bLine && !sign) {
                if (zero > 65535)
                    chart->m_nZero = 65535;
                if (full > 65535)
                    chart->m_nFull = 65535;
            } else {
                // The line chart judges the sign of its low 16 bits.
                auto negative = [this](long long v) { return m_bLine ? std::int16_t(std::uint16_t(v)) < 0 : v < 0; };
                if (zero > 65535)
                    chart->m_nZero = 65535;
                else if (negative(zero))
                    chart->m_nZero = 0;
                if (full > 65535 || full == 32767)
                    chart->m_nFull = 65535;
                else if (negative(full))
                    chart->m_nFull = 0;
            }
        } else if (sign) {
            if (std::int32_t(zero) < 0)
                chart->m_nZero = 0;
            if (std::int32_t(full) < 0)
                chart->m_nFull = 0;
            else if (full == 2147483647)
                chart->m_nFull = int(0xFFFFFFFFu);
        }
    }
    m_strFullScale = TextOfNumber(std::uint32_t(chart->m_nFull), ValueFormat::Hex);
    m_strZeroScale = TextOfNumber(std::uint32_t(chart->m_nZero), ValueFormat::Hex);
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
    const ValueFormat was = Format();
    const ValueFormat now = checked ? ValueFormat::Signed : ValueFormat::Unsigned;
    const bool wide = Wide();
    auto set = [now](QString& text, int& scale, long long value) {
        text = TextOfNumber(value, now);
        scale = StoredOfText(text, now);
    };
    const long long zero = wide ? std::int32_t(StoredOfText(m_strZeroScale, was)) : NumberOfText(m_strZeroScale, ValueFormat::Signed);
    const long long full = wide ? std::int32_t(StoredOfText(m_strFullScale, was)) : NumberOfText(m_strFullScale, ValueFormat::Signed);
    chart->SetSigned(checked);
    if (checked) {
        if (!wide) {
            for (auto [text, scale, v] : {std::tuple{&m_strZeroScale, &chart->m_nZero, zero}, std::tuple{&m_strFullScale, &chart->m_nFull, full}}) {
                if (v > 32767)
                    set(*text, *scale, 32767);
                else if (v < -32768)
                    set(*text, *scale, -32768);
            }
        } else {
            // An unsigned value above 2147483647 reads as a negative 32-bit number.
            if (zero < 0)
                set(m_strZeroScale, chart->m_nZero, 2147483647);
            if (full < 0 || (m_bLine && full == 65535))
                set(m_strFullScale, chart->m_nFull, 2147483647);
        }
    } else if (!wide) {
        if (zero > 65535)
            set(m_strZeroScale, chart->m_nZero, 65535);
        else if (zero < 0)
            set(m_strZeroScale, chart->m_nZero, 0);
        if (full > 65535 || full == 32767)
            set(m_strFullScale, chart->m_nFull, 65535);
        else if (full < 0)
            set(m_strFullScale, chart->m_nFull, 0);
    } else {
        if (zero < 0)
            set(m_strZeroScale, chart->m_nZero, 0);
        if (full < 0)
            set(m_strFullScale, chart->m_nFull, 0);
        else if (full == 2147483647)
            set(m_strFullScale, chart->m_nFull, 4294967295LL);
    }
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
    QString& text = full ? m_strFullScale : m_strZeroScale;
    const QString kept = text;
    const bool read = UpdateData(true);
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
    const ValueFormat f = Format();
    const bool sign = f == ValueFormat::Signed;
    const long long bound = Wide() ? (sign ? 2147483648LL : 4294967295LL) : (sign ? 32768 : 65535);
    const long long value = ScaleValue(GetDlgItemText(full ? kFull : kZero), f);
    bool down = false, up = false;
    if (sign) {
        const long long other = ScaleValue(GetDlgItemText(full ? kZero : kFull), f);
        down = -bound < value && value <= bound - 1 && (!full || other < value);
        up = -bound <= value && value < bound - 1 && (full || value < other);
    } else {
        const long long zero = std::uint32_t(chart->m_nZero), top = std::uint32_t(chart->m_nFull);
        down = 0 < value && value <= bound && (!full || zero < value);
        up = value < bound && (full || value < top);
    }
    QString& text = full ? m_strFullScale : m_strZeroScale;
    if ((delta > 0 && up) || (delta < 0 && down)) {
        text = TextOfNumber(value + (delta > 0 ? 1 : -1), f);
        UpdateData(false);
    }
    OnChangeScale(full);
}
