/*
 * Edits the preset format of one 16- or 32-bit register element: digits, decimals, register count,
 * notation and four limits. The member fields hold the element on display; LoadRecord fills them
 * from m_records or with defaults, the change handlers keep them within range, and StoreRecord
 * writes back the parts that differ from the defaults. A record's kind tells which parts count: 0
 * digits, 1 limits, 2 both. Each limit is held twice, as a stored value in m_nLimit and as its
 * text in m_strLimit. Changing the element or the type stores before it loads, and OK stores once
 * more before the document gets m_records.
 */
#include "tables/CPresetRegDlg.h"

#include "model/CKelmTextDoc.h"
#include "model/RegisterValues.h"
#include "model/ValueText.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CComboBox.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kDigits = 1068, kDecimals = 1069, kRegCount = 1070, kFormat = 1092;
constexpr int kDigitsSpin = 1073, kDecimalsSpin = 1074, kRegCountSpin = 1076;
constexpr int kHex = 0, kUnsigned = 1, kSigned = 2;

bool SameRecords(const std::vector<PreSetRegRecord>& a, const std::vector<PreSetRegRecord>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PreSetRegRecord& x, const PreSetRegRecord& y) {
        return x.kind == y.kind && x.groupName == y.groupName && x.registerCount == y.registerCount && x.address == y.address
            && x.digits == y.digits && x.decimals == y.decimals && x.valueFormat == y.valueFormat && x.rawMin == y.rawMin
            && x.rawMax == y.rawMax && x.engMin == y.engMin && x.engMax == y.engMax;
    });
}

bool IsMax(int which) { return which == CPresetRegDlg::RawMax || which == CPresetRegDlg::EngMax; }
// The minimum that belongs to a maximum.
int MinOf(int which) { return which == CPresetRegDlg::RawMax ? CPresetRegDlg::RawMin : CPresetRegDlg::EngMin; }

// True for 0x8000 to 0xFFFF in the low half, whatever the upper bits are: 65531, the pattern of
// -5, is true and 65536 is false.
bool NegativeLow16(int value) { return std::int16_t(std::uint16_t(std::uint32_t(value) & 0xFFFF)) < 0; }

}  // namespace

CPresetRegDlg::CPresetRegDlg(CKelmTextDoc* doc, QWidget* parent) : CPresetElementDlg(240, doc, parent)
{
    OnSelChange(kTypeId, [this] { OnSelchangeType(); });
    OnSelChange(kFormat, [this] { OnSelchangeFormat(); });
    OnEditChange(kDigits, [this] { OnChangeDigits(); });
    OnEditChange(kDecimals, [this] { OnChangeDecimals(); });
    OnEditChange(kRegCount, [this] { OnChangeRegisterCount(); });
    for (int which = RawMin; which <= EngMax; ++which) {
        // Each handler keeps its own copy of the limit, since the loop variable is gone when it
        // runs.
        const Limit limit = Limit(which);
        OnEditChange(kLimitEdit[which], [this, limit] { OnChangeLimit(limit); });
        if (CSpinButtonCtrl* spin = Spin(kLimitSpin[which]))
            connect(spin, &CSpinButtonCtrl::deltaPos, HandlerContext(), [this, limit](int, int delta, bool*) {
                RunGuarded([this, limit, delta] { OnSpinLimit(limit, delta); });
            });
    }
}


// The limits travel as text alone. m_nLimit is not exchanged, so code that changes a limit has to
// set the number and the text together.
void CPresetRegDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kDigits, m_nDigits);
    dx.Int(kDecimals, m_nDecimals);
    dx.Int(kRegCount, m_nRegCount);
    for (int which = RawMin; which <= EngMax; ++which)
        dx.Text(kLimitEdit[which], m_strLimit[which]);
}

bool CPresetRegDlg::OnInitDialog()
{
    m_records = m_pDoc->Content().m_presetRegs;
    ComboSetStrings(kTypeId, {LoadStr(kStrWord16Type), LoadStr(kStrWord32Type)});
    const int type = GroupNamesOfWidth(*m_pDoc, 16).isEmpty() && !GroupNamesOfWidth(*m_pDoc, 32).isEmpty() ? 1 : 0;
    {
        FillingGuard filling(this);
        Combo(kTypeId)->setCurrentIndex(type);
    }
    SetSpinRange(kRegCountSpin, 1, 2);
    OnSelchangeType();
    // Until here the handlers of the digits, the register count and the limits return at once, so
    // filling the fields for the first time is not taken for typing.
    m_bInitialised = 1;
    return true;
}

void CPresetRegDlg::OnOK()
{
    StoreRecord(m_strShownGroup, m_strShownElement);
    m_pDoc->ApplyEdit(CDocumentEvents::Part::PresetRegisters, !SameRecords(m_records, m_pDoc->Content().m_presetRegs),
                      CKelmTextDoc::ChangeRule::Changed, [this](ProjectContent& c) { c.m_presetRegs = m_records; });
    EndDialog(IDOK);
}

int CPresetRegDlg::FormatSelection() const { return std::clamp(Combo(kFormat)->currentIndex(), 0, 2); }

int CPresetRegDlg::MaxDigits(int format, int width) const { return RegisterMaxDigits(format == kHex, IsSingle(width)); }

int CPresetRegDlg::DecimalMaxDigits(int width) const { return MaxDigits(kUnsigned, width); }

// Sets the number and its text together, but not the edit: that follows with the next
// UpdateData(false).
void CPresetRegDlg::SetLimit(int which, int value, int format)
{
    m_nLimit[which] = value;
    m_strLimit[which] = TextOfStored(value, ValueFormatOf(format), !IsSingle(m_nWidth));
}

void CPresetRegDlg::SetDefaultLimits(int format)
{
    // StoreRecord compares with the same 0 and top value, so limits set here count as defaults and
    // make no record by themselves.
    const int max = TopLimitOf(ValueFormatOf(format), !IsSingle(m_nWidth));
    for (int which = RawMin; which <= EngMax; ++which)
        SetLimit(which, IsMax(which) ? max : 0, format);
}

void CPresetRegDlg::SetSpinRange(int id, int lower, int upper)
{
    if (CSpinButtonCtrl* spin = Spin(id))
        spin->SetRange(lower, upper);
}

void CPresetRegDlg::ApplyDigitLimits(int format)
{
    const int limit = MaxDigits(format, m_nWidth);
    // Decimals are dropped along with the surplus digits, so they cannot exceed the new limit.
    if (m_nDigits > limit) {
        m_nDigits = limit;
        m_nDecimals = 0;
    }
    SetSpinRange(kDigitsSpin, 1, limit);
    if (format != kHex)
        SetSpinRange(kDecimalsSpin, 0, limit);
    EnableDlgItem(kDecimals, format != kHex);
}

bool CPresetRegDlg::CheckLimitText(const QString& text) const
{
    return IsValueText(text, ValueFormatOf(FormatSelection()), !IsSingle(m_nWidth));
}

void CPresetRegDlg::LoadRecord()
{
    const std::string& name = m_strGroup;
    const int address = AddressOf(CurrentGroup(), CurrentElement());
    int kind = -1;
    FillingGuard filling(this);
    // Several records of one element are applied in turn and the last one decides the kind. Which
    // fields a record fills depends on its kind; the gaps are closed with defaults after the loop,
    // once the notation is known.
    for (const PreSetRegRecord& rec : m_records) {
        if (rec.groupName != name || rec.address != address)
            continue;
        // The file may hold any byte in these fields.
        const int format = std::clamp(rec.valueFormat, 0, 2);
        if (rec.kind != 1) {
            m_nDigits = rec.digits;
            m_nDecimals = rec.decimals;
        }
        m_nRegCount = m_nWidth == 16 ? std::clamp(rec.registerCount, 1, 2) : 1;
        if (rec.kind != 0) {
            SetLimit(RawMin, rec.rawMin, format);
            SetLimit(RawMax, rec.rawMax, format);
            SetLimit(EngMin, rec.engMin, format);
            SetLimit(EngMax, rec.engMax, format);
        }
        Combo(kFormat)->setCurrentIndex(format);
        m_nShownFormat = format;
        kind = rec.kind;
    }
    if (kind == 0) {
        SetDefaultLimits(m_nShownFormat);
    } else if (kind == 1) {
        // A record of limits alone: the digits are the defaults of the quantity, not those
        // of the element shown before.
        m_nDigits = MaxDigits(m_nShownFormat, m_nWidth);
        m_nDecimals = 0;
    } else if (kind < 0) {
        m_nRegCount = 1;
        m_nDigits = DecimalMaxDigits(m_nWidth);
        m_nDecimals = 0;
        Combo(kFormat)->setCurrentIndex(kUnsigned);
        m_nShownFormat = kUnsigned;
        SetDefaultLimits(kUnsigned);
    }
    ApplyDigitLimits(FormatSelection());
    UpdateData(false);
    // Taken after ApplyDigitLimits has capped the digits: a record of 200 digits is shown with
    // fewer, yet keeps its 200 when nothing is touched.
    m_shown = {CurrentGroup(), CurrentElement(), Values()};
}

std::vector<int> CPresetRegDlg::Values() const
{
    return {m_nDigits, m_nDecimals, m_nRegCount, m_nShownFormat, m_nLimit[RawMin], m_nLimit[RawMax], m_nLimit[EngMin], m_nLimit[EngMax]};
}

void CPresetRegDlg::StoreRecord(const QString& group, const QString& element)
{
    if (group.isEmpty() || element.isEmpty())
        return;
    // Shown and left as it was: the record stays as the file gave it.
    if (group == m_shown.group && element == m_shown.element && Values() == m_shown.values)
        return;
    // HEX allows at most 4 / 8 digits: a notation set on its own makes a record of digits.
    const bool digitsDiffer = m_nDecimals != 0 || m_nDigits != DecimalMaxDigits(m_nShownWidth);
    const int max = TopLimitOf(ValueFormatOf(m_nShownFormat), !IsSingle(m_nShownWidth));
    const bool limitsDiffer = m_nLimit[RawMin] != 0 || m_nLimit[RawMax] != max || m_nLimit[EngMin] != 0 || m_nLimit[EngMax] != max;
    // With neither differing this gives 1, but that is never written: both branches below return
    // first, one without making a record and one by erasing it. Default digits with a maximum
    // lowered to 1000 also give 1, and that one is stored.
    const int kind = digitsDiffer && limitsDiffer ? 2 : digitsDiffer ? 0 : 1;
    const std::string name = ToGbk(group);
    const int address = AddressOf(group, element);
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [&](const PreSetRegRecord& r) { return r.address == address && r.groupName == name; });
    if (found == m_records.end()) {
        if (!digitsDiffer && !limitsDiffer)
            return;
        PreSetRegRecord rec;
        rec.groupName = name;
        rec.address = address;
        m_records.push_back(rec);
        found = m_records.end() - 1;
    } else if (!digitsDiffer && !limitsDiffer) {
        m_records.erase(found);
        return;
    }
    PreSetRegRecord& rec = *found;
    // Parts not written keep their old content. A record of kind 2 whose digits go back to the
    // default becomes kind 1 with the old digits still inside, and LoadRecord passes over them.
    if (digitsDiffer) {
        rec.digits = m_nDigits;
        rec.decimals = m_nDecimals;
    }
    rec.registerCount = m_nRegCount;
    rec.valueFormat = m_nShownFormat;
    if (limitsDiffer) {
        rec.rawMin = m_nLimit[RawMin];
        rec.rawMax = m_nLimit[RawMax];
        rec.engMin = m_nLimit[EngMin];
        rec.engMax = m_nLimit[EngMax];
    }
    rec.kind = kind;
}

void CPresetRegDlg::OnSelchangeType()
{
    // Has to come first: below, the width and the register count change, and the count is one of
    // the values stored.
    StoreRecord(m_strShownGroup, m_strShownElement);
    if (Combo(kTypeId)->currentText() == LoadStr(kStrWord16Type)) {
        m_nWidth = 16;
    } else {
        m_nWidth = 32;
        m_nRegCount = 1;
    }
    if (m_nWidth == m_nShownWidth)
        return;
    if (m_nWidth == 16) {
        const int limit = RegisterMaxDigits(FormatSelection() == kHex, true);
        m_nDigits = std::min(m_nDigits, limit);
        m_nDecimals = std::min(m_nDecimals, limit);
    }
    m_strGroup.clear();
    m_strElement.clear();
    FillGroupsOfWidth(m_nWidth);
    LoadRecord();
    m_strShownGroup = CurrentGroup();
    m_strShownElement = CurrentElement();
    m_nShownWidth = m_nWidth;
}

void CPresetRegDlg::OnChangeDigits() { OnChangeDigitField(true); }

void CPresetRegDlg::OnChangeDecimals() { OnChangeDigitField(false); }

void CPresetRegDlg::OnChangeDigitField(bool digits)
{
    if (!m_bInitialised)
        return;
    const int id = digits ? kDigits : kDecimals;
    const int otherId = digits ? kDecimals : kDigits;
    int& field = digits ? m_nDigits : m_nDecimals;
    int& other = digits ? m_nDecimals : m_nDigits;
    bool ok = false;
    const int value = GetDlgItemInt(id, &ok);
    FillingGuard filling(this);
    // The edit still holds what was typed, so a rejected or unreadable input is overwritten with
    // the last good value. The guard keeps that from coming back here as another change.
    if (!ok || value < (digits ? 1 : 0) || value > DecimalMaxDigits(m_nWidth)) {
        SetDlgItemInt(id, field);
        return;
    }
    field = value;
    // The decimals never exceed the digits: the other field follows.
    if (m_nDecimals > m_nDigits) {
        // With 5 digits and 2 decimals, typing 1 into the digits lowers the decimals to 1; typing
        // more decimals than there are digits raises the digits instead.
        other = field;
        SetDlgItemInt(otherId, other);
    }
}

void CPresetRegDlg::OnChangeRegisterCount()
{
    if (!m_bInitialised)
        return;
    bool ok = false;
    const int count = GetDlgItemInt(kRegCount, &ok);
    if (!ok) {
        FillingGuard filling(this);
        SetDlgItemInt(kRegCount, m_nRegCount);
        return;
    }
    // A 32-bit element goes with a count of 1, whatever was typed.
    if (m_nWidth == 32) {
        m_nRegCount = 1;
        UpdateData(false);
        return;
    }
    if (count < 1 || count > 2 || (count == 2 && !HasNextRegister(*m_pDoc, ToGbk(m_strShownGroup), ToGbk(m_strShownElement)))) {
        FillingGuard filling(this);
        SetDlgItemInt(kRegCount, m_nRegCount);
        return;
    }
    m_nRegCount = count;
    const int format = FormatSelection();
    const bool hex = format == kHex;
    if (count == 2) {
        const int limit = RegisterMaxDigits(hex, false);
        SetSpinRange(kDigitsSpin, 1, limit);
        SetSpinRange(kDecimalsSpin, 0, limit);
        // Full width for one register without decimals is taken as untouched and widened to the
        // two-register maximum; a number of digits chosen by hand stays.
        if (m_nDigits == RegisterMaxDigits(hex, true) && m_nDecimals == 0)
            m_nDigits = limit;
    } else {
        const int limit = RegisterMaxDigits(hex, true);
        SetSpinRange(kDigitsSpin, 1, limit);
        SetSpinRange(kDecimalsSpin, 0, limit);
        m_nDigits = std::min(m_nDigits, limit);
        m_nDecimals = std::min(m_nDecimals, limit);
    }
    // One register: limits are cut to 16 bits, so 100000 becomes 32767 when signed and 65535
    // otherwise. Two registers: a range of 0 to the 16-bit top grows to 0 to the 32-bit top, and
    // any other range stays.
    for (int which = RawMin; which <= EngMax; ++which) {
        int value = m_nLimit[which];
        if (format == kSigned) {
            if (count == 1)
                value = std::clamp(value, kMinSigned16, kMaxSigned16);
            else if (IsMax(which) && value == kMaxSigned16 && m_nLimit[MinOf(which)] == 0)
                value = kMaxSigned32;
        } else {
            // Compared without sign, since values above 2147483647 are held as negative ints: the
            // pattern FFFFFFFF is -1 and is cut to 65535.
            if (count == 1 && std::uint32_t(value) > kMaxUnsigned16)
                value = kMaxUnsigned16;
            else if (count == 2 && IsMax(which) && value == kMaxUnsigned16 && m_nLimit[MinOf(which)] == 0)
                value = int(std::uint32_t(kMaxUnsigned32));
        }
        if (value != m_nLimit[which])
            SetLimit(which, value, format);
    }
    UpdateData(false);
}

void CPresetRegDlg::OnSelchangeFormat()
{
    const int format = Combo(kFormat)->currentIndex();
    if (format < 0 || format == m_nShownFormat)
        return;
    const bool single = IsSingle(m_nWidth);
    int* v = m_nLimit;
    if (m_nShownFormat == kSigned) {
        // The minima go first because the maxima test them: in the single case -32768 to 32767
        // first becomes 0 to 32767, and that full range then becomes 0 to 65535. Negative minima
        // have no unsigned counterpart and turn into 0.
        for (int which : {RawMin, EngMin}) {
            if (single)
                v[which] = v[which] > kMaxUnsigned16 ? kMaxUnsigned16 : NegativeLow16(v[which]) ? 0 : v[which];
            else if (v[which] < 0)
                v[which] = 0;
        }
        for (int which : {RawMax, EngMax}) {
            const int min = v[MinOf(which)];
            if (single) {
                if (v[which] > kMaxUnsigned16 || (v[which] == kMaxSigned16 && min == 0))
                    v[which] = kMaxUnsigned16;
                else if (NegativeLow16(v[which]))
                    v[which] = 0;
            } else if (v[which] < 0) {
                v[which] = 0;
            } else if (v[which] == kMaxSigned32 && min == 0) {
                v[which] = int(std::uint32_t(kMaxUnsigned32));
            }
        }
    } else if (format == kSigned) {
        // The upper half of the unsigned range does not fit: in the single case 40000 becomes
        // 32767, otherwise 3000000000, held as a negative int, becomes 2147483647.
        for (int which = RawMin; which <= EngMax; ++which) {
            if (single && (std::uint32_t(v[which]) & 0xFFFF) >= 0x8000)
                v[which] = kMaxSigned16;
            else if (!single && v[which] < 0)
                v[which] = kMaxSigned32;
        }
    }
    // Between HEX and unsigned the numbers stay and only their texts change: 255 becomes "FF".
    for (int which = RawMin; which <= EngMax; ++which)
        SetLimit(which, v[which], format);

    if (format != kHex) {
        const int limit = MaxDigits(format, m_nWidth);
        if (m_nDigits > limit) {
            m_nDigits = limit;
            m_nDecimals = 0;
        } else if (m_nShownFormat == kHex && m_nDigits == MaxDigits(kHex, m_nWidth) && m_nDecimals == 0) {
            // Full width stays full width: the HEX maximum without decimals becomes the maximum of
            // the new notation.
            m_nDigits = limit;
        }
        SetSpinRange(kDigitsSpin, 1, limit);
        SetSpinRange(kDecimalsSpin, 0, limit);
        EnableDlgItem(kDecimals, true);
    } else {
        const int limit = MaxDigits(kHex, m_nWidth);
        m_nDigits = std::min(m_nDigits, limit);
        SetSpinRange(kDigitsSpin, 1, limit);
        m_nDecimals = 0;
        EnableDlgItem(kDecimals, false);
    }
    // Last, since the steps above compare with the notation being left.
    m_nShownFormat = format;
    UpdateData(false);
}

void CPresetRegDlg::OnChangeLimit(Limit which)
{
    if (!m_bInitialised)
        return;
    QLineEdit* edit = Edit(kLimitEdit[which]);
    const QString text = edit->text();
    FillingGuard filling(this);
    if (!CheckLimitText(text)) {
        edit->setText(m_strLimit[which]);
        return;
    }
    const QString upper = text.toUpper();
    if (upper != text) {
        // HEX digits typed in lower case are raised; setText moves the caret to the end, so it is
        // put back.
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    }
    m_strLimit[which] = upper;
    // The whole unsigned range is read: 4294967295 is the pattern FFFFFFFF.
    m_nLimit[which] = StoredOfText(upper, ValueFormatOf(FormatSelection()));
}

void CPresetRegDlg::OnSpinLimit(Limit which, int delta)
{
    if (delta == 0)
        return;
    const int format = FormatSelection();
    const bool wide = !IsSingle(m_nWidth);
    const ValueRange range = RangeOf(ValueFormatOf(format), wide);
    // The number is held in 64 bits so that a step past either end of a 32-bit range can be seen.
    // Such a step is ignored and does not wrap: an unsigned 16-bit limit of 65535 stays when
    // stepped up.
    const long long number = NumberOfStored(m_nLimit[which], ValueFormatOf(format), wide);
    // A negative delta counts up, and only its sign matters: -3 also moves by one.
    const long long next = delta < 0 ? number + 1 : number - 1;
    if (next < range.low || next > range.high)
        return;
    // Written as if typed: the field's change handler takes it.
    SetDlgItemText(kLimitEdit[which], TextOfNumber(next, ValueFormatOf(format)));
}
