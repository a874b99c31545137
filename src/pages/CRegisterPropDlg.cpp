/*
 * Edits a register element: format, limits, encryption and binding. Loading copies the element
 * into the fields and shows them. A handler reads the fields, writes the element and, where the
 * look changes, rebuilds the sample text, whose length sets the element's size. The picker's
 * signals join the same path and can also apply a preset record. UpdateData moves the fields
 * together, so a field changed in code must be written to the page before the next read, or the
 * old text returns. Format() and OneWord() read the element, which makes the order of its updates
 * matter.
 */
#include "pages/CRegisterPropDlg.h"

#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/BindingRules.h"
#include "model/CRegisterElement.h"
#include "model/PanelKeys.h"
#include "model/RegisterValues.h"
#include "model/PanelGeometry.h"
#include "pages/StationEdit.h"
#include "res/StringTable.h"
#include "widgets/CDataExchange.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/CComboBox.h"
#include "widgets/MessageBox.h"
#include "widgets/PickerStrategies.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <exception>

namespace {

constexpr int kX = 1029, kY = 1030, kDouble = 1033, kReverse = 1034, kDigits = 1068, kDecimals = 1069,
              kHex = 1080, kDecimal = 1079, kSigned = 1078, kRight = 1196, kLeft = 1197, kName = 1212,
              kStation = 1061, kCount = 1070, kSettable = 1023, kEncrypt = 1087, kLevel = 1207, kRawMax = 1071,
              kRawMin = 1005, kEngMax = 1167, kEngMin = 1001, kValueKind = 1221;
constexpr int kXSpin = 1009, kYSpin = 1010, kDigitsSpin = 1073, kDecimalsSpin = 1074, kStationSpin = 1075,
              kCountSpin = 1076, kRawMaxSpin = 1077, kRawMinSpin = 1038, kEngMaxSpin = 1168, kEngMinSpin = 1169;



}  // namespace

CRegisterPropDlg::CRegisterPropDlg(CKelmTextDoc* doc, QWidget* parent)
    : CPropertyDlg(136, doc, parent), m_picker(new CAddressPicker(this, doc, {1088, 1089, kName}, PagePicker::Register()))
{
    // A new type or group is handled in two steps: the "changed" handlers refit count, digits and
    // sample, and the "done" handlers then apply a preset, so that the preset's values are the
    // ones that stay.
    connect(m_picker, &CAddressPicker::typeChanged, HandlerContext(), [this](int width) { OnTypeChanged(width); });
    connect(m_picker, &CAddressPicker::typeDone, HandlerContext(), [this] { OnTypeDone(); });
    connect(m_picker, &CAddressPicker::groupChanged, HandlerContext(), [this] { OnGroupChanged(); });
    connect(m_picker, &CAddressPicker::groupDone, HandlerContext(), [this] { ApplyPresetRegister(); });
    // A name chosen from the list is committed once the list has closed; a row only looked at
    // in the open list is not.
    connect(m_picker, &CAddressPicker::nameSelChange, HandlerContext(), [this] {
        auto* box = Item<CComboBox>(kName);
        if (!box || !box->IsDroppedDown())
            ApplyPresetRegister();
    });

    OnEditChange(kX, [this] { OnChangePosition(true); });
    OnEditChange(kY, [this] { OnChangePosition(false); });
    OnClicked(kDouble, [this] { OnDoubleSize(); });
    OnClicked(kReverse, [this] { OnReverse(); });
    OnEditChange(kDigits, [this] { OnChangeDigits(); });
    OnEditChange(kDecimals, [this] { OnChangeDecimals(); });
    OnClicked(kHex, [this] { OnHex(); });
    OnClicked(kDecimal, [this] { OnDecimal(); });
    OnClicked(kSigned, [this] { OnSigned(); });
    OnClicked(kRight, [this] { OnIndent(0); });
    OnClicked(kLeft, [this] { OnIndent(1); });
    OnEditChange(kStation, [this] { OnChangeStation(); });
    OnEditChange(kCount, [this] { OnChangeRegisterCount(); });
    OnClicked(kSettable, [this] { OnSettable(); });
    OnClicked(kEncrypt, [this] { OnEncrypt(); });
    OnSelChange(kValueKind, [this] { OnSelchangeValueKind(); });
    // The four limits share one pair of handlers. `which` is captured by value because the loop
    // variable is gone when the handlers run.
    for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin}) {
        OnEditChange(LimitEdit(which), [this, which] { OnChangeLimit(which); });
        OnSpinPress(LimitSpin(which), [this, which](int delta) { OnSpinLimit(which, delta); });
    }
}

// --- protocol ---------------------------------------------------------------------------

bool CRegisterPropDlg::OnInitDialog()
{
    // Held to the end of the method, so it covers the combo selections and the fills alike.
    FillingGuard filling(this);
    EnableDlgItem(kEncrypt, false);
    EnableRawLimits(false);
    EnableEngLimits(false);
    EnableDlgItem(kLevel, false);
    Combo(kValueKind)->setCurrentIndex(0);
    // The station spin starts at 0 here: a settable register may hold station 0, and OnSettable
    // replaces it with 1 when that setting is switched off.
    const std::pair<int, std::pair<int, int>> ranges[] = {{kXSpin, {0, kPanelWidth}}, {kYSpin, {0, kPanelHeight}},
                                                          {kCountSpin, {1, 2}},      {kDigitsSpin, {0, 5}},
                                                          {kDecimalsSpin, {0, 5}},   {kStationSpin, {0, 255}}};
    for (const auto& [id, range] : ranges)
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(range.first, range.second);
    FillPasswordLevels(kLevel, 0);
    Combo(kLevel)->setCurrentIndex(0);
    ShowDlgItem(kLevel, false);
    // The starting digit count is given only the first time; a later initialisation keeps the
    // field as it is.
    if (m_bFirstShow) {
        m_bFirstShow = 0;
        m_nDigits = 5;
    }
    FillTypeAndGroupCombos(16);
    UpdateData(false);
    return true;
}

void CRegisterPropDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Int(kX, m_nX);
    dx.Int(kY, m_nY);
    dx.Int(kDigits, m_nDigits);
    // Read without a range, unlike on the lamp page; OnChangeStation leaves the decision to
    // TakeStation.
    dx.Int(kStation, m_nStation);
    dx.Int(kDecimals, m_nDecimals);
    dx.Int(kCount, m_nRegCount);
    dx.Radio(kHex, m_nMode);
    dx.Text(kRawMin, m_strRawMin);
    dx.Text(kRawMax, m_strRawMax);
    dx.Text(kEngMin, m_strEngMin);
    dx.Text(kEngMax, m_strEngMax);
    dx.Radio(kRight, m_nIndent);
}

CRegisterElement* CRegisterPropDlg::Reg() const
{
    return Element<CRegisterElement>();
}

void CRegisterPropDlg::FillTypeAndGroupCombos(int width)
{
    m_picker->FillTypeAndGroupCombos(width);
}

void CRegisterPropDlg::ReloadAddressCombos()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    // Callers such as LoadFromElement have already bound the picker; it is bound here only when it
    // still holds another element.
    if (reg != m_picker->BoundElement())
        m_picker->BindElement(reg);
    m_picker->ReloadAddressCombos(!ShowingOnly());
    // The limit depends on the register's width, count and hex flag, so it is set after the picker
    // has done its work.
    SetDigitRanges(0, MaxDigits());
    UpdateData(false);
}

void CRegisterPropDlg::OnAddressTableChanged()
{
    m_picker->Invalidate();
    if (Reg())
        ReloadAddressCombos();
    else
        FillTypeAndGroupCombos(16);
}

void CRegisterPropDlg::RefreshPosition()
{
    ShowPosition(m_nX, m_nY);
}

void CRegisterPropDlg::LoadFromElement()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    m_picker->BindElement(reg);
    // These fields are filled before ReloadAddressCombos because that call writes the page; the
    // fields loaded further down wait for the UpdateData(false) at the end.
    m_nDigits = reg->m_nDigits;
    m_nDecimals = reg->m_nDecimals;
    m_nStation = reg->GetStation();
    m_nRegCount = reg->m_nRegCount;
    ReloadAddressCombos();
    FillingGuard filling(this);
    CheckDlgButton(kReverse, reg->IsReverse());
    RefreshPosition();
    LoadNumberFormat();
    LoadEncryptState();
    LoadLimitText(Limit::RawMax);
    LoadLimitText(Limit::RawMin);
    CheckDlgButton(kDouble, reg->IsDoubleSize());
    LoadLimitText(Limit::EngMax);
    LoadLimitText(Limit::EngMin);
    m_nIndent = reg->GetAlign();
    // Has to follow LoadEncryptState, which disables the raw limits of a register that is not
    // settable. For a scaled one ShowValueKind enables them again; in the opposite order they
    // would stay disabled.
    LoadValueKind();
    SelectPasswordLevel();
    UpdateData(false);
}

void CRegisterPropDlg::LoadNumberFormat()
{
    CRegisterElement* reg = Reg();
    // Hex has neither sign nor decimals, so those controls are switched off and the sign's check
    // mark is cleared.
    if (reg->IsHex()) {
        CheckDlgButton(kSigned, false);
        EnableDlgItem(kSigned, false);
        EnableDlgItem(kDecimals, false);
        EnableDlgItem(kDecimalsSpin, false);
        m_nMode = 0;
    } else {
        m_nMode = 1;
        EnableDlgItem(kSigned, true);
        CheckDlgButton(kSigned, reg->IsSigned());
        EnableDlgItem(kDecimals, true);
        EnableDlgItem(kDecimalsSpin, true);
    }
}

// For a register that is not settable this puts the level list on its first row, so both callers
// follow with SelectPasswordLevel to bring the stored level back.
void CRegisterPropDlg::LoadEncryptState()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    FillingGuard filling(this);
    if (reg->IsSettable()) {
        CheckDlgButton(kSettable, true);
        EnableRawLimits(true);
        EnableDlgItem(kEncrypt, true);
    } else {
        CheckDlgButton(kSettable, false);
        EnableRawLimits(false);
        EnableDlgItem(kEncrypt, false);
        EnableDlgItem(kLevel, false);
        // An empty list has no row 0, so nothing is selected then.
        Combo(kLevel)->setCurrentIndex(Combo(kLevel)->count() > 0 ? 0 : -1);
    }
    CheckDlgButton(kEncrypt, reg->IsEncrypted());
    // Has the last word on the level list: it is enabled exactly when the register is encrypted,
    // whatever the branches above did.
    EnableDlgItem(kLevel, reg->IsEncrypted());
}

void CRegisterPropDlg::SelectPasswordLevel()
{
    if (CRegisterElement* reg = Reg())
        SelectListRow(kLevel, reg->m_nPwdLevel);
}

void CRegisterPropDlg::OnPasswordLevels(int maxLevel, CElement* selected, int selectedKind)
{
    // A highest level above 3 makes the fill return false and the list stays untouched. For 0 the
    // single row is selected at once.
    if (FillPasswordLevels(kLevel, maxLevel) && maxLevel == 0)
        SelectListRow(kLevel, 0);
    if (!selected || selectedKind != ELEM_REGISTER)
        return;
    // Set directly and not through Bind, so LoadFromElement does not run; only the picker, the
    // encryption controls and the level are renewed.
    m_pElement = selected;
    m_picker->BindElement(Reg());
    LoadEncryptState();
    SelectPasswordLevel();
    UpdateData(false);
}

// --- format helpers ---------------------------------------------------------------------

bool CRegisterPropDlg::OneWord() const
{
    const CRegisterElement* reg = Reg();
    // One word means a 16-bit type with a count of 1. A 32-bit type and a pair of 16-bit registers
    // both give false, and the limit helpers receive the negation as "wide". Without a register
    // the answer is also false.
    return reg && reg->m_nRegCount == 1 && reg->m_nWidth == 16;
}

int CRegisterPropDlg::MaxDigits(bool hex) const
{
    return RegisterMaxDigits(hex, OneWord());
}

int CRegisterPropDlg::MaxDigits() const
{
    const CRegisterElement* reg = Reg();
    return MaxDigits(reg && reg->IsHex());
}

// Judged from the element's flags, not from the buttons. A handler that is changing the format
// gets the old one here until it has called SetHex or SetSigned. An unbound page counts as hex.
ValueFormat CRegisterPropDlg::Format() const
{
    const CRegisterElement* reg = Reg();
    if (!reg || reg->IsHex())
        return ValueFormat::Hex;
    return reg->IsSigned() ? ValueFormat::Signed : ValueFormat::Unsigned;
}

void CRegisterPropDlg::SetDigitRanges(int low, int high)
{
    for (int id : {kDigitsSpin, kDecimalsSpin})
        if (CSpinButtonCtrl* s = Spin(id))
            s->SetRange(low, high);
}

// Sets the size from the number of characters and leaves the position alone, so a longer text can
// reach past the panel until FitRight or FitBottom has run. A register must be bound.
void CRegisterPropDlg::SizeFromText(const std::string& text)
{
    CRegisterElement* reg = Reg();
    const SampleSize size = SizeOfSample(int(text.size()), reg->IsDoubleSize());
    reg->SetSize(size.width, size.height);
}

// Moves the register left when it passes the right edge and updates both the element and m_nX, but
// not the edit. True means the position really changed, and the caller then has to write the page.
bool CRegisterPropDlg::FitRight()
{
    CRegisterElement* reg = Reg();
    const QPoint pos = reg->GetPos();
    if (pos.x() + reg->GetSize().width() <= kPanelWidth)
        return false;
    const int x = FittedStart(pos.x(), reg->GetSize().width(), kPanelWidth);
    reg->SetPos(x, pos.y());
    m_nX = x;
    return x != pos.x();
}

bool CRegisterPropDlg::FitBottom()
{
    CRegisterElement* reg = Reg();
    const QPoint pos = reg->GetPos();
    if (pos.y() + reg->GetSize().height() <= kPanelHeight)
        return false;
    // The same for the vertical axis: m_nY follows the element, and the return value tells whether
    // the Y edit is out of date.
    const int y = FittedStart(pos.y(), reg->GetSize().height(), kPanelHeight);
    reg->SetPos(pos.x(), y);
    m_nY = y;
    return y != pos.y();
}

void CRegisterPropDlg::SampleFromElement()
{
    CRegisterElement* reg = Reg();
    const bool hex = reg->IsHex();
    // Everything comes from the element here, so its digits, flags and count must be final before
    // the call. In hex, decimals and sign are forced off whatever the element still stores.
    const std::string text = RegisterSample(reg->m_nDigits, hex ? 0 : reg->m_nDecimals, MaxDigits(), reg->GetAlign() == 1,
                                           !hex && reg->IsSigned());
    reg->SetText(text);
    SizeFromText(text);
    if (FitRight())
        RefreshPosition();
    if (FitBottom())
        RefreshPosition();
}

// Brings the digit counts into what the new type or register count allows. The element and the
// page's fields are adjusted separately because they may differ at this moment.
void CRegisterPropDlg::FitFormat(bool afterType)
{
    CRegisterElement* reg = Reg();
    const int M = MaxDigits();
    if (OneWord()) {
        reg->m_nDigits = std::min(reg->m_nDigits, M);
        reg->m_nDecimals = std::min(reg->m_nDecimals, M);
        m_nDigits = std::min(m_nDigits, M);
        m_nDecimals = std::min(m_nDecimals, M);
    } else {
        // A count equal to the one-word maximum is taken as "full width" and grows with the
        // register. If that maximum is 5, a count of 5 becomes M while a count of 3 stays 3.
        const int oneWordMax = RegisterMaxDigits(reg->IsHex(), true);
        if (reg->m_nDigits == oneWordMax)
            reg->m_nDigits = M;
        if (m_nDigits == oneWordMax)
            m_nDigits = M;
    }
    SetDigitRanges(afterType ? 1 : 0, M);
}

// --- limits -----------------------------------------------------------------------------

std::int32_t& CRegisterPropDlg::LimitValue(Limit which) const
{
    CRegisterElement* reg = Reg();
    switch (which) {
    case Limit::RawMax: return reg->m_nRawMax;
    case Limit::RawMin: return reg->m_nRawMin;
    case Limit::EngMax: return reg->m_nEngMax;
    case Limit::EngMin: break;
    }
    return reg->m_nEngMin;
}

// The page's text for the same limit, also by reference. UpdateData(true) changes what such a
// reference shows, so a caller that needs the old text has to copy it first.
QString& CRegisterPropDlg::LimitText(Limit which)
{
    switch (which) {
    case Limit::RawMax: return m_strRawMax;
    case Limit::RawMin: return m_strRawMin;
    case Limit::EngMax: return m_strEngMax;
    case Limit::EngMin: break;
    }
    return m_strEngMin;
}

int CRegisterPropDlg::LimitEdit(Limit which)
{
    switch (which) {
    case Limit::RawMax: return kRawMax;
    case Limit::RawMin: return kRawMin;
    case Limit::EngMax: return kEngMax;
    case Limit::EngMin: break;
    }
    return kEngMin;
}

int CRegisterPropDlg::LimitSpin(Limit which)
{
    switch (which) {
    case Limit::RawMax: return kRawMaxSpin;
    case Limit::RawMin: return kRawMinSpin;
    case Limit::EngMax: return kEngMaxSpin;
    case Limit::EngMin: break;
    }
    return kEngMinSpin;
}

void CRegisterPropDlg::LoadLimitText(Limit which)
{
    std::int32_t& value = LimitValue(which);
    const ValueFormat format = Format();
    const bool wide = !OneWord();
    // A signed limit of one 16-bit register is kept sign-extended, so that it survives a change
    // to 32 bits.
    if (format == ValueFormat::Signed && !wide)
        value = SignedLow16(value);
    LimitText(which) = TextOfStored(value, format, wide);
}

void CRegisterPropDlg::LoadLimitTexts()
{
    for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin})
        LoadLimitText(which);
}

bool CRegisterPropDlg::IsLimitTextValid(const QString& text) const
{
    // The text is judged by the register's present format and width, so the same digits may pass
    // for a pair of registers and fail for a single one.
    return IsValueText(text, Format(), !OneWord(), ValueTextMode::LeadingZeros);
}

void CRegisterPropDlg::EnableRawLimits(bool on)
{
    for (int id : {kRawMax, kRawMaxSpin, kRawMin, kRawMinSpin})
        EnableDlgItem(id, on);
}

void CRegisterPropDlg::EnableEngLimits(bool on)
{
    for (int id : {kEngMax, kEngMaxSpin, kEngMin, kEngMinSpin})
        EnableDlgItem(id, on);
}

// Together with OnSettable this keeps one rule: the raw limits can be edited when the register is
// settable or scaled, the other two only when it is scaled.
void CRegisterPropDlg::ShowValueKind(int entry)
{
    if (entry == 1) {
        EnableEngLimits(true);
        EnableRawLimits(true);
    } else {
        EnableRawLimits(Reg()->IsSettable());
        EnableEngLimits(false);
    }
}

void CRegisterPropDlg::LoadValueKind()
{
    CRegisterElement* reg = Reg();
    const int entry = reg->IsScaled() ? 1 : 0;
    {
        // The inner block ends the guard right after the selection, before the limit edits are
        // enabled or disabled.
        FillingGuard filling(this);
        Combo(kValueKind)->setCurrentIndex(entry);
    }
    ShowValueKind(entry);
}

RegisterLimits CRegisterPropDlg::Limits() const
{
    RegisterLimits limits{};
    for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin})
        limits[size_t(which)] = LimitValue(which);
    return limits;
}

// Stores the four values, but rewrites a text only where its change flag is set, so the other
// edits keep what they show. The format is a parameter because the element may not carry the new
// one yet.
void CRegisterPropDlg::TakeLimits(const RegisterLimits& limits, const LimitChanges& changes, ValueFormat textFormat)
{
    for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin}) {
        LimitValue(which) = limits[size_t(which)];
        if (changes[size_t(which)])
            LimitText(which) = TextOfStored(limits[size_t(which)], textFormat, !OneWord());
    }
}

// The format is the one the register is given: the texts follow it.
void CRegisterPropDlg::LimitsToSigned()
{
    RegisterLimits limits = Limits();
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    const LimitChanges changes = ::LimitsToSigned(limits, !OneWord());
    TakeLimits(limits, changes, ValueFormat::Signed);
}

void CRegisterPropDlg::LimitsToUnsigned()
{
    RegisterLimits limits = Limits();
    const LimitChanges changes = ::LimitsToUnsigned(limits, !OneWord());
    TakeLimits(limits, changes, ValueFormat::Unsigned);
}

void CRegisterPropDlg::LimitsToHex()
{
    RegisterLimits limits = Limits();
    ::LimitsToHex(limits, !OneWord());
    // The empty change list leaves the texts alone; OnHex rewrites the four of them itself once
    // the flags are set.
    TakeLimits(limits, {}, ValueFormat::Hex);
}

void CRegisterPropDlg::LimitsAfterType()
{
    std::array<long long, 4> shown{};
    // The numbers on screen are read as signed and passed along with the stored ones, so the
    // conversion can take both into account.
    for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin})
        shown[size_t(which)] = NumberOfText(LimitText(which), ValueFormat::Signed);
    RegisterLimits limits = Limits();
    const LimitChanges changes = ::LimitsAfterType(limits, shown, Format(), Reg()->m_nWidth == 16);
    TakeLimits(limits, changes, Format());
}

void CRegisterPropDlg::LimitsAfterCount()
{
    CRegisterElement* reg = Reg();
    // Only a 16-bit type can change between one and two words; for a 32-bit type the count is held
    // at 1 and the limits stay as they are.
    if (reg->m_nWidth != 16)
        return;
    RegisterLimits limits = Limits();
    const LimitChanges changes = ::LimitsAfterCount(limits, Format() == ValueFormat::Signed, reg->m_nRegCount == 1);
    TakeLimits(limits, changes, Format());
}

void CRegisterPropDlg::CaretToEnd(int id)
{
    if (QLineEdit* e = Edit(id))
        e->setCursorPosition(int(e->text().size()));
}

void CRegisterPropDlg::OnChangeLimit(Limit which)
{
    CRegisterElement* reg = Reg();
    QString& text = LimitText(which);
    // `text` refers to the page's field, which the read below overwrites, so the old text is
    // copied for both ways of refusing.
    const QString kept = text;
    if (!reg)
        return;
    const int id = LimitEdit(which);
    if (!UpdateData(true)) {
        text = kept;
        UpdateData(false);
        CaretToEnd(id);
        return;
    }
    const bool valid = IsLimitTextValid(text);
    text = text.toUpper();
    if (valid) {
        // On success the page is not written, so the caret stays where the user is typing; the
        // upper-case form appears with the next UpdateData(false).
        LimitValue(which) = StoredOfText(text, Format());
    } else {
        text = kept;
        UpdateData(false);
        // Writing the old text back disturbs the caret, so it is set behind the last character and
        // typing can go on.
        CaretToEnd(id);
    }
}

void CRegisterPropDlg::OnSpinLimit(Limit which, int delta)
{
    CRegisterElement* reg = Reg();
    const int id = LimitEdit(which);
    QLineEdit* edit = Edit(id);
    // A press on the spin has no effect while the limit itself is locked.
    if (!reg || !edit || !edit->isEnabled())
        return;
    const ValueFormat format = Format();
    const ValueRange range = RangeOf(format, !OneWord());
    // Steps from the text in the edit, which may be newer than the field. The result is written to
    // the page first because OnChangeLimit starts by reading it; otherwise the old number would
    // come back and the step would be lost.
    if (StepValueText(LimitText(which), edit->text(), delta, format, range.low, range.high))
        UpdateData(false);
    OnChangeLimit(which);
}

void CRegisterPropDlg::OnSelchangeValueKind()
{
    CRegisterElement* reg = Reg();
    const int entry = Combo(kValueKind)->currentIndex();
    // An index of -1 means no selection and changes nothing.
    if (!reg || entry < 0)
        return;
    ShowValueKind(entry);
    reg->SetScaled(entry);
}

// --- position and look ------------------------------------------------------------------

void CRegisterPropDlg::OnChangePosition(bool horizontal)
{
    ChangePosition(m_nX, m_nY, horizontal);
}

void CRegisterPropDlg::OnDoubleSize()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    // Works from the present size, not from the text: 40 by 16 becomes 80 by 32 and is halved back
    // to 40 by 16. A position moved to make room is not restored on the way back.
    const int w = reg->GetSize().width(), h = reg->GetSize().height();
    if (IsDlgButtonChecked(kDouble)) {
        reg->SetSize(2 * w, 2 * h);
        // Runs after SetSize because the fit is measured with the element's own size.
        if (FitRight())
            RefreshPosition();
        if (FitBottom())
            RefreshPosition();
        reg->SetDoubleSize(1);
    } else {
        reg->SetSize(w / 2, h / 2);
        reg->SetDoubleSize(0);
    }
    RefreshCanvas();
}

void CRegisterPropDlg::OnReverse()
{
    if (CRegisterElement* reg = Reg()) {
        reg->SetReverse(IsDlgButtonChecked(kReverse));
        RefreshCanvas();
    }
}

// --- display format ---------------------------------------------------------------------

void CRegisterPropDlg::OnChangeDigits()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    const int previous = m_nDigits;
    const int M = MaxDigits();
    // The read comes first, so the check sees the typed number. A refused one is replaced by the
    // saved count and the register is not touched.
    if (!UpdateData(true) || !DigitCountAccepted(m_nDigits, M)) {
        m_nDigits = previous;
        UpdateData(false);
        return;
    }
    const int d = m_nDigits;
    reg->m_nDigits = d;
    // Keeps decimals from exceeding digits: going from 5 digits to 2 with 3 decimals leaves 2 and
    // 2. The page is written at once, since the read further down would otherwise bring the 3
    // back.
    if (d < m_nDecimals) {
        m_nDecimals = d;
        UpdateData(false);
    }
    const std::string text = RegisterSample(d, m_nDecimals, M, m_nIndent == 1, IsDlgButtonChecked(kSigned));
    SizeFromText(text);
    reg->SetText(text);
    reg->SetDigits(d);
    reg->SetDecimals(m_nDecimals);
    UpdateData(true);
    // FitRight may have changed m_nX. Without this write, the next read would replace it with the
    // old X still in the edit.
    if (FitRight())
        UpdateData(false);
    UpdateData(true);
    RefreshCanvas();
}

void CRegisterPropDlg::OnChangeDecimals()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    const int previous = m_nDecimals;
    const int M = MaxDigits();
    if (!UpdateData(true) || !DecimalCountAccepted(m_nDecimals, M)) {
        m_nDecimals = previous;
        UpdateData(false);
        return;
    }
    const int p = m_nDecimals;
    reg->m_nDecimals = p;
    // The same rule from the other side: 4 decimals on a 3-digit register raise the digits to 4,
    // in the element and in the field.
    if (p > m_nDigits) {
        m_nDigits = p;
        reg->m_nDigits = p;
        UpdateData(false);
    }
    const std::string text = RegisterSample(m_nDigits, p, M, m_nIndent == 1, IsDlgButtonChecked(kSigned));
    SizeFromText(text);
    reg->SetText(text);
    reg->SetDigits(m_nDigits);
    reg->SetDecimals(p);
    UpdateData(true);
    if (FitRight())
        UpdateData(false);
    UpdateData(true);
    RefreshCanvas();
}

void CRegisterPropDlg::OnHex()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    CheckDlgButton(kSigned, false);
    EnableDlgItem(kSigned, false);
    EnableDlgItem(kDecimals, false);
    EnableDlgItem(kDecimalsSpin, false);
    reg->SetDecimals(0);
    // Has to come before the field is cleared, because the read would put the old number of
    // decimals back.
    UpdateData(true);
    m_nDecimals = 0;
    // Asks for the hex limit explicitly: the element is marked as hex only near the end, and
    // MaxDigits() without an argument would still answer for the old format.
    const int M = MaxDigits(true);
    SetDigitRanges(0, M);
    reg->m_nDigits = std::min(reg->m_nDigits, M);
    m_nDigits = reg->m_nDigits;
    UpdateData(false);
    const std::string text = RegisterSample(reg->m_nDigits, 0, M, reg->GetAlign() == 1, false);
    SizeFromText(text);
    reg->SetDigits(m_nDigits);
    reg->SetDecimals(0);
    reg->SetText(text);
    RefreshCanvas();
    // The old sign flag decides whether the limits need converting, so it is tested before the
    // next line clears it.
    if (reg->IsSigned())
        LimitsToHex();
    reg->SetSigned(0);
    reg->SetHex(1);
    // Now the texts are made again in hex from the stored values, whether or not a conversion took
    // place.
    for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin})
        LimitText(which) = TextOfStored(LimitValue(which), ValueFormat::Hex, !OneWord());
    UpdateData(false);
}

void CRegisterPropDlg::OnDecimal()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    UpdateData(true);
    // A click on the mode already in use ends here, which keeps digits and sample from being
    // rebuilt for nothing.
    if (!reg->IsHex())
        return;
    EnableDlgItem(kSigned, true);
    EnableDlgItem(kDigits, true);
    EnableDlgItem(kDecimals, true);
    EnableDlgItem(kDecimalsSpin, true);
    // Both limits are needed: a register showing the full hex width goes to the full decimal
    // width, while a smaller count is kept.
    const int hexMax = MaxDigits(true), M = MaxDigits(false);
    if (reg->m_nDigits == hexMax)
        reg->m_nDigits = M;
    if (m_nDigits == hexMax)
        m_nDigits = M;
    SetDigitRanges(0, M);
    const std::string text = RegisterSample(reg->m_nDigits, 0, M, reg->GetAlign() == 1, IsDlgButtonChecked(kSigned));
    reg->SetText(text);
    SizeFromText(text);
    FitRight();
    // Must come before LoadLimitTexts, which asks Format() how to write the numbers.
    reg->SetHex(0);
    LoadLimitTexts();
    UpdateData(false);
    RefreshCanvas();
}

void CRegisterPropDlg::OnSigned()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    UpdateData(true);
    const bool on = IsDlgButtonChecked(kSigned);
    std::string text = reg->GetText();
    // An old sign is removed before a new one is added, so a repeated click cannot double it:
    // "-123" gives "-123" when switched on and "123" when switched off.
    if (!text.empty() && text.front() == '-')
        text.erase(0, 1);
    if (on)
        text.insert(0, 1, '-');
    // The sign is a character of its own and changes the width, which is why the size is taken
    // again and the right edge checked below.
    SizeFromText(text);
    if (on)
        LimitsToSigned();
    else
        LimitsToUnsigned();
    // Puts the converted limit texts on the page before the next line reads the fields back.
    UpdateData(false);
    UpdateData(true);
    if (FitRight())
        UpdateData(false);
    reg->SetDigits(m_nDigits);
    reg->SetDecimals(m_nDecimals);
    reg->SetText(text);
    RefreshCanvas();
    // Set last; the limit conversions above are given their format explicitly and do not depend on
    // this flag.
    reg->SetSigned(on);
}

void CRegisterPropDlg::OnIndent(int indent)
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    m_nIndent = indent;
    // A click on the side already in use leaves the sample as it is.
    if (reg->GetAlign() != indent) {
        // The second argument is the number of unused places: with room for 5 and 3 digits shown
        // it is 2.
        std::string text = ReindentedSample(reg->GetText(), MaxDigits() - reg->m_nDigits, indent == 1);
        if (reg->IsSigned())
            text.insert(0, 1, '-');
        reg->SetText(text);
        // The indentation and the sample are saved: the save question must not be skipped.
        RefreshCanvas();
    }
    reg->SetAlign(indent);
}

// --- binding ----------------------------------------------------------------------------

void CRegisterPropDlg::OnChangeStation()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    // Whether the register is settable is passed along because it bears on which stations are
    // accepted. The element is written only when TakeStation agrees.
    if (TakeStation(*this, m_nStation, reg->IsSettable()))
        reg->SetStation(m_nStation);
}

void CRegisterPropDlg::OnChangeRegisterCount()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    const int previous = m_nRegCount;
    if (!UpdateData(true)) {
        m_nRegCount = previous;
    } else {
        // A 32-bit type always takes a count of 1, whatever was typed.
        if (reg->m_nWidth == 32) {
            m_nRegCount = 1;
            reg->m_nRegCount = 1;
        } else if (RegisterCountAccepted(m_nRegCount, reg->m_nWidth, m_nRegCount == 2 && m_picker->HasNextRegister())) {
            reg->m_nRegCount = m_nRegCount;
        } else {
            m_nRegCount = previous;
        }
        LimitsAfterCount();
    }
    // Runs even after a failed read. The digits are fitted before the sample is built because the
    // sample takes its length from them.
    FitFormat(false);
    SampleFromElement();
    UpdateData(false);
    RefreshCanvas();
}

void CRegisterPropDlg::OnTypeChanged(int width)
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    FitFormat(true);
    SampleFromElement();
    RefreshCanvas();
    if (width == 32) {
        m_nRegCount = 1;
        reg->m_nRegCount = 1;
        UpdateData(false);
        // For a 32-bit type the stored limits are taken again from the texts on the page. Any
        // decimal register is read as signed here, even an unsigned one.
        const ValueFormat format = Format() == ValueFormat::Hex ? ValueFormat::Hex : ValueFormat::Signed;
        for (Limit which : {Limit::RawMax, Limit::RawMin, Limit::EngMax, Limit::EngMin})
            LimitValue(which) = StoredOfText(LimitText(which), format);
    } else if (CSpinButtonCtrl* s = Spin(kCountSpin)) {
        s->SetRange(1, 2);
    }
}

void CRegisterPropDlg::OnTypeDone()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    // Only a count of 1 needs the limits adjusted to the type. It is done before the preset, whose
    // own limits then replace them.
    if (reg->m_nRegCount == 1)
        LimitsAfterType();
    UpdateData(false);
    ApplyPresetRegister();
    RefreshCanvas();
}

void CRegisterPropDlg::OnGroupChanged()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    reg->m_nRegCount = 1;
    m_nRegCount = 1;
    // OnChangeRegisterCount starts by reading the page, so the 1 has to be in the edit first or
    // the old count would be taken again.
    UpdateData(false);
    OnChangeRegisterCount();
}

void CRegisterPropDlg::OnSettable()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    // A key with the kSet code among the current elements blocks the change in both directions, so
    // the search comes before the box is looked at.
    for (const ElementRef& r : Doc()->GetCurrentElements()) {
        if (r.element && r.kind == ELEM_FUNCKEY && static_cast<const CFuncKeyElement*>(r.element)->GetKeyCode() == panelkey::kSet) {
            ShowMessage(kMsgSetKey);
            // Nothing changes: the box shows what the register is.
            CheckDlgButton(kSettable, reg->IsSettable());
            return;
        }
    }
    if (IsDlgButtonChecked(kSettable)) {
        EnableDlgItem(kEncrypt, true);
        EnableRawLimits(true);
        reg->SetSettable(1);
    } else {
        // Encryption, password level and range check depend on the register being settable and are
        // cleared together with it.
        CheckDlgButton(kEncrypt, false);
        reg->SetEncrypted(0);
        // A scaled register keeps its raw limits editable even when it is no longer settable.
        EnableRawLimits(reg->IsScaled());
        EnableDlgItem(kEncrypt, false);
        EnableDlgItem(kLevel, false);
        reg->m_nPwdLevel = 0;
        SelectPasswordLevel();
        reg->SetSettable(0);
        reg->SetRangeCheck(0);
        // Station 0 is not left on a register that cannot be set; it becomes 1 in the element, the
        // field and the edit.
        if (reg->GetStation() == 0) {
            reg->SetStation(1);
            m_nStation = 1;
            UpdateData(false);
        }
    }
}

void CRegisterPropDlg::OnEncrypt()
{
    CRegisterElement* reg = Reg();
    if (!reg)
        return;
    if (IsDlgButtonChecked(kEncrypt)) {
        reg->SetEncrypted(1);
        EnableDlgItem(kLevel, true);
    } else {
        reg->SetEncrypted(0);
        EnableDlgItem(kLevel, false);
        FillingGuard filling(this);
        // Switching encryption off shows the first row again, or no selection when the list is
        // empty.
        Combo(kLevel)->setCurrentIndex(Combo(kLevel)->count() > 0 ? 0 : -1);
    }
}

// --- presets ----------------------------------------------------------------------------

void CRegisterPropDlg::ApplyPresetRegister()
{
    CRegisterElement* reg = Reg();
    // A hex register is left alone: neither a preset nor the refresh at the end is applied to it.
    if (!reg || reg->IsHex())
        return;
    CKelmTextDoc* doc = Doc();
    const int address = doc->GetElementAddress(reg->m_strGroup, reg->m_strName, reg->m_boundAt);
    for (const PreSetRegRecord& rec : doc->Content().m_presetRegs) {
        // Address and group name must both match. The loop does not stop at a match, so with
        // several matching records the last one decides where they set the same values.
        if (rec.address != address || rec.groupName != reg->m_strGroup)
            continue;
        // The file is the device's, not ours: counts out of range are brought into it.
        int count = std::clamp(rec.registerCount, 1, 2);
        if (reg->m_nWidth == 32)
            count = 1;
        // Count and format go into the element before M is worked out, since the digit limit
        // depends on both.
        reg->m_nRegCount = count;
        m_nRegCount = count;
        switch (rec.valueFormat) {
        case 0:
            reg->SetHex(1);
            reg->SetSigned(0);
            CheckDlgButton(kSigned, false);
            m_nMode = 0;
            break;
        case 1:
            reg->SetHex(0);
            reg->SetSigned(0);
            CheckDlgButton(kSigned, false);
            m_nMode = 1;
            break;
        case 2:
            reg->SetHex(0);
            reg->SetSigned(1);
            CheckDlgButton(kSigned, true);
            m_nMode = 1;
            break;
        default: break;
        }
        const int M = MaxDigits();
        if (rec.kind == 0 || rec.kind == 2) {
            // The digits are limited first and then bound the decimals: with M at 5, a record of 3
            // digits and 4 decimals gives 3 and 3.
            reg->m_nDigits = std::clamp(rec.digits, 1, M);
            reg->m_nDecimals = reg->IsHex() ? 0 : std::clamp(rec.decimals, 0, reg->m_nDigits);
        }
        // Kind 0 opens the limits from 0 to the top of the format; kinds 1 and 2 take the record's
        // own four limits and switch scaling on. Other kinds leave the limits untouched.
        if (rec.kind == 0) {
            const std::int32_t upper = TopLimitOf(Format(), !OneWord());
            reg->m_nRawMin = reg->m_nEngMin = 0;
            reg->m_nRawMax = reg->m_nEngMax = upper;
        } else if (rec.kind == 1 || rec.kind == 2) {
            reg->m_nRawMin = rec.rawMin;
            reg->m_nRawMax = rec.rawMax;
            reg->m_nEngMin = rec.engMin;
            reg->m_nEngMax = rec.engMax;
            // Kind 1 brings no digit count, so a register of more than one word is shown at full
            // width without decimals.
            if (rec.kind == 1 && !OneWord()) {
                reg->m_nDigits = M;
                reg->m_nDecimals = 0;
            }
            reg->SetScaled(1);
        }
        // These read the element's new flags and limits, so they come after the record has been
        // stored completely.
        LoadValueKind();
        LoadLimitTexts();
        LoadNumberFormat();
        SetDigitRanges(0, M);
    }
    // Reached without a matching record too: the fields then take the element's own digits and the
    // sample is built again from them.
    m_nDigits = reg->m_nDigits;
    m_nDecimals = reg->m_nDecimals;
    UpdateData(false);
    const std::string text = RegisterSample(reg->m_nDigits, reg->m_nDecimals, MaxDigits(false), m_nIndent == 1,
                                           IsDlgButtonChecked(kSigned));
    SizeFromText(text);
    reg->SetText(text);
    reg->SetDigits(reg->m_nDigits);
    reg->SetDecimals(reg->m_nDecimals);
    // As in the digit handlers, a corrected X is written before the closing read can overwrite it.
    if (FitRight())
        UpdateData(false);
    UpdateData(true);
    RefreshCanvas();
}
