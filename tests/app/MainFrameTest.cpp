// The main frame: size and position, title, screen switching from the tree, closing, help,
// the left bar and its tab strip.
#include "common/AppFixture.h"
#include "common/DocFields.h"
#include "app/CAboutDlg.h"

#include <QDir>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>

namespace apptest {
namespace {

// Runs the main window the way a user does, with clicks, commands and close requests, and reads
// the outcome from the frame, the tree, the view and the document. Most tests start the program
// through the fixture and make a first project before acting. A handler for a dialog is set up
// before the action that opens it, because the action returns only after the dialog has closed.
// The scaling of units, the shortening of captions and the about dialog are tested as plain units,
// without the fixture.
class MainFrame : public Editor {};

// The result is the value times dots per inch divided by 96, with the fraction dropped: 778 * 120
// / 96 = 972.5 gives 972, and 570 * 120 / 96 = 712.5 gives 712. Rounding to nearest would fail
// both. At 144 the product is exact, 1167.
TEST(MainFrameUnits, UnitsScaleByVerticalDotsPerInchAndTruncate)
{
    EXPECT_EQ(CMainFrame::Units(778, 96), 778);
    EXPECT_EQ(CMainFrame::Units(778, 120), 972);
    EXPECT_EQ(CMainFrame::Units(570, 120), 712);
    EXPECT_EQ(CMainFrame::Units(778, 144), 1167);
}

TEST_F(MainFrame, FixedSizeAndPositionHoldAgainstResizing)
{
    Start();
    const int dpi = Frame()->LogPixelsY();
    // The 778 units are the outer width, so the window borders are taken off to get the client
    // width. The height is counted differently: 570 units of client area plus the menu bar.
    const int width = CMainFrame::Units(778, dpi) - (Frame()->frameGeometry().width() - Frame()->width());
    const int height = CMainFrame::Units(570, dpi) + Frame()->menuBar()->height();
    EXPECT_EQ(Frame()->size(), QSize(width, height));
    // One side grows and the other shrinks, so both the minimum and the maximum size have to hold.
    Frame()->resize(width + 200, height - 100);
    EXPECT_EQ(Frame()->size(), QSize(width, height));
    EXPECT_EQ(Frame()->minimumSize(), Frame()->maximumSize());
    EXPECT_FALSE(Frame()->windowFlags() & Qt::WindowMaximizeButtonHint);

    const QRect screen = Frame()->screen()->geometry();
    // A tenth of the screen in from its corner, for example (192, 108) on 1920 x 1080. Adding the
    // screen's own top left keeps this true on a screen that does not begin at (0, 0).
    EXPECT_EQ(Frame()->frameGeometry().topLeft(), QPoint(screen.width() / 10, screen.height() / 10) + screen.topLeft());

    // The view fills what the bars leave; the canvas keeps its size.
    FirstNew();
    // 486 x 178 pixels is a panel of 192 x 64 at 2.53125 x 2.78125 pixels per panel unit.
    EXPECT_EQ(View()->GetCanvas()->size(), QSize(486, 178));
    EXPECT_EQ(Frame()->size(), QSize(width, height));
}

TEST_F(MainFrame, TitleFollowsTheProjectPath)
{
    Start();
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarn 系列组态软件-"));
    // Setting the path does not touch the title by itself; the frame picks it up when events are
    // next processed, so the check has to come after that.
    Doc()->SetProjectPath("/some/where.kdf");
    QCoreApplication::processEvents();  // the idle pass
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarn 系列组态软件-/some/where.kdf"));
}

TEST_F(MainFrame, TreeClickSwitchesScreenWritingTheWorkingListBack)
{
    // A fatal assertion inside a helper leaves the helper alone, not the test; this wrapper stops
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(StartWithProject(WriteRichProject()));
    ASSERT_EQ(Doc()->GetCurrentScreen(), 1);
    // An element placed on screen 1 but not yet written back.
    auto* lamp = new CLampElement;
    // The lamp goes into the working list only. Screen 1's record gets it when the click on
    // another screen writes the list back.
    Doc()->AddElement({ELEM_LAMP, lamp});
    // Selected on purpose, so that the check on screen 1 below shows the write-back clearing the
    // selection.
    Doc()->GetCurrentElements().front().element->m_bSelected = 1;
    const size_t onScreen1 = Doc()->GetCurrentElements().size();

    Click(ItemByText(QStringLiteral("画面7")));
    EXPECT_EQ(Doc()->GetCurrentScreen(), 7);
    EXPECT_EQ(Screen(1)->elements.size(), onScreen1);
    // The same pointer is expected: write-back hands over the element itself, not a copy.
    EXPECT_EQ(Screen(1)->elements.back().element, lamp);
    EXPECT_EQ(Screen(1)->elements.front().element->m_bSelected, 0);
    EXPECT_EQ(Doc()->GetCurrentElements(), Screen(7)->elements);
    EXPECT_EQ(View()->ScreenPage().label, QStringLiteral("画面号:7"));
    EXPECT_EQ(View()->ScreenPage().upScreen, 1);
    EXPECT_EQ(View()->ScreenPage().downScreen, 3);
    EXPECT_TRUE(View()->m_pScreenPage->isVisible());
    EXPECT_EQ(Tree().GetSelectedItem()->text(0), QStringLiteral("画面7"));

    Click(ItemByText(QStringLiteral("S3")));
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);
    EXPECT_EQ(View()->ScreenPage().description, QStringLiteral("S3"));
    // Screen 7's description was not touched by the switch.
    EXPECT_EQ(Screen(7)->description, "");
    EXPECT_EQ(Screen(1)->description, ToGbk(QStringLiteral("主画面一二三四五六七")));

    // A click on the root "画面" changes nothing.
    Click(Tree().ScreensRoot());
    EXPECT_EQ(Doc()->GetCurrentScreen(), 3);
}

TEST_F(MainFrame, AddressTableNodeAsksForTheDeviceFirstOnLeftClickOnly)
{
    Start();
    FirstNew();
    ASSERT_TRUE(Fields(*Doc()).m_strDevice.empty());
    int shown = 0;
    auto cancelInfo = [&] {
        // Set up before the click, which does not return while the dialog is open; without the
        // reject the test would wait there.
        WhenShown<QDialog>(&watch, [&](QDialog* d) {
            if (d->objectName() == QLatin1String("225")) {
                ++shown;
                d->reject();
            }
        });
    };
    cancelInfo();
    Click(Tree().AddrTableRoot());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Doc()->GetCurrentScreen(), 1);
    EXPECT_TRUE(Fields(*Doc()).m_strDevice.empty());

    // A right click selects the node and opens nothing; no menu for a root node.
    Click(Tree().AddrTableRoot(), Qt::RightButton);
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().AddrTableRoot());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(shown, 1);
}

// The project file keeps the device's name: a device made for a project without one marks it,
// also when the address-table editor that follows is cancelled.
TEST_F(MainFrame, ANewDeviceMarksTheProject)
{
    QDir().mkpath(QString::fromStdString(dir.File("Protocol")));
    // The one byte is no loadable library, so the device dialog can need no more of it here than
    // that the file exists.
    ASSERT_TRUE(WriteFileBytes(dir.File("Protocol/ModBus Slave.dll"), "x"));
    Start();
    FirstNew();
    ASSERT_TRUE(Fields(*Doc()).m_strDevice.empty());
    ASSERT_FALSE(Doc()->IsModified());
    int editors = 0;
    WhenShown<QDialog>(&watch, [&](QDialog* info) {
        ASSERT_EQ(info->objectName(), QLatin1String("225"));
        // The second handler has to be in place before the first dialog is accepted, since the
        // address-table editor opens as a result of that and before the click returns.
        WhenShown<QDialog>(&watch, [&](QDialog* editor) {
            EXPECT_EQ(editor->objectName(), QLatin1String("142"));
            ++editors;
            // Cancelling the editor must not take back the device name accepted a moment earlier,
            // nor the modified mark.
            editor->reject();
        });
        QTest::keyClicks(info->findChild<QLineEdit*>(QStringLiteral("1220")), "New PLC");
        info->accept();
    });
    Click(Tree().AddrTableRoot());
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(Fields(*Doc()).m_strDevice, "New PLC");
    EXPECT_TRUE(Doc()->IsModified());
}

// Goes through the answers to the save question in turn. An unmodified project closes without a
// question; Cancel, or Yes without a file name, keeps the window; Yes with a name, or No, closes
// it.
TEST_F(MainFrame, CloseAsksOnlyForAModifiedProject)
{
    Start();
    FirstNew();
    {
        Answers answers;
        EXPECT_TRUE(Frame()->close());
        EXPECT_TRUE(answers.texts.empty());
    }
    // A successful close hides the window, so it is shown again before the next case.
    Frame()->show();
    Doc()->SetProjModified(true);
    {
        Answers answers({QMessageBox::Cancel});
        EXPECT_FALSE(Frame()->close());
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    {
        // Yes, then Cancel in the save dialog: the window stays.
        Answers answers({QMessageBox::Yes});
        // An empty path stands for Cancel in the file dialog.
        AnswerFileDialog(&watch, QString());
        EXPECT_FALSE(Frame()->close());
        EXPECT_TRUE(Frame()->isVisible());
    }
    {
        // Yes and a file name: saved, then closed.
        Answers answers({QMessageBox::Yes});
        const QString path = QString::fromStdString(dir.File("closed.kdf"));
        AnswerFileDialog(&watch, path);
        EXPECT_TRUE(Frame()->close());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    Frame()->show();
    {
        Answers answers({QMessageBox::No});
        // Marked again so that the question comes whatever the save in the previous case left of
        // the mark.
        Doc()->SetProjModified(true);
        EXPECT_TRUE(Frame()->close());
    }
}

TEST_F(MainFrame, MissingHelpFileIsReported)
{
    Start();
    // Points the program at the test's own folder, where no help file has been put.
    Frame()->m_strAppDir = dir.Root();
    Answers answers;
    Command(32845)->trigger();
    EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61408)});
}

TEST_F(MainFrame, AboutShowsDialog100)
{
    Start();
    QString caption;
    bool aboutBox = false;
    WhenShown<QDialog>(&watch, [&](QDialog* d) {
        // Read while the dialog is still open. The title itself ends in a space, which the
        // expected text keeps.
        caption = d->objectName() + QLatin1Char(' ') + d->windowTitle();
        aboutBox = qobject_cast<CAboutDlg*>(d) != nullptr;
        d->reject();
    });
    Command(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(caption, QStringLiteral("100 About Quarn "));
    EXPECT_TRUE(aboutBox);
}

TEST(AboutDlg, IsBuiltFromItsTemplate)
{
    CAboutDlg dlg;
    EXPECT_EQ(dlg.objectName(), QStringLiteral("100"));
}

TEST_F(MainFrame, NewClearsTheGlyphTable)
{
    Start();
    FirstNew();
    // Entry 5 lies beyond the count of 3, so New has to clear the table itself; resetting the
    // count, or clearing just the first three entries, would fail.
    Frame()->m_nGlyphCount = 3;
    Frame()->m_glyphChars[5] = 'x';
    Command(ID_FILE_NEW)->trigger();
    EXPECT_EQ(Frame()->m_nGlyphCount, 0);
    EXPECT_EQ(Frame()->m_glyphChars[5], 0);
}

TEST_F(MainFrame, TabStripShowsItsOneTabAtTheBottom)
{
    Start();
    CCoolTabCtrl* tabs = Frame()->TabCtrl();
    const CoolTabItem* tab = tabs->GetTabItem(0);
    ASSERT_NE(tab, nullptr);
    // QRect::bottom() is the last row inside the rectangle, hence height - 1. With the top at
    // height - kTabRowHeight the tab is exactly one row high.
    EXPECT_EQ(tab->rcTab.bottom(), tabs->height() - 1);
    EXPECT_EQ(tab->rcTab.top(), tabs->height() - CCoolTabCtrl::kTabRowHeight);
    EXPECT_EQ(tab->rcTab.left(), 6);
    // The tab is as wide as its caption in the control's font plus 9 pixels, so the expected width
    // follows the font installed.
    EXPECT_EQ(tab->rcTab.width(), QFontMetrics(tabs->m_font).horizontalAdvance(QStringLiteral("工程")) + 9);
    EXPECT_EQ(Tree().geometry(), tabs->PagesArea());
    // An index past the last tab gives null.
    EXPECT_EQ(tabs->GetTabItem(1), nullptr);

    // Clicking the active tab changes nothing.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tab->rcTab.center());
    EXPECT_EQ(tabs->ActiveTab(), 0);
    EXPECT_TRUE(Tree().isVisible());
}

TEST(CoolTabCaption, ShortenedByWholeCharactersWithDots)
{
    const QFontMetrics fm(DialogFont("宋体", 9));
    const QString fits = QStringLiteral("工程");
    // A caption exactly as wide as the room counts as fitting and comes back without dots.
    EXPECT_EQ(CCoolTabCtrl::FitCaption(fits, fm, fm.horizontalAdvance(fits)), fits);
    const QString wide = QStringLiteral("项目工程画面列表");
    const QString shown = CCoolTabCtrl::FitCaption(wide, fm, fm.horizontalAdvance(QStringLiteral("项目工程")));
    // Cut until it fits (4 characters), then one more and "...".
    EXPECT_EQ(shown, QStringLiteral("项目工...")) << shown.toStdString();
    // Single-byte characters go two at a time.
    const QString latin = QStringLiteral("abcdefghij");
    // Ten characters are cut to 8, then to 6, which fit; one more cut of two leaves 4 and the
    // dots.
    EXPECT_EQ(CCoolTabCtrl::FitCaption(latin, fm, fm.horizontalAdvance(QStringLiteral("abcdef"))), QStringLiteral("abcd..."));
    // At most ten cuts.
    const QString longText(40, QChar(0x4E00));
    // No length fits one pixel, so the limit ends the loop: 40 less ten cuts is 30, and the final
    // cut for the dots leaves 29.
    EXPECT_EQ(CCoolTabCtrl::FitCaption(longText, fm, 1), QString(29, QChar(0x4E00)) + QStringLiteral("..."));
}

TEST_F(MainFrame, LeftBarCloseAreaShowsHoverAndPressedButHidesNothing)
{
    Start();
    CCoolBar* bar = Frame()->DockBar();
    EXPECT_TRUE(bar->HasGripper());
    EXPECT_EQ(bar->m_cyGripper, 12);
    // Qt's own closing, moving and floating are off; the close area is drawn and tracked by the
    // bar's title widget, which is why the mouse events below go to that widget.
    EXPECT_EQ(bar->features(), QDockWidget::NoDockWidgetFeatures);
    QWidget* title = bar->titleBarWidget();
    ASSERT_NE(title, nullptr);
    const QRect close = bar->CloseRect();
    EXPECT_EQ(close.size(), QSize(13, 13));

    QTest::mouseMove(title, close.center());
    EXPECT_TRUE(bar->m_bCloseHover);
    EXPECT_FALSE(bar->m_bClosePressed);
    QTest::mousePress(title, Qt::LeftButton, {}, close.center());
    EXPECT_TRUE(bar->m_bClosePressed);
    // Hover and pressed exclude each other: the press clears the hover flag.
    EXPECT_FALSE(bar->m_bCloseHover);
    QTest::mouseRelease(title, Qt::LeftButton, {}, close.center());
    EXPECT_TRUE(bar->isVisible());
    QTest::mouseMove(title, QPoint(2, 2));
    EXPECT_FALSE(bar->m_bCloseHover);
    EXPECT_FALSE(bar->m_bClosePressed);
}

// Pictures of the main window for a look by eye, after start-up and with a project that holds
// one element of each kind on its current screen: written to the folder named by QUARN_SHOTS.
TEST_F(MainFrame, Screenshots)
{
    // Without the variable the string is empty and nothing is written, but the steps and checks
    // still run.
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    Start();
    QCoreApplication::processEvents();
    const QPixmap start = Frame()->grab();
    // A pixmap's size is in device pixels, so this equality presumes a device pixel ratio of 1.
    EXPECT_EQ(start.size(), Frame()->size());
    if (!folder.isEmpty())
        start.save(QDir(folder).filePath(QStringLiteral("main-start.png")));

    CKelmTextDoc doc;
    FillRichProject(doc);
    // Bring every kind onto screen 1 at places of their own.
    std::vector<ElementRef> all;
    for (const ScreenRecord& s : doc.GetScreens())
        all.insert(all.end(), s.elements.begin(), s.elements.end());
    // Each further screen is made current and emptied, so that no element ends up on two screens.
    // The elements themselves live on through the references collected in `all`.
    for (size_t i = 1; i < doc.GetScreens().size(); ++i) {
        doc.SwitchScreen(doc.GetScreens()[i].number);
        doc.SetCurrentElements({});
    }
    doc.SwitchScreen(1);
    doc.SetCurrentElements(all);
    doc.WriteBackCurrentElements();
    const ScreenRecord& s1 = *doc.FindScreen(1);
    // Key, coil key, lamp, register, static text, dynamic text, bar, line chart, empty text, picture.
    const QRect places[] = {{4, 2, 16, 16},   {24, 2, 16, 16},  {176, 2, 16, 16}, {0, 48, 64, 16}, {44, 2, 64, 16},
                            {112, 2, 48, 16}, {72, 22, 24, 24}, {100, 22, 44, 40}, {0, 0, 0, 0},   {150, 44, 40, 20}};
    for (size_t k = 0; k < s1.elements.size() && k < std::size(places); ++k) {
        CElement* e = s1.elements[k].element;
        // The kind is tested before the cast, so the cast is valid. An empty rectangle marks the
        // text that has to stay empty.
        if (s1.elements[k].kind == ELEM_TEXT && !static_cast<CTextElement*>(e)->IsDynamic() && !places[k].isEmpty())
            static_cast<CTextElement*>(e)->SetText(ToGbk(QStringLiteral("静态文本")));
        e->m_x = places[k].x();
        e->m_y = places[k].y();
        // A picture keeps the size it came with; its position alone is set.
        if (s1.elements[k].kind != ELEM_PICTURE) {
            e->m_cx = places[k].width();
            e->m_cy = places[k].height();
        }
    }
    // The second document is turned into file bytes and opened by path, so the window shows what
    // loading yields, not the objects arranged above.
    const std::string path = WriteProject("every.kdf", ProjectFileBytes(doc, 1, 1));
    m_app->OpenProjectPath(QString::fromStdString(path));
    QCoreApplication::processEvents();
    ASSERT_GE(Doc()->GetCurrentElements().size(), 8u);
    if (!folder.isEmpty())
        Frame()->grab().save(QDir(folder).filePath(QStringLiteral("main-project.png")));
}

}  // namespace
}  // namespace apptest
