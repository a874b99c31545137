// Every place that chooses an element from the address table, driven through the real name
// box: a name typed and confirmed with Enter, a click or Tab, a row clicked, the current row
// clicked, a row reached with the arrow keys. Afterwards the box shows the name that is held.
#include "common/EditorFixture.h"
#include "common/DocFields.h"
#include "devices/CSystemSettingsDlg.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "platform/TextCodec.h"
#include "tables/CCopyRegTargetDlg.h"
#include "tables/CCopyRegisterDlg.h"
#include "tables/CGlobalButtonDlg.h"
#include "tables/CPresetDTextDlg.h"
#include "tables/CPresetRegDlg.h"
#include "widgets/CComboBox.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace pickerconfirm {
namespace {

// A name box and the names that must equal what it shows.
struct Place {
    QString what;
    CComboBox* box;
    // A function and not a stored value, since it is asked again after each confirmation. It may
    // give several names when a place keeps the choice in more than one spot, and each of them
    // must match the box.
    std::function<QStringList()> held;
};

// Each value is one way a user can confirm a choice; Run carries it out and says which name should
// be held afterwards.
enum class Path { TypeEnter, TypeClick, TypeTab, ClickRow, ClickCurrent, ArrowEnter };

struct PathCase {
    Path path;
    const char* what;
};
// The order matters for the starting point: each path begins with the name the one before it left
// in the box.
constexpr PathCase kPaths[] = {
    {Path::TypeEnter, "a typed name, Enter"},   {Path::TypeClick, "a typed name, its row clicked"},
    {Path::TypeTab, "a typed name, Tab"},       {Path::ClickRow, "another row clicked"},
    {Path::ClickCurrent, "the current row clicked"}, {Path::ArrowEnter, "the next row by the arrow key, Enter"},
};

// The element classes each have their own m_strName, so the casts are tried one after another. A
// null pointer or an element without a binding fails them all, is reported, and gives an empty
// name.
QString ElementName(const CElement* e)
{
    if (auto* k = dynamic_cast<const CFuncKeyElement*>(e))
        return FromGbk(k->m_strName);
    if (auto* l = dynamic_cast<const CLampElement*>(e))
        return FromGbk(l->m_strName);
    if (auto* r = dynamic_cast<const CRegisterElement*>(e))
        return FromGbk(r->m_strName);
    if (auto* t = dynamic_cast<const CTextElement*>(e))
        return FromGbk(t->m_strName);
    if (auto* c = dynamic_cast<const CChartElement*>(e))
        return FromGbk(c->m_strName);
    ADD_FAILURE() << "no element with a binding";
    return {};
}

// Places collects name boxes from pages and dialogs, each with a function that reads what its
// owner holds. Run works one box in one way and returns the expected name, which the test then
// compares with the holder and with the box. The address table has to be set before the base
// SetUp, and the dialogs stay open until the test ends.
class PickerConfirm : public ViewWindow {
protected:
    void SetUp() override
    {
        Fields(doc).m_addrGroups = std::vector<AddrGroup>{modelfx::BitGroup("X", 0x10, 8), modelfx::NumberedGroup("M", 0, 1, 64),
                                                  modelfx::NumberedGroup("D", 16, 1, 64),
                                                  modelfx::NumberedGroup("DL", 32, 1, 32, 2)};
        ViewWindow::SetUp();
    }

    // The page of `tool` bound to a new element of it.
    CPropertyDlg* PageFor(int tool)
    {
        view->OnTool(tool);
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(40, 20));
        // The second click lands inside the element just placed, so the page is bound by a
        // selection and not merely by the placing.
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(41, 21));
        return view->PageOfTool(tool);
    }

    std::vector<Place> Places()
    {
        std::vector<Place> places;
        const std::pair<int, int> pages[] = {{CPaneCtrl::TOOL_FUNCKEY, 1211}, {CPaneCtrl::TOOL_LAMP, 1212},
                                             {CPaneCtrl::TOOL_REGISTER, 1212}, {CPaneCtrl::TOOL_DYN_TEXT, 1212},
                                             {CPaneCtrl::TOOL_BAR_GRAPH, 1212}, {CPaneCtrl::TOOL_LINE_CHART, 1212}};
        // The element is looked up through the page at the time of the check. This relies on each
        // page keeping its own element bound after the next tool has brought up another page.
        for (auto [tool, id] : pages) {
            CPropertyDlg* page = PageFor(tool);
            places.push_back({"page " + page->objectName(), page->Item<CComboBox>(id),
                              [page] { return QStringList{ElementName(page->BoundElement())}; }});
        }

        // Set before the dialog is built, so it opens with a button that already has an element
        // and whose box has a current name.
        Fields(doc).m_globalButtons = {SetRegisterButtonOnD("D5")};
        auto* buttons = Own(std::make_unique<CGlobalButtonDlg>(&doc));
        places.push_back({"global buttons", buttons->Item<CComboBox>(1211),
                          [buttons] { return QStringList{FromGbk(buttons->m_buttons.at(0).elementName)}; }});

        // These too come before the dialog, which needs a control element to start from; the test
        // requires each box to be enabled.
        Fields(doc).m_bAutoChange = 1;
        Fields(doc).m_strCtrlGroup = "D";
        Fields(doc).m_strCtrlElement = "D3";
        auto* settings = Own(std::make_unique<CSystemSettingsDlg>(&doc));
        places.push_back({"system settings", settings->Item<CComboBox>(1212),
                          [settings] { return QStringList{FromGbk(settings->m_strElement)}; }});

        // Own returns the concrete type, and a braced list needs a single one, so both are cast to
        // the common base.
        for (CPresetElementDlg* preset : {static_cast<CPresetElementDlg*>(Own(std::make_unique<CPresetDTextDlg>(&doc))),
                                          static_cast<CPresetElementDlg*>(Own(std::make_unique<CPresetRegDlg>(&doc)))})
            places.push_back({"presets " + preset->objectName(), preset->Item<CComboBox>(CPresetElementDlg::kElementId),
                              [preset] { return QStringList{FromGbk(preset->m_strElement), preset->m_strShownElement}; }});

        auto* target = Own(std::make_unique<CCopyRegTargetDlg>(&doc));
        places.push_back({"register-copy target", target->Item<CComboBox>(1022),
                          [target] { return QStringList{FromGbk(target->m_strStartElement)}; }});

        auto* copies = Own(std::make_unique<CCopyRegisterDlg>(&doc));
        // Replaces the way the target dialog is run: it is shown and its OK button clicked at
        // once, so no modal loop waits for a user. It must be in place before the button below is
        // clicked.
        copies->m_runTargetDialog = [](CCopyRegTargetDlg& t) {
            t.show();
            t.Button(IDOK)->click();
            return t.result();
        };
        copies->Button(1001)->click();  // a group with one target
        CGridListCtrl* list = copies->m_targetList;
        // Selects the first target, so that the target's name box has a row to work on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
        places.push_back({"register copies, source", copies->Item<CComboBox>(1235),
                          [copies] { return QStringList{FromGbk(copies->m_groups.at(0).startElement)}; }});
        places.push_back({"register copies, target", copies->Item<CComboBox>(1022), [copies, list] {
                              // The target's name is held in the group's data and also appears in
                              // column 3 of the list, so a stale list row is caught as well.
                              return QStringList{FromGbk(copies->m_groups.at(0).targets.at(0).startElement), list->GetItemText(0, 3)};
                          }});
        return places;
    }

    // Shows the dialog, keeps it alive in m_dialogs and returns a pointer of its own type. The raw
    // pointer is taken before the move, after which dlg is empty.
    template <class D> D* Own(std::unique_ptr<D> dlg)
    {
        dlg->show();
        D* raw = dlg.get();
        m_dialogs.push_back(std::move(dlg));
        return raw;
    }

    // What the open list offers.
    static QStringList ListedNames(CComboBox* box)
    {
        // The names are read while the list is open, so they are what a user would see in it.
        box->showPopup();
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        box->hidePopup();
        // Lets anything queued by closing the list run now, before a path starts on the same box.
        QCoreApplication::sendPostedEvents();
        return names;
    }
    static void TypeName(CComboBox* box, const QString& name)
    {
        // The first key replaces the selected text, and real key events are used so that the box
        // reacts as it does to a user.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), name);
        // ASSERT leaves just this helper, which is why it returns void; the calling path still
        // goes on.
        ASSERT_TRUE(box->IsDroppedDown()) << "an exact name opens the list";
    }
    static void ClickRow(CComboBox* box, int row)
    {
        QAbstractItemView* list = box->view();
        const QModelIndex at = list->model()->index(row, 0);
        // A row outside the visible part has a rectangle outside the viewport, and a click there
        // would miss it.
        list->scrollTo(at);
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
    }
    // Keys go to the open list and not to the edit.
    static void Key(CComboBox* box, Qt::Key key) { QTest::keyClick(box->view(), key); }

    // Runs `path` on the place; the name it should leave held, empty when the path is not run.
    static QString Run(const Place& place, Path path)
    {
        CComboBox* box = place.box;
        const QStringList names = ListedNames(box);
        // indexOf gives -1 when the box shows a name the list does not offer, which the next test
        // reports.
        const int current = int(names.indexOf(box->currentText()));
        if (names.size() < 4 || current < 0) {
            ADD_FAILURE() << "the list offers " << names.size() << " names, the current one at " << current;
            return {};
        }
        // Two rows on, wrapping at the end: with 4 names and row 3 current this is 5 % 4 = 1. The
        // minimum of four names keeps the result different from the current row.
        const int other = (current + 2) % int(names.size());
        switch (path) {
        case Path::TypeEnter:
            TypeName(box, names[other]);
            Key(box, Qt::Key_Return);
            return names[other];
        case Path::TypeClick:
            TypeName(box, names[other]);
            ClickRow(box, other);
            return names[other];
        case Path::TypeTab:
            // The box needs the focus first, or its absence after Tab would prove nothing.
            box->setFocus();
            EXPECT_EQ(box->window()->focusWidget(), box);
            TypeName(box, names[other]);
            Key(box, Qt::Key_Tab);
            EXPECT_NE(box->window()->focusWidget(), box) << "Tab moves on";
            return names[other];
        case Path::ClickRow:
            box->showPopup();
            ClickRow(box, other);
            return names[other];
        case Path::ClickCurrent:
            box->showPopup();
            ClickRow(box, current);
            return names[current];
        case Path::ArrowEnter: {
            box->showPopup();
            // Counted from the row the list itself marks as current. Down does not wrap, so from
            // the last row the expected name is the first one and Home is pressed: of 64 names,
            // row 63 gives 64 % 64 = 0.
            const int next = (box->view()->currentIndex().row() + 1) % int(names.size());
            Key(box, next == 0 ? Qt::Key_Home : Qt::Key_Down);
            Key(box, Qt::Key_Return);
            return names[next];
        }
        }
        return {};
    }

    // Members are destroyed before the base class, so the dialogs, which hold a pointer to the
    // document, go before the document does.
    std::vector<std::unique_ptr<CTemplateDialog>> m_dialogs;
    // Any message box is answered with Ok, so a choice that brings one up does not block the run.
    ScopedMessageHook answers{[](const MessageRequest&) { return QMessageBox::Ok; }};
};

TEST_F(PickerConfirm, EveryPlaceShowsTheHeldNameAfterEveryConfirmation)
{
    const std::vector<Place> places = Places();
    // Six pages, the global buttons, the system settings, two preset dialogs, the copy target and
    // two boxes of the register copies make 13. A place that is dropped by mistake fails here.
    ASSERT_EQ(places.size(), 13u);
    for (const Place& place : places) {
        ASSERT_NE(place.box, nullptr) << place.what.toStdString();
        ASSERT_TRUE(place.box->isEnabled()) << place.what.toStdString();
        // Each path twice: the second starts from what the first left.
        for (const PathCase& c : kPaths)
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(place.what.toStdString() + ": " + c.what);
                const QString expected = Run(place, c.path);
                // Run has already reported why it could not go ahead, so the second round is
                // skipped.
                if (expected.isEmpty())
                    break;
                // What the box shows once Qt has applied the row and everything queued has run.
                QCoreApplication::sendPostedEvents();
                EXPECT_FALSE(place.box->IsDroppedDown());
                for (const QString& held : place.held())
                    EXPECT_EQ(held, expected);
                EXPECT_EQ(place.box->currentText(), expected);
                // An editable box can show a text that differs from its selected row, so the text
                // and the row are checked separately.
                EXPECT_EQ(place.box->itemText(place.box->currentIndex()), expected) << "the name is the selected row";
            }
    }
}

}  // namespace
}  // namespace pickerconfirm
