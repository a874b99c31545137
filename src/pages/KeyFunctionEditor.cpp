/*
 * Edits a key's station, target, register count and three values through pointers and hooks
 * supplied by the owner. Handlers ask for the record on each call rather than keeping it, since
 * the owner may switch keys. An edit is read into the owner's field, checked, and then either
 * stored in the record or replaced by the previous text. A new count also leads to the range fit,
 * and a new format to a conversion of all three values. Options selects between the two pages'
 * rules along these paths.
 */
#include "pages/KeyFunctionEditor.h"

#include "model/BindingRules.h"
#include "model/Records.h"
#include "pages/KeyFunctionControls.h"
#include "pages/StationEdit.h"
#include "res/StringTable.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace {

constexpr int kStation = 1002, kTarget = 1003, kCount = 1070, kFormat = 1092;
// These arrays are indexed by int(KeyValue), as are Fields::texts and the record's values, so all
// of them must keep the order parameter, step, limit.
constexpr int kValueEdits[3] = {1000, 1206, 1005};
constexpr int kValueSpins[3] = {1012, 1208, 1031};
constexpr KeyValue kValues[3] = {KeyValue::Parameter, KeyValue::Step, KeyValue::Limit};

}  // namespace

// Options not set here keep their defaults: an accepted text stays as typed, an unreadable count
// ends without a range fit, and the fit covers every function.
CKeyFunctionEditor::Options CKeyFunctionEditor::Options::FunctionKey()
{
    Options o;
    o.textMode = kFuncKeyTextMode;
    o.raiseStepOnlyAfterCount = true;
    o.stepKindLimit = true;
    o.countSkipsLeadingSpaces = true;
    o.formatChange = FormatChange::FunctionKey;
    return o;
}

// With stepKindLimit and raiseStepOnlyAfterCount left false, the limit comes from DefaultLimitOf
// and a step below the range is raised on each fit.
CKeyFunctionEditor::Options CKeyFunctionEditor::Options::GlobalButton()
{
    Options o;
    o.textMode = kButtonTextMode;
    o.formatChange = FormatChange::GlobalButton;
    o.showAcceptedText = true;
    o.fitAfterUnreadCount = true;
    o.fitWritingKindsOnly = true;
    return o;
}

// As a child of HandlerContext() the editor is deleted along with it. The dialog and the fields
// behind the pointers belong to the owner and must outlive the editor's handlers.
CKeyFunctionEditor::CKeyFunctionEditor(CTemplateDialog& dlg, const Options& options, const Fields& fields, Hooks hooks)
    : QObject(dlg.HandlerContext()), m_dlg(dlg), m_o(options), m_fields(fields), m_hooks(std::move(hooks))
{
    // One loop serves both radio arrays, so there must be as many coil actions as key functions.
    // The loop index becomes the enum value, which ties the arrays to the enum order.
    for (int i = 0; i < kKeyFunctionCount; ++i) {
        m_dlg.OnClicked(keyfunctionui::kFunctionRadios[i], [this, i] {
            if (m_hooks.onFunction)
                m_hooks.onFunction(KeyFunction(i));
        });
        m_dlg.OnClicked(keyfunctionui::kCoilRadios[i], [this, i] {
            if (m_hooks.onCoilAction)
                m_hooks.onCoilAction(CoilAction(i));
        });
    }
    m_dlg.OnEditChange(kStation, [this] { OnChangeStation(); });
    m_dlg.OnEditChange(kTarget, [this] { OnChangeTarget(); });
    m_dlg.OnEditChange(kCount, [this] { OnChangeRegisterCount(); });
    for (KeyValue which : kValues)
        m_dlg.OnEditChange(kValueEdits[int(which)], [this, which] { OnChangeValue(which); });
    m_dlg.OnSelChange(kFormat, [this] { OnSelchangeFormat(); });
    for (KeyValue which : kValues)
        m_dlg.OnSpinPress(kValueSpins[int(which)], [this, which](int delta) { OnSpinValue(which, delta); });
}

// An unset takesEdits means yes. Only this hook and the two radio hooks are tested before use; the
// others must be set, because calling an empty std::function throws.
bool CKeyFunctionEditor::TakesEdits() const
{
    return m_hooks.record() && (!m_hooks.takesEdits || m_hooks.takesEdits());
}

void CKeyFunctionEditor::CaretToEnd(int id) const
{
    if (QLineEdit* e = m_dlg.Edit(id))
        e->setCursorPosition(int(e->text().size()));
}

bool CKeyFunctionEditor::CheckNumberText(const QString& text) const
{
    const QComboBox* format = m_dlg.Combo(kFormat);
    return IsValueText(text, ValueFormatOf(format ? format->currentIndex() : 0), m_hooks.wide(), m_o.textMode);
}

// Changes the owner's texts only; the caller shows them with UpdateData(false).
void CKeyFunctionEditor::ShowValues(const KeyValues& v, ValueFormat format)
{
    const bool wide = m_hooks.wide();
    const std::int32_t stored[3] = {v.value, v.step, v.limit};
    for (KeyValue which : kValues)
        Text(which) = m_o.formatChange == FormatChange::GlobalButton
                          ? ButtonTextOfStored(which, stored[int(which)], format, wide)
                          : TextOfStored(stored[int(which)], format, wide);
}

// Ends with a refresh of the controls in most cases, and OnChangeRegisterCount relies on that to
// show an accepted or restored count. For this reason the early exit also refreshes when
// fitWritingKindsOnly is set.
void CKeyFunctionEditor::FitValuesToRange(bool afterCount)
{
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    const std::optional<KeyFunction> f = m_hooks.function();
    if (!rec || (m_o.fitWritingKindsOnly && (!f || !WritesRegister(*f)))) {
        if (m_o.fitWritingKindsOnly)
            m_dlg.UpdateData(false);
        return;
    }
    const ValueFormat format = m_hooks.textFormat();
    const bool wide = m_hooks.wide();
    // Indexed by parameter and step. The parameter is always raised into the range, the step only
    // if the options or a count edit allow it.
    const bool raiseBelow[2] = {true, !m_o.raiseStepOnlyAfterCount || afterCount};
    // FitValueText runs for both texts whatever the options; the second condition only decides
    // whether a changed text is stored here or with all three below.
    for (KeyValue which : {KeyValue::Parameter, KeyValue::Step})
        if (FitValueText(Text(which), format, wide, raiseBelow[int(which)]) && !m_o.fitWritingKindsOnly)
            *rec->values[int(which)] = StoredOfText(Text(which), format);
    // The limit is not fitted but replaced by the default for the function, format and width, so a
    // typed limit is lost here.
    const std::int32_t limit = DefaultLimitOf(f, format, wide);
    Text(KeyValue::Limit) = TextOfStored(limit, format, wide);
    if (m_o.fitWritingKindsOnly) {
        for (KeyValue which : kValues)
            *rec->values[int(which)] = StoredOfText(Text(which), format);
    } else {
        *rec->values[int(KeyValue::Limit)] = limit;
    }
    m_dlg.UpdateData(false);
}

void CKeyFunctionEditor::ResetStepAndLimit(bool increment)
{
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    if (!rec)
        return;
    const ValueFormat format = m_hooks.textFormat();
    const bool wide = m_hooks.wide();
    // The direction comes from the argument; the function hook is not asked.
    const std::int32_t limit = m_o.stepKindLimit
                                   ? StepKindLimitOf(increment, format, wide)
                                   : DefaultLimitOf(increment ? KeyFunction::Increment : KeyFunction::Decrement, format, wide);
    *rec->values[int(KeyValue::Limit)] = limit;
    Text(KeyValue::Limit) = TextOfStored(limit, format, wide);
    *rec->values[int(KeyValue::Step)] = std::int32_t(kMinStep);
    Text(KeyValue::Step) = TextOfNumber(kMinStep, format);
}

void CKeyFunctionEditor::OnChangeValue(KeyValue which)
{
    if (!TakesEdits())
        return;
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    QString& text = Text(which);
    const int id = kValueEdits[int(which)];
    // Text() refers to the owner's field, which the read below overwrites, so the old text is
    // copied first.
    const QString previous = text;
    const bool read = m_dlg.UpdateData(true);
    const ValueFormat format = m_hooks.textFormat();
    bool accepted = read && CheckNumberText(text);
    // The step has a check of its own on top of the general number check.
    if (accepted && which == KeyValue::Step)
        accepted = StepTextAccepted(text, format);
    // Taken before any refresh, so that it holds what the user typed. In HEX an accepted "1a"
    // becomes "1A", which differs from the typed text and sends the caret to the end; "25" stays
    // equal and the caret is not moved.
    const QString typed = m_dlg.GetDlgItemText(id);
    if (accepted) {
        text = text.toUpper();
        *rec->values[int(which)] = StoredOfText(text, format);
    } else {
        text = previous;
    }
    if (m_o.showAcceptedText) {
        m_dlg.UpdateData(false);
        if (text != typed)
            CaretToEnd(id);
    } else if (!accepted) {
        m_dlg.UpdateData(false);
        CaretToEnd(id);
    }
}

void CKeyFunctionEditor::OnSpinValue(KeyValue which, int delta)
{
    if (!m_hooks.record())
        return;
    const int id = kValueEdits[int(which)];
    // The stepped text is shown before OnChangeValue reads the edits, so it goes through the same
    // checks as a typed one. OnChangeValue also applies takesEdits, which is not asked here.
    if (SpinValueText(Text(which), m_dlg.GetDlgItemText(id), delta, which, m_hooks.textFormat(), m_hooks.wide()))
        m_dlg.UpdateData(false);
    OnChangeValue(which);
}

void CKeyFunctionEditor::OnSelchangeFormat()
{
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    if (!rec)
        return;
    const int chosen = m_dlg.Combo(kFormat)->currentIndex();
    if (chosen < 0 || chosen > 2)
        return;
    // The old index is saved because setFormatIndex replaces it, and the conversion needs both
    // formats. Choosing the current format again converts nothing.
    const int current = m_hooks.formatIndex();
    if (chosen == current) {
        if (m_o.formatChange == FormatChange::FunctionKey)
            m_dlg.UpdateData(false);
        return;
    }
    m_hooks.setFormatIndex(chosen);
    ConvertValues(ValueFormatOf(current), ValueFormatOf(chosen));
    m_dlg.UpdateData(false);
}

void CKeyFunctionEditor::ConvertValues(ValueFormat from, ValueFormat to)
{
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    if (!rec)
        return;
    const bool wide = m_hooks.wide();
    // These pointers lead into the record, so the assignments at the end change the key itself.
    std::int32_t* const* values = rec->values;
    KeyValues v{*values[0], *values[1], *values[2]};
    if (m_o.formatChange == FormatChange::GlobalButton) {
        v = ButtonValuesInFormat(v, from, to, wide, m_hooks.function());
    } else {
        // HEX values are read from their texts.
        if (from == ValueFormat::Hex)
            v = {StoredOfText(Text(KeyValue::Parameter), ValueFormat::Hex), StoredOfText(Text(KeyValue::Step), ValueFormat::Hex),
                 v.limit};
        v = KeyValuesInFormat(v, from, to, wide, m_hooks.function());
    }
    *values[0] = v.value;
    *values[1] = v.step;
    *values[2] = v.limit;
    ShowValues(v, to);
}

// An unreadable text is put back silently, while a readable number outside 1 to kMaxNumber also
// brings up a message. The record changes only for a valid target.
void CKeyFunctionEditor::OnChangeTarget()
{
    if (!TakesEdits())
        return;
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    int& field = *m_fields.target;
    const int previous = field;
    if (!m_dlg.UpdateData(true)) {
        field = previous;
    } else if (field < 1 || field > ScreenRecord::kMaxNumber) {
        field = previous;
        ShowMessage(kMsgTarget);
    } else {
        *rec->target = field;
    }
    m_dlg.UpdateData(false);
}

void CKeyFunctionEditor::OnChangeStation()
{
    if (!TakesEdits())
        return;
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    // The record takes the station only when TakeStation returns true; whether 0 is allowed is the
    // owner's decision.
    if (TakeStation(m_dlg, *m_fields.station, m_hooks.stationZeroAllowed()))
        *rec->station = *m_fields.station;
}

void CKeyFunctionEditor::OnChangeRegisterCount()
{
    if (!TakesEdits())
        return;
    const std::optional<KeyBindingFields> rec = m_hooks.record();
    QString& count = *m_fields.registerCount;
    const QString previous = count;
    if (!m_dlg.UpdateData(true)) {
        count = previous;
        // The old text is shown here because the range fit, which would otherwise refresh the
        // controls, is skipped.
        if (!m_o.fitAfterUnreadCount) {
            m_dlg.UpdateData(false);
            return;
        }
    } else {
        qsizetype start = 0;
        while (m_o.countSkipsLeadingSpaces && start < count.size() && count[start].isSpace())
            ++start;
        const QString text = count.mid(start);
        // At most nine digits are accepted, so the largest value, 999999999, fits an int. With
        // leading spaces allowed, " 2" gives the text "2" and the value 2; an empty text or one
        // with other characters gives 0.
        bool digits = !text.isEmpty() && text.size() <= 9;
        for (QChar c : text)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int value = digits ? text.toInt() : 0;
        // A second register needs the element at the next address of the key's own element.
        if (RegisterCountAccepted(value, m_hooks.width(), value == 2 && m_hooks.hasNextRegister())) {
            count = text;
            *rec->registerCount = value;
        } else {
            count = previous;
        }
    }
    // Runs after a refused count too, and its refresh brings the restored text back into the edit.
    FitValuesToRange(true);
}
