// One rule over every table editor: a step on one control (click, choose the same entry, choose
// another, type, refuse), then OK. What the project holds (the saved bytes, and the register
// copies and preset tables the file has no place for) changes only with the project marked;
// a step that is no edit changes nothing and marks nothing, and Cancel leaves everything.
#include "common/DialogInput.h"
#include "common/DocFields.h"
#include "GlobalButtonFixture.h"

#include "pages/CDynTextList.h"
#include "tables/CCopyRegTargetDlg.h"
#include "tables/CCopyRegisterDlg.h"
#include "tables/CDigitEdit.h"
#include "tables/CGlobalButtonDlg.h"
#include "tables/CGlobalKeyDlg.h"
#include "tables/CPasswordLevelDlg.h"
#include "tables/CPresetDTextDlg.h"
#include "tables/CPresetRegDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/CSpinButtonCtrl.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace tablestest {
namespace {

// No: the step is no edit, nothing may change. Yes: it is one, the project must change and be
// marked. Maybe: whatever it changes is marked.
enum class Edit { No, Yes, Maybe };

// One user action with the verdict Run() expects of it. The action takes the base class so that
// steps for different dialogs fit one list type.
struct Step {
    const char* name;
    Edit edit;
    std::function<void(CTemplateDialog&)> run;
};

// Wraps an action written for dialog T. The cast down is unchecked, so a step may only stand in a
// case whose opener creates a T: the Gb steps need Opens<CGlobalButtonDlg>().
template <class T>
Step S(const char* name, Edit edit, std::function<void(T&)> run)
{
    return {name, edit, [run](CTemplateDialog& d) { run(static_cast<T&>(d)); }};
}

// Yields a factory and not a dialog, because Run() needs a new one over the freshly filled
// document for each step and each closing button.
template <class T>
std::function<std::unique_ptr<CTemplateDialog>(CKelmTextDoc&)> Opens()
{
    return [](CKelmTextDoc& d) { return std::unique_ptr<CTemplateDialog>(new T(&d)); };
}

// open is null while Cases() builds the list and is set at its end; calling it earlier would throw
// std::bad_function_call.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<CTemplateDialog>(CKelmTextDoc&)> open;
    std::vector<Step> steps;
};

using testcommon::Choose;
using testcommon::Type;

// A failed assertion leaves just this helper: a missing entry is reported and row -1 never reaches
// Choose(), but the calling step goes on.
void ChooseText(CTemplateDialog& d, int id, const char* utf8)
{
    const int row = d.Combo(id)->findText(QString::fromUtf8(utf8));
    ASSERT_GE(row, 0) << utf8;
    Choose(d, id, row);
}

void ChooseSame(CTemplateDialog& d, int id) { Choose(d, id, d.Combo(id)->currentIndex()); }

void Click(CTemplateDialog& d, int id)
{
    // Radio buttons are looked up first, then push buttons, and the check box comes last without a
    // null test, so id has to name one of the three.
    if (QRadioButton* r = d.Radio(id)) {
        r->click();
        return;
    }
    d.Button(id) ? d.Button(id)->click() : d.Check(id)->click();
}

// An element picked from the open list, as a click on it does.
void PickElement(CTemplateDialog& d, int id, const char* name)
{
    auto* combo = d.Item<CComboBox>(id);
    // The row is looked up with the list open, so entries that opening adds are found too.
    // activated is emitted by hand below because Qt sends it for a user's choice and not for
    // setCurrentIndex().
    combo->showPopup();
    const int row = combo->findText(QString::fromUtf8(name));
    ASSERT_GE(row, 0) << name;
    combo->hidePopup();
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

void ClickCell(CDynTextList* list, int row, int column)
{
    // Item views take mouse input on their viewport, and visualItemRect() gives coordinates in it,
    // so the click must go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, column)).center());
}

void TypeCell(CDynTextList* list, int row, int column, const QString& text)
{
    // The click is what creates the cell editor, and EndEdit() closes it and hands over the text,
    // which the dialog may still refuse. Where a cell opens no editor, the assertion stops the
    // helper before the null pointer is used.
    ClickCell(list, row, column);
    ASSERT_NE(list->m_pEdit, nullptr);
    list->m_pEdit->setText(text);
    list->EndEdit();
}

PreSetRegRecord Reg(int kind, const std::string& group, int address, int format, int digits, int rawMax)
{
    // Both maxima are overwritten once the helper has built the record; the minima stay as it left
    // them.
    PreSetRegRecord r = modelfx::PresetRegOf(kind, group, address, 1, format, digits);
    r.rawMax = rawMax;
    r.engMax = 0xFFFF;
    return r;
}

// doc lives through a whole test, so all runs of one test share it. Each run therefore refills it
// first and judges the dialog by comparing Held() before and after.
class ModifiedRule : public TablesFixture {
protected:
    // A project with something in every table, some of it beyond what the dialogs show.
    void FillProject()
    {
        // The steps depend on these values. Row 0 shows 1234, whose second digit is the 2 that one
        // step types over itself; row 2 is on, so it can be clicked off, and row 4 is off.
        Fields(doc).m_passwords = {{1, 2, "1234"}, {3, 3, "0420"}, {9, 1, "1111"}};
        Fields(doc).m_nMaxPwdLevel = 3;
        // The register button is the one shown when the dialog opens, so steps that choose no key
        // work on it. Its station 2 and parameter -5 are the very texts the "shown" steps type
        // again.
        GlobalButton reg;
        reg.flags = 0x08;
        reg.station = 2;
        reg.registerCount = 1;
        reg.targetScreen = 1;
        reg.groupName = "D";
        reg.elementName = "D3";
        reg.typeText = Gbk("16位字元件");
        reg.width = 16;
        reg.numberFormat = 2;
        reg.parameter = -5;
        reg.keyCode = 22;
        // Copied from the register button, so station, register count and target screen carry over
        // unless set below. Steps reach this button by choosing row 1 of combo 1021.
        GlobalButton coil = reg;
        coil.flags = 0x04 | 0x40;
        coil.groupName = "M";
        coil.elementName = "M2";
        coil.typeText = Gbk("位元件");
        coil.width = 0;
        coil.numberFormat = 1;
        coil.parameter = 0xFFFF;
        coil.options = 0x04;
        coil.passwordLevel = 1;
        coil.keyCode = 5;
        Fields(doc).m_globalButtons = {reg, coil};
        // One group with two targets, so that a step can change or delete one of them while the
        // other stays. The source station 3 and element D1 are what the "shown" steps enter again.
        CopyRegGroup copy;
        copy.groupNo = 0;
        copy.station = 3;
        copy.startElement = "D1";
        copy.count = 2;
        copy.groupName = "D";
        copy.targets = {{4, 1, "D5", "D"}, {1, 0, "D9", "D"}};
        CopyRegGroupsOf(doc) = {copy};
        // The X record backs the bit steps with two texts, OFF and ON. The D record, with values 1
        // and 2, is reached after choosing row 1 of the type combo.
        Fields(doc).m_presetDTexts = {modelfx::PresetDTextOf("X", 0x10, 0, 0, {{0, "OFF"}, {1, "ON"}}), modelfx::PresetDTextOf("D", 0, 0, 1, {{1, "ONE"}, {2, "TWO"}})};
        // D1 is the ordinary record with three digits. D2 is the odd one, with format 9 and no
        // digits: merely viewing it and pressing OK must not rewrite it into something tidier.
        Fields(doc).m_presetRegs = {Reg(2, "D", 1, 1, 3, 1000), Reg(1, "D", 2, 9, 0, 7)};
        // This comes last, since an earlier run that ended with OK may have left the document
        // marked.
        doc.SetProjModified(false);
    }

    // What the project holds: the saved bytes and the tables the file has no place for.
    std::string Held()
    {
        Bytes b;
        // The length in front keeps neighbouring texts apart: "AB", "C" and "A", "BC" would
        // otherwise give the same bytes and hide a change.
        auto text = [&b](const std::string& s) {
            b.Le16(int(s.size()));
            for (char c : s)
                b.U8(c);
        };
        for (const CopyRegGroup& g : doc.CopyRegGroups()) {
            b.U8(g.groupNo).Le32(std::uint32_t(g.station)).Le32(std::uint32_t(g.count)).U8(g.port);
            text(g.groupName);
            text(g.startElement);
            // The number of targets is written before them, so a target moved from one group to
            // the next also shows up as a difference.
            b.U8(int(g.targets.size()));
            for (const CopyRegTarget& t : g.targets) {
                b.Le32(std::uint32_t(t.station)).U8(t.port);
                text(t.groupName);
                text(t.startElement);
            }
        }
        for (const PreSetDTextRecord& r : Fields(doc).m_presetDTexts) {
            text(r.groupName);
            b.Le32(std::uint32_t(r.address)).Le32(std::uint32_t(r.bit)).U8(r.count).U8(r.valueFormat);
            // Just the first count pairs are compared; whatever the record keeps behind them does
            // not count as held by the project.
            for (int i = 0; i < r.count; ++i) {
                b.Le32(std::uint32_t(r.values[size_t(i)]));
                text(r.texts[size_t(i)]);
            }
        }
        for (const PreSetRegRecord& r : Fields(doc).m_presetRegs) {
            b.U8(r.kind);
            text(r.groupName);
            // The casts keep negative limits distinct: -1 is written as FF FF FF FF.
            for (int v : {r.registerCount, r.address, r.digits, r.decimals, r.valueFormat, r.rawMin, r.rawMax, r.engMin, r.engMax})
                b.Le32(std::uint32_t(v));
        }
        // Strings from two calls are compared whole, so saving an unchanged document twice has to
        // give identical bytes, or every Edit::No step would fail.
        return Saved() + '\x7F' + b.str();
    }

    // One step on a freshly opened dialog, closed with `okId`.
    void Run(const DialogCase& c, const Step& step, int okId)
    {
        SCOPED_TRACE(std::string("dialog ") + c.name + ", step \"" + step.name + "\", " + (okId == IDOK ? "OK" : "Cancel"));
        FillProject();
        // Taken before the dialog is built, so a constructor or show() that alters the document is
        // caught by the first comparison as well.
        const std::string before = Held();
        std::unique_ptr<CTemplateDialog> dlg = c.open(doc);
        dlg->show();
        if (!dlg->isActiveWindow())
            dlg->activateWindow();
        // Key and focus events reach the controls reliably only in an active window. When
        // activation fails, the assertion ends this run and the loop goes on with the next.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        step.run(*dlg);
        // The dialogs work on copies: nothing reaches the project before OK.
        EXPECT_EQ(Held(), before);
        EXPECT_FALSE(doc.IsModified());
        // IDOK and IDCANCEL double as the ids of the closing buttons. The dialog still exists
        // while the document is read below, so the result is that of the click and not of the
        // destructor.
        dlg->Button(okId)->click();
        const std::string after = Held();
        // Cancel overrides the verdict of the step: even an Edit::Yes step must then leave bytes
        // and mark untouched.
        if (okId == IDCANCEL || step.edit == Edit::No) {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(doc.IsModified());
        } else if (step.edit == Edit::Yes) {
            EXPECT_NE(after, before);
            EXPECT_TRUE(doc.IsModified());
        } else if (after != before) {
            // For Edit::Maybe the check runs one way: a change without the mark fails, while a
            // mark without a change is let through.
            EXPECT_TRUE(doc.IsModified());
        }
    }
};

std::vector<DialogCase> Cases()
{
    using E = Edit;
    using Pw = CPasswordLevelDlg;
    using Gb = CGlobalButtonDlg;
    using Cr = CCopyRegisterDlg;
    using Ct = CCopyRegTargetDlg;
    using Dt = CPresetDTextDlg;
    using Pr = CPresetRegDlg;
    // The steps run after Cases() has returned, so they capture this helper and the ones below by
    // value; a reference would dangle.
    auto row = [](int r) { return CPasswordLevelDlg::kRowIds[r]; };
    std::vector<DialogCase> cases;

    cases.push_back({"209 password levels", nullptr, {
        S<Pw>("nothing", E::No, [](Pw&) {}),
        S<Pw>("choose the shown level", E::No, [row](Pw& d) { ChooseSame(d, row(0).level); }),
        S<Pw>("choose another level", E::Yes, [row](Pw& d) { Choose(d, row(2).level, 0); }),
        S<Pw>("type the digit shown", E::No, [](Pw& d) {
            // Selects the second digit alone, so a key replaces it: in 1234 the 2 changes nothing,
            // while the 7 further down gives 1734.
            d.DigitEdit(0)->setSelection(1, 1);
            QTest::keyClick(d.DigitEdit(0), Qt::Key_2);
        }),
        S<Pw>("type another digit", E::Yes, [](Pw& d) {
            d.DigitEdit(0)->setSelection(1, 1);
            QTest::keyClick(d.DigitEdit(0), Qt::Key_7);
        }),
        S<Pw>("refuse a letter", E::No, [](Pw& d) {
            d.DigitEdit(0)->setSelection(1, 1);
            QTest::keyClick(d.DigitEdit(0), Qt::Key_A);
        }),
        S<Pw>("click a row off", E::Yes, [row](Pw& d) { Click(d, row(2).check); }),
        S<Pw>("click a row on", E::Yes, [row](Pw& d) { Click(d, row(4).check); }),
        S<Pw>("click a row off and on", E::Maybe, [row](Pw& d) {
            // Two clicks bring the check box back, but whether the row's level and digits come
            // back with it is left open, hence Edit::Maybe.
            Click(d, row(0).check);
            Click(d, row(0).check);
        }),
    }});

    // Choosing a key only switches the button on display, so it is no edit by itself and serves as
    // the way to the coil button in later steps. Refused input must leave the old value: 40000 is
    // beyond the 32767 of a signed 16-bit number.
    cases.push_back({"221 global buttons", nullptr, {
        S<Gb>("nothing", E::No, [](Gb&) {}),
        S<Gb>("choose the shown key", E::No, [](Gb& d) { ChooseSame(d, 1021); }),
        S<Gb>("choose another key", E::No, [](Gb& d) { Choose(d, 1021, 1); }),
        S<Gb>("click the shown function", E::No, [](Gb& d) { Click(d, 1027); }),
        S<Gb>("click another function", E::Yes, [](Gb& d) { Click(d, 1044); }),
        S<Gb>("click the shown coil action", E::No, [](Gb& d) {
            Choose(d, 1021, 1);
            Click(d, 1019);
        }),
        S<Gb>("click another coil action", E::Yes, [](Gb& d) {
            Choose(d, 1021, 1);
            Click(d, 1017);
        }),
        S<Gb>("click the other port", E::Yes, [](Gb& d) { Click(d, 1222); }),
        S<Gb>("click the protection on", E::Yes, [](Gb& d) { Click(d, 1024); }),
        S<Gb>("choose the shown level", E::No, [](Gb& d) {
            Choose(d, 1021, 1);
            ChooseSame(d, 1207);
        }),
        S<Gb>("choose another level", E::Yes, [](Gb& d) {
            Choose(d, 1021, 1);
            Choose(d, 1207, 2);
        }),
        S<Gb>("choose the shown type", E::Maybe, [](Gb& d) { ChooseSame(d, 1088); }),
        S<Gb>("choose another type", E::Yes, [](Gb& d) { ChooseText(d, 1088, "32位字元件"); }),
        S<Gb>("choose the shown group", E::Maybe, [](Gb& d) { ChooseSame(d, 1089); }),
        S<Gb>("choose the shown format", E::No, [](Gb& d) { ChooseSame(d, 1092); }),
        S<Gb>("choose another format", E::Yes, [](Gb& d) { Choose(d, 1092, 0); }),
        S<Gb>("type the station shown", E::No, [](Gb& d) { Type(d, 1002, "2"); }),
        S<Gb>("type another station", E::Yes, [](Gb& d) { Type(d, 1002, "7"); }),
        S<Gb>("refuse a station", E::No, [](Gb& d) { Type(d, 1002, "300"); }),
        S<Gb>("type the parameter shown", E::No, [](Gb& d) { Type(d, 1000, "-5"); }),
        S<Gb>("type another parameter", E::Yes, [](Gb& d) { Type(d, 1000, "-6"); }),
        S<Gb>("refuse a parameter", E::No, [](Gb& d) { Type(d, 1000, "40000"); }),
        // The range reset after a count runs whether the count was taken or not.
        S<Gb>("refuse a register count", E::Maybe, [](Gb& d) { Type(d, 1070, "3"); }),
        S<Gb>("pick the shown element", E::No, [](Gb& d) { PickElement(d, 1211, "D3"); }),
        S<Gb>("pick another element", E::Yes, [](Gb& d) { PickElement(d, 1211, "D4"); }),
        S<Gb>("add a button", E::Yes, [](Gb& d) {
            // The watcher is set up before the click, because the click does not return until the
            // key dialog has been closed.
            QObject watch;
            WhenShown<CGlobalKeyDlg>(&watch, [](CGlobalKeyDlg* keys) { keys->accept(); });
            Click(d, 1142);
        }),
        S<Gb>("cancel the key choice", E::No, [](Gb& d) {
            QObject watch;
            WhenShown<CGlobalKeyDlg>(&watch, [](CGlobalKeyDlg* keys) { keys->reject(); });
            Click(d, 1142);
        }),
        S<Gb>("delete a button", E::Yes, [](Gb& d) { Click(d, 1143); }),
    }});

    auto newTarget = [](int result) {
        return [result](Cr& d) {
            // Stands in for running the target dialog modally: it shows the dialog, clicks the
            // button whose id is result and returns how the dialog ended, so no nested event loop
            // has to be worked from outside.
            d.m_runTargetDialog = [result](CCopyRegTargetDlg& t) {
                t.show();
                t.Button(result)->click();
                return t.result();
            };
            Click(d, 1001);
        };
    };
    auto clickRow = [](Cr& d, int r) {
        QTest::mouseClick(d.m_targetList->viewport(), Qt::LeftButton, {},
                          d.m_targetList->visualRect(d.m_targetList->model()->index(r, 1)).center());
    };
    // No target is chosen on opening, which is why deletion at first does nothing and the target
    // steps click a row before they edit. Choosing another group number merely changes what is
    // displayed.
    cases.push_back({"231 register copies", nullptr, {
        S<Cr>("nothing", E::No, [](Cr&) {}),
        S<Cr>("choose the shown group number", E::No, [](Cr& d) { ChooseSame(d, 1241); }),
        S<Cr>("choose another group number", E::No, [](Cr& d) { Choose(d, 1241, 1); }),
        S<Cr>("click a target", E::No, [clickRow](Cr& d) { clickRow(d, 1); }),
        S<Cr>("type the source station shown", E::No, [](Cr& d) { Type(d, 1233, "3"); }),
        S<Cr>("type another source station", E::Yes, [](Cr& d) { Type(d, 1233, "4"); }),
        S<Cr>("refuse a source station", E::No, [](Cr& d) { Type(d, 1233, "0"); }),
        S<Cr>("refuse a count", E::No, [](Cr& d) { Type(d, 1124, "11"); }),
        S<Cr>("type another count", E::Yes, [](Cr& d) { Type(d, 1124, "5"); }),
        S<Cr>("click the shown source port", E::No, [](Cr& d) { Click(d, 1200); }),
        S<Cr>("click the other source port", E::Yes, [](Cr& d) { Click(d, 1018); }),
        S<Cr>("choose the shown source group", E::Maybe, [](Cr& d) { ChooseSame(d, 1247); }),
        S<Cr>("pick the shown source element", E::No, [](Cr& d) { PickElement(d, 1235, "D1"); }),
        S<Cr>("pick another source element", E::Yes, [](Cr& d) { PickElement(d, 1235, "D2"); }),
        S<Cr>("type another target station", E::Yes, [clickRow](Cr& d) {
            // The target fields edit the clicked row. Row 0 is the target with station 4 and
            // element D5, so the 9 here and the D6 further down are real changes.
            clickRow(d, 0);
            Type(d, 1237, "9");
        }),
        S<Cr>("click the other target port", E::Yes, [clickRow](Cr& d) {
            clickRow(d, 0);
            Click(d, 1201);
        }),
        S<Cr>("pick another target element", E::Yes, [clickRow](Cr& d) {
            clickRow(d, 0);
            PickElement(d, 1022, "D6");
        }),
        S<Cr>("add a target", E::Yes, newTarget(IDOK)),
        S<Cr>("cancel the target dialog", E::No, newTarget(IDCANCEL)),
        S<Cr>("delete without a target chosen", E::No, [](Cr& d) { Click(d, 1002); }),
        S<Cr>("delete a target", E::Yes, [clickRow](Cr& d) {
            clickRow(d, 1);
            Click(d, 1002);
        }),
    }});

    // The target dialog changes nothing of the project; its caller takes the values.
    cases.push_back({"235 register copy target", nullptr, {
        S<Ct>("nothing", E::No, [](Ct&) {}),
        S<Ct>("type a station", E::No, [](Ct& d) { Type(d, 1237, "8"); }),
        S<Ct>("click the other port", E::No, [](Ct& d) { Click(d, 1019); }),
        S<Ct>("pick another element", E::No, [](Ct& d) { PickElement(d, 1022, "D2"); }),
    }});

    // Type, group and element only select a record to view, so none of them is an edit, not even
    // picking X3, which has no record. Notation, values and texts belong to the record and are
    // edits.
    cases.push_back({"238 preset dynamic texts", nullptr, {
        S<Dt>("nothing", E::No, [](Dt&) {}),
        S<Dt>("choose the shown type", E::No, [](Dt& d) { ChooseSame(d, 1131); }),
        S<Dt>("choose another type", E::No, [](Dt& d) { Choose(d, 1131, 1); }),
        S<Dt>("choose the shown group", E::No, [](Dt& d) { ChooseSame(d, 1256); }),
        S<Dt>("pick the shown element", E::No, [](Dt& d) { PickElement(d, 1089, "X0"); }),
        S<Dt>("pick another element", E::No, [](Dt& d) { PickElement(d, 1089, "X3"); }),
        S<Dt>("choose the shown notation", E::No, [](Dt& d) { ChooseSame(d, 1257); }),
        S<Dt>("choose another notation", E::Yes, [](Dt& d) { Choose(d, 1257, 1); }),
        S<Dt>("click a text and leave it", E::No, [](Dt& d) {
            ClickCell(d.List(), 1, 2);
            d.List()->EndEdit();
        }),
        S<Dt>("type another text", E::Yes, [](Dt& d) { TypeCell(d.List(), 1, 2, "AN"); }),
        S<Dt>("click row 2 of a bit element", E::No, [](Dt& d) {
            // A bit element has just the two states in rows 0 and 1, so a click on row 2 must not
            // open an editor.
            ClickCell(d.List(), 2, 2);
            EXPECT_EQ(d.List()->m_pEdit, nullptr);
        }),
        S<Dt>("type another value", E::Yes, [](Dt& d) {
            // Values are typed on the word record: its first value goes from 1 to 5. The next
            // step's 70000 exceeds 65535, the largest 16-bit number, and has to leave the 1 in
            // place.
            Choose(d, 1131, 1);
            TypeCell(d.List(), 0, 1, "5");
        }),
        S<Dt>("refuse a value", E::No, [](Dt& d) {
            Choose(d, 1131, 1);
            TypeCell(d.List(), 0, 1, "70000");
        }),
        S<Dt>("refuse a text", E::No, [](Dt& d) {
            Choose(d, 1131, 1);
            TypeCell(d.List(), 0, 2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        }),
    }});

    // As with the texts, picking an element is no edit, whether its record is ordinary or odd. The
    // digits steps start from D1 with 3 digits: typing 3 changes nothing, 4 is taken and 6 is
    // refused.
    cases.push_back({"240 preset registers", nullptr, {
        S<Pr>("nothing", E::No, [](Pr&) {}),
        S<Pr>("choose the shown type", E::No, [](Pr& d) { ChooseSame(d, 1131); }),
        S<Pr>("choose another type", E::No, [](Pr& d) { Choose(d, 1131, 1); }),
        S<Pr>("pick an element with a record", E::No, [](Pr& d) { PickElement(d, 1089, "D1"); }),
        S<Pr>("pick an element with an odd record", E::No, [](Pr& d) { PickElement(d, 1089, "D2"); }),
        S<Pr>("choose the shown notation", E::No, [](Pr& d) {
            PickElement(d, 1089, "D1");
            ChooseSame(d, 1092);
        }),
        S<Pr>("choose another notation", E::Yes, [](Pr& d) {
            PickElement(d, 1089, "D1");
            Choose(d, 1092, 0);
        }),
        S<Pr>("type the digits shown", E::No, [](Pr& d) {
            PickElement(d, 1089, "D1");
            Type(d, 1068, "3");
        }),
        S<Pr>("type other digits", E::Yes, [](Pr& d) {
            PickElement(d, 1089, "D1");
            Type(d, 1068, "4");
        }),
        S<Pr>("refuse digits", E::No, [](Pr& d) {
            PickElement(d, 1089, "D1");
            Type(d, 1068, "6");
        }),
        S<Pr>("type another limit", E::Yes, [](Pr& d) { Type(d, 1259, "999"); }),
        S<Pr>("refuse a limit", E::No, [](Pr& d) { Type(d, 1259, "65536"); }),
        S<Pr>("step a limit up and down", E::No, [](Pr& d) {
            // Down and up must cancel out exactly, even on the odd record; a step that rounded or
            // clamped the value on the way would leave a difference.
            PickElement(d, 1089, "D2");
            d.Spin(1263)->Step(-1);
            d.Spin(1263)->Step(+1);
        }),
        S<Pr>("refuse a register count", E::No, [](Pr& d) { Type(d, 1070, "3"); }),
    }});

    // The openers are matched by position, so a case inserted above shifts the indexes here, and
    // the type must agree with the one its steps were wrapped for.
    cases[0].open = Opens<Pw>();
    cases[1].open = Opens<Gb>();
    cases[2].open = Opens<Cr>();
    cases[3].open = Opens<Ct>();
    cases[4].open = Opens<Dt>();
    cases[5].open = Opens<Pr>();
    return cases;
}

TEST_F(ModifiedRule, EveryStepOfEveryTableEditor)
{
    // Every step runs twice, once closed with OK and once with Cancel, each time on a new dialog.
    // The trace set in Run() tells which combination failed.
    for (const DialogCase& c : Cases())
        for (const Step& step : c.steps)
            for (int okId : {IDOK, IDCANCEL})
                Run(c, step, okId);
}

// A dialog destroyed with a list still open, or a cell being edited, runs none of its handlers
// on what is already torn down (the sanitizer runs of the tests report it).
TEST_F(ModifiedRule, DestroyedWithAListOpen)
{
    // Pairs a dialog with the id of its element list, the combo left open when the dialog goes.
    struct Open {
        std::function<std::unique_ptr<CTemplateDialog>(CKelmTextDoc&)> open;
        int combo;
    };
    const Open opens[] = {{Opens<CGlobalButtonDlg>(), 1211}, {Opens<CCopyRegisterDlg>(), 1235}, {Opens<CCopyRegTargetDlg>(), 1022},
                          {Opens<CPresetDTextDlg>(), 1089}, {Opens<CPresetRegDlg>(), 1089}};
    for (const Open& o : opens) {
        FillProject();
        const std::string before = Held();
        std::unique_ptr<CTemplateDialog> dlg = o.open(doc);
        dlg->show();
        auto* combo = dlg->Item<CComboBox>(o.combo);
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        // Destroys the dialog with the list still down and neither OK nor Cancel pressed, so the
        // document must hold the same bytes as before.
        dlg.reset();
        EXPECT_EQ(Held(), before) << o.combo;
    }
    FillProject();
    auto texts = std::make_unique<CPresetDTextDlg>(&doc);
    texts->show();
    texts->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(texts.get()));
    ClickCell(texts->List(), 1, 2);
    ASSERT_NE(texts->List()->m_pEdit, nullptr);
    // HALF is put into the editor but EndEdit() is never called, so the text is still pending when
    // the dialog is destroyed and must not mark the project.
    texts->List()->m_pEdit->setText("HALF");
    texts.reset();
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace tablestest
