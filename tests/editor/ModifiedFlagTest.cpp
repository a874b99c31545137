// Every step on every page: the project is marked exactly when what a save would write changed.
// One table of steps per kind of control, then a long random run per page.
#include "common/EditorFixture.h"
#include "common/DocFields.h"
#include "editor/CPaneCtrl.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/ProjectFile.h"
#include "common/TableFixture.h"
#include "pages/CDynTextList.h"
#include "pages/CFuncKeyPropDlg.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CComboBox.h"
#include "widgets/CSpinButtonCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace modifiedflag {
namespace {

// Mixes plain numbers, values on either side of 8-bit and 16-bit limits (255 and 256, 65535),
// 4294967296, which is one past the largest 32-bit value, a lone minus sign, hex letters, element
// names and an empty string. StepsOf gives an entry for each of them to each plain edit it finds.
const QStringList kTexts = {"1", "2", "0", "7", "200", "255", "256", "-1", "-", "FFFF", "65535", "4294967296", "abc", "",
                            "D1", "D63", "M5", "X3", "DL2", "12345678901"};

// Compares two things around a step: the bytes a save would write and the document's modified
// flag. PageFor binds a page to a fresh element, StepsOf turns the page's reachable controls into
// closures, and Check runs one closure between two snapshots. The document is shared by all pages
// of one test, so elements placed for earlier pages are still in the snapshots taken for later
// ones.
class ModifiedFlag : public ViewWindow {
protected:
    void SetUp() override
    {
        // This group gets just a name and a width, so the pages also meet a group whose other
        // fields keep their defaults.
        AddrGroup none;
        none.name = "N";
        none.width = 16;
        // Assigned before the base SetUp runs, so the address table is already filled when the
        // base does its own setting up.
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 8), modelfx::NumberedGroup("M", 0, 1, 64),
                                                  modelfx::NumberedGroup("D", 16, 1, 64), none,
                                                  modelfx::NumberedGroup("DL", 32, 1, 32, 2)};
        ViewWindow::SetUp();
    }

    // The page of `tool` bound to a new element of it (the screen page for 0).
    CPropertyDlg* PageFor(int tool)
    {
        // The screen page shows when empty canvas is clicked. Elements from earlier calls are
        // placed at (40, 20), so the point (180, 60), near the far corner, has to stay clear of
        // them.
        if (tool == 0) {
            QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(180, 60));
            return view->m_pScreenPage;
        }
        // The picture goes straight into the document instead of through the tool, with a fixed
        // place and size. The click further down then binds its page just as it does for a placed
        // element.
        if (tool == CPaneCtrl::TOOL_PICTURE) {
            auto* pic = new CPictureElement;
            pic->SetPos(40, 20);
            pic->SetSize(16, 16);
            doc.AddElement({ELEM_PICTURE, pic});
        } else {
            view->OnTool(tool);
            QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(40, 20));
        }
        // One pixel inside the new element's corner. Elements from earlier calls share this spot,
        // so the expectation below makes sure the page got the last one in the list, and not one
        // lying beneath it.
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(41, 21));
        CPropertyDlg* page = view->PageOfTool(tool);
        EXPECT_EQ(page->BoundElement(), doc.GetCurrentElements().back().element);
        return page;
    }
    // Two of these strings are equal exactly when the two saves would write the same bytes. A
    // value that is altered and put back within one step therefore counts as no change.
    std::string Saved() { return ProjectFileBytes(doc, 0, Fields(doc).m_nAddressMode, false); }

    // The controls a user can reach on `page`.
    template <class T> static std::vector<T*> Reachable(CPropertyDlg* page)
    {
        std::vector<T*> out;
        // isVisibleTo asks whether the control would show if the page did, so the answer does not
        // depend on the page itself being on screen. Controls without an object name are left out;
        // the failure messages identify most controls by that name.
        for (T* w : page->findChildren<T*>())
            if (w->isVisibleTo(page) && w->isEnabled() && !w->objectName().isEmpty())
                out.push_back(w);
        return out;
    }

    // One step, named for the failure message.
    struct Step {
        QString what;
        // The closures capture raw control pointers, so a list of steps can be used only while the
        // page's controls exist.
        std::function<void()> run;
    };
    // Lists what can be reached at the moment of the call and runs nothing. A step may later run
    // when its control has been hidden or disabled by another step, so callers that run many steps
    // have to ask for a new list from time to time.
    std::vector<Step> StepsOf(CPropertyDlg* page)
    {
        std::vector<Step> steps;
        for (QAbstractButton* b : Reachable<QAbstractButton>(page)) {
            if (qobject_cast<QPushButton*>(b))
                continue;  // the pages have none that edits
            // click() on a radio button that is already checked still emits clicked, so running
            // this twice also covers the repeated choice.
            steps.push_back({"click " + b->objectName(), [b] { b->click(); }});
        }
        for (QComboBox* c : Reachable<QComboBox>(page)) {
            const QString id = c->objectName();
            // Choosing the entry that is already current. Qt emits activated for a user's choice
            // even when the index stays the same, and here it is emitted by hand. An index of -1
            // means nothing is selected, so there is nothing to repeat.
            steps.push_back({"same entry of " + id, [c] {
                                 if (c->currentIndex() >= 0)
                                     emit c->activated(c->currentIndex());
                             }});
            // Row -1 stands for the last entry and is worked out when the step runs, because the
            // list may have grown or shrunk by then. With 5 entries it becomes 4; with none it
            // stays -1 and the range test skips it.
            for (int row : {0, 1, -1})
                steps.push_back({"entry " + QString::number(row) + " of " + id, [c, row] {
                                     const int r = row < 0 ? c->count() - 1 : row;
                                     if (r >= 0 && r < c->count()) {
                                         // setCurrentIndex does not emit activated, so the signal
                                         // has to follow it; the index comes first so that a slot
                                         // reading the box sees the new entry.
                                         c->setCurrentIndex(r);
                                         emit c->activated(r);
                                     }
                                 }});
            // lineEdit() is null for a box that is not editable, so the steps that open the list
            // or type a name are made for editable boxes alone.
            if (auto* box = qobject_cast<CComboBox*>(c); box && box->lineEdit()) {
                // Opens the list and closes it with no choice made, which Check then holds to the
                // same rule as any edit.
                steps.push_back({"open and close " + id, [box] {
                                     box->showPopup();
                                     box->hidePopup();
                                 }});
                // The names come from several groups of the table set in SetUp. DL2 starts with
                // the same letter as the D group, and Q belongs to no group at all.
                for (const QString& t : {QString("D1"), QString("D63"), QString("M5"), QString("X3"), QString("DL2"), QString("Q")})
                    steps.push_back({"name " + t + " into " + id, [box, t] { TypeName(box, t); }});
            }
        }
        for (QLineEdit* e : Reachable<QLineEdit>(page)) {
            // The edit inside a combo box is driven by TypeName, and a cell's edit by the cell
            // steps further down, so both are skipped here.
            if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<CDynTextCellEdit*>(e))
                continue;
            for (const QString& t : kTexts)
                steps.push_back({"type '" + t + "' into " + e->objectName(), [e, t] {
                                     // insert() replaces the selection and is subject to the
                                     // edit's validator, as typed keys are; a refused text
                                     // therefore does not get in. setText() would bypass that
                                     // check. For the empty text, clear() does the emptying.
                                     e->selectAll();
                                     e->insert(t);
                                     if (t.isEmpty())
                                         e->clear();
                                 }});
        }
        for (CSpinButtonCtrl* s : Reachable<CSpinButtonCtrl>(page))
            for (int d : {+1, -1})
                steps.push_back({"spin " + s->objectName() + (d > 0 ? " up" : " down"), [s, d] { s->Step(d); }});
        for (CDynTextList* list : Reachable<CDynTextList>(page))
            for (int row : {0, 1, 2})
                for (int column : {1, 2}) {
                    // The cell's rectangle is looked up when the step runs, so scrolling or a new
                    // layout in between does not send the click elsewhere.
                    steps.push_back({QString("cell %1,%2").arg(row).arg(column), [list, row, column] {
                                         QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                                           list->visualItemRect(list->item(row, column)).center());
                                     }});
                    steps.push_back({QString("keys into cell %1,%2").arg(row).arg(column), [list, row, column] {
                                         QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                                           list->visualItemRect(list->item(row, column)).center());
                                         // The click may or may not open a cell edit, so the
                                         // pointer is tested before any key is sent.
                                         if (CDynTextCellEdit* e = list->m_pEdit) {
                                             QTest::keyClicks(e, "9");
                                             QTest::keyClick(e, Qt::Key_Down);
                                         }
                                         // Read from the list again, because the Down key may have
                                         // closed or replaced the edit and the earlier pointer
                                         // could then be stale. Escape ends the editing so the
                                         // next step does not start inside an open cell.
                                         if (CDynTextCellEdit* e = list->m_pEdit)
                                             QTest::keyClick(e, Qt::Key_Escape);
                                     }});
                }
        return steps;
    }
    // Typing a name into the element-name box, as its edit reports it.
    static void TypeName(CComboBox* box, const QString& text)
    {
        // setText emits textChanged but not textEdited, so the signal that marks user input is
        // emitted by hand after it.
        QLineEdit* e = box->lineEdit();
        e->setText(text);
        emit e->textEdited(text);
        // If the name made the list drop down, it is closed here so the next step starts from a
        // closed box.
        if (box->IsDroppedDown())
            box->hidePopup();
    }

    // Runs `step` and checks it: a change of what is saved leaves the project marked, and a step
    // that changes nothing saved leaves it unmarked.
    bool Check(const Step& step, const QString& where)
    {
        // The flag is cleared before each step, so whatever it says afterwards was caused by this
        // step and not by an earlier one.
        doc.SetProjModified(false);
        const std::string before = Saved();
        step.run();
        const std::string after = Saved();
        // Two empty results would compare equal and make the check meaningless.
        EXPECT_FALSE(before.empty());
        // The two ways to break the rule are reported apart, so the message says whether a mark
        // was missed or was set for nothing. The returned false lets a random run count its
        // failures and stop early.
        if (after != before && !doc.IsModified()) {
            ADD_FAILURE() << where.toStdString() << ": " << step.what.toStdString() << " changed what is saved, unmarked";
            return false;
        }
        if (after == before && doc.IsModified()) {
            ADD_FAILURE() << where.toStdString() << ": " << step.what.toStdString() << " marked, nothing saved changed";
            return false;
        }
        return true;
    }

    // Answers message boxes with Ok for as long as the fixture lives, so a step whose input is
    // refused does not wait for a user.
    ScopedMessageHook answers{[](const MessageRequest&) { return QMessageBox::Ok; }};
};

// The 0 stands for the screen page, which has no tool and no bound element; PageFor and the test
// that shows elements again treat it separately.
constexpr int kTools[] = {CPaneCtrl::TOOL_FUNCKEY,     CPaneCtrl::TOOL_LAMP,     CPaneCtrl::TOOL_STATIC_TEXT,
                          CPaneCtrl::TOOL_PICTURE,     0,                        CPaneCtrl::TOOL_REGISTER,
                          CPaneCtrl::TOOL_DYN_TEXT,    CPaneCtrl::TOOL_BAR_GRAPH, CPaneCtrl::TOOL_LINE_CHART};

TEST_F(ModifiedFlag, EveryStepOfEveryPageThatChangesTheFileMarksTheProject)
{
    for (int tool : kTools) {
        CPropertyDlg* page = PageFor(tool);
        const QString where = "page " + page->objectName();
        // The list is made once, from the page as it first shows. Controls that a step brings into
        // view later are left to the random test, which builds its list anew.
        const std::vector<Step> steps = StepsOf(page);
        // If a page's controls were not found, the loop below would pass with nothing to run.
        EXPECT_GT(steps.size(), 2u) << where.toStdString();
        // Each step twice: the second run repeats a choice on what the first one left.
        for (const Step& s : steps) {
            Check(s, where);
            Check(s, where);
        }
    }
}

TEST_F(ModifiedFlag, RandomStepsOnEachPageKeepTheRule)
{
    constexpr unsigned kSeed = 20261229;
    for (int tool : kTools) {
        CPropertyDlg* page = PageFor(tool);
        // Each page has its own seed, so the choices drawn for one page do not depend on how many
        // were drawn for the pages before it. For tool 2 the seed is 20261231. It is part of the
        // failure message, so a run can be identified.
        const unsigned seed = kSeed + unsigned(tool);
        std::mt19937 random(seed);
        const QString where = "page " + page->objectName() + ", seed " + QString::number(seed);
        int failures = 0;
        std::vector<Step> steps;
        // Stops at the third failure, since one broken control would otherwise fill the log over
        // 2000 steps.
        for (int n = 0; n < 2000 && failures < 3; ++n) {
            // What can be reached changes with the element (function kind, type): listed anew now and then.
            if (n % 16 == 0)
                steps = StepsOf(page);
            // The reference points into the current list and stays valid for this turn, as the
            // list is replaced only at the top of the loop.
            const Step& s = steps[random() % steps.size()];
            if (!Check(s, where + ", step " + QString::number(n)))
                ++failures;
        }
    }
}

// Clicks, drags and arrow keys on a canvas of overlapping elements: the project is marked exactly
// when what a save would write changed (a move, or a lower element brought to the top).
TEST_F(ModifiedFlag, RandomCanvasStepsMarkExactlyWhatChangesTheFile)
{
    // The lamps are 16 by 16, so the first three overlap one another around (8, 8), the fourth
    // stands alone, and the last ends at 176 + 16 = 192 and 48 + 16 = 64, exactly in the far
    // corner of the area panelPoint draws from.
    const QPoint spots[] = {{0, 0}, {8, 0}, {8, 8}, {100, 20}, {176, 48}};
    for (const QPoint& p : spots) {
        auto* lamp = new CLampElement;
        lamp->SetPos(p.x(), p.y());
        lamp->SetSize(16, 16);
        doc.AddElement({ELEM_LAMP, lamp});
    }
    constexpr unsigned kSeed = 20261230;
    std::mt19937 random(kSeed);
    auto panelPoint = [&] { return At(int(random() % 192), int(random() % 64)); };
    // These are widget pixels, x from 1 to 485 and y from 1 to 177, and are not passed through
    // At(); a drag thus ends at any pixel and not just where At() would put it.
    auto canvasPoint = [&] { return QPoint(1 + int(random() % 485), 1 + int(random() % 177)); };
    const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    int failures = 0, changes = 0;
    for (int n = 0; n < 600 && failures < 3; ++n) {
        doc.SetProjModified(false);
        const std::string before = Saved();
        QString what;
        switch (random() % 3) {
        case 0: {
            const QPoint at = panelPoint();
            what = QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y());
            QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
        case 1: {
            const QPoint from = panelPoint(), to = canvasPoint();
            what = QStringLiteral("drag %1,%2 to %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
            // Sent as separate press, move and release events, so the canvas goes through its
            // whole drag handling. A drag that begins on empty canvas is drawn as well.
            QTest::mousePress(Canvas(), Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(Canvas(), to);
            QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::NoModifier, to);
            break;
        }
        default: {
            const int key = keys[random() % 4];
            what = QStringLiteral("key %1").arg(key);
            QTest::keyClick(Canvas(), Qt::Key(key));
            break;
        }
        }
        const bool changed = Saved() != before;
        changes += changed ? 1 : 0;
        // One comparison covers both directions: changed but unmarked, and marked but unchanged.
        if (changed != doc.IsModified()) {
            ADD_FAILURE() << "seed " << kSeed << ", step " << n << ", " << what.toStdString()
                          << (changed ? ": changed what is saved, unmarked" : ": marked, nothing saved changed");
            ++failures;
        }
    }
    // Without this the test would also pass if no step did anything, as false would equal false
    // every time.
    EXPECT_GT(changes, 30);  // the steps do move and reorder
}

// Shown again (as after a drag or the re-binding), a page completes no binding and moves no key.
TEST_F(ModifiedFlag, ShowingAnElementAgainChangesNothing)
{
    // Takes any of the element classes, as each is reached through its own type. An empty group
    // and name leave a gap that showing the page could be tempted to fill, and that would alter
    // the saved bytes.
    auto unbind = [](auto* e) {
        e->m_strGroup.clear();
        e->m_strName.clear();
    };
    for (int tool : kTools) {
        if (tool == 0)
            continue;
        CPropertyDlg* page = PageFor(tool);
        CElement* e = page->BoundElement();
        // The kind stored beside the element decides the cast, so the two must agree. Kinds not
        // listed, such as the picture, are shown again as they are.
        switch (doc.GetCurrentElements().back().kind) {
        case ELEM_FUNCKEY: unbind(static_cast<CFuncKeyElement*>(e)); break;
        case ELEM_LAMP: unbind(static_cast<CLampElement*>(e)); break;
        case ELEM_REGISTER: unbind(static_cast<CRegisterElement*>(e)); break;
        case ELEM_TEXT: unbind(static_cast<CTextElement*>(e)); break;
        case ELEM_CHART: unbind(static_cast<CChartElement*>(e)); break;
        default: break;
        }
        // Cleared after the unbinding, and the snapshot is taken after it too, so just the effect
        // of ShowElement is measured.
        doc.SetProjModified(false);
        const std::string before = Saved();
        page->ShowElement();
        EXPECT_EQ(Saved(), before) << page->objectName().toStdString();
        EXPECT_FALSE(doc.IsModified()) << page->objectName().toStdString();
    }
}

// The edits that left the project unmarked before: each changes what is saved.
TEST_F(ModifiedFlag, RepeatedChoicesThatResetValuesAreMarked)
{
    // The three elements stay in one document for all the cases below, which run in order on them.
    // Each setUp therefore puts back the values its own step depends on.
    auto* key = static_cast<CFuncKeyElement*>(PageFor(CPaneCtrl::TOOL_FUNCKEY)->BoundElement());
    CPropertyDlg* keys = view->PageOfTool(CPaneCtrl::TOOL_FUNCKEY);
    auto* reg = static_cast<CRegisterElement*>(PageFor(CPaneCtrl::TOOL_REGISTER)->BoundElement());
    CPropertyDlg* regs = view->PageOfTool(CPaneCtrl::TOOL_REGISTER);
    auto* text = static_cast<CTextElement*>(PageFor(CPaneCtrl::TOOL_DYN_TEXT)->BoundElement());
    CPropertyDlg* texts = view->PageOfTool(CPaneCtrl::TOOL_DYN_TEXT);
    // The position is read at the time of the click, one pixel inside the key's corner.
    auto bindKey = [&] { QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(key->GetPos().x() + 1, key->GetPos().y() + 1)); };
    // Sends activated for the entry that is already current, which is what picking the same entry
    // again looks like to the page.
    auto choose = [](CPropertyDlg* p, int id) {
        emit p->Combo(id)->activated(p->Combo(id)->currentIndex());
    };
    auto retype = [](CPropertyDlg* p, int id, const char* t) {
        p->Edit(id)->selectAll();
        p->Edit(id)->insert(QString::fromLatin1(t));
    };
    // setUp brings the element to a state in which repeating a choice has something to reset; step
    // is the repeated choice and is the part that is judged. In the first case the fields 1206 and
    // 1005 are retyped after the radio button is clicked, and the step clicks the same button
    // again.
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> step;
    } cases[] = {
        {"increment clicked again", [&] { bindKey(); keys->Radio(1044)->click(); retype(keys, 1206, "5"); retype(keys, 1005, "9"); },
         [&] { keys->Radio(1044)->click(); }},
        {"decrement clicked again", [&] { bindKey(); keys->Radio(1045)->click(); retype(keys, 1206, "5"); retype(keys, 1005, "9"); },
         [&] { keys->Radio(1045)->click(); }},
        {"the same type again", [&] { bindKey(); keys->Radio(1044)->click(); retype(keys, 1005, "9"); },
         [&] { choose(keys, 1088); }},
        {"a refused register count", [&] { bindKey(); keys->Radio(1044)->click(); retype(keys, 1005, "9"); },
         [&] { retype(keys, 1070, "3"); }},
        {"the register's group again", [&] { reg->m_nDigits = 3; },
         [&] {
             Fields(doc).m_presetRegs = {modelfx::PresetRegOf(0, reg->m_strGroup, doc.GetElementAddress(reg->m_strGroup, reg->m_strName), 1, 1, 4)};
             choose(regs, 1089);
         }},
        {"the dynamic text's group again", [&] {},
         [&] {
             Fields(doc).m_presetDTexts = {modelfx::PresetDTextOf(text->m_strGroup, doc.GetElementAddress(text->m_strGroup, text->m_strName),
                                                          doc.GetElementBit(text->m_strGroup, text->m_strName), 1, {{1, "ON"}})};
             choose(texts, 1021);
         }},
        {"the register's type again", [&] { reg->m_nDigits = 3; },
         [&] {
             Fields(doc).m_presetRegs = {modelfx::PresetRegOf(0, reg->m_strGroup, doc.GetElementAddress(reg->m_strGroup, reg->m_strName), 1, 1, 4)};
             choose(regs, 1088);
         }},
        {"the dynamic text's type again", [&] { text->m_entries.clear(); },
         [&] {
             // The preset carries one entry while setUp has emptied the element's own list, so the
             // two differ when the type is chosen again.
             Fields(doc).m_presetDTexts = {modelfx::PresetDTextOf(text->m_strGroup, doc.GetElementAddress(text->m_strGroup, text->m_strName),
                                                          doc.GetElementBit(text->m_strGroup, text->m_strName), 1, {{0, "OFF"}})};
             choose(texts, 1013);
         }},
        {"a bit text's click on row 1's text", [&] {
             // These fields are written past the page, so the click on the element afterwards is
             // what makes the page show them. With one entry left, index 0, the step's click on
             // row 1 reaches a row that has no entry yet.
             text->m_strType = LoadStrGbk(61298);
             text->m_nWidth = 0;
             text->m_entries.resize(1);
             QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(text->GetPos().x() + 1, text->GetPos().y() + 1));
         },
         [&] {
             auto* list = texts->findChild<CDynTextList*>();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1, 2)).center());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        // Cleared after setUp, whose own edits would otherwise leave the mark that the last
        // expectation looks for.
        doc.SetProjModified(false);
        const std::string before = Saved();
        c.step();
        EXPECT_NE(Saved(), before);
        EXPECT_TRUE(doc.IsModified());
    }
}

}  // namespace
}  // namespace modifiedflag
