/*
 * Drives the global-button dialog through its real controls and checks the edited buttons, the
 * shown texts, the messages and the project bytes. A test usually builds records with Make, hands
 * them to Open, acts on controls by id, and reads the dialog's working list back through B. Edits
 * stay in that list until accept() copies them to the document, so tests compare both sides of OK
 * and Cancel. Saved bytes are compared with a snapshot taken before the edit. The document, the
 * collected messages and the prepared answers are shared state from the base fixture, which is why
 * some tests clear the messages halfway.
 */
#include "GlobalButtonFixture.h"
#include "common/DocFields.h"

#include "common/ProjectBuilder.h"
#include "model/CLampElement.h"
#include "model/CTextElement.h"
#include "tables/CGlobalButtonDlg.h"
#include "tables/CGlobalKeyDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <climits>
#include <memory>

namespace tablestest {
namespace {

// Control ids as the dialog's lookup functions take them. Ids that appear as bare numbers further
// down are mostly radios and spins: 1025, 1026, 1027, 1044 and 1045 choose the function, 1017,
// 1018, 1019 and 1022 the coil action.
constexpr int kKey = 1021, kType = 1088, kGroup = 1089, kElement = 1211, kFormat = 1092, kLevel = 1207, kEncrypt = 1024,
              kBox = 1042, kParameter = 1000, kStep = 1206, kLimit = 1005, kStation = 1002, kTarget = 1003, kCount = 1070,
              kAdd = 1142, kDelete = 1143;
// The flag byte: the function in bits 2..4, the coil action in bits 5..6.
enum : std::uint8_t { JUMP = 0x00, COIL = 0x04, SETREG = 0x08, INC = 0x0C, DEC = 0x10, ON = 0x00, OFF = 0x20, TOGGLE = 0x40 };
// The values serve both as the stored numberFormat and as the row of the format list, so their
// order must match that list.
enum Format { HEX, UNS, SGN };

// Labels are compared as GBK bytes, the form the record holds. Width 0 is a bit element; a width
// other than 0 or 16 gets the 32-bit label.
std::string TypeText(int width)
{
    return Gbk(width == 0 ? "位元件" : width == 16 ? "16位字元件" : "32位字元件");
}

// Builds a record that is consistent in itself: the label follows from the width. The defaults
// differ from those of a button added in the dialog (parameter 100 here, 65535 there), so a test
// can tell whether a value was reset. Port, options and password level keep whatever GlobalButton
// starts with.
GlobalButton Make(std::uint8_t flags, const std::string& group, const std::string& element, int width, int format = UNS,
                  int key = 22)
{
    GlobalButton b;
    b.flags = flags;
    b.station = 1;
    b.registerCount = 1;
    b.targetScreen = 1;
    b.groupName = group;
    b.elementName = element;
    b.typeText = TypeText(width);
    b.width = width;
    b.numberFormat = std::uint8_t(format);
    b.parameter = 100;
    b.step = 1;
    b.limit = 0;
    b.keyCode = key;
    return b;
}

class GlobalButtons : public TablesFixture {
protected:
    // Replaces the document's buttons before the dialog is built, so it starts from them. A second
    // call in the same test destroys the previous dialog, and references obtained from Open or B
    // before it must not be used afterwards.
    CGlobalButtonDlg& Open(const std::vector<GlobalButton>& buttons = {})
    {
        Fields(doc).m_globalButtons = buttons;
        dlg = std::make_unique<CGlobalButtonDlg>(&doc);
        dlg->show();
        return *dlg;
    }
    // "添加" with the key `key` chosen in the key choice (its first key when empty).
    void Add(const QString& key = {})
    {
        QObject watch;
        // The answer has to be registered before the click, because the click does not return
        // until the modal key choice is closed. The key text must match a row exactly: findText
        // gives -1 otherwise, and that would clear the selection.
        WhenShown<CGlobalKeyDlg>(&watch, [key](CGlobalKeyDlg* keys) {
            if (!key.isEmpty())
                keys->Combo(1021)->setCurrentIndex(keys->Combo(1021)->findText(key));
            keys->accept();
        });
        dlg->Button(kAdd)->click();
    }
    QLineEdit* Edit(int id) const { return dlg->Edit(id); }
    QComboBox* Combo(int id) const { return dlg->Combo(id); }
    QString Text(int id) const { return dlg->GetDlgItemText(id); }
    // isHidden() tells whether the control itself was hidden, whatever the state of its parents,
    // which is what a change of layout sets.
    bool Shown(int id) const { return !dlg->GetDlgItem(id)->isHidden(); }
    bool Enabled(int id) const { return dlg->GetDlgItem(id)->isEnabled(); }
    void Radio(int id) const { Click(dlg->Radio(id)); }
    // Returns a reference into the dialog's working list, not into the document. Adding or
    // deleting a button can invalidate it, and at() throws when there is no button i, for example
    // in an empty dialog.
    GlobalButton& B(size_t i = 0) const { return dlg->m_buttons.at(i); }

    std::unique_ptr<CGlobalButtonDlg> dlg;
};

// --- the list of buttons ----------------------------------------------------------------

TEST_F(GlobalButtons, WithoutButtonsTheBoxIsDisabledInTheSetCoilLayout)
{
    Open();
    EXPECT_EQ(dlg->objectName(), "221");
    // -1 means no button is selected; the controls then show defaults that belong to no record.
    EXPECT_EQ(dlg->m_nCur, -1);
    for (int id : {kStation, kType, kGroup, kElement, 1017, 1025, 1027, 1223, 1222, kEncrypt, kLevel})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kAdd));
    EXPECT_EQ(Text(kBox), "线圈");
    EXPECT_EQ(Text(kStation), "1");
    EXPECT_TRUE(dlg->Radio(1026)->isChecked());
    EXPECT_TRUE(dlg->Radio(1017)->isChecked());
    EXPECT_TRUE(Shown(1017));
    EXPECT_FALSE(Shown(kTarget));
    EXPECT_FALSE(Shown(kParameter));

    // Qt ignores click() on a disabled button, so the message also proves that Delete stays
    // enabled with an empty list.
    dlg->Button(kDelete)->click();
    EXPECT_EQ(LastMessage(), LoadStr(61293));
    EXPECT_EQ(messages.size(), 1u);  // no question

    // Stray notifications without a button reach nothing.
    Radio(1027);
    // The parameter edit is hidden in this layout, yet its notification still arrives. The
    // handlers have to check for a selected button before they write, or they would index an empty
    // list.
    Type(Edit(kParameter), "5");
    Type(Edit(kStation), "7");
    Choose(Combo(kFormat), 2);
    EXPECT_TRUE(dlg->m_buttons.empty());
}

TEST_F(GlobalButtons, AnAddedButtonSetsTheFirstBitElementAndIsSavedAfterOk)
{
    // Set before the snapshot, so that the port setting is part of both byte strings and only the
    // button section can differ.
    Fields(doc).m_nDefaultPort = 1;
    const std::string before = Saved();
    Open();
    Add();
    ASSERT_EQ(dlg->m_buttons.size(), 1u);
    const GlobalButton& b = B();
    // COIL | ON is 0x04, because ON contributes no bits.
    EXPECT_EQ(b.flags, COIL | ON);
    EXPECT_EQ(b.options, 0);
    EXPECT_EQ(b.station, 1);
    EXPECT_EQ(b.registerCount, 1);
    EXPECT_EQ(b.targetScreen, 1);
    EXPECT_EQ(b.numberFormat, 1);
    EXPECT_EQ(b.parameter, 0xFFFF);
    EXPECT_EQ(b.keyCode, 22);
    EXPECT_EQ(b.port, 0);  // the document's RS485 is the button's port 0
    EXPECT_EQ(b.typeText, TypeText(0));
    EXPECT_EQ(b.groupName, "X");
    EXPECT_EQ(b.elementName, "X0");
    EXPECT_EQ(Combo(kKey)->currentText(), "'F1'键");
    EXPECT_TRUE(Enabled(kStation));
    EXPECT_TRUE(Enabled(1025));
    EXPECT_FALSE(Enabled(kLevel));
    EXPECT_EQ(Text(kElement), "X0");
    EXPECT_FALSE(doc.IsModified());  // the document is untouched until OK

    dlg->accept();
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(Fields(doc).m_globalButtons.size(), 1u);
    // head: flags 04, options 0, station 1, count 1, target 1, port 0, width 0, level 0, format 1,
    // key 22, address 0x10 of X0, bit 0, group X (0), the global-button byte 0; 32-bit values
    const std::string buttons = Bytes().U8(1).U8(0x04).U8(0).U8(1).U8(1).Le16(1).U8(0).U8(0).U8(0).U8(1).U8(22)
                                    .Le16(0x10).U8(0).U8(0).U8(0).Le32(0xFFFF).Le32(0).Le32(0).str();
    // The three 32-bit values at the end are parameter, step and limit. A 16-bit parameter of
    // 0xFFFF is written as 65535, not sign-extended to -1, and an added coil button has step and
    // limit 0.
    EXPECT_EQ(Saved(), WithSections(before, buttons, std::string(1, '\0')));
}

TEST_F(GlobalButtons, SixteenButtonsAreTheMost)
{
    std::vector<GlobalButton> full;
    for (int code = 0; code < 16; ++code)
        full.push_back(Make(COIL, "M", "M0", 0, UNS, code));
    Open(full);
    EXPECT_EQ(Combo(kKey)->count(), 16);
    bool opened = false;
    {
        // The watcher lives in this inner block and so goes away before `opened`, which the
        // callback captures by reference.
        QObject watch;
        WhenShown<CGlobalKeyDlg>(&watch, [&opened](CGlobalKeyDlg* keys) {
            opened = true;
            keys->reject();
        });
        dlg->Button(kAdd)->click();  // a modal key choice would run, and be answered, in here
        // Lets a key choice that was only queued appear too, so that `opened` staying false means
        // none was started.
        QApplication::processEvents();
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(dlg->findChildren<CGlobalKeyDlg*>().isEmpty());
    EXPECT_EQ(LastMessage(), LoadStr(61292));
    EXPECT_EQ(dlg->m_buttons.size(), 16u);

    // Fifteen: the sixteenth comes from the key choice, on a key no button has.
    full.pop_back();
    Open(full);
    Add();
    ASSERT_EQ(dlg->m_buttons.size(), 16u);
    // Codes 0 to 14 are taken. The key choice, accepted as it opens, offers 22 first, the same key
    // an empty project gets. The new button goes to the end of the list, index 15, and becomes the
    // selected one.
    EXPECT_EQ(B(15).keyCode, 22);
    EXPECT_EQ(Combo(kKey)->currentIndex(), 15);
    EXPECT_EQ(dlg->m_nCur, 15);
}

TEST_F(GlobalButtons, ACancelledKeyChoiceAddsNothing)
{
    Open();
    QObject watch;
    WhenShown<CGlobalKeyDlg>(&watch, [](CGlobalKeyDlg* keys) { keys->reject(); });
    dlg->Button(kAdd)->click();
    EXPECT_TRUE(dlg->m_buttons.empty());
    EXPECT_EQ(Combo(kKey)->count(), 0);
}

TEST_F(GlobalButtons, DeleteAsksAndSelectsTheNextButton)
{
    Open({Make(COIL, "M", "M0", 0, UNS, 22), Make(SETREG, "D", "D1", 16, UNS, 16), Make(INC, "D", "D2", 16, UNS, 10)});
    Choose(Combo(kKey), 2);
    EXPECT_EQ(Text(kBox), "递增");

    // Holds a single No for the next question. The later clicks prepare no answer and are expected
    // to delete.
    answers = {QMessageBox::No};
    dlg->Button(kDelete)->click();
    EXPECT_EQ(LastMessage(), LoadStr(61297));
    EXPECT_EQ(dlg->m_buttons.size(), 3u);

    // The last of three: the new last is chosen.
    dlg->Button(kDelete)->click();
    // The selection keeps its index where it can: deleting index 2 of three leaves indexes 0 and
    // 1, so 1 is chosen. Deleting index 0 later keeps 0, which then names the following button.
    ASSERT_EQ(dlg->m_buttons.size(), 2u);
    EXPECT_EQ(dlg->m_nCur, 1);
    EXPECT_EQ(Combo(kKey)->currentText(), "'F2'键");
    EXPECT_EQ(Text(kBox), "寄存器");

    // The first: the one after it moves up.
    Choose(Combo(kKey), 0);
    dlg->Button(kDelete)->click();
    ASSERT_EQ(dlg->m_buttons.size(), 1u);
    EXPECT_EQ(dlg->m_nCur, 0);
    EXPECT_EQ(B().keyCode, 16);

    // The only one: the empty, disabled box.
    dlg->Button(kDelete)->click();
    EXPECT_TRUE(dlg->m_buttons.empty());
    EXPECT_EQ(dlg->m_nCur, -1);
    EXPECT_FALSE(Enabled(kStation));
    EXPECT_EQ(Text(kBox), "线圈");
    // Cleared so that the text checked next can only come from this click.
    messages.clear();
    dlg->Button(kDelete)->click();
    EXPECT_EQ(LastMessage(), LoadStr(61293));
}

TEST_F(GlobalButtons, CancelLeavesTheProjectAsItWas)
{
    // The button is in the document before the snapshot, so the bytes after Cancel can be compared
    // with it directly.
    const GlobalButton kept = Make(SETREG, "D", "D5", 16);
    Fields(doc).m_globalButtons = {kept};
    const std::string before = Saved();
    Open({kept});
    // Three kinds of change, a value, a radio and an added button, so that Cancel has to discard
    // edits to a record as well as growth of the list.
    Type(Edit(kParameter), "7");
    Radio(1222);
    Add("'5'键");
    EXPECT_EQ(dlg->m_buttons.size(), 2u);
    dlg->reject();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(Fields(doc).m_globalButtons.size(), 1u);
    EXPECT_EQ(Fields(doc).m_globalButtons[0].parameter, 100);
    EXPECT_EQ(Saved(), before);

    // OK without a change does not mark the project either.
    Open({kept});
    dlg->accept();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(GlobalButtons, AnEditedButtonIsSavedAfterOk)
{
    const std::string before = Saved();
    Open({Make(SETREG, "D", "D5", 16, UNS, 3)});
    // The format comes first: under UNS the letters of "abcd" would be refused and the parameter
    // would stay 100.
    Choose(Combo(kFormat), HEX);
    Type(Edit(kParameter), "abcd");
    EXPECT_EQ(Text(kParameter), "ABCD");
    Type(Edit(kCount), "2");  // D6 follows D5
    Radio(1222);
    Type(Edit(kStation), "0");  // D has coil commands: set register may address station 0
    dlg->accept();
    EXPECT_TRUE(doc.IsModified());
    // flags 08, options 0, station 0, count 2, target 1, port 1, width 16, level 0, HEX, key 3,
    // address 5, bit 0, group D (2), byte 0; two registers: 32-bit values
    const std::string buttons = Bytes().U8(1).U8(0x08).U8(0).U8(0).U8(2).Le16(1).U8(1).U8(16).U8(0).U8(0).U8(3)
                                    .Le16(5).U8(0).U8(2).U8(0).Le32(0xABCD).Le32(1).Le32(0).str();
    EXPECT_EQ(Saved(), WithSections(before, buttons, std::string(1, '\0')));
}

// A project the file cannot hold (a screen past its element count) has no saved bytes to
// compare: the OK of an edit marks it, and the comparison frees no emptied static text.
TEST_F(GlobalButtons, AnEditOnAProjectTheFileCannotHoldMarksIt)
{
    auto* empty = new CTextElement(false);
    std::vector<ElementRef> list = {{ELEM_TEXT, empty}};
    while (list.size() < 256)
        list.push_back({ELEM_LAMP, new CLampElement});
    ProjectBuilder(doc).Screen(1).Elements(list);
    // Checks the premise: with 256 elements on the screen the writer returns no bytes at all.
    // Without this, the test could pass by the ordinary byte comparison.
    ASSERT_TRUE(ProjectFileBytes(doc, 0, 1, false).empty());
    Open({Make(SETREG, "D", "D5", 16, UNS, 3)});
    Type(Edit(kParameter), "7");
    dlg->accept();
    EXPECT_EQ(Fields(doc).m_globalButtons.at(0).parameter, 7);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetCurrentElements(), list);
}

TEST_F(GlobalButtons, ListIndexesAreHeldWithinTheLists)
{
    // Format 7, level 9 and key 40 lie past the ends of their lists. Options 0x04 marks the button
    // as protected.
    GlobalButton odd = Make(SETREG, "D", "D5", 16, 7, 40);
    odd.passwordLevel = 9;
    odd.options = 0x04;
    Open({odd});
    EXPECT_EQ(Combo(kFormat)->currentIndex(), 2);
    EXPECT_EQ(Combo(kLevel)->currentIndex(), 2);
    EXPECT_EQ(Combo(kKey)->currentText(), "'↑'键");
    // What is saved stays as it was until it is edited.
    dlg->accept();
    // The limits apply only to the row shown. Writing them back on OK would alter a project that
    // the user merely opened.
    EXPECT_EQ(Fields(doc).m_globalButtons[0].numberFormat, 7);
    EXPECT_FALSE(doc.IsModified());
}

// --- function, coil action, protection --------------------------------------------------

TEST_F(GlobalButtons, UndecodableCodesKeepThePreviousRadios)
{
    // 0x14 is one function past DEC (0x10), and 0xA0 is one action past the 0x80 that radio 1022
    // writes, so neither part selects a radio. The second button therefore shows the radios of the
    // first.
    Open({Make(COIL | TOGGLE, "M", "M0", 0, UNS, 22), Make(0x14 | 0xA0, "M", "M1", 0, UNS, 16)});
    EXPECT_TRUE(dlg->Radio(1026)->isChecked());
    EXPECT_TRUE(dlg->Radio(1019)->isChecked());
    Choose(Combo(kKey), 1);
    EXPECT_EQ(dlg->m_nCur, 1);
    EXPECT_TRUE(dlg->Radio(1026)->isChecked());
    EXPECT_TRUE(dlg->Radio(1019)->isChecked());
    for (std::uint8_t action : {std::uint8_t(0xC0), std::uint8_t(0xE0)}) {
        // Starts from OFF rather than TOGGLE, which shows that the radio kept is the previous one
        // and not a fixed fallback.
        Open({Make(COIL | OFF, "M", "M0", 0, UNS, 22), Make(COIL | action, "M", "M1", 0, UNS, 16)});
        Choose(Combo(kKey), 1);
        EXPECT_TRUE(dlg->Radio(1018)->isChecked()) << int(action);
    }
}

TEST_F(GlobalButtons, ACoilActionReplacesItsBits)
{
    Open({Make(COIL | OFF, "M", "M0", 0)});
    // The old action must be cleared before the new one is set: 0x24 becomes 0x44, whereas merely
    // or-ing TOGGLE in would give 0x64. The function bits, 0x04, stay.
    Radio(1019);
    EXPECT_EQ(B().flags, COIL | TOGGLE);
    Radio(1022);
    EXPECT_EQ(B().flags, COIL | 0x80);
    Radio(1017);
    EXPECT_EQ(B().flags, COIL | ON);
}

TEST_F(GlobalButtons, FunctionsShowTheirControlsAndSetTheirDefaults)
{
    // A password has to exist before the protection box is clicked, otherwise the click is refused
    // and the later reset of the protection would prove nothing.
    Fields(doc).m_passwords = {{1, 1, "1234"}};
    Open();
    Add();
    // Station 9 and the protection are set only to be lost: choosing another function starts the
    // record again with station 1 and no protection.
    Type(Edit(kStation), "9");
    Click(dlg->Check(kEncrypt));
    ASSERT_TRUE(B().IsEncrypted());

    Radio(1027);  // set register
    EXPECT_EQ(Text(kBox), "寄存器");
    // 0x1C masks bits 2 to 4, the function alone.
    EXPECT_EQ(B().flags & 0x1C, SETREG);
    EXPECT_EQ(B().width, 16);
    EXPECT_EQ(B().typeText, TypeText(16));
    EXPECT_EQ(B().groupName, "D");
    EXPECT_EQ(B().elementName, "D0");
    EXPECT_EQ(B().station, 1);
    EXPECT_EQ(B().parameter, 0xFFFF);
    EXPECT_EQ(Text(kParameter), "65535");
    EXPECT_EQ(Combo(kFormat)->currentIndex(), UNS);
    EXPECT_FALSE(B().IsEncrypted());
    EXPECT_FALSE(dlg->Check(kEncrypt)->isChecked());
    EXPECT_FALSE(Enabled(kLevel));
    for (int id : {kStation, kType, kGroup, kElement, kParameter, kFormat, kCount})
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : {1017, kTarget, kStep, kLimit, 1203})
        EXPECT_FALSE(Shown(id)) << id;

    // The limit defaults to the end of the range the function moves towards: 65535 for an
    // increment, 0 for a decrement. The step starts at 1.
    Radio(1044);  // increment
    EXPECT_EQ(Text(kBox), "递增");
    EXPECT_EQ(Text(kStep), "1");
    EXPECT_EQ(Text(kLimit), "65535");
    EXPECT_EQ(B().step, 1);
    EXPECT_EQ(B().limit, 0xFFFF);
    EXPECT_TRUE(Shown(kStep));
    EXPECT_FALSE(Shown(kParameter));

    Radio(1045);  // decrement
    EXPECT_EQ(Text(kLimit), "0");
    EXPECT_EQ(B().limit, 0);

    // Station 4 is the marker here. A real change of function would put it back to 1, so its
    // survival shows that clicking the current function resets nothing.
    Type(Edit(kStation), "4");
    Radio(1045);  // the function it has already: nothing changes
    EXPECT_EQ(B().station, 4);

    // A jump addresses no device element, so the width falls to 0 and the station, binding and
    // value controls give way to the target screen.
    Radio(1025);  // screen jump
    EXPECT_EQ(Text(kBox), "画面");
    EXPECT_EQ(B().flags & 0x1C, JUMP);
    EXPECT_EQ(B().width, 0);
    EXPECT_EQ(B().targetScreen, 1);
    EXPECT_TRUE(Shown(kTarget));
    for (int id : {kStation, kType, kGroup, kElement, 1017, kParameter, kFormat, kCount, kStep})
        EXPECT_FALSE(Shown(id)) << id;

    Radio(1026);  // set coil again: ON and the first bit element
    EXPECT_EQ(B().flags, COIL | ON);
    EXPECT_EQ(B().groupName, "X");
    EXPECT_EQ(B().elementName, "X0");
    EXPECT_EQ(B().typeText, TypeText(0));
}

TEST_F(GlobalButtons, ProtectionNeedsPasswords)
{
    Open({Make(SETREG, "D", "D5", 16)});
    // Without passwords the click is undone: the message appears, the box is unchecked again and
    // the record stays unprotected.
    Click(dlg->Check(kEncrypt));
    EXPECT_EQ(LastMessage(), LoadStr(61331));
    EXPECT_FALSE(dlg->Check(kEncrypt)->isChecked());
    EXPECT_FALSE(B().IsEncrypted());

    Fields(doc).m_passwords = {{1, 3, "0001"}};
    messages.clear();
    Click(dlg->Check(kEncrypt));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(B().IsEncrypted());
    EXPECT_TRUE(Enabled(kLevel));
    Choose(Combo(kLevel), 2);
    EXPECT_EQ(B().passwordLevel, 2);
    // setChecked() does not emit clicked(), so the signal the dialog reacts to is sent by hand.
    dlg->Check(kEncrypt)->setChecked(false);
    emit dlg->Check(kEncrypt)->clicked(false);
    EXPECT_FALSE(B().IsEncrypted());
    // The level goes back to 0 with the protection, so a level chosen earlier does not linger in
    // an unprotected button.
    EXPECT_EQ(B().passwordLevel, 0);
    EXPECT_FALSE(Enabled(kLevel));

    // Switching the protection off needs no passwords.
    GlobalButton guarded = Make(SETREG, "D", "D5", 16);
    guarded.options = 0x04;
    Fields(doc).m_passwords.clear();
    Open({guarded});
    dlg->Check(kEncrypt)->setChecked(false);
    emit dlg->Check(kEncrypt)->clicked(false);
    EXPECT_FALSE(B().IsEncrypted());
}

// --- station, target, binding -----------------------------------------------------------

TEST_F(GlobalButtons, StationZeroOnlyForWritesToGroupsWithCoilCommands)
{
    // Station 0 addresses all stations at once. It is accepted for a plain write (ON, action 0x60,
    // set register) to M or D, and refused for TOGGLE and INC, which need the present value first,
    // and for group X. The last two cases test the upper bound: 255 passes, 256 does not.
    struct Case {
        std::uint8_t flags;
        const char* group;
        const char* element;
        int width;
        const char* text;
        bool accepted;
    } cases[] = {
        {COIL | ON, "M", "M3", 0, "0", true},      {COIL | 0x60, "M", "M3", 0, "0", true},
        {COIL | TOGGLE, "M", "M3", 0, "0", false}, {COIL | ON, "X", "X3", 0, "0", false},
        {SETREG, "D", "D3", 16, "0", true},        {INC, "D", "D3", 16, "0", false},
        {COIL | ON, "M", "M3", 0, "255", true},    {COIL | ON, "M", "M3", 0, "256", false},
    };
    for (const Case& c : cases) {
        GlobalButton b = Make(c.flags, c.group, c.element, c.width);
        // 7 is none of the typed texts, so finding it afterwards, in the record and in the edit,
        // shows that the input was refused and the old value restored.
        b.station = 7;
        Open({b});
        messages.clear();
        Type(Edit(kStation), c.text);
        const std::string what = std::string(c.group) + " " + std::to_string(c.flags) + " " + c.text;
        EXPECT_EQ(B().station, c.accepted ? std::stoi(c.text) : 7) << what;
        EXPECT_EQ(Text(kStation), c.accepted ? QString(c.text) : QString("7")) << what;
        EXPECT_EQ(messages.empty(), c.accepted) << what;
        if (!c.accepted)
            EXPECT_EQ(LastMessage(), LoadStr(61241)) << what;
    }
}

TEST_F(GlobalButtons, StationZeroDoesNotSurviveAMoveToAGroupWithoutCoilCommands)
{
    GlobalButton b = Make(COIL | ON, "M", "M3", 0);
    b.station = 0;
    Open({b});
    // The binding changes under a station that was valid for M. X does not allow station 0, so it
    // becomes 1 without the user touching the station.
    ChooseText(Combo(kGroup), "X");
    EXPECT_EQ(B().groupName, "X");
    EXPECT_EQ(B().elementName, "X0");
    EXPECT_EQ(B().station, 1);
    EXPECT_EQ(Text(kStation), "1");

    // Toggling reads the coil first: all stations at once cannot answer.
    Open({b});
    Radio(1019);
    EXPECT_EQ(B().station, 1);
}

TEST_F(GlobalButtons, TargetScreenIsOneTo65535)
{
    Open({Make(JUMP, "", "", 0)});
    // 300 needs more than one byte, so a target cut to eight bits would show up as 44.
    Type(Edit(kTarget), "300");
    EXPECT_EQ(B().targetScreen, 300);
    for (const char* bad : {"0", "65536"}) {
        messages.clear();
        Type(Edit(kTarget), bad);
        EXPECT_EQ(LastMessage(), LoadStr(61237)) << bad;
        EXPECT_EQ(B().targetScreen, 300);
        EXPECT_EQ(Text(kTarget), "300");
    }
    Type(Edit(kTarget), "65535");
    EXPECT_EQ(B().targetScreen, 65535);
}

TEST_F(GlobalButtons, RegisterCountTwoNeedsTheNextRegister)
{
    // Two registers need a 16-bit element with a successor in its group. D5 has D6; D63 is the
    // last of 64 and has none; DL4 is already 32 bits wide; "nowhere" is not in the group at all.
    // Input that is not exactly 1 or 2 leaves the count at 1 and restores the text.
    struct Case {
        const char* group;
        const char* element;
        int width;
        const char* text;
        int stored;
    } cases[] = {
        {"D", "D5", 16, "2", 2},  {"D", "D63", 16, "2", 1}, {"DL", "DL4", 32, "2", 1}, {"D", "D5", 16, "3", 1},
        {"D", "D5", 16, "0", 1},  {"D", "D5", 16, "", 1},   {"D", "D5", 16, "1a", 1},  {"D", "nowhere", 16, "2", 1},
    };
    for (const Case& c : cases) {
        Open({Make(SETREG, c.group, c.element, c.width)});
        Type(Edit(kCount), c.text);
        const std::string what = std::string(c.element) + " " + c.text;
        EXPECT_EQ(B().registerCount, c.stored) << what;
        EXPECT_EQ(Text(kCount), QString::number(c.stored)) << what;
    }
}

TEST_F(GlobalButtons, TheCountChangesTheRange)
{
    GlobalButton b = Make(INC, "D", "D5", 16);
    // Two 16-bit registers hold a 32-bit value, which makes 70000 and 100000 valid to start with.
    b.registerCount = 2;
    b.parameter = 70000;
    b.step = 70001;
    b.limit = 100000;
    Open({b});
    EXPECT_EQ(Text(kParameter), "70000");
    // One register ends at 65535, so the three larger values are cut to that.
    Type(Edit(kCount), "1");
    EXPECT_EQ(Text(kParameter), "65535");
    EXPECT_EQ(Text(kStep), "65535");
    EXPECT_EQ(Text(kLimit), "65535");
    EXPECT_EQ(B().parameter, 0xFFFF);
    EXPECT_EQ(B().limit, 0xFFFF);
    Type(Edit(kCount), "2");
    // Going back to two registers does not bring back 100000. For an increment the limit moves to
    // the top of the new range, 4294967295, whose bit pattern reads as -1 in the signed field.
    EXPECT_EQ(Text(kLimit), "4294967295");
    EXPECT_EQ(B().limit, -1);
}

TEST_F(GlobalButtons, ATypeChangeBindsTheFirstGroupOfItsWidth)
{
    GlobalButton b = Make(INC, "D", "D5", 16);
    b.registerCount = 2;
    Open({b});
    // A register function offers just the two word widths; the bit type is not in the list.
    EXPECT_EQ(Combo(kType)->count(), 2);
    ChooseText(Combo(kType), "32位字元件");
    EXPECT_EQ(B().width, 32);
    EXPECT_EQ(B().typeText, TypeText(32));
    EXPECT_EQ(B().groupName, "DL");
    EXPECT_EQ(B().elementName, "DL0");
    // A 32-bit element fills the whole value by itself, so the count of 2 cannot stay.
    EXPECT_EQ(B().registerCount, 1);
    EXPECT_EQ(Text(kCount), "1");
    EXPECT_EQ(Text(kLimit), "4294967295");
    EXPECT_EQ(Combo(kGroup)->currentText(), "DL");
    EXPECT_EQ(Text(kElement), "DL0");
}

TEST_F(GlobalButtons, AGroupChangeTakesItsFirstElement)
{
    // Both groups are added before the dialog opens so that its list contains them. N has four
    // elements, E none.
    Fields(doc).m_addrGroups.push_back(modelfx::NumberedGroup("N", 16, 1, 4));
    Fields(doc).m_addrGroups.push_back(modelfx::NumberedGroup("E", 16, 1, 0));
    GlobalButton b = Make(SETREG, "D", "D5", 16);
    b.registerCount = 2;
    Open({b});
    EXPECT_EQ(Combo(kGroup)->currentText(), "D");
    ChooseText(Combo(kGroup), "N");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(B().groupName, "N");
    EXPECT_EQ(B().elementName, "N0");
    // The count falls back to 1 with the new binding, although N0 does have a successor.
    EXPECT_EQ(B().registerCount, 1);

    // A group without elements binds no element.
    ChooseText(Combo(kGroup), "E");
    EXPECT_EQ(B().groupName, "E");
    EXPECT_EQ(B().elementName, "");
    EXPECT_EQ(Combo(kElement)->count(), 0);

    // The NF5 library warns about N and S, and the choice stands.
    Fields(doc).m_strDllName = "NF5-232.dll";
    // The library name is set while the dialog is open, so it has to be looked up when the group
    // changes, not once at the start.
    ChooseText(Combo(kGroup), "N");
    EXPECT_EQ(LastMessage(), LoadStr(61405));
    EXPECT_EQ(B().groupName, "N");
}

TEST_F(GlobalButtons, ATypedElementNameIsTakenWhenTheListCloses)
{
    Open({Make(SETREG, "D", "D5", 16)});
    auto* box = dlg->Item<CComboBox>(kElement);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "D7");
    // Typing opens the list and moves it to the matching row, and m_strElement follows along. The
    // record is checked after hidePopup(), where the name is taken.
    EXPECT_TRUE(box->IsDroppedDown());
    EXPECT_EQ(box->currentIndex(), 7);
    EXPECT_EQ(dlg->m_strElement, "D7");
    box->hidePopup();
    EXPECT_EQ(B().elementName, "D7");
    // A closed box holds only the bound element; its 64 rows are filled in when it opens.
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(Text(kElement), "D7");

    // A prefix names nothing: the element stays.
    box->lineEdit()->selectAll();
    // "D1" alone would name an element, but the whole text "D1x" does not, so the part that
    // matches must not be taken.
    QTest::keyClicks(box->lineEdit(), "D1x");
    box->hidePopup();
    EXPECT_EQ(B().elementName, "D7");

    // A row chosen from the opened list.
    box->showPopup();
    EXPECT_EQ(box->count(), 64);
    EXPECT_EQ(box->currentIndex(), 7);
    // Setting the row in code does not emit activated(), so the signal a user's choice would send
    // follows by hand.
    box->setCurrentIndex(12);
    box->hidePopup();
    emit box->activated(12);
    EXPECT_EQ(B().elementName, "D12");
    EXPECT_EQ(box->count(), 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(GlobalButtons, ATypedNameTakenAtTheCloseUpIsTheNameShown)
{
    Open({Make(SETREG, "D", "D5", 16)});
    auto* box = dlg->Item<CComboBox>(kElement);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "D7");
    ASSERT_TRUE(box->IsDroppedDown());
    {
        // Another row looked at, the list left without choosing it.
        CTemplateDialog::FillingGuard filling(dlg.get());
        // Puts the current row on 9 while the typed name is D7. The close-up must go by the typed
        // name; going by the row would bind D9.
        box->setCurrentIndex(9);
    }
    box->hidePopup();
    EXPECT_EQ(B().elementName, "D7");
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(Text(kElement), "D7");
}

TEST_F(GlobalButtons, TwoRegistersRefuseTheLastElement)
{
    GlobalButton b = Make(SETREG, "D", "D5", 16);
    b.registerCount = 2;
    Open({b});
    auto* box = dlg->Item<CComboBox>(kElement);
    box->lineEdit()->selectAll();
    // With two registers D63 would need a D64. It is refused by both routes, typed here and chosen
    // as row 63 below, and the shown text returns to D5 as well.
    QTest::keyClicks(box->lineEdit(), "D63");
    box->hidePopup();
    EXPECT_EQ(B().elementName, "D5");
    EXPECT_EQ(Text(kElement), "D5");

    box->showPopup();
    box->setCurrentIndex(63);
    box->hidePopup();
    emit box->activated(63);
    EXPECT_EQ(B().elementName, "D5");
    EXPECT_EQ(Text(kElement), "D5");
}

// --- number texts -----------------------------------------------------------------------

TEST_F(GlobalButtons, NumberTextsByFormatAndWidth)
{
    // `stored` is the value expected in the signed 32-bit field. 16-bit HEX and UNS values stay
    // positive (FFFF is 65535), while 32-bit ones wrap: 3000000000 - 4294967296 = -1294967296. An
    // empty text or a lone "-" counts as 0, which parameter and limit accept but a step does not.
    // "00F" is refused although its value would fit.
    struct Case {
        int format;
        int width;
        int edit;
        const char* text;
        bool accepted;
        std::int64_t stored;
    } cases[] = {
        {SGN, 16, kParameter, "-32768", true, -32768},
        {SGN, 16, kParameter, "32767", true, 32767},
        {SGN, 16, kParameter, "-32769", false, 0},
        {SGN, 16, kParameter, "32768", false, 0},
        {SGN, 16, kParameter, "-", true, 0},
        {SGN, 16, kLimit, "", true, 0},
        {HEX, 16, kParameter, "FFFF", true, 0xFFFF},
        {HEX, 16, kParameter, "ff", true, 0xFF},
        {HEX, 16, kParameter, "1FFFF", false, 0},
        {HEX, 16, kParameter, "00F", false, 0},
        // Bad digits are refused, not read as FFFFFFFF.
        {HEX, 32, kParameter, "AZ", false, 0},
        {HEX, 32, kParameter, "G", false, 0},
        {HEX, 32, kParameter, "FFFFFFFF", true, -1},
        {HEX, 32, kParameter, "100000000", false, 0},
        // The full unsigned range, not the signed one.
        {UNS, 32, kParameter, "4294967295", true, -1},
        {UNS, 32, kLimit, "3000000000", true, std::int32_t(3000000000u)},
        {UNS, 32, kParameter, "4294967296", false, 0},
        {UNS, 16, kParameter, "65536", false, 0},
        {UNS, 16, kParameter, "-1", false, 0},
        {SGN, 32, kLimit, "-2147483648", true, INT_MIN},
        {SGN, 32, kParameter, "2147483647", true, INT_MAX},
        {SGN, 32, kParameter, "2147483648", false, 0},
        {SGN, 32, kParameter, "-2147483649", false, 0},
        // A step is above 0.
        {UNS, 16, kStep, "0", false, 0},
        {UNS, 16, kStep, "00", false, 0},
        {UNS, 16, kStep, "", false, 0},
        {SGN, 16, kStep, "-1", false, 0},
        {SGN, 16, kStep, "-", false, 0},
        {HEX, 16, kStep, "0", false, 0},
        {SGN, 16, kStep, "32767", true, 32767},
    };
    for (const Case& c : cases) {
        // INC displays step and limit but hides the parameter; typing still reaches the hidden
        // edit, so one function serves for the three fields.
        GlobalButton b = Make(INC, c.width == 16 ? "D" : "DL", c.width == 16 ? "D5" : "DL4", c.width, c.format);
        b.parameter = 7;
        b.step = 7;
        b.limit = 7;
        Open({b});
        Type(Edit(c.edit), c.text);
        const std::string what = std::to_string(c.format) + "/" + std::to_string(c.width) + " " + std::to_string(c.edit)
                                 + " \"" + c.text + "\"";
        const int field = c.edit == kParameter ? B().parameter : c.edit == kStep ? B().step : B().limit;
        EXPECT_EQ(field, c.accepted ? c.stored : 7) << what;
        // An accepted text stays as typed apart from upper case, so "-" remains "-" while 0 is
        // stored. A refused one returns to 7, and in contrast to station or target there is no
        // message.
        EXPECT_EQ(Text(c.edit), c.accepted ? QString(c.text).toUpper() : QString("7")) << what;
        EXPECT_TRUE(messages.empty()) << what;
    }
}

TEST_F(GlobalButtons, SpinsStepWithinTheRange)
{
    GlobalButton b = Make(DEC, "DL", "DL4", 32, SGN);
    b.step = 1;
    b.limit = INT_MIN;
    Open({b});
    CSpinButtonCtrl* step = dlg->Spin(1208);
    CSpinButtonCtrl* limit = dlg->Spin(1031);
    // A step must stay above 0, so 1 is its lowest value and the spin has no effect there.
    step->Step(-1);
    EXPECT_EQ(Text(kStep), "1");
    step->Step(+1);
    EXPECT_EQ(Text(kStep), "2");
    EXPECT_EQ(B().step, 2);
    limit->Step(-1);  // the bottom of the signed 32-bit range
    EXPECT_EQ(Text(kLimit), "-2147483648");
    limit->Step(+1);
    EXPECT_EQ(Text(kLimit), "-2147483647");
    EXPECT_EQ(B().limit, INT_MIN + 1);

    GlobalButton u = Make(INC, "D", "D5", 16, HEX);
    u.limit = 0xFFFF;
    u.step = 0xFFFF;
    Open({u});
    // FFFF is the top for one register. The spin must stop there rather than wrap to 0 or run on
    // to 10000.
    dlg->Spin(1031)->Step(+1);
    EXPECT_EQ(Text(kLimit), "FFFF");
    dlg->Spin(1031)->Step(-1);
    EXPECT_EQ(Text(kLimit), "FFFE");
    EXPECT_EQ(B().limit, 0xFFFE);
    dlg->Spin(1208)->Step(+1);
    EXPECT_EQ(Text(kStep), "FFFF");
}

TEST_F(GlobalButtons, FormatChangesConvertTheValues)
{
    // Values are generally cut to the new range: -5 becomes 0, 40000 becomes 32767, and a step of
    // -3 becomes 1. Between SGN and HEX at 16 bits the bit pattern is kept instead: 0x9C40 is
    // 40000, shown as 40000 - 65536 = -25536. At 32 bits it is not, so FFFFFFFF turns into
    // 2147483647. The limit takes the end of the new range, the top for INC and the bottom for
    // DEC.
    struct Case {
        int from, to, width;
        std::uint8_t flags;
        int parameter, step;
        const char *parameterText, *stepText, *limitText;
    } cases[] = {
        {SGN, HEX, 16, INC, -1, 3, "FFFF", "3", "FFFF"},
        {SGN, UNS, 32, DEC, -5, -3, "0", "1", "0"},
        {SGN, UNS, 16, INC, -5, 2, "0", "2", "65535"},
        {SGN, HEX, 32, INC, -5, -3, "0", "1", "FFFFFFFF"},
        {UNS, SGN, 16, INC, 40000, 5, "32767", "5", "32767"},
        {UNS, SGN, 16, DEC, 12, 5, "12", "5", "-32768"},
        {HEX, SGN, 16, INC, 0x9C40, 5, "-25536", "5", "32767"},
        {HEX, SGN, 32, DEC, -1, 5, "2147483647", "5", "-2147483648"},
        {UNS, SGN, 32, INC, int(3000000000u), 5, "2147483647", "5", "2147483647"},
        {HEX, UNS, 32, INC, -1, 16, "4294967295", "16", "4294967295"},
    };
    for (const Case& c : cases) {
        GlobalButton b = Make(c.flags, c.width == 16 ? "D" : "DL", c.width == 16 ? "D5" : "DL4", c.width, c.from);
        b.parameter = c.parameter;
        b.step = c.step;
        Open({b});
        Choose(Combo(kFormat), c.to);
        const std::string what = std::to_string(c.from) + "->" + std::to_string(c.to) + "/" + std::to_string(c.width);
        EXPECT_EQ(B().numberFormat, c.to) << what;
        EXPECT_EQ(Text(kParameter), c.parameterText) << what;
        EXPECT_EQ(Text(kStep), c.stepText) << what;
        EXPECT_EQ(Text(kLimit), c.limitText) << what;
        // What is saved is what the texts say.
        EXPECT_EQ(B().parameter, StoredOfText(Text(kParameter), ValueFormatOf(c.to))) << what;
        EXPECT_EQ(B().step, StoredOfText(Text(kStep), ValueFormatOf(c.to))) << what;
        EXPECT_EQ(B().limit, StoredOfText(Text(kLimit), ValueFormatOf(c.to))) << what;
    }
}

TEST_F(GlobalButtons, ScreenshotBesideTheTemplate)
{
    GlobalButton b = Make(INC, "D", "D5", 16);
    Open({b, Make(COIL, "M", "M2", 0, UNS, 16)});
    const QPixmap shot = dlg->grab();
    // The size is checked on every run. It counts device pixels, so it assumes a display scale of
    // 1.
    EXPECT_EQ(shot.size(), QSize(488, 400));
    // Pictures are written only when the variable names a folder, which must already exist because
    // QPixmap::save creates none.
    if (const QString folder = qEnvironmentVariable("QUARN_SHOTS"); !folder.isEmpty()) {
        shot.save(QDir(folder).filePath("dialog-221-increment.png"));
        Choose(Combo(kKey), 1);
        dlg->grab().save(QDir(folder).filePath("dialog-221-coil.png"));
        // Both remaining layouts are reached by switching the second button's function, so the
        // pictures depend on this order.
        Radio(1027);
        dlg->grab().save(QDir(folder).filePath("dialog-221-register.png"));
        Radio(1025);
        dlg->grab().save(QDir(folder).filePath("dialog-221-jump.png"));
        CGlobalKeyDlg keys(&doc);
        keys.show();
        keys.grab().save(QDir(folder).filePath("dialog-226.png"));
    }
}

}  // namespace
}  // namespace tablestest
