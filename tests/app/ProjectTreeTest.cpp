// The project tree: deleting and relinking screens, the Up and Down keys, right clicks and the
// context menu, the double click.
#include "common/AppFixture.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include "model/CLampElement.h"
#include "model/CTextElement.h"

namespace apptest {
namespace {

// Opens projects whose screens are linked in a ring and checks that the tree's selection, the
// current screen and the screen records stay in step through deletions, keys, clicks and New. The
// record order and the tree order can differ, so expected values say which one they mean. Commands
// act on the tree or the document, and the tests then compare the working element list with the
// record of the current screen. A second fixture further down covers clicks below the items and
// what New and Open do to the tree and the working list.
class ProjectTree : public Editor {
protected:
    // Writes a project with the given numbers in that record order, links them in a ring and opens
    // it. Its assertions end this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void OpenRing(const std::vector<int>& numbers)
    {
        ASSERT_NO_FATAL_FAILURE(StartWithProject(WriteProject("ring.kdf", RingProjectBytes(numbers))));
        ASSERT_NE(View()->GetCanvas(), nullptr);
    }
    QTreeWidgetItem* ItemOf(int number) const { return Tree().ScreenItem(number); }
    // Numbers in the order the tree shows them, which need not be the order of the records.
    std::vector<int> ItemNumbers() const
    {
        std::vector<int> out;
        for (const auto& [number, text] : ScreenItems())
            out.push_back(number);
        return out;
    }
    // An item stores its screen number plus an offset, taken off here. The result is a screen
    // number only while a screen's item is selected; for the root, compare GetSelectedItem()
    // instead.
    int SelectedNumber() const { return CPrjTreeCtrl::ItemData(Tree().GetSelectedItem()) - CPrjTreeCtrl::kScreenDataOffset; }
};

// One record's number and links. The defaulted comparison covers all three, so whole lists can be
// compared in one check.
struct Link {
    int number, up, down;
    bool operator==(const Link&) const = default;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Link. A failure
// then prints "1(up 3, down 3)" instead of raw bytes.
void PrintTo(const Link& l, std::ostream* os) { *os << l.number << "(up " << l.up << ", down " << l.down << ")"; }

struct DeleteCase {
    const char* name;
    std::vector<int> records;   // record order of the file
    int deleted;
    std::vector<Link> remaining; // in record order
    int current;                 // current and selected afterwards
};

// The neighbours of the deleted screen are joined to each other. In the ring 1, 2, 3, deleting 2
// sends 1 down to 3 and 3 up to 1; the links across the ends were 1 up to 3 and 3 down to 1
// already, giving {1,3,3} and {3,1,1}. With two screens the one left points to itself both ways.
TEST_F(ProjectTree, DeleteRelinksNeighboursAndMakesTheSelectedScreenCurrent)
{
    const DeleteCase cases[] = {
        {"middle of three", {1, 2, 3}, 2, {{1, 3, 3}, {3, 1, 1}}, 3},
        {"last of three", {1, 2, 3}, 3, {{1, 2, 2}, {2, 1, 1}}, 2},
        {"first of three", {1, 2, 3}, 1, {{2, 3, 3}, {3, 2, 2}}, 2},
        {"second of two", {1, 2}, 2, {{1, 1, 1}}, 1},
        {"first of two", {1, 2}, 1, {{2, 2, 2}}, 2},
        // Record order 5, 3 while the tree shows 3, 5: the selection falls back to the root.
        {"first record, last item", {5, 3}, 5, {{3, 3, 3}}, 3},
        {"second record, first item", {5, 3}, 3, {{5, 5, 5}}, 5},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenRing(c.records));
        Click(ItemOf(c.deleted));
        ASSERT_EQ(Doc()->GetCurrentScreen(), c.deleted);
        // Cleared so that the modified mark checked at the end can come from the deletion alone.
        Doc()->SetProjModified(false);
        {
            Answers answers({QMessageBox::Yes});
            Command(32791)->trigger();
            ASSERT_EQ(answers.texts.size(), 1u);
            // The question names the screen's number, which shows that the clicked screen is the
            // one about to go.
            EXPECT_EQ(answers.texts[0], QStringLiteral("是否要删除%1号画面吗?").arg(c.deleted));
        }
        std::vector<Link> links;
        for (const ScreenRecord& s : Doc()->GetScreens())
            links.push_back({s.number, s.upScreen, s.downScreen});
        EXPECT_EQ(links, c.remaining);
        EXPECT_EQ(Doc()->GetCurrentScreen(), c.current);
        EXPECT_EQ(SelectedNumber(), c.current);
        // The working list has to be reloaded too; otherwise the deleted screen's elements would
        // be written into the next screen.
        EXPECT_EQ(Doc()->GetCurrentElements(), Screen(c.current)->elements);
        EXPECT_EQ(ItemNumbers().size(), c.remaining.size());
        EXPECT_EQ(ItemOf(c.deleted), nullptr);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(g_bScreenDeleted, 1);
        // Ends the program before the next case starts one with a project of its own.
        m_app.reset();
    }
}

// The tree's selection, the current screen and the records never disagree: a selection moved
// by the keyboard switches the screen, so a deletion afterwards takes the screen it shows.
TEST_F(ProjectTree, KeyboardSelectionSwitchesTheScreenAsAClickDoes)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    Click(ItemOf(1));
    Tree().setFocus();
    // Sends a key press that carries only text, which the tree's search by typing takes up. Each
    // one moves to the next item beginning with that character: from 1 to 2 here, and from 1 over
    // 2 to 3 further down.
    const auto type = [this] {
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("画"));
        QApplication::sendEvent(&Tree(), &typed);
    };
    type();
    ASSERT_EQ(SelectedNumber(), 2);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    EXPECT_EQ(Doc()->GetCurrentElements(), Screen(2)->elements);

    // Left goes up to "画面", which is no screen: the current screen stays; Right comes back down.
    QTest::keyClick(&Tree(), Qt::Key_Left);
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot());
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    QTest::keyClick(&Tree(), Qt::Key_Right);
    EXPECT_EQ(SelectedNumber(), 1);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 1);
    type();
    type();
    ASSERT_EQ(SelectedNumber(), 3);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);

    {
        Answers answers({QMessageBox::Yes});
        Command(32791)->trigger();
    }
    EXPECT_EQ(ItemNumbers(), (std::vector<int>{1, 2}));
    ASSERT_EQ(Doc()->GetScreens().size(), 2u);
    EXPECT_EQ(Doc()->FindScreen(3), nullptr);
    // The number itself is left open; what matters is that the tree and the document agree on it.
    EXPECT_EQ(SelectedNumber(), Doc()->GetCurrentScreen());
    EXPECT_EQ(Doc()->GetCurrentElements(), Screen(Doc()->GetCurrentScreen())->elements);

    // A lamp placed now is on the screen the tree shows, and in the saved file.
    const int shown = SelectedNumber();
    const size_t count = Screen(shown)->elements.size();
    // Choosing the tool and then clicking the canvas places the lamp, as a user would.
    View()->OnTool(CPaneCtrl::TOOL_LAMP);
    QTest::mouseClick(View()->GetCanvas(), Qt::LeftButton, {}, QPoint(10, 10));
    CKelmTextDoc back;
    // The lamp is still in the working list at this point, so the saved bytes must include that
    // list and not just the records. A second document loads them to prove it.
    ASSERT_EQ(LoadBytes(back, ProjectFileBytes(*Doc(), 1, 1)), 1);
    EXPECT_EQ(back.FindScreen(shown)->elements.size(), count + 1);
}

TEST_F(ProjectTree, DeletingTheOnlyScreenLeavesAnEmptyScreenOne)
{
    // Number 5 shows that the screen left is a fresh one numbered 1, not the old one emptied.
    ASSERT_NO_FATAL_FAILURE(OpenRing({5}));
    // The screen must hold an element beforehand, or the check for an empty list below would prove
    // nothing.
    ASSERT_EQ(Doc()->GetCurrentElements().size(), 1u);
    Answers answers({QMessageBox::Yes});
    Command(32791)->trigger();
    ASSERT_EQ(Doc()->GetScreens().size(), 1u);
    const ScreenRecord& s = Doc()->GetScreens()[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.upScreen, 1);
    // With a single screen both links lead back to itself, so the ring stays closed.
    EXPECT_EQ(s.downScreen, 1);
    EXPECT_EQ(s.description, ToGbk(QStringLiteral("画面1")));
    EXPECT_TRUE(s.elements.empty());
    EXPECT_TRUE(Doc()->GetCurrentElements().empty());
    EXPECT_EQ(Doc()->GetCurrentScreen(), 1);
    EXPECT_EQ(ScreenItems(), (std::vector<std::pair<int, QString>>{{1, QStringLiteral("画面1")}}));
}

// Both ways out leave the records alone: No to the question, and a selection that is no screen,
// where a message takes the place of the question.
TEST_F(ProjectTree, DeleteAnsweredNoOrWithoutAScreenSelectedChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    Click(ItemOf(2));
    {
        Answers answers({QMessageBox::No});
        Command(32791)->trigger();
    }
    EXPECT_EQ(Doc()->GetScreens().size(), 3u);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    EXPECT_FALSE(Doc()->IsModified());

    Click(Tree().ScreensRoot());
    {
        Answers answers;
        Command(32791)->trigger();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61332)});
    }
    EXPECT_EQ(Doc()->GetScreens().size(), 3u);
}

TEST_F(ProjectTree, UpAndDownFollowTheScreensOwnLinks)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    Click(ItemOf(1));
    QTest::keyClick(&Tree(), Qt::Key_Down);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    QTest::keyClick(&Tree(), Qt::Key_Up);
    // The second Up goes from 1 to 3 around the ring. The row above item 1 is the root, so a move
    // by rows would end there instead.
    QTest::keyClick(&Tree(), Qt::Key_Up);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);
    EXPECT_EQ(SelectedNumber(), 3);

    // Links that skip the tree order.
    Doc()->SetScreenTargets(3, Screen(3)->upScreen, 2);
    QTest::keyClick(&Tree(), Qt::Key_Down);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);

    // A target that does not exist: the selection stays and the screen is loaded again.
    Doc()->SetScreenTargets(2, 9, Screen(2)->downScreen);
    // The pointers are copied first because DeleteElements changes the list being walked.
    std::vector<CElement*> lamps;
    for (const ElementRef& ref : Doc()->GetCurrentElements())
        lamps.push_back(ref.element);
    Doc()->DeleteElements(lamps);
    QTest::keyClick(&Tree(), Qt::Key_Up);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    EXPECT_EQ(SelectedNumber(), 2);
    EXPECT_EQ(Doc()->GetCurrentElements().size(), 0u);  // written back empty, then loaded

    // After a click on a root item the keys do nothing.
    Click(Tree().ScreensRoot());
    QTest::keyClick(&Tree(), Qt::Key_Down);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot());
}

TEST_F(ProjectTree, RightClickOnAScreenSwitchesAndOffersTheScreenCommands)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    std::vector<std::pair<QString, QString>> offered;
    // Set up before the right click, since the menu keeps the click from returning until it is
    // closed.
    WhenShown<QMenu>(&watch, [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            offered.emplace_back(a->objectName(), a->text());
        menu->close();
    });
    Click(ItemOf(3), Qt::RightButton);
    // The click switches the screen as well as opening the menu, so the commands offered apply to
    // the screen clicked.
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);
    EXPECT_EQ(Tree().m_strClicked, QStringLiteral("画面3"));
    const std::vector<std::pair<QString, QString>> expected{{QStringLiteral("61210"), QStringLiteral("新建画面")},
                                                            {QStringLiteral("61207"), QStringLiteral("删除画面")},
                                                            {QStringLiteral("61208"), QStringLiteral("复制画面")},
                                                            {QStringLiteral("61209"), QStringLiteral("画面属性")}};
    EXPECT_EQ(offered, expected);
}

TEST_F(ProjectTree, RightClickOnTheScreensRootSelectsItOnlyUnlessADeletionCameJustBefore)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    Click(ItemOf(2));
    Click(Tree().ScreensRoot(), Qt::RightButton);
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot());
    EXPECT_EQ(Doc()->GetCurrentScreen(), 2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Right after a deletion the root takes the screen of the tree's last item.
    Click(ItemOf(1));
    {
        Answers answers({QMessageBox::Yes});
        // Deleting 1 makes 2 current. The right click on the root below then goes to 3, the last
        // item, so its effect can be told from the deletion's own.
        Tree().OnDeleteScreen();
    }
    ASSERT_EQ(g_bScreenDeleted, 1);
    Click(Tree().ScreensRoot(), Qt::RightButton);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);
    EXPECT_EQ(SelectedNumber(), 3);
}

// A new description has to reach four places: the record, kept in GBK, the tree item, the screen
// page and the modified mark.
TEST_F(ProjectTree, DoubleClickRunsScreenAttributesAndRenamesTheItem)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2}));
    Click(ItemOf(2));
    bool shown = false;
    WhenShown<QDialog>(&watch, [&](QDialog* d) {
        // Another dialog is cancelled rather than left open, so the test fails on `shown` instead
        // of hanging.
        if (d->objectName() != QLatin1String("150"))
            return d->reject();
        shown = true;
        d->findChild<QLineEdit*>(QStringLiteral("1052"))->setText(QStringLiteral("新名"));
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    // visualItemRect is in viewport coordinates, so the double click goes to the viewport and not
    // to the tree widget.
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(ItemOf(2)).center());
    EXPECT_TRUE(shown);
    EXPECT_EQ(ItemOf(2)->text(0), QStringLiteral("新名"));
    EXPECT_EQ(Screen(2)->description, ToGbk(QStringLiteral("新名")));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(View()->ScreenPage().description, QStringLiteral("新名"));
}

// 256 screens is the limit: both commands answer with one message and add nothing.
TEST_F(ProjectTree, NewAndCopyScreenRefuseAt256Screens)
{
    std::vector<int> numbers;
    for (int i = 1; i <= 256; ++i)
        numbers.push_back(i);
    ASSERT_NO_FATAL_FAILURE(OpenRing(numbers));
    ASSERT_EQ(Doc()->GetScreens().size(), 256u);
    // Selects a screen, so Copy Screen has one to copy and the limit alone can be what stops it.
    Click(ItemOf(1));
    // Each command gets its own Answers, so each has to give the message itself.
    for (auto run : {&CPrjTreeCtrl::OnNewScreen, &CPrjTreeCtrl::OnCopyScreen}) {
        Answers answers;
        (Tree().*run)();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61388)});
    }
    EXPECT_EQ(Doc()->GetScreens().size(), 256u);
}

// The order is that of the rows with everything expanded: a root, its children, then the next
// root. The previous item is the exact reverse, and the end gives null.
TEST_F(ProjectTree, TreeNavigationHelpers)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    QTreeWidgetItem* root = Tree().ScreensRoot();
    EXPECT_EQ(Tree().GetNextItem(root), ItemOf(1));
    EXPECT_EQ(Tree().GetNextItem(ItemOf(3)), Tree().AddrTableRoot());
    EXPECT_EQ(Tree().GetNextItem(Tree().AddrTableRoot()), nullptr);
    EXPECT_EQ(Tree().GetPrevItem(ItemOf(1)), root);
    EXPECT_EQ(Tree().GetPrevItem(Tree().AddrTableRoot()), ItemOf(3));
    // Null asks for the last screen item, although the address table root comes after it. An item
    // without children is its own last item.
    EXPECT_EQ(Tree().GetLastItem(nullptr), ItemOf(3));
    EXPECT_EQ(Tree().GetLastItem(Tree().AddrTableRoot()), Tree().AddrTableRoot());
}

}  // namespace
}  // namespace apptest

namespace treeandnew {
namespace {

using apptest::Answers;
using apptest::WhenShown;

// Fixture for clicks that hit no item and for New and Open, with helpers to find an empty spot in
// the tree and to count dialogs while cancelling them.
class TreeAndNew : public apptest::Editor {
protected:
    void OpenRing(const std::vector<int>& numbers)
    {
        ASSERT_NO_FATAL_FAILURE(StartWithProject(WriteProject("ring.kdf", apptest::RingProjectBytes(numbers))));
        ASSERT_NE(View()->GetCanvas(), nullptr);
    }
    // A point of the tree's viewport below every item.
    QPoint BelowTheItems() const
    {
        const QPoint pt(5, Tree().viewport()->height() - 3);
        // Holds only while the items do not fill the viewport, so use it with few screens.
        EXPECT_EQ(Tree().itemAt(pt), nullptr);
        return pt;
    }
    // Counts the dialogs of template `number` that open and cancels every dialog.
    void CountDialogs(const QString& number, int* count)
    {
        // Polls every 5 ms, which goes on while a dialog runs its own event loop. The timer
        // belongs to `watch` and keeps cancelling dialogs until that is destroyed. `count` is
        // written through a pointer and must stay alive as long as events are processed.
        auto* timer = new QTimer(&watch);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [number, count] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (d->objectName() == number)
                    ++*count;
                d->reject();
            }
        });
        timer->start();
    }
};

TEST_F(TreeAndNew, RightClickBelowTheItemsOffersTheScreenCommands)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2}));
    // Screen 2 rather than 1, so the attributes dialog cannot pass by falling back to the first
    // screen.
    Click(Tree().ScreenItem(2));
    ASSERT_EQ(Doc()->GetCurrentScreen(), 2);

    QStringList offered;
    WhenShown<QMenu>(&watch, [&](QMenu* menu) {
        QAction* attributes = nullptr;
        for (QAction* a : menu->actions()) {
            offered << a->objectName();
            if (a->objectName() == QLatin1String("61209"))
                attributes = a;
        }
        // Without the expected entry the menu is closed, so that the click below returns and the
        // checks can report it.
        if (!attributes) {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(attributes).center());
    });
    bool attributesShown = false;
    WhenShown<QDialog>(&watch, [&](QDialog* d) {
        if (d->objectName() != QLatin1String("150"))
            return d->reject();
        attributesShown = true;
        d->findChild<QLineEdit*>(QStringLiteral("1052"))->setText(QStringLiteral("底"));
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, BelowTheItems());

    EXPECT_EQ(offered, (QStringList{"61210", "61207", "61208", "61209"}));
    EXPECT_EQ(Tree().m_strClicked, QString());
    // The click clears the selection and the clicked text but not the current screen, which is why
    // the commands still have a screen to act on.
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    // The attributes are those of the current screen, and its item follows the record.
    EXPECT_TRUE(attributesShown);
    EXPECT_EQ(Screen(2)->description, ToGbk(QStringLiteral("底")));
    EXPECT_EQ(View()->ScreenPage().description, QStringLiteral("底"));
    EXPECT_EQ(Tree().ScreenItem(2)->text(0), QStringLiteral("底"));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(TreeAndNew, NewLeavesTheTreesLastClickedText)
{
    // First New after a click on "地址表" without a canvas: the click's text stays.
    Start();
    Click(Tree().AddrTableRoot());
    ASSERT_EQ(Tree().m_strClicked, QStringLiteral("地址表"));
    FirstNew();
    EXPECT_EQ(Tree().m_strClicked, QStringLiteral("地址表"));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot()->child(0));
    int attributeDialogs = 0;
    CountDialogs(QStringLiteral("150"), &attributeDialogs);
    // No dialog 150 opens although a screen's item is selected by now: the text kept from the last
    // click is still that of the address table.
    Command(32800)->trigger();
    EXPECT_EQ(attributeDialogs, 0);

    // A later New of one screen after a right click on "画面": nothing is deleted, so the
    // root stays selected and Delete Screen asks for a screen.
    Click(Tree().ScreensRoot(), Qt::RightButton);
    Command(ID_FILE_NEW)->trigger();
    EXPECT_EQ(Tree().m_strClicked, QStringLiteral("画面"));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot());
    {
        Answers answers;
        Command(32791)->trigger();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61332)});
    }
    EXPECT_EQ(Doc()->GetScreens().size(), 1u);
}

// Here New does delete items, so the selection moves from the root to the one left. The clicked
// text still names the root, as New does not touch it.
TEST_F(TreeAndNew, LaterNewOfSeveralScreensSelectsTheItemLeft)
{
    ASSERT_NO_FATAL_FAILURE(OpenRing({1, 2, 3}));
    Click(Tree().ScreensRoot(), Qt::RightButton);
    Command(ID_FILE_NEW)->trigger();
    ASSERT_EQ(ScreenItems().size(), 1u);
    EXPECT_EQ(ScreenItems()[0], std::make_pair(1, QStringLiteral("画面1")));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot()->child(0));
    EXPECT_EQ(Tree().m_strClicked, QStringLiteral("画面"));
}

TEST_F(TreeAndNew, OnlyTheOpenCommandWritesTheWorkingListBackBeforeItsNew)
{
    Start();
    FirstNew();
    const std::string path = WriteRichProject();
    auto* lamp = new CLampElement;
    lamp->m_bSelected = 1;
    auto* empty = new CTextElement(false);
    empty->SetText("");
    // Fills the working list without touching screen 1's record, which stays empty until something
    // writes the list back. The lamp is selected and the text empty so that a write-back leaves
    // visible traces on both.
    Doc()->SetCurrentElements({{ELEM_LAMP, lamp}, {ELEM_TEXT, empty}});
    Doc()->SetProjModified(true);

    // Open by path (a dropped file), Cancel to "是否保存文件?": the working list is as it was.
    {
        Answers answers({QMessageBox::Cancel});
        // The call returns true even though the question was cancelled, so the result does not
        // tell whether the project was opened.
        EXPECT_TRUE(m_app->OpenProjectPath(QString::fromStdString(path)));
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    ASSERT_EQ(Doc()->GetCurrentElements().size(), 2u);
    EXPECT_EQ(lamp->m_bSelected, 1);
    EXPECT_TRUE(Screen(1)->elements.empty());

    // The Open command, cancelled the same way: deselected, the empty static text gone.
    {
        Answers answers({QMessageBox::Cancel});
        // The file is chosen first and the save question follows, so both answers must be ready
        // before the command runs.
        apptest::AnswerFileDialog(&watch, QString::fromStdString(path));
        Command(ID_FILE_OPEN)->trigger();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    // The write-back came before the question, so Cancel does not undo it. `empty` has left the
    // list and is not used again from here on.
    ASSERT_EQ(Doc()->GetCurrentElements().size(), 1u);
    EXPECT_EQ(lamp->m_bSelected, 0);
    ASSERT_EQ(Screen(1)->elements.size(), 1u);
    EXPECT_EQ(Screen(1)->elements[0].element, lamp);
    // Writing back to the record is not saving, so the project still counts as modified.
    EXPECT_TRUE(Doc()->IsModified());
}

}  // namespace
}  // namespace treeandnew
