// Every place that binds an element, on a table where two elements of each group share a name:
// the row clicked in the open name box is the element bound (its address and bit are what the
// save writes), and each pick that changes the element marks the project.
#include "common/EditorFixture.h"
#include "common/DocFields.h"
#include "common/ModalWatch.h"
#include "devices/CSystemSettingsDlg.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/ProjectFile.h"
#include "tables/CGlobalButtonDlg.h"
#include "widgets/CCommandActions.h"
#include "widgets/CComboBox.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace pickersamename {
namespace {

// The rows of each group that share a name, and a row of another name.
constexpr int kFirst = 5, kSecond = 7, kOther = 3;

// The binding as the document keeps it. Group and name alone do not settle which element is meant
// when two rows share a name, so `at` goes with them into each lookup.
struct Held {
    std::string group, name;
    BoundAddress at;
};

// Fits any element class that has these three members. A failed cast leaves `out` untouched, so
// HeldBy can try one class after another on the same object.
template <class E> bool HeldOf(const CElement* e, Held& out)
{
    if (auto* x = dynamic_cast<const E*>(e)) {
        out = {x->m_strGroup, x->m_strName, x->m_boundAt};
        return true;
    }
    return false;
}

// The && chain stops at the first class that matches. An element of another class, or null (which
// dynamic_cast turns into null), fails the test but still returns an empty Held, as ADD_FAILURE
// does not leave the function.
Held HeldBy(const CElement* e)
{
    Held h;
    if (!HeldOf<CFuncKeyElement>(e, h) && !HeldOf<CLampElement>(e, h) && !HeldOf<CRegisterElement>(e, h)
        && !HeldOf<CTextElement>(e, h) && !HeldOf<CChartElement>(e, h))
        ADD_FAILURE() << "no element with a binding";
    return h;
}

// A place: a session opens it, lets `pick` work on its name box and confirms it; `held` is the
// binding the document holds.
struct Place {
    std::string what;
    // Can be run many times. The box handed to `pick` may belong to a dialog that is gone when the
    // session ends, so it must not be kept.
    std::function<void(const std::function<void(CComboBox*)>& pick)> session;
    // Reads the document anew on each call, so a Held taken before a session stays a snapshot of
    // the old binding.
    std::function<Held()> held;
};

class PickerSameName : public ViewWindow {
protected:
    // Row 7 of each group takes the name of row 5, and nothing else of it: address and bit remain
    // its own, which is how the tests tell the two apart. The table goes into the document before
    // the base SetUp runs.
    void SetUp() override
    {
        std::vector<AddrGroup> table{modelfx::BitGroup("X", 0x10, 8), modelfx::NumberedGroup("M", 0, 1, 64),
                                     modelfx::NumberedGroup("D", 16, 1, 64)};
        for (AddrGroup& g : table)
            g.items[kSecond].name = g.items[kFirst].name;
        Fields(doc).m_addrGroups = table;
        ViewWindow::SetUp();
    }

    // Makes the elements and settings in the document as well as the list of places, so a test
    // calls it once, after SetUp. The page lambdas hold plain pointers to widgets of the view and
    // are good only as long as the view keeps those pages.
    std::vector<Place> Places()
    {
        std::vector<Place> places;
        for (int tool : {CPaneCtrl::TOOL_FUNCKEY, CPaneCtrl::TOOL_LAMP, CPaneCtrl::TOOL_REGISTER, CPaneCtrl::TOOL_DYN_TEXT,
                         CPaneCtrl::TOOL_BAR_GRAPH, CPaneCtrl::TOOL_LINE_CHART}) {
            view->OnTool(tool);
            QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(40, 20));
            QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(41, 21));
            CPropertyDlg* page = view->PageOfTool(tool);
            // The name box has id 1211 on the function key page and 1212 on the other five.
            CComboBox* box = page->Item<CComboBox>(tool == CPaneCtrl::TOOL_FUNCKEY ? 1211 : 1212);
            places.push_back({"page " + page->objectName().toStdString(), [box](const auto& pick) { pick(box); },
                              [page] { return HeldBy(page->BoundElement()); }});
        }

        // Exactly one button, so that `held` below can read index 0.
        Fields(doc).m_globalButtons = {SetRegisterButtonOnD("D3")};
        places.push_back({"global buttons",
                          [this](const auto& pick) {
                              // A new dialog for each session, shown without a loop of its own:
                              // pick and the OK click run straight on, and the dialog is destroyed
                              // when the lambda returns. What one session leaves for the next
                              // therefore goes through the document.
                              auto dlg = std::make_unique<CGlobalButtonDlg>(&doc);
                              dlg->show();
                              pick(dlg->Item<CComboBox>(1211));
                              dlg->Button(IDOK)->click();
                          },
                          [this] {
                              const GlobalButton& b = Fields(doc).m_globalButtons.at(0);
                              return Held{b.groupName, b.elementName, b.boundAt};
                          }});

        Fields(doc).m_bAutoChange = 1;
        // Only group and name are set here. m_ctrlBoundAt keeps the value it had until a session
        // binds an element.
        Fields(doc).m_strCtrlGroup = "D";
        Fields(doc).m_strCtrlElement = "D3";
        places.push_back({"system settings",
                          [this](const auto& pick) {
                              // The handler has to be in place before the trigger, since this
                              // dialog is reached through the command and not built here. `ran`
                              // catches a dialog that never came up; without it the pick would be
                              // skipped silently.
                              bool ran = false;
                              testcommon::WhenShown<CSystemSettingsDlg>(&window, [&](CSystemSettingsDlg* dlg) {
                                  pick(dlg->Item<CComboBox>(1212));
                                  dlg->Button(IDOK)->click();
                                  ran = true;
                              });
                              // A disabled QAction ignores trigger(), so the command states are
                              // refreshed first.
                              view->Commands()->UpdateAll();
                              view->Commands()->Action(CKelmTextView::ID_SYSTEM_SETTINGS)->trigger();
                              EXPECT_TRUE(ran);
                          },
                          [this] { return Held{Fields(doc).m_strCtrlGroup, Fields(doc).m_strCtrlElement, Fields(doc).m_ctrlBoundAt}; }});
        return places;
    }

    // The list opened and row `row` clicked; the row selected when the list opened.
    static int ClickRow(CComboBox* box, int row)
    {
        box->showPopup();
        QAbstractItemView* list = box->view();
        // Read before the click, which moves the current index. It is -1 when the list has no
        // current row.
        const int opened = list->currentIndex().row();
        const QModelIndex at = list->model()->index(row, 0);
        // The groups hold up to 64 rows; a row scrolled out of view has its rectangle outside the
        // viewport, and the click would miss it.
        list->scrollTo(at);
        EXPECT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
        // Delivers what the click has queued, so the caller sees the box after the pick has taken
        // effect.
        QCoreApplication::sendPostedEvents();
        return opened;
    }

    // The arguments are fixed, so two results can be compared to see whether the document's saved
    // content has changed.
    std::string Saved() { return ProjectFileBytes(doc, 0, 1, false); }

    // Answers each message with OK, so that no message box waits for a user.
    ScopedMessageHook answers{[](const MessageRequest&) { return QMessageBox::Ok; }};
};

TEST_F(PickerSameName, TheRowClickedIsTheElementBoundAndSaved)
{
    const std::vector<Place> places = Places();
    // Six pages, the global buttons and the system settings.
    ASSERT_EQ(places.size(), 8u);
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // Points into the document's table, so the table must not be resized while a place is
        // tested. It stays null when the group is not found, and the assertion below reports that.
        const AddrGroup* group = nullptr;
        if (const int gi = doc.FindGroupIndex(place.held().group); gi >= 0)
            group = &Fields(doc).m_addrGroups[size_t(gi)];
        ASSERT_NE(group, nullptr) << place.held().group;
        ASSERT_EQ(group->items[kFirst].name, group->items[kSecond].name);
        struct Step {
            const char* what;
            int row;
        };
        // The rows run 7, 5, 7, 3, 5, 7. No row follows itself, so each session has to change the
        // saved bytes. From 7 to 5 the name stays the same and only the bound address can make the
        // difference.
        const Step steps[] = {{"the second of the name", kSecond}, {"the first of the name", kFirst},
                              {"the second again", kSecond},       {"another name", kOther},
                              {"the first, from another name", kFirst}, {"the second, from the first", kSecond}};
        int bound = -1;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // The flag is cleared and the bytes are taken anew for each step, so an earlier pick
            // cannot satisfy the checks of this one.
            doc.SetProjModified(false);
            const std::string before = Saved();
            // No row() returns -2, so a pick that never reached the list cannot pass for one that
            // opened with nothing selected.
            int opened = -2;
            place.session([&](CComboBox* box) {
                // ASSERT leaves only this lambda: the session still goes on to its OK, and the
                // checks after it run.
                ASSERT_NE(box, nullptr);
                ASSERT_EQ(box->count() > 0 ? 1 : 0, 1);
                opened = ClickRow(box, s.row);
                EXPECT_EQ(box->currentText(), QString::fromStdString(group->items[size_t(s.row)].name));
            });
            // The list opened on the element bound before.
            if (bound >= 0)
                EXPECT_EQ(opened, bound);
            const Held h = place.held();
            const AddrItem& item = group->items[size_t(s.row)];
            EXPECT_EQ(h.group, group->name);
            EXPECT_EQ(h.name, item.name);
            // The names are equal for rows 5 and 7, so the checks above pass for either. The
            // address and bit looked up with h.at show which one was bound.
            EXPECT_EQ(doc.GetElementAddress(h.group, h.name, h.at), item.address);
            EXPECT_EQ(doc.GetElementBit(h.group, h.name, h.at), item.bit);
            EXPECT_TRUE(Saved() != before) << "what is saved changes";
            EXPECT_TRUE(doc.IsModified());
            bound = s.row;
        }
    }
}

// Typing the name already bound keeps its element, the second of its name too: nothing saved
// changes and nothing is marked.
TEST_F(PickerSameName, RetypingTheBoundNameKeepsTheElement)
{
    const std::vector<Place> places = Places();
    int typed = 0;
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        const AddrGroup* group = &Fields(doc).m_addrGroups[size_t(doc.FindGroupIndex(place.held().group))];
        // Starts from row 7 because a lookup by name alone that stops at the first match would
        // land on row 5, and the checks below would show it.
        place.session([&](CComboBox* box) { ClickRow(box, kSecond); });
        const AddrItem& second = group->items[kSecond];
        ASSERT_EQ(doc.GetElementAddress(place.held().group, place.held().name, place.held().at), second.address);
        doc.SetProjModified(false);
        const std::string before = Saved();
        place.session([&](CComboBox* box) {
            // A box that takes no typing is left alone, but its session is still confirmed, so a
            // plain OK must keep the element too.
            if (!box->isEditable())
                return;
            ++typed;
            box->setFocus();
            // With the old text selected, the typed name replaces it and is not added to it.
            // Return then commits the entry.
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QString::fromStdString(second.name));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            QCoreApplication::sendPostedEvents();
        });
        const Held h = place.held();
        EXPECT_EQ(doc.GetElementAddress(h.group, h.name, h.at), second.address);
        EXPECT_EQ(doc.GetElementBit(h.group, h.name, h.at), second.bit);
        EXPECT_EQ(Saved(), before);
        // The system settings' OK marks whatever it changed.
        if (std::string(place.what) != "system settings")
            EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_GE(typed, 6);  // the six pages' boxes take typing
}

}  // namespace
}  // namespace pickersamename
