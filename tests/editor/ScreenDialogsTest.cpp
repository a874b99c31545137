/*
 * Drives the commands that make, copy, edit and delete screens through their dialogs, then checks
 * the records, the ring of up and down links, the current screen, the tree and the modified mark.
 * A modal dialog holds up the code that opened it, so a test first creates an OnModal with the
 * input to give, then triggers the command, and asks Ran() afterwards whether the dialog came up.
 * In the fixture, MakeScreens sets records and tree together so that they agree, and a message
 * hook collects texts while answering them. The last test uses the main frame with its own tree in
 * place of the fixture.
 */
#include "editor/CCopyScreenDlg.h"
#include "common/DocFields.h"
#include "editor/CKelmTextView.h"
#include "editor/CNewScreenDlg.h"
#include "editor/CPaneCtrl.h"
#include "editor/CScreenAttrDlg.h"
#include "common/EditorFixture.h"
#include "model/CKelmTextDoc.h"
#include "model/CTextElement.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <numeric>
#include <functional>

namespace screendlgtest {

// Runs `step` on the modal dialog once it is up (the dialog's own loop is running then).
class OnModal : public QObject {
public:
    // Must be created before the command that opens the dialog. The timer keeps firing inside the
    // dialog's own event loop, which is where the step gets to run.
    explicit OnModal(std::function<void(CTemplateDialog*)> step) : m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Null while no modal window is up, or when the one on top is of another class. The
            // timer then simply tries again at the next tick.
            auto* dlg = qobject_cast<CTemplateDialog*>(QApplication::activeModalWidget());
            if (!dlg || !m_step)
                return;
            // Moved out and cleared before it runs, so a tick that arrives while the step itself
            // is processing events cannot start it a second time. The explicit nullptr is needed
            // because a moved-from std::function has no specified state, and Ran() relies on it
            // being empty.
            auto step = std::move(m_step);
            m_step = nullptr;
            step(dlg);
        });
        m_timer.start(1);
    }
    // True as soon as the step has been started, not once it has finished.
    bool Ran() const { return !m_step; }

private:
    QTimer m_timer;
    std::function<void(CTemplateDialog*)> m_step;
};

// The dialogs' controls carry their id as object name, and the id must belong to a line edit,
// since the result of findChild is used directly. The text is set in one go: for "10" the dialog
// sees one change, not "1" and then "10".
void Type(CTemplateDialog* dlg, int id, const QString& text)
{
    dlg->findChild<QLineEdit*>(QString::number(id))->setText(text);
}
QString Text(CTemplateDialog* dlg, int id)
{
    return dlg->findChild<QLineEdit*>(QString::number(id))->text();
}
// Runs the button's handler before returning. After an OK that was refused the dialog is still up,
// so a step can correct its input and click again.
void Click(CTemplateDialog* dlg, int id)
{
    dlg->findChild<QPushButton*>(QString::number(id))->click();
}
// The default name of a screen: string 61366 followed by the number.
QString Name(int number)
{
    return LoadStr(61366) + QString::number(number);
}

class ScreenDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(640, 480);
        view = new CKelmTextView(&doc, &window);
        window.setCentralWidget(view);
        tree.Attach(view);
        // Stands in for the device dialog and answers IDOK at once. It has to be set before
        // OnFileNew below, or a new project could wait for a user.
        view->m_deviceDialog = [] { return IDOK; };
        window.show();
        view->OnFileNew();
        ASSERT_NE(view->GetCanvas(), nullptr);
    }

    // Screens `numbers` in record order, in a ring in that order, the first current; the tree
    // lists them in number order.
    void MakeScreens(std::vector<int> numbers)
    {
        std::vector<ScreenRecord> records;
        for (size_t i = 0; i < numbers.size(); ++i) {
            ScreenRecord& rec = records.emplace_back();
            rec.number = numbers[i];
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping below
            // zero. For {1, 5, 3} the first screen gets (0 + 3 - 1) % 3 = 2, so its up link is 3
            // and its down link 5. A single screen links to itself.
            rec.upScreen = numbers[(i + numbers.size() - 1) % numbers.size()];
            rec.downScreen = numbers[(i + 1) % numbers.size()];
            rec.SetDescription(ToGbk(Name(numbers[i])));
        }
        ProjectBuilder(doc).Records(records);
        // Needed when a test calls this more than once: the items of the previous set would
        // otherwise stay in the tree.
        tree.TreeRemoveScreens();
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 0; i < numbers.size(); ++i)
            tree.TreeInsertScreen(numbers[i], Name(numbers[i]), int(i));
    }

    // Refreshes the command states first, because trigger() does nothing on a disabled action.
    QAction* Act(int id)
    {
        view->Commands()->UpdateAll();
        return view->Commands()->Action(id);
    }

    std::vector<QString> messages;
    // Says yes to questions and OK to the rest. It is declared after `messages`, so it is gone
    // before the list it writes to.
    ScopedMessageHook hook{[this](const MessageRequest& r) {
        messages.push_back(r.text);
        return r.buttons == MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
    }};
    // Document and tree are declared before the window. Members are destroyed in reverse order, so
    // the window deletes its view while both still exist.
    CKelmTextDoc doc;
    FakeFrame tree;
    QMainWindow window;
    CKelmTextView* view = nullptr;
};

TEST_F(ScreenDialogsTest, NewScreenGoesIntoTheRingByNumber)
{
    MakeScreens({1, 2, 3});
    Fields(doc).m_nDefaultPort = 1;
    auto* lamp = new CTextElement(false);
    doc.AddElement({ELEM_TEXT, lamp});
    // Cleared after the element has been added, so the mark checked at the end is not left over
    // from that.
    doc.SetProjModified(false);
    lamp->SetText("A");
    OnModal step([](CTemplateDialog* dlg) {
        EXPECT_EQ(dlg->objectName(), QStringLiteral("158"));
        // One above the highest number, 3. The description still holds the default name, so it
        // follows when the number becomes 10.
        EXPECT_EQ(Text(dlg, 1133), QStringLiteral("4"));
        EXPECT_EQ(Text(dlg, 1001), Name(4));
        Type(dlg, 1133, QStringLiteral("10"));
        EXPECT_EQ(Text(dlg, 1001), Name(10));
        Click(dlg, IDOK);
    });
    Act(32782)->trigger();
    ASSERT_TRUE(step.Ran());

    EXPECT_EQ(tree.Numbers(), (std::vector<int>{1, 2, 3, 10}));
    EXPECT_EQ(tree.SelectedText(), Name(10));
    const ScreenRecord* s10 = doc.FindScreen(10);
    ASSERT_NE(s10, nullptr);
    // 10 is above the other numbers, so it closes the ring between the last and the first: 3, 10,
    // 1.
    EXPECT_EQ(s10->upScreen, 3);
    EXPECT_EQ(s10->downScreen, 1);
    EXPECT_EQ(s10->port, 1);
    EXPECT_EQ(doc.FindScreen(3)->downScreen, 10);
    EXPECT_EQ(doc.FindScreen(1)->upScreen, 10);
    EXPECT_EQ(doc.GetCurrentScreen(), 10);
    EXPECT_TRUE(doc.GetCurrentElements().empty());
    ASSERT_EQ(doc.FindScreen(1)->elements.size(), 1u);  // written back before the switch
    EXPECT_EQ(view->ScreenPage().label, LoadStr(61338) + "10");
    EXPECT_TRUE(view->m_pScreenPage->isVisible());
    EXPECT_TRUE(doc.IsModified());
}

// 2 is lower than 5 and 6, so it goes in front of 5, and its up link wraps round to the last
// screen: 6, 2, 5.
TEST_F(ScreenDialogsTest, NewScreenBelowEveryNumberComesFirst)
{
    MakeScreens({5, 6});
    OnModal step([](CTemplateDialog* dlg) {
        Type(dlg, 1133, QStringLiteral("2"));
        Type(dlg, 1001, QString());
        Click(dlg, IDOK);
    });
    Act(32782)->trigger();
    ASSERT_TRUE(step.Ran());
    EXPECT_EQ(tree.Numbers(), (std::vector<int>{2, 5, 6}));
    EXPECT_EQ(tree.SelectedText(), Name(2));  // empty description: the default name
    EXPECT_EQ(doc.FindScreen(2)->description, "");
    EXPECT_EQ(doc.FindScreen(2)->upScreen, 6);
    EXPECT_EQ(doc.FindScreen(2)->downScreen, 5);
    EXPECT_EQ(doc.FindScreen(6)->downScreen, 2);
    EXPECT_EQ(doc.FindScreen(5)->upScreen, 2);
}

TEST_F(ScreenDialogsTest, NumberEditKeepsValidNumbersAndFollowsTheDefaultName)
{
    MakeScreens({1, 2, 3});
    OnModal step([this](CTemplateDialog* dlg) {
        Type(dlg, 1133, QStringLiteral("7"));
        EXPECT_EQ(Text(dlg, 1001), Name(7));
        // 0 and 65536 are both refused, and the edit returns to the last number it accepted, 7.
        Type(dlg, 1133, QStringLiteral("0"));
        EXPECT_EQ(Text(dlg, 1133), QStringLiteral("7"));
        Type(dlg, 1133, QStringLiteral("65536"));
        EXPECT_EQ(Text(dlg, 1133), QStringLiteral("7"));
        // Leading blanks do not make the text the user's own: it still counts as the default name
        // of 7 and changes to that of 8. The text typed after it is a real description and stays
        // when the number changes.
        Type(dlg, 1001, QStringLiteral("  ") + Name(7));
        Type(dlg, 1133, QStringLiteral("8"));
        EXPECT_EQ(Text(dlg, 1001), Name(8));
        Type(dlg, 1001, QStringLiteral("主画面"));
        Type(dlg, 1133, QStringLiteral("9"));
        EXPECT_EQ(Text(dlg, 1001), QStringLiteral("主画面"));
        // The refused numbers above may have left messages. Clearing them makes the count below
        // that of the empty edit alone.
        messages.clear();
        Type(dlg, 1133, QString());
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(Text(dlg, 1133), QStringLiteral("9"));
        Click(dlg, IDCANCEL);
    });
    Act(32782)->trigger();
    ASSERT_TRUE(step.Ran());
    EXPECT_EQ(doc.GetScreens().size(), 3u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ScreenDialogsTest, NewScreenRefusesAnExistingNumberAndALongDescription)
{
    MakeScreens({1, 2});
    // One step covers both refusals, as the dialog stays open after each and the next input goes
    // into the same one.
    OnModal step([this](CTemplateDialog* dlg) {
        Type(dlg, 1133, QStringLiteral("2"));
        Click(dlg, IDOK);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QStringLiteral("2") + LoadStr(61246));
        EXPECT_TRUE(dlg->isVisible());
        Type(dlg, 1133, QStringLiteral("3"));
        // The length counts in GBK bytes, two for each of these characters: 11 make 22 and are
        // refused, 10 make 20 and are accepted.
        Type(dlg, 1001, QStringLiteral("一二三四五六七八九十一"));  // 22 bytes
        Click(dlg, IDOK);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], LoadStr(61221));
        EXPECT_TRUE(dlg->isVisible());
        Type(dlg, 1001, QStringLiteral("一二三四五六七八九十"));  // 20 bytes
        Click(dlg, IDOK);
    });
    Act(32782)->trigger();
    ASSERT_TRUE(step.Ran());
    ASSERT_NE(doc.FindScreen(3), nullptr);
    EXPECT_EQ(FromGbk(doc.FindScreen(3)->description), QStringLiteral("一二三四五六七八九十"));
}

TEST_F(ScreenDialogsTest, NewScreenAtTheLimit)
{
    std::vector<int> numbers(256);
    std::iota(numbers.begin(), numbers.end(), 1);
    MakeScreens(numbers);
    // No OnModal is waiting here: with 256 screens the command has to stop at its message, before
    // any dialog opens.
    Act(32782)->trigger();
    EXPECT_EQ(messages, std::vector<QString>{LoadStr(61388)});
    EXPECT_EQ(doc.GetScreens().size(), 256u);
}

TEST_F(ScreenDialogsTest, CopyDialogProposesTheNextNumber)
{
    const struct {
        std::vector<int> records;
        int current;
        QString target;
    } cases[] = {
        {{1, 5, 3}, 1, QStringLiteral("6")},
        {{1}, 1, QStringLiteral("2")},
        {{65535}, 65535, QStringLiteral("65534")},
        {{7, 2}, 7, QStringLiteral("2")},
    };
    for (const auto& c : cases) {
        // Replaces the records and tree items of the case before, so the cases do not build on
        // each other. The step cancels, so nothing is copied either.
        MakeScreens(c.records);
        doc.SwitchScreen(c.current);
        QString proposed, source;
        OnModal step([&](CTemplateDialog* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("159"));
            proposed = Text(dlg, 1136);
            source = dlg->GetDlgItemText(1135);
            Click(dlg, IDCANCEL);
        });
        Act(32783)->trigger();
        ASSERT_TRUE(step.Ran());
        EXPECT_EQ(proposed, c.target);
        EXPECT_EQ(source, QString::number(c.current));
    }
}

TEST_F(ScreenDialogsTest, CopyScreenThroughTheDialog)
{
    MakeScreens({1, 2, 3});
    doc.SwitchScreen(2);
    auto* a = new CTextElement(true);
    auto* b = new CTextElement(true);
    doc.SetCurrentElements({{ELEM_TEXT, a}, {ELEM_TEXT, b}});
    OnModal step([](CTemplateDialog* dlg) {
        // 0 is refused here as well, and the edit goes back to the number proposed at the start.
        Type(dlg, 1136, QStringLiteral("0"));
        EXPECT_EQ(Text(dlg, 1136), QStringLiteral("4"));
        // Leaves a gap at 4. The ring goes by number order and not by consecutive numbers, so 5
        // still comes between 3 and 1.
        Type(dlg, 1136, QStringLiteral("5"));
        Click(dlg, IDOK);
    });
    Act(32783)->trigger();
    ASSERT_TRUE(step.Ran());
    const ScreenRecord* s5 = doc.FindScreen(5);
    ASSERT_NE(s5, nullptr);
    EXPECT_EQ(s5->upScreen, 3);
    EXPECT_EQ(s5->downScreen, 1);
    EXPECT_EQ(doc.FindScreen(3)->downScreen, 5);
    EXPECT_EQ(doc.FindScreen(1)->upScreen, 5);
    ASSERT_EQ(s5->elements.size(), 2u);
    // The copy needs element objects of its own. With a shared pointer, a change made on one
    // screen would show up on the other. The source keeps the very objects it had.
    EXPECT_NE(s5->elements[0].element, a);
    EXPECT_EQ(doc.FindScreen(2)->elements[0].element, a);
    EXPECT_EQ(doc.GetCurrentScreen(), 5);
    EXPECT_EQ(tree.Numbers(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(tree.SelectedText(), Name(5));
    EXPECT_EQ(view->ScreenPage().label, LoadStr(61338) + "5");
}

TEST_F(ScreenDialogsTest, ScreenAttributesEditTheCurrentScreen)
{
    MakeScreens({1, 2, 3});
    doc.SwitchScreen(2);
    QString itemText;
    // The first run tries bad input and then cancels. None of it, not even the valid description
    // typed in between, may reach the record.
    OnModal refuse([this](CTemplateDialog* dlg) {
        EXPECT_EQ(dlg->objectName(), QStringLiteral("150"));
        EXPECT_EQ(dlg->GetDlgItemText(1105), LoadStr(61338) + "2");
        EXPECT_EQ(Text(dlg, 1053), QStringLiteral("1"));
        EXPECT_EQ(Text(dlg, 1054), QStringLiteral("3"));
        EXPECT_TRUE(dlg->findChild<QRadioButton*>(QStringLiteral("1200"))->isChecked());
        // Ten characters of two bytes and one of a single byte: 21, one more than the limit.
        Type(dlg, 1052, QStringLiteral("一二三四五六七八九十a"));  // 21 bytes
        Click(dlg, IDOK);
        EXPECT_EQ(messages, std::vector<QString>{LoadStr(61221)});
        messages.clear();
        // A valid description is needed here so that the refusal that follows comes from the 0 in
        // the up link.
        Type(dlg, 1052, QStringLiteral("主"));
        Type(dlg, 1053, QStringLiteral("0"));
        Click(dlg, IDOK);
        EXPECT_EQ(messages.size(), 1u);  // the range message
        EXPECT_TRUE(dlg->isVisible());
        Click(dlg, IDCANCEL);
    });
    EXPECT_FALSE(view->RunScreenAttrDialog(&itemText));
    ASSERT_TRUE(refuse.Ran());
    EXPECT_EQ(doc.FindScreen(2)->description, ToGbk(Name(2)));
    EXPECT_EQ(doc.FindScreen(2)->upScreen, 1);
    EXPECT_FALSE(doc.IsModified());

    OnModal accept([](CTemplateDialog* dlg) {
        // An empty description is stored as empty, while the text handed back for the tree item
        // falls back to the default name.
        Type(dlg, 1052, QString());
        // Up and down are given the opposite of what they were, 1 and 3, so a link left unwritten
        // would be noticed.
        Type(dlg, 1053, QStringLiteral("3"));
        Type(dlg, 1054, QStringLiteral("1"));
        dlg->findChild<QRadioButton*>(QStringLiteral("1018"))->click();
        Click(dlg, IDOK);
    });
    EXPECT_TRUE(view->RunScreenAttrDialog(&itemText));
    ASSERT_TRUE(accept.Ran());
    const ScreenRecord* s2 = doc.FindScreen(2);
    EXPECT_EQ(s2->description, "");
    EXPECT_EQ(s2->upScreen, 3);
    EXPECT_EQ(s2->downScreen, 1);
    EXPECT_EQ(s2->port, 1);
    EXPECT_EQ(itemText, Name(2));
    EXPECT_EQ(view->ScreenPage().port, 1);
    EXPECT_EQ(view->ScreenPage().upScreen, 3);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ScreenDialogsTest, ScreenAttributesConfirmedUnchangedMarkNothing)
{
    MakeScreens({1, 2, 3});
    doc.SwitchScreen(2);
    // Switching screens is not under test here. With the mark cleared, only the dialog's OK could
    // set it.
    doc.SetProjModified(false);
    OnModal confirm([](CTemplateDialog* dlg) { Click(dlg, IDOK); });
    QString itemText;
    EXPECT_TRUE(view->RunScreenAttrDialog(&itemText));
    ASSERT_TRUE(confirm.Ran());
    EXPECT_FALSE(doc.IsModified());
}

// Offscreen pictures of the view and the dialogs, when a folder is named for them.
TEST_F(ScreenDialogsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "QUARN_SCREENSHOT_DIR not set";
    for (int tool = 1; tool <= 7; ++tool) {
        // One point for each of the tools 1 to 7, taken with tool - 1. The list must grow with the
        // loop's upper bound.
        static const QPoint at[] = {{5, 5}, {60, 5}, {120, 5}, {260, 5}, {5, 70}, {140, 60}, {200, 60}};
        view->OnTool(tool);
        view->GetCanvas()->OnLButtonDown(at[tool - 1]);
    }
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The canvas is given its picture before tool 8 is used. That tool takes two presses, where
    // the loop above gives each tool one.
    view->GetCanvas()->SetPicture(QStringLiteral("p.bmp"), picture);
    view->OnTool(8);
    view->GetCanvas()->OnLButtonDown(QPoint(380, 100));
    view->GetCanvas()->OnLButtonDown(QPoint(480, 170));
    window.grab().save(QDir(dir).filePath(QStringLiteral("view.png")));
    // The object names of the new, copy and attributes dialogs. Each is cancelled after its
    // picture, so the next one opens on an unchanged document.
    for (int number : {158, 159, 150}) {
        OnModal shot([&](CTemplateDialog* dlg) {
            dlg->grab().save(QDir(dir).filePath(QStringLiteral("dialog-%1.png").arg(number)));
            Click(dlg, IDCANCEL);
        });
        if (number == 158)
            Act(32782)->trigger();
        else if (number == 159)
            Act(32783)->trigger();
        else
            view->RunScreenAttrDialog(nullptr);
        EXPECT_TRUE(shot.Ran());
    }
}

} // namespace screendlgtest

#include "app/CMainFrame.h"
#include "app/CPrjTreeCtrl.h"

namespace screendlgtest {

// The same commands in the main frame, whose tree deletes screens.
TEST(ScreenCommandsInTheFrame, NewCopyAndDeleteThroughTheFrame)
{
    std::vector<QString> messages;
    ScopedMessageHook hook([&](const MessageRequest& r) {
        messages.push_back(r.text);
        return r.buttons == MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
    });
    CKelmTextDoc doc;
    CMainFrame frame(&doc);
    CKelmTextView* view = frame.GetActiveView();
    view->m_deviceDialog = [] { return IDOK; };
    frame.show();
    CCommandActions& commands = *frame.Commands();
    // ASSERT returns from this lambda only, so a disabled command does not end the test by itself.
    // The Ran() checks after the dialog commands do that.
    const auto run = [&](int id) {
        commands.UpdateAll();
        ASSERT_TRUE(commands.Action(id)->isEnabled()) << id;
        commands.Action(id)->trigger();
    };
    // Has to come first: the new project provides the canvas and screen 1, on which the numbers
    // below build.
    run(57600);
    ASSERT_NE(view->GetCanvas(), nullptr);
    if (const QString dir = qEnvironmentVariable("QUARN_SCREENSHOT_DIR"); !dir.isEmpty())
        frame.grab().save(QDir(dir).filePath(QStringLiteral("frame-after-new.png")));

    // Each dialog is confirmed as proposed. Screen 1 exists already, so the proposals are 2 and
    // then 3.
    for (int expected : {2, 3}) {
        OnModal ok([](CTemplateDialog* dlg) { Click(dlg, IDOK); });
        run(32782);
        ASSERT_TRUE(ok.Ran());
        EXPECT_EQ(doc.GetCurrentScreen(), expected);
    }
    CPrjTreeCtrl& tree = frame.GetProjectTree();
    ASSERT_NE(tree.ScreenItem(3), nullptr);
    EXPECT_EQ(doc.FindScreen(1)->upScreen, 3);
    EXPECT_EQ(doc.FindScreen(3)->downScreen, 1);

    // Copy screen 3 to 4.
    OnModal copy([](CTemplateDialog* dlg) {
        // The current screen is 3, the one made last, so that is the source, and 4 is the next
        // number up.
        EXPECT_EQ(Text(dlg, 1136), QStringLiteral("4"));
        Click(dlg, IDOK);
    });
    run(32783);
    ASSERT_TRUE(copy.Ran());
    EXPECT_EQ(doc.GetCurrentScreen(), 4);
    ASSERT_NE(tree.ScreenItem(4), nullptr);

    // Delete screen 2, the middle of 1, 2, 3, 4.
    tree.SelectItem(tree.ScreenItem(2));
    // Called by hand after the selection, so that the view is on screen 2 before the delete
    // command runs.
    frame.OnTreeSelect();
    ASSERT_EQ(doc.GetCurrentScreen(), 2);
    // Makes the delete question the first entry. The hook answers it with yes, and the deletion
    // goes ahead.
    messages.clear();
    run(32791);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), LoadStr(61275) + "2" + LoadStr(61276));
    EXPECT_EQ(doc.FindScreen(2), nullptr);
    EXPECT_EQ(tree.ScreenItem(2), nullptr);
    // The neighbours of the deleted screen are joined: 1, 2, 3, 4 becomes 1, 3, 4, and the current
    // screen moves on to 3, the one below it in the ring.
    EXPECT_EQ(doc.FindScreen(3)->upScreen, 1);
    EXPECT_EQ(doc.FindScreen(1)->downScreen, 3);
    EXPECT_EQ(doc.GetCurrentScreen(), 3);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace screendlgtest
