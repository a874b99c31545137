// The key-function editor on its own, over a plain record: each option against the same input
// gives the function key's rule one way and the global button's the other.
#include "common/DialogInput.h"
#include "model/KeyBinding.h"
#include "pages/KeyFunctionEditor.h"
#include "widgets/CDataExchange.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

// Control ids of template 133. kStep and kLimit are edits beside the value, and kFormat is the
// combo whose row picks the number format.
constexpr int kValue = 1000, kStep = 1206, kLimit = 1005, kCount = 1070, kFormat = 1092;
// Rows of the format combo. The same numbers go through the formatIndex hook and ValueFormatOf, so
// they have to agree with both.
constexpr int HEX = 0, UNS = 1, SIG = 2;

// Template 133 with the editor's fields and nothing else.
class Host : public CTemplateDialog {
public:
    // The hooks capture this and read the members at call time, so a later change of format or
    // regCount is seen by the editor at once. The editor exists before Create(), and the starting
    // format is selected under the guard so that it counts as filling, not as a choice by the
    // user.
    Host(const CKeyFunctionEditor::Options& o, int format, KeyFunction f, int count = 1)
        : CTemplateDialog(133, nullptr), function(f), format(format)
    {
        regCount = count;
        CKeyFunctionEditor::Hooks h;
        h.record = [this] { return std::optional<KeyBindingFields>(Fields()); };
        h.function = [this] { return std::optional<KeyFunction>(function); };
        h.textFormat = [this] { return ValueFormatOf(this->format); };
        // One 16-bit register is a narrow value and two make a wide one, which is how a count edit
        // moves the limits.
        h.wide = [this] { return IsWideValue(16, regCount); };
        h.formatIndex = [this] { return this->format; };
        h.setFormatIndex = [this](int index) { this->format = index; };
        h.stationZeroAllowed = [] { return false; };
        h.width = [] { return 16; };
        h.hasNextRegister = [] { return true; };
        editor = new CKeyFunctionEditor(*this, o, {{&texts[0], &texts[1], &texts[2]}, &target, &station, &countText}, h);
        Create();
        FillingGuard filling(this);
        Combo(kFormat)->setCurrentIndex(format);
    }

    // Hands out pointers into this Host, so what the editor stores lands directly in the members
    // that the test compares.
    KeyBindingFields Fields() { return {{&values[0], &values[1], &values[2]}, &recordTarget, &recordStation, &regCount}; }
    // Sets the record first, lets the editor turn the numbers into texts, then copies the texts to
    // the controls under the guard.
    void Show(int value, int step, int limit)
    {
        values[0] = value;
        values[1] = step;
        values[2] = limit;
        editor->ShowValues({value, step, limit}, ValueFormatOf(format));
        FillingGuard filling(this);
        UpdateData(false);
    }

    // The record.
    std::int32_t values[3] = {};
    int recordTarget = 1, recordStation = 1, regCount = 1;
    // The exchanged fields.
    QString texts[3];
    QString countText = QStringLiteral("1");
    int target = 1, station = 1;
    KeyFunction function;
    int format;
    CKeyFunctionEditor* editor;

protected:
    // One list for both directions: UpdateData(false) fills the controls from the members,
    // UpdateData(true) reads them back. The order of texts is value, step, limit, as in Fields().
    void DoDataExchange(CDataExchange& dx) override
    {
        dx.Int(1002, station);
        dx.Int(1003, target);
        dx.Text(kValue, texts[0]);
        dx.Text(kCount, countText);
        dx.Text(kStep, texts[1]);
        dx.Text(kLimit, texts[2]);
    }
};

// A starting record, one action, and the expected outcome under each set of options.
struct Case {
    const char* what;
    int format;
    KeyFunction function;
    int value, step, limit;
    std::function<void(Host&)> act;
    // What the record and the edits hold afterwards, for the function key and for the button.
    struct Result {
        // Record and edits are listed apart because they may differ: after the first range fit the
        // function key's record still has step 1 while its edit shows -40000.
        int value, step, limit;
        const char *valueEdit, *stepEdit, *limitEdit;
    } key, button;
};

void TypeInto(Host& h, int id, const char* text) { testcommon::Type(h.Edit(id), QString::fromLatin1(text)); }

// In the two format changes the button keeps the 16 bits, so -1 becomes FFFF and FFFF becomes -1,
// while the function key clamps to the new range and gets 0 and 32767. In the last case the
// function key reads " 2" as two registers and its limit grows to 4294967295, which the 32-bit
// record holds as -1.
const Case kCases[] = {
    {"HEX with a leading zero", HEX, KeyFunction::SetRegister, 1, 1, 0, [](Host& h) { TypeInto(h, kValue, "00F"); },
     {15, 1, 0, "00F", "1", "0"}, {1, 1, 0, "1", "1", "0"}},
    {"lower-case HEX", HEX, KeyFunction::SetRegister, 1, 1, 0, [](Host& h) { TypeInto(h, kValue, "ff"); },
     {0xFF, 1, 0, "ff", "1", "0"}, {0xFF, 1, 0, "FF", "1", "0"}},
    {"range fit of a step below the range", SIG, KeyFunction::Increment, 0, 1, 32767,
     [](Host& h) {
         // Set in the member and not typed, so no edit handler sees the value before the fit does.
         h.texts[1] = QStringLiteral("-40000");
         h.editor->FitValuesToRange(false);
     },
     {0, 1, 32767, "0", "-40000", "32767"}, {0, -32768, 32767, "0", "-32768", "32767"}},
    {"the same fit after a count edit", SIG, KeyFunction::Increment, 0, 1, 32767,
     [](Host& h) {
         // With true both options clamp -40000 to -32768, in the record as well as in the edit.
         h.texts[1] = QStringLiteral("-40000");
         h.editor->FitValuesToRange(true);
     },
     {0, -32768, 32767, "0", "-32768", "32767"}, {0, -32768, 32767, "0", "-32768", "32767"}},
    {"range fit of a set-coil key", UNS, KeyFunction::SetCoil, 0, 1, 0,
     [](Host& h) {
         // Here the function key is the one that clamps, 70000 to 65535; the button leaves text
         // and record alone.
         h.texts[0] = QStringLiteral("70000");
         h.editor->FitValuesToRange(false);
     },
     {65535, 1, 0, "65535", "1", "0"}, {0, 1, 0, "70000", "1", "0"}},
    {"decrement defaults, signed 16-bit", SIG, KeyFunction::Decrement, 0, 5, 0,
     [](Host& h) {
         h.editor->ResetStepAndLimit(false);
         h.UpdateData(false);
     },
     {0, 1, -32767, "0", "1", "-32767"}, {0, 1, -32768, "0", "1", "-32768"}},
    {"signed -1 to HEX", SIG, KeyFunction::SetRegister, -1, 1, -32768, [](Host& h) { testcommon::Choose(h.Combo(kFormat), HEX); },
     {0, 1, 0, "0", "1", "0"}, {0xFFFF, 1, 0, "FFFF", "1", "0"}},
    {"HEX FFFF to signed", HEX, KeyFunction::SetRegister, 0xFFFF, 1, 0, [](Host& h) { testcommon::Choose(h.Combo(kFormat), SIG); },
     {32767, 1, -32768, "32767", "1", "-32768"}, {-1, 1, -32768, "-1", "1", "-32768"}},
    {"count with a blank before it", UNS, KeyFunction::Increment, 0, 1, 65535, [](Host& h) { TypeInto(h, kCount, " 2"); },
     {0, 1, -1, "0", "1", "4294967295"}, {0, 1, 65535, "0", "1", "65535"}},
};

TEST(KeyFunctionEditor, EachOptionGivesTheFunctionKeysRuleOrTheGlobalButtons)
{
    // Answers each message box with Ok, so a refused input cannot stop the run at a modal box.
    ScopedMessageHook hook{[](const MessageRequest&) { return QMessageBox::Ok; }};
    for (const Case& c : kCases) {
        for (const bool button : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (button ? " (global button)" : " (function key)"));
            // A new Host for each run keeps one action's leftovers out of the next.
            Host h(button ? CKeyFunctionEditor::Options::GlobalButton() : CKeyFunctionEditor::Options::FunctionKey(), c.format, c.function);
            h.Show(c.value, c.step, c.limit);
            c.act(h);
            const Case::Result& r = button ? c.button : c.key;
            EXPECT_EQ(h.values[0], r.value);
            EXPECT_EQ(h.values[1], r.step);
            EXPECT_EQ(h.values[2], r.limit);
            EXPECT_EQ(h.GetDlgItemText(kValue), r.valueEdit);
            EXPECT_EQ(h.GetDlgItemText(kStep), r.stepEdit);
            EXPECT_EQ(h.GetDlgItemText(kLimit), r.limitEdit);
        }
    }
}

}  // namespace
