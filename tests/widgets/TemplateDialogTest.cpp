/*
 * Tests the path from dialog templates to working Qt dialogs: unit conversion, the template data,
 * the controls built from it, and the behaviour of the finished dialog. Most tests construct a
 * CTemplateDialog by template number and reach its controls by id, since the constructor alone
 * already builds them. Template 30001 is defined here for cases that need exact, known controls,
 * and it also takes part in the loops over AllTemplates(). The later tests cover the up-down
 * button, modal and child runs, replacing a control, and handlers during filling and destruction.
 */
#include <gtest/gtest.h>

#include "res/DialogTemplate.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/CTemplateDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <set>

namespace {
// A template of this test file, registered the way every data file registers its own.
std::vector<DialogTemplate> TestTemplates()
{
    using K = CtlKind;
    // The order counts: the label with the mnemonic stands directly before edit 2001, which
    // becomes its buddy. The combo's strings are given as b, a so that sorting shows. The size of
    // 120 by 80 units makes a dialog of 240 by 160 pixels.
    return {{30001, 120, 80, ds::Modal, "Test", "宋体", 12, {
        {IDC_STATIC, K::Static, "名称(&N):", {4, 4, 40, 8}},
        {2001, K::Edit, "", {46, 2, 60, 12}},
        {2002, K::Static, "A && B", {4, 20, 40, 8}},
        {2003, K::Static, "x&&y", {4, 30, 40, 8}, cs::NoPrefix},
        {2004, K::ComboDropList, "", {4, 44, 60, 60}, cs::Sort, {"b", "a"}},
        {2005, K::CheckBox, "选(&C)", {70, 44, 40, 10}, cs::Disabled},
        {2006, K::Edit, "", {4, 60, 30, 12}, cs::Hidden | cs::Number},
        {IDOK, K::DefButton, "确定", {70, 60, 40, 14}, cs::Group},
    }}};
}
// Constructing this object at namespace scope does the registering, so 30001 can be found by the
// time the tests in this file run.
const TemplateRegistrar testTemplates(TestTemplates);

// Controls whose pixels are not just their rectangle's: combos keep their closed height,
// an aligned up-down and its buddy share the buddy's rectangle.
bool GeometryIsPlain(const DialogTemplate& t, size_t i)
{
    const CtlTemplate& c = t.controls[i];
    if (c.kind == CtlKind::ComboDropDown || c.kind == CtlKind::ComboDropList || c.kind == CtlKind::Spin)
        return false;
    // Looks one control ahead, because an aligned up-down takes its room from the control listed
    // just before it. The bound is tested first, so the last control is never read past.
    return !(i + 1 < t.controls.size() && t.controls[i + 1].kind == CtlKind::Spin &&
             (t.controls[i + 1].style & (cs::AlignRight | cs::AlignLeft)));
}
} // namespace

TEST(DialogUnits, TwoPixelsPerUnit)
{
    EXPECT_EQ(DluToPixels(0), 0);
    EXPECT_EQ(DluToPixels(153), 306);
    // The last two numbers of a DlgRect are width and height, not right and bottom: 145 by 8 units
    // become 290 by 16 pixels.
    EXPECT_EQ(DluToPixels(DlgRect{4, 2, 145, 8}), QRect(8, 4, 290, 16));
    // 12 points give 16-pixel characters: 8 pixels per unit of height in 8 units, 2 per unit.
    EXPECT_EQ(DialogFont("宋体", 12).pixelSize(), 16);
    EXPECT_FALSE(QFontInfo(DialogFont()).family().isEmpty());
    // A Chinese character is 16 pixels wide: two single-byte cells of 4 units each.
    EXPECT_EQ(QFontMetrics(DialogFont()).horizontalAdvance(QString::fromUtf8("宋")), 16);
}

TEST(TemplateData, NumbersAndControlIdsAreUnique)
{
    std::set<int> numbers;
    for (const DialogTemplate* t : AllTemplates()) {
        EXPECT_TRUE(numbers.insert(t->number).second) << "template " << t->number << " twice";
        EXPECT_GT(t->cx, 0) << t->number;
        EXPECT_GT(t->cy, 0) << t->number;
        std::set<int> ids;
        for (const auto& c : t->controls) {
            // Several controls of a template may share IDC_STATIC, so it is exempt here. For every
            // other id a duplicate would make the lookup by id ambiguous.
            if (c.id != IDC_STATIC)
                EXPECT_TRUE(ids.insert(c.id).second) << "control " << c.id << " twice in " << t->number;
        }
    }
    for (int n : {100, 150, 154, 155, 158, 159, 204, 225})
        EXPECT_TRUE(numbers.count(n)) << n;
}

TEST(TemplateBuilder, EveryTemplateGivesNamedControlsAtTheirRectangles)
{
    for (const DialogTemplate* t : AllTemplates()) {
        CTemplateDialog dlg(t->number);
        SCOPED_TRACE(t->number);
        EXPECT_EQ(dlg.objectName(), QString::number(t->number));
        EXPECT_EQ(dlg.size(), QSize(DluToPixels(t->cx), DluToPixels(t->cy)));
        EXPECT_EQ(dlg.windowTitle(), QString::fromStdString(t->caption));
        for (size_t i = 0; i < t->controls.size(); ++i) {
            const CtlTemplate& c = t->controls[i];
            if (c.id == IDC_STATIC)
                continue;
            QWidget* w = dlg.GetDlgItem(c.id);
            ASSERT_NE(w, nullptr) << c.id;
            EXPECT_EQ(w->isEnabled(), !(c.style & cs::Disabled)) << c.id;
            // isHidden() and not isVisible(): the dialog is never shown, so isVisible() would be
            // false for all controls, while isHidden() is true just for those hidden explicitly.
            EXPECT_EQ(w->isHidden(), bool(c.style & cs::Hidden)) << c.id;
            if (GeometryIsPlain(*t, i))
                EXPECT_EQ(w->geometry(), DluToPixels(c.rc)) << c.id;
        }
    }
}

TEST(TemplateBuilder, DeviceDialogControlsAreOfTheirKinds)
{
    CTemplateDialog dlg(154);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("新建与选择设备"));
    ASSERT_NE(dlg.Combo(1116), nullptr);
    EXPECT_FALSE(dlg.Combo(1116)->isEditable());
    ASSERT_NE(dlg.Button(1001), nullptr);
    EXPECT_EQ(dlg.Button(1001)->text(), QString::fromUtf8("参数设置"));
    EXPECT_EQ(dlg.Button(1141)->text(), QString::fromUtf8("参数设置"));
    EXPECT_EQ(dlg.Radio(1164)->text(), "RS232");
    EXPECT_EQ(dlg.Radio(1165)->text(), "RS485");
    EXPECT_TRUE(dlg.Button(IDOK)->isDefault());
    EXPECT_EQ(dlg.Button(IDCANCEL)->text(), QString::fromUtf8("取消"));
    bool portBox = false;
    // The box is searched for by its title among all group boxes, so neither its id nor its place
    // in the template matters.
    for (auto* g : dlg.findChildren<QGroupBox*>())
        portBox |= g->title() == QString::fromUtf8("默认通讯口 ( 文本 <-> PLC )");
    EXPECT_TRUE(portBox);
    // The closed combo is no taller than its box; its list takes the rest.
    EXPECT_LE(dlg.Combo(1116)->height(), DluToPixels(14));
}

TEST(TemplateBuilder, ProgressTemplateHasItsSizeStyleAndControls)
{
    const DialogTemplate* t = FindTemplate(204);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cx, 153);
    EXPECT_EQ(t->cy, 25);
    // Compared as a whole, so an extra style flag fails as well as a missing one.
    EXPECT_EQ(t->style, ds::Popup | ds::Caption | ds::Visible | ds::Center | ds::SetForeground);
    CTemplateDialog dlg(204);
    ASSERT_NE(dlg.Static(1191), nullptr);
    ASSERT_NE(dlg.Progress(1186), nullptr);
    EXPECT_EQ(dlg.Static(1191)->geometry(), QRect(8, 4, 290, 16));
    EXPECT_EQ(dlg.Progress(1186)->geometry(), QRect(0, 24, 306, 22));
}

TEST(TemplateBuilder, MnemonicsAndPlainAmpersands)
{
    CTemplateDialog dlg(30001);
    // A control with IDC_STATIC gets no object name, so the label can only be found by its text.
    QList<QLabel*> labels;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->objectName().isEmpty() && l->text().startsWith(QString::fromUtf8("名称")))
            labels << l;
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->buddy(), dlg.Edit(2001)); // "&N" moves to the edit after the label
    // Without a mnemonic the doubled ampersand is reduced to one in the stored text. NoPrefix on
    // 2003 turns that off, and the check box keeps its "&C" because Qt handles the mnemonic there
    // itself.
    EXPECT_EQ(dlg.Static(2002)->text(), "A & B");
    EXPECT_EQ(dlg.Static(2003)->text(), "x&&y"); // shown as it stands
    EXPECT_EQ(dlg.Check(2005)->text(), QString::fromUtf8("选(&C)"));
}

TEST(TemplateBuilder, NumberEditTakesDigitsOnly)
{
    CTemplateDialog dlg(30001);
    QLineEdit* e = dlg.Edit(2006);
    ASSERT_NE(e, nullptr);
    // The letter and the minus sign are refused one by one and typing goes on after them, which
    // leaves 123.
    QTest::keyClicks(e, "12a-3");
    EXPECT_EQ(e->text(), "123");
    EXPECT_EQ(dlg.GetDlgItemInt(2006), 123);
    // Starts as true, so the false below proves that the call wrote it. Text that is no number
    // gives 0, which only this flag tells from a real 0.
    bool ok = true;
    dlg.SetDlgItemText(2001, "x1");
    EXPECT_EQ(dlg.GetDlgItemInt(2001, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(TemplateBuilder, SortedComboKeepsOrder)
{
    CTemplateDialog dlg(30001);
    QComboBox* c = dlg.Combo(2004);
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(0), "a");
    // The list is a, b at this point: "ab" goes between them at 1, then "c" lands at the end at 3.
    // The returned index is the sorted place, not the count.
    EXPECT_EQ(dlg.ComboAddString(2004, "ab"), 1);
    EXPECT_EQ(dlg.ComboAddString(2004, "c"), 3);
    // A plain QComboBox selects the first item it receives when empty. Here filling must leave
    // nothing selected.
    EXPECT_EQ(c->currentIndex(), -1);
    // An unsorted combo appends.
    CTemplateDialog dev(154);
    EXPECT_EQ(dev.ComboAddString(1116, "Z"), 0);
    EXPECT_EQ(dev.ComboAddString(1116, "A"), 1);
}

TEST(TemplateBuilder, RadioGroupsAreApart)
{
    CTemplateDialog dlg(155);
    EXPECT_EQ(dlg.GetRadioIndex(1112), -1);
    // A group is named by its first button, and the index counts positions within the group, not
    // ids: index 2 of group 1112 is button 1019, and index 1 of group 1113 is 1026.
    dlg.SetRadioIndex(1112, 2);
    dlg.SetRadioIndex(1113, 1);
    dlg.SetRadioIndex(1044, 0);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(1019));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(1026));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(1044));
    EXPECT_EQ(dlg.GetRadioIndex(1114), -1); // a group of its own, untouched
    // A click checks within its own group only.
    dlg.show();
    QTest::mouseClick(dlg.Radio(1022), Qt::LeftButton);
    EXPECT_EQ(dlg.GetRadioIndex(1112), 5);
    EXPECT_FALSE(dlg.IsDlgButtonChecked(1019));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(1026));
    // Takes the first and last id of the range and then the button to check, here the last one
    // itself.
    dlg.CheckRadioButton(1044, 1111, 1111);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1044, 1111), 1111);
    // Qt does not let the checked button of an exclusive group be unchecked by a plain
    // setChecked(false), so clearing a group needs care. Both ways are covered: index -1 here and
    // CheckDlgButton with false below.
    dlg.SetRadioIndex(1112, -1);
    EXPECT_EQ(dlg.GetRadioIndex(1112), -1);
    dlg.CheckDlgButton(1026, false);
    EXPECT_EQ(dlg.GetRadioIndex(1113), -1);
}

TEST(SpinButton, StepsItsBuddyWithinTheRange)
{
    CTemplateDialog dlg(158);
    CSpinButtonCtrl* spin = dlg.Spin(1037);
    QLineEdit* edit = dlg.Edit(1133);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetBuddy(), edit);
    // Aligned inside the edit's right edge.
    EXPECT_EQ(spin->geometry().right(), DluToPixels(DlgRect{52, 10, 60, 12}).right());
    // QRect::right() is left + width - 1, hence the + 1. The edit was narrowed so that the two
    // touch without overlapping.
    EXPECT_EQ(edit->geometry().right() + 1, spin->geometry().left());

    spin->SetRange(1, 65535);
    spin->SetPos(65534);
    EXPECT_EQ(edit->text(), "65534");
    int changes = 0;
    // QLineEdit emits textChanged only for a real change, so of the two steps from 65534 just the
    // first is counted; the second is held at the top of the range.
    QObject::connect(edit, &QLineEdit::textChanged, [&] { ++changes; });
    spin->Step(+1);
    spin->Step(+1); // at the top: nothing changes
    EXPECT_EQ(edit->text(), "65535");
    EXPECT_EQ(changes, 1);
    // The position is read from the buddy's text.
    edit->setText("7");
    spin->Step(-1);
    EXPECT_EQ(edit->text(), "6");
    // A refused step keeps the text.
    auto refuse = QObject::connect(spin, &CSpinButtonCtrl::deltaPos, [](int, int delta, bool* cancel) { *cancel = delta < 0; });
    spin->Step(-1);
    EXPECT_EQ(edit->text(), "6");
    QObject::disconnect(refuse);
    // The arrow keys in the edit step too.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "7");
    // An inverted range: the up arrow lowers the number.
    spin->SetRange(10, 0);
    spin->SetPos(5);
    spin->Step(+1);
    EXPECT_EQ(spin->GetPos(), 4);
}

TEST(SpinButton, ThousandsSeparatorsUnlessAsked)
{
    CSpinButtonCtrl spin;
    QLineEdit edit;
    spin.SetBuddy(&edit);
    // The second argument asks for the separators. GetPos() must read "12,345" back as 12345,
    // since the position comes from the buddy's text.
    spin.SetBuddyInt(true, true);
    spin.SetRange(0, 100000);
    spin.SetPos(12345);
    EXPECT_EQ(edit.text(), "12,345");
    EXPECT_EQ(spin.GetPos(), 12345);
    spin.SetBuddyInt(true, false);
    // The position is set again so that the text is written in the new form.
    spin.SetPos(12345);
    EXPECT_EQ(edit.text(), "12345");
}

namespace {
// Counts the calls of the dialog's hooks. OnOK() of the base is what closes the dialog, so leaving
// that call out while refuseOk is set keeps it open.
class RecordingDialog : public CTemplateDialog {
public:
    using CTemplateDialog::CTemplateDialog;
    int inits = 0, oks = 0, cancels = 0;
    bool refuseOk = false;

protected:
    bool OnInitDialog() override { ++inits; SetDlgItemText(1052, "init"); return true; }
    void OnOK() override
    {
        ++oks;
        if (!refuseOk)
            CTemplateDialog::OnOK();
    }
    void OnCancel() override { ++cancels; CTemplateDialog::OnCancel(); }
};
} // namespace

TEST(TemplateDialog, ModalRunEndsThroughItsButtonsAndKeys)
{
    RecordingDialog dlg(150);
    // Queued before DoModal(), which blocks in its own event loop until the dialog ends; the
    // lambda runs inside that loop. If it did not close the dialog, the test would hang.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_EQ(dlg.GetDlgItemText(1052), "init");
        dlg.refuseOk = true;
        QTest::mouseClick(dlg.Button(IDOK), Qt::LeftButton); // stays open
        EXPECT_TRUE(dlg.isVisible());
        dlg.refuseOk = false;
        QTest::keyClick(&dlg, Qt::Key_Return); // the default button
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.inits, 1);
    // The refused click counts too: one for the mouse, one for the Return key.
    EXPECT_EQ(dlg.oks, 2);

    // Runs the same object a second time, to show that it can be reopened and that OnInitDialog()
    // is not called again.
    QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_EQ(dlg.inits, 1); // once per object
}

TEST(TemplateDialog, ChildDialogLivesInsideItsParent)
{
    QWidget host;
    host.resize(600, 400);
    RecordingDialog page(155, &host, CTemplateDialog::Mode::Child);
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.parentWidget(), &host);
    EXPECT_TRUE(page.Create());
    host.show();
    EXPECT_TRUE(page.isVisible());
    // Escape and Enter do not close a page.
    QTest::keyClick(&page, Qt::Key_Escape);
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(host.findChild<QWidget*>("155"), &page);
    // The template's size applies at first, 220 by 138 units, but it is not fixed: the parent may
    // resize the page afterwards.
    EXPECT_EQ(page.size(), QSize(440, 276));
    page.setGeometry(0, 0, 600, 100); // the parent lays its pages out
    EXPECT_EQ(page.size(), QSize(600, 100));
}

TEST(TemplateDialog, UnknownTemplateGivesAnEmptyNamedDialog)
{
    CTemplateDialog dlg(29999);
    EXPECT_EQ(dlg.objectName(), "29999");
    EXPECT_EQ(dlg.Template(), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(1), nullptr);
    EXPECT_EQ(dlg.Edit(1), nullptr);
    // The constructor cannot report a missing template, so Create() does. Until then the typed
    // getters return null, and the text calls accept an id that has no control.
    EXPECT_FALSE(dlg.Create());
    dlg.SetDlgItemText(5, "x"); // no control: nothing happens
    EXPECT_EQ(dlg.GetDlgItemText(5), "");
}

TEST(TemplateDialog, SubclassTakesThePlaceOfAControl)
{
    CTemplateDialog dlg(158);
    // Read before the exchange, because the old edit is no longer the control of that id
    // afterwards.
    const QRect where = dlg.Edit(1133)->geometry();
    auto* mine = dlg.Subclass(1133, new QLineEdit);
    EXPECT_EQ(dlg.GetDlgItem(1133), mine);
    EXPECT_EQ(mine->geometry(), where);
    // The up-down must follow to the new edit, or its steps would still go to the replaced one.
    EXPECT_EQ(dlg.Spin(1037)->GetBuddy(), mine);
    // Exactly one widget may carry the name: the new one is a child of the dialog and the old one
    // no longer answers to it.
    EXPECT_EQ(dlg.findChildren<QWidget*>("1133").size(), 1);
}

// A change handler that throws ends in a warning, not in the end of the program.
TEST(TemplateDialogHandlers, AnExceptionStaysInsideTheHandler)
{
    CTemplateDialog dlg(150);
    int runs = 0;
    dlg.OnEditChange(1052, [&runs] {
        // Counted before the throw, so runs shows each call. The second setText() proves that the
        // handler stays connected after an exception.
        ++runs;
        throw std::out_of_range("invalid vector<T> subscript");
    });
    dlg.Edit(1052)->setText("a");
    dlg.Edit(1052)->setText("b");
    EXPECT_EQ(runs, 2);
    {
        // Handlers are withheld for the lifetime of this object, so the inner block ends the
        // filling.
        CTemplateDialog::FillingGuard filling(&dlg);
        dlg.Edit(1052)->setText("c");
    }
    EXPECT_EQ(runs, 2);  // withheld while the dialog fills itself
}

namespace {

// Taken apart with its list still open, a dialog hears nothing more from its controls: neither a
// handler registered through the base nor a connection of the dialog's own.
TEST(TemplateDialogLifetime, NoHandlerRunsWhileTheDialogIsDestroyed)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    auto* dlg = new CTemplateDialog(30001, &host, CTemplateDialog::Mode::Child);
    dlg->Create();
    auto* combo = dlg->Item<CComboBox>(2004);
    ASSERT_NE(combo, nullptr);
    int handled = 0;
    dlg->OnSelChange(2004, [&handled] { ++handled; });
    // Qt drops a connection with dlg as its context only in QObject's destructor, after QWidget's
    // has deleted the children. A list closing in between would still reach this lambda unless the
    // dialog cuts its controls off earlier. The next connection covers the same moment with the
    // handler context as receiver.
    QObject::connect(combo, &CComboBox::closeUp, dlg, [&handled] { ++handled; });
    QObject::connect(combo, &CComboBox::closeUp, dlg->HandlerContext(), [&handled] { ++handled; });
    combo->showPopup();
    // The list must really be open, otherwise nothing would close during the delete and the count
    // of 0 would prove nothing.
    ASSERT_TRUE(combo->IsDroppedDown());
    delete dlg;
    EXPECT_EQ(handled, 0);
}

}  // namespace

// A box whose list was never opened makes none when it is hidden: every page hides all its boxes.
TEST(ComboBox, HidingABoxThatNeverOpenedMakesNoList)
{
    QWidget window;
    auto* combo = new CComboBox(&window);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    window.show();
    window.hide();
    combo->hidePopup();
    // Searched with findChild() because QComboBox::view() would itself create the list that must
    // not exist.
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);
}
