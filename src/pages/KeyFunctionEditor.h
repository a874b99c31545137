#pragma once
// The editor of a key's function that the function-key page (template 133) and the global-button
// editor (template 221) share under the same control numbers: the function and coil-action
// radios, the station, target and register-count edits, and the parameter, step and limit with their up-downs,
// format list, range fit and defaults. It edits the key-binding fields its owner gives it for
// each call (the bound function key, the chosen global button); where the two keys differ, its
// Options say how.
#include "model/KeyBinding.h"
#include "model/KeyValues.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class CTemplateDialog;

// It lives as long as the dialog's handlers: a child of its HandlerContext.
class CKeyFunctionEditor : public QObject {
public:
    // Whose format change and texts of stored values: KeyValuesInFormat and TextOfStored, or
    // ButtonValuesInFormat and ButtonTextOfStored.
    enum class FormatChange { FunctionKey, GlobalButton };

    struct Options {
        ValueTextMode textMode = kFuncKeyTextMode;
        // The range fit raises a step below the range only after a register-count edit.
        bool raiseStepOnlyAfterCount = false;
        // Increment and decrement reset the limit by StepKindLimitOf (a 16-bit signed decrement
        // stops at -32767), else by DefaultLimitOf.
        bool stepKindLimit = false;
        FormatChange formatChange = FormatChange::FunctionKey;
        // An accepted text is shown at once, upper-cased, with the caret at its end; else the edit
        // keeps it as typed.
        bool showAcceptedText = false;
        // A register-count text may begin with spaces, which are dropped.
        bool countSkipsLeadingSpaces = false;
        // A register-count edit that the exchange cannot read runs the range fit too.
        bool fitAfterUnreadCount = false;
        // The range fit leaves the texts of set coil and screen jump alone and takes all three
        // texts into the record; else it fits every kind and stores only the texts it changed.
        bool fitWritingKindsOnly = false;

        // The function-key page's rules and the global-button editor's.
        static Options FunctionKey();
        static Options GlobalButton();
    };

    // The owner's exchanged fields the editor works on.
    struct Fields {
        QString* texts[3] = {};  // parameter, step, limit
        int* target = nullptr;
        int* station = nullptr;
        QString* registerCount = nullptr;
    };

    // What the owner decides; each is asked at the moment of use.
    struct Hooks {
        std::function<std::optional<KeyBindingFields>()> record;  // none: no key to edit
        std::function<bool()> takesEdits;                         // edits are taken at all (default yes)
        std::function<std::optional<KeyFunction>()> function;     // the function the values belong to
        std::function<ValueFormat()> textFormat;                  // the format typed texts are read in
        std::function<bool()> wide;                               // a 32-bit value (IsWideValue)
        std::function<int()> formatIndex;                         // the record's format, as compared
        std::function<void(int)> setFormatIndex;
        std::function<bool()> stationZeroAllowed;
        std::function<int()> width;                               // of the bound element
        std::function<bool()> hasNextRegister;                    // a second register can be bound
        std::function<void(KeyFunction)> onFunction;              // a function radio clicked
        std::function<void(CoilAction)> onCoilAction;             // a coil-action radio clicked
    };

    // Registers the handlers of the radios, the station, target, count and value edits, the value
    // up-downs and the format list on `dlg`.
    CKeyFunctionEditor(CTemplateDialog& dlg, const Options& options, const Fields& fields, Hooks hooks);

    // Whether `text` is a value of the format list's format and the key's value width.
    bool CheckNumberText(const QString& text) const;
    // The three texts of stored values in a format.
    void ShowValues(const KeyValues& v, ValueFormat format);
    // Parameter, step and limit rewritten from one format into another, and their texts.
    void ConvertValues(ValueFormat from, ValueFormat to);
    // Parameter and step brought into the range of the value width; the limit at its default.
    // `afterCount` after a register-count edit.
    void FitValuesToRange(bool afterCount);
    // Step 1 and the limit at the end of the range (increment) or the start (decrement), in the
    // text format and width; the controls are not refreshed.
    void ResetStepAndLimit(bool increment);

    void OnChangeValue(KeyValue which);
    void OnSpinValue(KeyValue which, int delta);
    void OnSelchangeFormat();
    void OnChangeTarget();
    void OnChangeStation();
    void OnChangeRegisterCount();

private:
    bool TakesEdits() const;
    QString& Text(KeyValue which) const { return *m_fields.texts[int(which)]; }
    void CaretToEnd(int id) const;

    CTemplateDialog& m_dlg;
    Options m_o;
    Fields m_fields;
    Hooks m_hooks;
};
