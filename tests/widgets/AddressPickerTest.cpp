// The binding picker's strategies, each place's driven through the controls of a dialog of
// this test on a plain binding record.
#include "model/CKelmTextDoc.h"
#include "common/DocFields.h"
#include "common/TableFixture.h"
#include "res/DialogTemplate.h"
#include "widgets/CAddressPicker.h"
#include "widgets/CComboBox.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/PickerStrategies.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include <memory>
#include <optional>

namespace addresspickertest {
namespace {

using modelfx::NumberedGroup;
using Strategy = std::function<std::unique_ptr<PickerStrategy>()>;

// Puts a picker on a dialog with a group box and a name box, binds it to plain strings and
// compares those strings with what the boxes show. Typing, opening, choosing and closing go
// through the combo boxes, so the picker reacts to their signals as it would in use. Strategies
// differ in when a name is committed, whether the closed box keeps the full list, and what the
// close-up does with a text that names nothing. Most tests therefore run a table of cases, with a
// new dialog and picker for each.
constexpr int kGroup = 3001, kName = 3002;

std::vector<DialogTemplate> Templates()
{
    using K = CtlKind;
    return {{30101, 160, 60, ds::Modal, "Picker", "宋体", 12, {
        {kGroup, K::ComboDropList, "", {4, 4, 70, 60}},
        {kName, K::ComboDropDown, "", {80, 4, 70, 60}},
    }}};
}
// A namespace-scope object, so the template is registered without a call from the tests; the
// fixture then asks for it by its id, 30101.
const TemplateRegistrar templates(Templates);

// The places' strategies, as the pages and table editors give them.
const Strategy FunctionKey = &PagePicker::FunctionKey;
const Strategy DynamicText = &PagePicker::DynamicText;
const Strategy Preset = &PagePicker::Preset;
const Strategy CopySource = &CopyRegisterPicker::Source;
const Strategy CopyTarget = &CopyRegisterPicker::TargetDialog;
const Strategy SystemSettings = [] { return std::make_unique<SystemSettingsPicker>(); };

class Picker : public ::testing::Test {
protected:
    // The group box gets D in row 0 with D0 to D3, E in row 1 and W in row 2 with W0 to W2.
    // ChooseGroup takes these row numbers.
    Picker()
    {
        // "E" has no elements.
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("D", 16, 1, 4), NumberedGroup("E", 16, 1, 0), NumberedGroup("W", 16, 1, 3)};
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
    }
    // The strategy is a factory because each picker takes over an instance of its own. Binding
    // comes first, since choosing the width writes the first group and name through it: afterwards
    // group is D and name is D0, whatever they held before. The picker works on the dlg of that
    // moment, so a test that replaces dlg has to call this again before it uses picker.
    void Make(const Strategy& s, int* count = nullptr, TypeAhead* shared = nullptr)
    {
        if (shared)
            picker = new CAddressPicker(dlg.get(), &doc, {0, kGroup, kName}, s(), *shared);
        else
            picker = new CAddressPicker(dlg.get(), &doc, {0, kGroup, kName}, s());
        picker->Bind({nullptr, nullptr, &group, &name, nullptr, count});
        picker->ChooseGroupsOfWidth(16, true);
    }
    // The signal is sent by hand because Qt emits activated for a user's choice and not for
    // setCurrentIndex. It is sent even when the row stays the same, which is how a group is chosen
    // again.
    void ChooseGroup(int row)
    {
        dlg->Combo(kGroup)->setCurrentIndex(row);
        emit dlg->Combo(kGroup)->activated(row);
    }
    // Keys arrive one at a time, so the picker sees each beginning of the text: D2x passes through
    // D and D2, and D2 already opens the list.
    void Type(const QString& text) { QTest::keyClicks(Box()->lineEdit(), text); }
    void ClearText() { Box()->lineEdit()->clear(); }
    CComboBox* Box() const { return dlg->Item<CComboBox>(kName); }

    CKelmTextDoc doc;
    std::unique_ptr<CTemplateDialog> dlg;
    // The strategy gets the fixture's staged, where a test can see the name it holds before the
    // commit.
    Strategy GlobalButtons()
    {
        return [this] { return std::make_unique<GlobalButtonPicker>(staged); };
    }
    // 1 after a typed name has opened the list. It is returned by reference so that a test can
    // also set it back to 0.
    int& TypedOpen() const { return picker->TypeAheadState().open; }

    CAddressPicker* picker = nullptr;
    std::string group, name, staged;
};

// Strategies disagree on two points: whether choosing the same group again resets the name to the
// first element, and whether a group without elements clears it. The row count tells a box left
// with one row from an empty one.
TEST_F(Picker, GroupWithoutElementsAndAGroupChosenAgain)
{
    struct Case {
        const char* place;
        Strategy strategy;
        bool fullList;
        std::string nameAfterSameGroup;
        std::string nameAfterEmptyGroup;
        int boxRowsAfterEmptyGroup;
    };
    const Case cases[] = {
        {"function key", FunctionKey, false, "D2", "", 1},
        {"keeps the name", DynamicText, false, "D2", "D2", 1},
        {"presets", Preset, false, "D2", "D2", 0},
        {"register copies", CopyTarget, true, "D0", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(c.strategy);
        EXPECT_EQ(group, "D");
        EXPECT_EQ(name, "D0");
        // A closed box holds the four names of D with the full list, and otherwise just the one
        // row of the current name.
        EXPECT_EQ(Box()->count(), c.fullList ? 4 : 1);
        // Written past the picker, so that a name set back to D0 can be told from one left alone.
        name = "D2";
        ChooseGroup(0);
        EXPECT_EQ(name, c.nameAfterSameGroup);
        // Set again, because the register-copy strategy has just replaced it with D0.
        name = "D2";
        ChooseGroup(1);
        EXPECT_EQ(group, "E");
        EXPECT_EQ(name, c.nameAfterEmptyGroup);
        EXPECT_EQ(Box()->count(), c.boxRowsAfterEmptyGroup);
        ChooseGroup(2);
        EXPECT_EQ(name, "W0");
        EXPECT_EQ(Box()->count(), c.fullList ? 3 : 1);
        EXPECT_EQ(Box()->currentText(), "W0");
    }
}

// A complete name of the current group opens the list and is committed at once. The further x
// makes it D3x, which names nothing: the close-up keeps D3 as the name, and the dynamic text alone
// leaves D3x standing in the box.
TEST_F(Picker, TypedNameAndTheCloseUpOverATextThatNamesNothing)
{
    struct Case {
        const char* place;
        Strategy strategy;
        QString textAfterCloseUp;
    };
    const Case cases[] = {
        {"function key", FunctionKey, "D3"},
        {"dynamic text", DynamicText, "D3x"},
        {"presets", Preset, "D3"},
        {"register-copy target", CopyTarget, "D3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(c.strategy);
        ClearText();
        // A prefix, or a name of another group, opens nothing and commits nothing.
        Type("D");
        EXPECT_FALSE(Box()->IsDroppedDown());
        ClearText();
        Type("W1");
        EXPECT_FALSE(Box()->IsDroppedDown());
        EXPECT_EQ(name, "D0");

        ClearText();
        Type("D3");
        EXPECT_TRUE(Box()->IsDroppedDown());
        EXPECT_EQ(TypedOpen(), 1);
        EXPECT_EQ(Box()->currentIndex(), 3);
        // The cursor stands behind the two letters typed, so that the next key continues the text.
        EXPECT_EQ(Box()->lineEdit()->cursorPosition(), 2);
        EXPECT_EQ(name, "D3");
        Type("x");
        Box()->hidePopup();
        EXPECT_EQ(TypedOpen(), 0);
        EXPECT_EQ(name, "D3");
        EXPECT_EQ(Box()->currentIndex(), 3);
        EXPECT_EQ(Box()->lineEdit()->text(), c.textAfterCloseUp);
    }
}

TEST_F(Picker, CloseUpTakesTheTypedNameOnlyFromItsRowUnlessAskedTo)
{
    // The name typed, then another row selected while the list is open.
    struct Case {
        const char* place;
        Strategy strategy;
        // 2 means that the box stays on the row selected meanwhile, 1 that it goes back to the row
        // of the typed D1. The name and the text are D1 either way.
        int rowAfterCloseUp;
    };
    const Case cases[] = {
        {"function key", FunctionKey, 2},
        {"register-copy source", CopySource, 1},
        {"register-copy target", CopyTarget, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(c.strategy);
        ClearText();
        Type("D1");
        ASSERT_TRUE(Box()->IsDroppedDown());
        {
            // The row is moved under the guard so that the move does not count as a pick; the
            // close-up then finds row 2 selected with D1 typed.
            CTemplateDialog::FillingGuard filling(dlg.get());
            Box()->setCurrentIndex(2);
        }
        Box()->hidePopup();
        EXPECT_EQ(name, "D1");
        EXPECT_EQ(Box()->currentIndex(), c.rowAfterCloseUp);
        EXPECT_EQ(Box()->lineEdit()->text(), "D1");
    }
}

// Moving through the open list only records the name under the selection in the type-ahead state.
// The commit comes with the activated signal once the list has closed, and must happen exactly
// once.
TEST_F(Picker, SelectionCommitsOnlyWhileTheListIsClosed)
{
    for (const auto& [s, fullList] : {std::pair{FunctionKey, false}, std::pair{CopyTarget, true}}) {
        SCOPED_TRACE(fullList ? "full list" : "collapsed");
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(s);
        int selChanges = 0, taken = 0;
        QObject::connect(picker, &CAddressPicker::nameSelChange, [&] { ++selChanges; });
        QObject::connect(picker, &CAddressPicker::nameTaken, [&] { ++taken; });
        Box()->showPopup();
        ASSERT_EQ(Box()->count(), 4);
        // Moves the selection as the arrow keys would, without choosing the row.
        Box()->view()->setCurrentIndex(Box()->model()->index(2, 0));
        EXPECT_EQ(picker->TypeAheadState().typed, "D2");
        EXPECT_EQ(name, "D0");
        Box()->hidePopup();
        EXPECT_EQ(name, "D0");
        EXPECT_EQ(taken, 0);
        // The platform reports the pick after the list closed.
        {
            CTemplateDialog::FillingGuard filling(dlg.get());
            // The closed full list has D2 in row 2. The collapsed box has a single row, so row 0
            // is given the text D2 instead.
            Box()->setCurrentIndex(fullList ? 2 : 0);
            if (!fullList)
                Box()->setItemText(0, "D2");
        }
        emit Box()->activated(Box()->currentIndex());
        EXPECT_EQ(name, "D2");
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(Box()->currentText(), "D2");
        EXPECT_EQ(Box()->count(), fullList ? 4 : 1);
        EXPECT_GE(selChanges, 1);
    }
}

// The global buttons differ from the other typed cases: the name stays D0 while the list is open,
// and D2 is taken when it closes.
TEST_F(Picker, AStagedTypedNameWaitsForTheCloseUp)
{
    Make(GlobalButtons());
    ClearText();
    Type("D2");
    ASSERT_TRUE(Box()->IsDroppedDown());
    EXPECT_EQ(Box()->currentIndex(), 2);
    EXPECT_EQ(name, "D0");
    // The row moved away: the staged name is still taken.
    {
        CTemplateDialog::FillingGuard filling(dlg.get());
        Box()->setCurrentIndex(1);
    }
    Box()->hidePopup();
    EXPECT_EQ(name, "D2");

    ClearText();
    Type("D1");
    ASSERT_TRUE(Box()->IsDroppedDown());
    // D1x names nothing, so the D1 staged before it is dropped, and the close-up returns to the
    // committed D2.
    Type("x");
    Box()->hidePopup();
    EXPECT_EQ(name, "D2");
    EXPECT_EQ(Box()->lineEdit()->text(), "D2");
}

// D2 is found in row 2 by both strategies. For a name outside the group, the function key opens
// with no row selected, index -1, and the global buttons select row 0.
TEST_F(Picker, OpeningSelectsTheNameOrOnRequestTheFirstRow)
{
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "first row" : "none");
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(first ? GlobalButtons() : FunctionKey);
        name = "D2";
        Box()->showPopup();
        EXPECT_EQ(Box()->currentIndex(), 2);
        Box()->hidePopup();
        name = "Q7";  // not in the group
        Box()->showPopup();
        EXPECT_EQ(Box()->count(), 4);
        EXPECT_EQ(Box()->currentIndex(), first ? 0 : -1);
        Box()->hidePopup();
    }
}

// With a count of two, D3 is refused because D has no element after it, and the box returns to D0.
// D2 is accepted, as D3 follows it.
TEST_F(Picker, TwoRegistersNeedTheElementAtTheNextAddress)
{
    int count = 2;
    Make(FunctionKey, &count);
    ClearText();
    Type("D3");  // the last element: no second register
    EXPECT_FALSE(Box()->IsDroppedDown());
    EXPECT_EQ(name, "D0");
    EXPECT_EQ(Box()->lineEdit()->text(), "D0");
    ClearText();
    Type("D2");
    EXPECT_TRUE(Box()->IsDroppedDown());
    EXPECT_EQ(name, "D2");
    Box()->hidePopup();
    // The picker holds a pointer to count, so the new value applies to the next typed name without
    // binding again.
    count = 1;
    ClearText();
    Type("D3");
    EXPECT_EQ(name, "D3");
}

// No group has width 0, so the call returns false and empties both boxes. The second argument
// decides whether the bound group and name are cleared with them.
TEST_F(Picker, WidthWithoutGroupsClearsOrKeepsTheBinding)
{
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clears" : "keeps");
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(Preset);
        EXPECT_FALSE(picker->ChooseGroupsOfWidth(0, clear));
        EXPECT_EQ(dlg->Combo(kGroup)->count(), 0);
        EXPECT_EQ(Box()->count(), 0);
        EXPECT_EQ(group, clear ? "" : "D");
        EXPECT_EQ(name, clear ? "" : "D0");
    }
}

TEST_F(Picker, TypingIntoTheOpenListAndTheCloseUpWithoutTyping)
{
    // The list opened by hand, a name typed, a text that names nothing, the close-up.
    struct Case {
        const char* place;
        // The two flags are equal in each case, and together they select the global-button
        // strategy.
        bool alwaysFlags, restoreUntyped;
        int flagAfterName;
        QString textAfterCloseUp;
    };
    const Case cases[] = {
        {"function key", false, false, 0, "Dx"},
        {"global buttons", true, true, 1, "D2"},  // the typed name was taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(c.alwaysFlags && c.restoreUntyped ? GlobalButtons() : FunctionKey);
        Box()->showPopup();
        ClearText();
        Type("D2");
        // A list opened by hand leaves the flag at 0 for the function key, while the global
        // buttons set it for a typed name all the same.
        EXPECT_EQ(TypedOpen(), c.flagAfterName);
        Box()->hidePopup();
        // Cleared so that the second round starts as an opening by hand, without a trace of the D2
        // typed before.
        TypedOpen() = 0;
        Box()->showPopup();
        ClearText();
        Type("Dx");
        Box()->hidePopup();
        EXPECT_EQ(Box()->lineEdit()->text(), c.textAfterCloseUp);
    }
}

// Filling shows the first group and its first name, D and D0, whatever is bound. The global
// buttons also write these into group and staged; the system settings change the boxes alone.
TEST_F(Picker, FillingTheListsCanTakeTheNamesTheyShow)
{
    for (bool take : {false, true}) {
        SCOPED_TRACE(take ? "takes" : "keeps");
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        Make(take ? GlobalButtons() : SystemSettings);
        // Values other than those the boxes will show, so that taking and keeping give different
        // results.
        group = "W";
        name = "W1";
        staged = "W2";
        picker->FillTypeAndGroupCombos(16);
        EXPECT_EQ(Box()->currentText(), "D0");
        EXPECT_EQ(group, take ? "D" : "W");
        EXPECT_EQ(staged, take ? "D0" : "W2");
        picker->FillTypeAndGroupCombos(0);  // no bit groups
        EXPECT_EQ(group, take ? "" : "W");
        EXPECT_EQ(staged, take ? "" : "W2");
        EXPECT_EQ(name, "W1");  // the committed name is the owner's
    }
}

// Three situations in a row: a text that names nothing, a close-up with no row selected, and an
// opening while the box shows another name than the bound one. The bound name stays D0 until the
// last, where the system settings take the D3 shown and the other strategy returns the box to D0.
TEST_F(Picker, TheSystemSettingsCloseUpAndOpening)
{
    struct Case {
        const char* place;
        bool settings;
        int flagAfterNoMatch;       // "D2x" typed, closed on the row of "D2"
        QString textAfterNoRow;     // "D2" typed, closed with no row selected
        int flagAfterNoRow;
        std::string nameWhenOpened;  // opened while the box shows "D3"
    };
    const Case cases[] = {
        {"function key", false, 0, "D2", 1, "D0"},
        {"system settings", true, 1, "D0", 0, "D3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        dlg = std::make_unique<CTemplateDialog>(30101);
        dlg->show();
        // The case without settings runs the global-button strategy.
        Make(c.settings ? SystemSettings : GlobalButtons());
        ClearText();
        Type("D2x");
        ASSERT_TRUE(Box()->IsDroppedDown());
        Box()->hidePopup();
        EXPECT_EQ(TypedOpen(), c.flagAfterNoMatch);
        EXPECT_EQ(Box()->lineEdit()->text(), "D0");
        EXPECT_EQ(name, "D0");

        // The list still holds the group on the row typed: opening would take it (below).
        TypedOpen() = 0;
        picker->ShowOnlyName("D0");
        ClearText();
        Type("D2");
        ASSERT_TRUE(Box()->IsDroppedDown());
        {
            CTemplateDialog::FillingGuard filling(dlg.get());
            Box()->setCurrentIndex(-1);
            // Selecting no row clears the edit text in Qt, so the typed D2 is put back before the
            // list closes.
            Box()->setEditText("D2");
        }
        Box()->hidePopup();
        EXPECT_EQ(Box()->lineEdit()->text(), c.textAfterNoRow);
        EXPECT_EQ(TypedOpen(), c.flagAfterNoRow);
        EXPECT_EQ(name, "D0");

        TypedOpen() = 0;
        // Changes what the box shows and not the bound name, so box and binding disagree when the
        // list opens.
        picker->ShowOnlyName("D3");
        Box()->showPopup();
        EXPECT_EQ(name, c.nameWhenOpened);
        EXPECT_EQ(Box()->currentText(), QString::fromStdString(c.nameWhenOpened));
        Box()->hidePopup();
    }
}

// A picker given a type-ahead from outside uses that very object and keeps no copy, as the equal
// addresses show. A second box given the same object would see the typed text and the open flag
// too.
TEST_F(Picker, TwoBoxesMayShareTheTypeAhead)
{
    TypeAhead shared;
    Make(CopyTarget, nullptr, &shared);
    ClearText();
    Type("D2");
    EXPECT_EQ(shared.typed, "D2");
    EXPECT_EQ(shared.open, 1);
    EXPECT_EQ(&picker->TypeAheadState(), &shared);
    Box()->hidePopup();
    EXPECT_EQ(shared.open, 0);
    EXPECT_EQ(name, "D2");
}

}  // namespace
}  // namespace addresspickertest
