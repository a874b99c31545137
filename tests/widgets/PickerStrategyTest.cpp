// Each strategy of the binding picker over the places that use it: a table of steps, each
// followed by what the binding, the name box and the type-ahead hold after it.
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

namespace pickerstrategytest {
namespace {

using modelfx::NumberedGroup;

// Control ids shared by the template and the picker, which takes them in this order: type, group,
// name.
constexpr int kType = 3011, kGroup = 3012, kName = 3013;
const QString kBit = QString::fromUtf8("位元件"), k16 = QString::fromUtf8("16位字元件"), k32 = QString::fromUtf8("32位字元件");

std::vector<DialogTemplate> Templates()
{
    using K = CtlKind;
    // Only the name box has an edit to type in; the other two are plain drop-down lists.
    return {{30102, 240, 60, ds::Modal, "Strategies", "宋体", 12, {
        {kType, K::ComboDropList, "", {4, 4, 70, 60}},
        {kGroup, K::ComboDropList, "", {80, 4, 70, 60}},
        {kName, K::ComboDropDown, "", {156, 4, 70, 60}},
    }}};
}
// Constructed during static initialisation, before a test body asks for dialog 30102.
const TemplateRegistrar templates(Templates);

QStringList Rows(const QComboBox* box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

// Keeps one dialog with a picker on it, and the plain variables that picker is bound to. Make
// starts a case afresh, the step helpers act on the boxes, and Run compares the variables and the
// name box after each step.
class Strategies : public ::testing::Test {
protected:
    // The last number of a group is its element count: "D" runs from D0 to D3 and "W" from W0 to
    // W2. No group is 32 bits wide, which the last step of the global buttons relies on.
    Strategies()
    {
        // Bits of the panel's memory first; among the 16-bit groups "E" has no elements.
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{NumberedGroup("TN-B", 0, 0, 2), NumberedGroup("D", 16, 1, 4),
                                                  NumberedGroup("E", 16, 1, 0), NumberedGroup("W", 16, 1, 3)};
    }
    // Resets the bound values and both counters as well as the dialog, so a test can call it once
    // for each case of a loop. The address text starts as "5", which lets a later "0" show that a
    // step has reset it.
    void Make(std::unique_ptr<PickerStrategy> s)
    {
        dlg = std::make_unique<CTemplateDialog>(30102);
        dlg->show();
        type = "16";
        width = 16;
        group = name = "";
        addr = "5";
        count = 1;
        at = {};
        taken = highlighted = 0;
        picker = new CAddressPicker(dlg.get(), &doc, {kType, kGroup, kName}, std::move(s));
        QObject::connect(picker, &CAddressPicker::nameTaken, [this] { ++taken; });
        QObject::connect(picker, &CAddressPicker::nameHighlighted, [this] { ++highlighted; });
        // Passes addresses, so what the picker writes appears directly in the members that Run
        // reads, and a step can also change a bound value without the picker being told.
        picker->Bind({&type, &width, &group, &name, &addr, &count, &at});
        picker->ChooseGroupsOfWidth(16, true);
    }

    // The steps.
    void ChooseGroup(const char* g)
    {
        QComboBox* groups = dlg->Combo(kGroup);
        const int row = groups->findText(g);
        groups->setCurrentIndex(row);
        // setCurrentIndex doesn't emit `activated`, which Qt keeps for a choice by the user.
        // Emitting it here also covers choosing the group already shown, where the index doesn't
        // change.
        emit groups->activated(row);
    }
    void Type(const QString& text)
    {
        Box()->lineEdit()->clear();
        // Keys arrive one by one, so the picker meets "D" before "D1", as it would with a user.
        QTest::keyClicks(Box()->lineEdit(), text);
    }
    void TypeMore(const QString& text) { QTest::keyClicks(Box()->lineEdit(), text); }
    void Open() { Box()->showPopup(); }
    void Close() { Box()->hidePopup(); }
    // A row (or none, -1) set by the platform without a handler, the edit keeping `text`.
    void SetRowQuietly(int row, const QString& text = {})
    {
        // Lives to the end of the function and so covers both changes. Setting the row rewrites
        // the edit, and -1 clears it, so the text has to be set afterwards: (-1, "D1") leaves no
        // row selected but "D1" in the edit.
        CTemplateDialog::FillingGuard filling(dlg.get());
        Box()->setCurrentIndex(row);
        if (!text.isEmpty())
            Box()->setEditText(text);
    }
    CComboBox* Box() const { return dlg->Item<CComboBox>(kName); }
    int TypedOpen() const { return picker->TypeAheadState().open; }

    // What a step leaves; a field not given is not checked.
    struct After {
        // Optional, so that an expected "" or 0 is still checked. The tables use designated
        // initialisers, which must follow the order of declaration.
        std::optional<std::string> name, group, addr, staged;
        std::optional<QString> text;
        std::optional<int> row, rows, open, taken;
        std::optional<int> at;  // the address kept
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        After after;
    };
    // Steps share one state: each starts from what the one before it left, so their order matters.
    // `staged` is compared only when `stagedName` is given.
    void Run(const std::vector<Step>& steps, const std::string* stagedName = nullptr)
    {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            const After& a = s.after;
            if (a.name)
                EXPECT_EQ(name, *a.name);
            if (a.group)
                EXPECT_EQ(group, *a.group);
            if (a.addr)
                EXPECT_EQ(addr, *a.addr);
            if (a.staged && stagedName)
                EXPECT_EQ(*stagedName, *a.staged);
            if (a.text)
                EXPECT_EQ(Box()->lineEdit()->text(), *a.text);
            if (a.row)
                EXPECT_EQ(Box()->currentIndex(), *a.row);
            if (a.rows)
                EXPECT_EQ(Box()->count(), *a.rows);
            if (a.open)
                EXPECT_EQ(TypedOpen(), *a.open);
            if (a.taken)
                EXPECT_EQ(taken, *a.taken);
            if (a.at)
                EXPECT_EQ(at.address, *a.at);
        }
    }

    // Declared before the dialog and therefore destroyed after it; the picker is given its
    // address.
    CKelmTextDoc doc;
    std::unique_ptr<CTemplateDialog> dlg;
    CAddressPicker* picker = nullptr;
    std::string type, group, name, addr;
    BoundAddress at;
    int width = 16, count = 1, taken = 0, highlighted = 0;
};

TEST_F(Strategies, ThePages)
{
    struct Case {
        const char* place;
        std::unique_ptr<PickerStrategy> (*make)();
        // Type rows after filling for width 16 and for width 0, then the name rows after width 0.
        QStringList types16, types0, bitNames;
        // "D2" is bound when the empty group is chosen: the function key clears it, the others
        // keep it.
        std::string nameInEmptyGroup;
        int rowsInEmptyGroup;
        // What the edit shows after "W1x" and a close-up. Dynamic text leaves it standing, the
        // others put "W1" back; the bound name is "W1" in all four.
        QString textOverRefusal;
    };
    const Case cases[] = {
        {"function key", &PagePicker::FunctionKey, {k16, k32}, {kBit}, {"0", "TN-B0"}, "", 1, "W1"},
        {"register and charts", &PagePicker::Register, {k16, k32}, {k16, k32}, {"TN-B0"}, "D2", 1, "W1"},
        {"dynamic text", &PagePicker::DynamicText, {kBit, k16}, {kBit, k16}, {"TN-B0"}, "D2", 1, "W1x"},
        {"presets", &PagePicker::Preset, {k16, k32}, {kBit}, {"TN-B0"}, "D2", 0, "W1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Make(c.make());
        picker->FillTypeAndGroupCombos(16);
        EXPECT_EQ(Rows(dlg->Combo(kType)), c.types16);
        picker->FillTypeAndGroupCombos(0);
        EXPECT_EQ(Rows(dlg->Combo(kType)), c.types0);
        EXPECT_EQ(Rows(Box()), c.bitNames);
        // The fill for width 0 left the lists on the bit groups; the steps need the 16-bit ones.
        picker->ChooseGroupsOfWidth(16, true);
        name = "D2";
        // `at` and `addr` are first set to other values, so that -1 and "0" can only come from the
        // step. Choosing "W" lists just W0; typing "W1" brings in all 3 rows and binds at once,
        // yet `taken` stays 0 until a close-up takes a typed name. That happens with "W2", after
        // which the list is back to 1 row.
        Run({
            {"a group without elements", [&] { at = {3, 0}; ChooseGroup("E"); }, {.name = c.nameInEmptyGroup, .group = "E", .addr = "0", .rows = c.rowsInEmptyGroup, .at = -1}},
            {"another group", [&] { addr = "5"; ChooseGroup("W"); }, {.name = "W0", .addr = "0", .text = "W0", .rows = 1, .at = 0}},
            {"an exact name typed", [&] { Type("W1"); }, {.name = "W1", .row = 1, .rows = 3, .open = 1, .at = 1}},
            {"a text that names nothing", [&] { TypeMore("x"); Close(); }, {.name = "W1", .text = c.textOverRefusal, .open = 0, .taken = 0}},
            {"a typed name taken at the close-up", [&] { Type("W2"); Close(); }, {.name = "W2", .text = "W2", .rows = 1, .taken = 1, .at = 2}},
        });
    }
}

TEST_F(Strategies, TheLamp)
{
    Make(std::make_unique<LampPicker>());
    picker->FillTypeAndGroupCombos(16);
    EXPECT_EQ(Rows(dlg->Combo(kType)), QStringList{kBit});
    picker->FillTypeAndGroupCombos(0);
    EXPECT_EQ(Rows(Box()), (QStringList{"TN-B0", "0"}));
    picker->ChooseGroupsOfWidth(16, true);
    // Two registers from D3 would need a D4, which the group of four doesn't have; the lamp
    // accepts D3 all the same.
    count = 2;
    // Unlike the pages, typing leaves the open flag at 0 here, and the close-up still counts the
    // name as taken. Changing to "W" keeps "5" as the address text while `at` moves to 0.
    Run({
        {"the last element typed, with no second register", [&] { Type("D3"); }, {.name = "D3", .row = 3, .open = 0, .at = 3}},
        {"the close-up takes it without the typed-open flag", [&] { Close(); }, {.name = "D3", .text = "D3", .rows = 1, .taken = 1}},
        {"a text that names nothing", [&] { Type("D1"); TypeMore("x"); Close(); }, {.name = "D1", .text = "D1", .taken = 1}},
        {"another group keeps the address text", [&] { ChooseGroup("W"); }, {.name = "W0", .addr = "5", .at = 0}},
        {"a group without elements keeps the name", [&] { ChooseGroup("E"); }, {.name = "W0", .rows = 1, .at = -1}},
    });
}

TEST_F(Strategies, TheRegisterCopies)
{
    struct Case {
        const char* place;
        std::unique_ptr<PickerStrategy> (*make)();
        // The name is "D1" when the empty group is chosen; only the target keeps it.
        std::string nameInEmptyGroup;
        int rowOverRefusal;  // "D1" typed, the row of "D2" selected, "x" typed, the close-up
    };
    const Case cases[] = {
        {"source", &CopyRegisterPicker::Source, "", 2},
        {"target", &CopyRegisterPicker::Target, "D1", 1},
        {"target dialog", &CopyRegisterPicker::TargetDialog, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Make(c.make());
        // The list holds all 4 rows throughout, until the empty group. With "D1" typed and row 3
        // selected, the close-up goes by the typed name: row 1 is selected again and `taken` rises
        // although the name is unchanged. Moving the current row in the open list to D2 without
        // activating it leaves "D1" bound.
        Run({
            {"the whole group is listed", [] {}, {.name = "D0", .row = 0, .rows = 4}},
            {"the same group again starts over", [&] { name = "D2"; ChooseGroup("D"); }, {.name = "D0", .row = 0, .rows = 4}},
            {"an exact name typed", [&] { Type("D1"); }, {.name = "D1", .row = 1, .rows = 4, .open = 1}},
            {"a text that names nothing", [&] { SetRowQuietly(2); TypeMore("x"); Close(); }, {.name = "D1", .text = "D1", .row = c.rowOverRefusal, .open = 0}},
            {"the committed name typed again, another row selected", [&] { Type("D1"); SetRowQuietly(3); Close(); }, {.name = "D1", .row = 1, .rows = 4, .taken = 1}},
            {"opening refills nothing", [&] { Open(); }, {.row = 1, .rows = 4}},
            {"a row looked at", [&] { Box()->view()->setCurrentIndex(Box()->model()->index(2, 0)); Close(); }, {.name = "D1"}},
            {"a group without elements", [&] { ChooseGroup("E"); }, {.name = c.nameInEmptyGroup, .rows = 0}},
        });
        // Make zeroed the counter, so this covers the current case alone.
        EXPECT_GE(highlighted, 1);
    }
}

TEST_F(Strategies, TheGlobalButtons)
{
    std::string staged;  // the editor's element field
    Make(std::make_unique<GlobalButtonPicker>(staged));
    // Typing reaches `staged` at once and the bound name only at the close-up: with "D2" staged
    // and row 1 selected, closing gives "D2", not the "D1" of that row. A text set without typing,
    // "Dx", isn't taken and the edit returns to "D1". The first step shows that filling replaces a
    // bound "W" and "W2" with the first 16-bit group and its first element.
    Run(
        {
            {"the lists take what they show", [&] { group = "W"; staged = "W2"; picker->FillTypeAndGroupCombos(16); },
             {.name = "D0", .group = "D", .staged = "D0"}},
            {"a typed name waits", [&] { name = "D0"; Type("D2"); }, {.name = "D0", .staged = "D2", .row = 2, .open = 1}},
            {"the close-up takes the staged name from another row", [&] { SetRowQuietly(1); Close(); },
             {.name = "D2", .staged = "D2", .text = "D2", .open = 0, .taken = 1}},
            {"typing into the list opened by hand flags it", [&] { Open(); Type("D1"); }, {.name = "D2", .staged = "D1", .open = 1}},
            {"which the close-up takes", [&] { Close(); }, {.name = "D1", .taken = 2}},
            {"a text not typed is put back", [&] { Open(); SetRowQuietly(1, "Dx"); Close(); }, {.name = "D1", .text = "D1", .open = 0}},
            {"opening on a name not listed selects the first row", [&] { name = "Q7"; Open(); }, {.row = 0, .rows = 4}},
            {"a group without elements empties the box and the name", [&] { Close(); ChooseGroup("E"); },
             {.name = "", .group = "E", .staged = "", .rows = 0}},
            {"no groups of the width", [&] { picker->FillTypeAndGroupCombos(32); }, {.group = "", .staged = ""}},
        },
        &staged);
}

TEST_F(Strategies, TheSystemSettings)
{
    Make(std::make_unique<SystemSettingsPicker>());
    // Here opening the list itself binds the shown name, while a typed one waits: after "D2" the
    // name is still "D3". Refusing "D2x" restores the text but leaves the flag at 1. With row -1
    // even the exact "D1" isn't taken: the close-up puts "D3" back and clears the flag.
    Run({
        {"opening takes the name the box shows", [&] { picker->ShowOnlyName("D3"); Open(); }, {.name = "D3", .row = 3, .rows = 4}},
        {"a typed name waits", [&] { Close(); Type("D2"); }, {.name = "D3", .row = 2, .open = 1}},
        {"a close-up that takes nothing on a row keeps the flag", [&] { TypeMore("x"); Close(); }, {.name = "D3", .text = "D3", .open = 1}},
        {"the refusal put the committed name back to wait", [&] { Open(); }, {.row = 3, .rows = 4}},
        {"a close-up with no row acts after typing", [&] { Close(); Type("D1"); SetRowQuietly(-1, "D1"); Close(); },
         {.name = "D3", .text = "D3", .open = 0}},
        {"a group without elements keeps the name", [&] { ChooseGroup("E"); }, {.name = "D3", .group = "E"}},
    });
}

}  // namespace
}  // namespace pickerstrategytest
