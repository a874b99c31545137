#pragma once
// The value rules of a key that writes a register (the function key and the global button):
// its parameter, step and limit, typed and shown in a ValueFormat for a 16-bit value or a
// 32-bit one (IsWideValue). Texts are checked and read by ValueText; values are held as 32-bit
// patterns. Where the two editors differ, the rule is an option or a function of its own.
#include "model/KeyFunction.h"
#include "model/ValueText.h"

#include <QString>

#include <cstdint>
#include <optional>

enum class KeyValue { Parameter, Step, Limit };

// The three values of a key, as stored.
struct KeyValues {
    std::int32_t value = 0;
    std::int32_t step = 0;
    std::int32_t limit = 0;
};

// How the editors check a typed HEX text: the function key takes leading zeros ("00FF"), the
// global button refuses a text longer than its decimal value ("00F").
inline constexpr ValueTextMode kFuncKeyTextMode = ValueTextMode::LeadingZeros;
inline constexpr ValueTextMode kButtonTextMode = ValueTextMode::HexNotLongerThanDecimal;

// A typed step (already a value text of its format) is taken only above 0: "", "0", "00", "-"
// and negative texts are refused.
bool StepTextAccepted(const QString& text, ValueFormat format);

// The range an up-down steps a value within: the format's range, for the step from kMinStep.
ValueRange SpinRangeOf(KeyValue which, ValueFormat format, bool wide);
// One up-down press on the value `shown` in its edit: `text` becomes the next number up or down
// when it stays inside SpinRangeOf. Returns whether the text changed.
bool SpinValueText(QString& text, const QString& shown, int delta, KeyValue which, ValueFormat format, bool wide);

// The limit set back to its default: the top of the range for an increment, the bottom for
// every other function.
std::int32_t DefaultLimitOf(std::optional<KeyFunction> f, ValueFormat format, bool wide);
// The limit that a click on increment or decrement sets on the function key: the end of the
// range it moves toward, except that a 16-bit signed decrement stops at -32767, as the page
// has always set it.
std::int32_t StepKindLimitOf(bool increment, ValueFormat format, bool wide);

// The range fit of a parameter or step text after a type or register-count change: a 16-bit
// value above the range becomes its top, one below it its bottom where `raiseBelow`; 32-bit
// texts stay. Returns whether the text changed.
bool FitValueText(QString& text, ValueFormat format, bool wide, bool raiseBelow);

// The format change of the function key: parameter and step converted, the limit at its
// default. Negatives from signed become 0 (a step 1) before a 16-bit value keeps its low 16 bits
// for HEX; to signed, a value whose low 16 bits (32-bit: whole pattern) lie above the signed top
// becomes the top, so HEX FFFF gives 32767.
KeyValues KeyValuesInFormat(KeyValues v, ValueFormat from, ValueFormat to, bool wide, std::optional<KeyFunction> f);
// The format change of the global button, which differs from the function key's on purpose: a
// 16-bit value keeps its low 16 bits for HEX whatever its sign (-1 gives FFFF), a 16-bit HEX
// value is read as signed for the signed format (FFFF gives -1), and a step that the change
// would make 0 or negative becomes 1.
KeyValues ButtonValuesInFormat(KeyValues v, ValueFormat from, ValueFormat to, bool wide, std::optional<KeyFunction> f);

// The global button's text of a stored value: a signed step is shown as the full int whatever
// the width.
QString ButtonTextOfStored(KeyValue which, std::int32_t stored, ValueFormat format, bool wide);
