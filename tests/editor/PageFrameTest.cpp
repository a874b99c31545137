// The pages below the canvas: which one shows, what it shows, and what reaches the file.
#include "common/EditorFixture.h"
#include "common/DocFields.h"
#include "editor/CPaneCtrl.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CTextElement.h"
#include "model/ProjectFile.h"
#include "common/ProjectFixture.h"
#include "model/ProjectLoader.h"
#include "common/TableFixture.h"
#include "pages/CLampPropDlg.h"
#include "pages/CStaticTextPropDlg.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "res/StringTable.h"
#include "widgets/CCommandActions.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

namespace pageframe {
namespace {

// Place puts an element on the canvas through its tool, and Shown tells which page came up as a
// result. The tests use the pair to follow an element from canvas to page, and from there to the
// document and the saved bytes.
class PageFrame : public ViewWindow {
protected:
    void Place(int tool, int x, int y)
    {
        view->OnTool(tool);
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(x, y));
    }
    // Gives the visible page if exactly one is visible, and null for none or several. A null check
    // on the result therefore also proves that no second page was left showing.
    CPropertyDlg* Shown() const
    {
        CPropertyDlg* shown = nullptr;
        int count = 0;
        for (int tool = 0; tool <= 8; ++tool)
            if (CPropertyDlg* p = view->PageOfTool(tool); p && p->isVisible()) {
                shown = p;
                ++count;
            }
        return count == 1 ? shown : nullptr;
    }
};

TEST_F(PageFrame, EachToolPlacesItsElementAndShowsItsPage)
{
    const struct {
        int tool;
        int page;
    } tools[] = {{1, 141}, {2, 133}, {3, 134}, {4, 135}, {5, 136}, {6, 137}, {7, 138}};
    // The elements are placed 24 apart along the top edge, from x = 0 to x = 144. The closing
    // click at (100, 50) relies on none of them reaching that far down.
    int x = 0;
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        Place(t.tool, x, 0);
        x += 24;
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->objectName(), QString::number(t.page));
        EXPECT_EQ(Shown()->BoundElement(), doc.GetCurrentElements().back().element);
    }
    // A click on empty canvas shows the screen page.
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(100, 50));
    EXPECT_EQ(Shown(), view->m_pScreenPage);
    // The label is a resource string followed by the screen's number, here 1.
    EXPECT_EQ(view->m_pScreenPage->GetDlgItemText(1051), LoadStr(61338) + "1");
}

TEST_F(PageFrame, APlacedLampIsBoundAsThePickerBindsAndSavedSo)
{
    Place(CPaneCtrl::TOOL_LAMP, 20, 10);
    auto* lamp = static_cast<CLampElement*>(doc.GetCurrentElements().back().element);
    EXPECT_EQ(lamp->m_strType, LoadStrGbk(61298));
    EXPECT_EQ(lamp->m_strGroup, "X");
    EXPECT_EQ(lamp->m_strName, "X0");
    auto* page = static_cast<CLampPropDlg*>(view->PageOfTool(CPaneCtrl::TOOL_LAMP));
    EXPECT_EQ(page->GetDlgItemText(1029), QString::number(lamp->GetPos().x()));

    // Choose M3 in the page: the lamp's record in the file carries M3's address.
    page->Combo(1013)->setCurrentIndex(1);
    emit page->Combo(1013)->activated(1);
    page->Edit(1061)->setText("7");
    EXPECT_EQ(lamp->m_strName, "M0");
    const std::string bytes = ProjectFileBytes(doc, 1, 1);
    CKelmTextDoc back;
    // The reading document gets the same address groups as the writing one, so that the address in
    // the record leads back to the same group and name.
    Fields(back).m_addrGroups = Fields(doc).m_addrGroups;
    CFile f;
    // The bytes are read back from memory, so the round trip needs no file on disk.
    f.OpenBytes(bytes);
    ProgramDir dir(Fields(doc).m_addrGroups.Groups());
    // Has to stop the test on failure, because the next lines take the first element of the first
    // screen. That is the lamp, the one element placed here.
    ASSERT_EQ(LoadProject(back, f), 1);
    auto* read = static_cast<CLampElement*>(back.GetScreens()[0].elements.at(0).element);
    EXPECT_EQ(read->m_strGroup, "M");
    EXPECT_EQ(read->m_strName, "M0");
    EXPECT_EQ(read->GetStation(), 7);
}

TEST_F(PageFrame, ClickingAnElementShowsItsPageAndADragItsPosition)
{
    // The two elements are placed well apart, so the click at (2, 2) can hit just the text. The
    // lamp is placed last, which means the text's page has to replace the lamp's.
    Place(CPaneCtrl::TOOL_STATIC_TEXT, 0, 0);
    Place(CPaneCtrl::TOOL_LAMP, 100, 20);
    auto* text = static_cast<CTextElement*>(doc.GetCurrentElements()[0].element);
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(2, 2));
    ASSERT_EQ(Shown(), view->PageOfTool(CPaneCtrl::TOOL_STATIC_TEXT));
    // The element holds its text in GBK and the page in Unicode, so one side is converted before
    // comparing.
    EXPECT_EQ(Shown()->GetDlgItemText(1002), FromGbk(text->GetText()));

    // Arrow keys move the element and its page follows; the move is saved, so it is marked.
    doc.SetProjModified(false);
    QTest::keyClick(Canvas(), Qt::Key_Right);
    EXPECT_EQ(text->GetPos().x(), 1);
    EXPECT_EQ(Shown()->GetDlgItemText(1029), "1");
    EXPECT_TRUE(doc.IsModified());

    // Deleted: the page is unbound and the screen page shows.
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    EXPECT_EQ(view->PageOfTool(CPaneCtrl::TOOL_STATIC_TEXT)->BoundElement(), nullptr);
    EXPECT_EQ(Shown(), view->m_pScreenPage);
}

TEST_F(PageFrame, ScreenPageFollowsTheCurrentScreenAndNewClearsThePages)
{
    Place(CPaneCtrl::TOOL_LAMP, 100, 20);
    CPropertyDlg* lampPage = view->PageOfTool(CPaneCtrl::TOOL_LAMP);
    ASSERT_NE(lampPage->BoundElement(), nullptr);
    // With the flag cleared, New finds no unsaved change from the placing.
    doc.SetProjModified(false);
    view->OnFileNew();
    EXPECT_EQ(lampPage->BoundElement(), nullptr);  // the lamp was freed, the page heard of it
    EXPECT_EQ(Shown(), view->m_pScreenPage);
    doc.AddNewScreen(5, "five");
    // The new screen became the current one, and the page has followed it without a click on the
    // canvas.
    EXPECT_EQ(view->m_pScreenPage->GetDlgItemText(1051), LoadStr(61338) + "5");
    EXPECT_EQ(view->m_pScreenPage->GetDlgItemText(1052), "five");
    // The page's description renames the tree's item of the current screen.
    view->m_pScreenPage->Edit(1052)->setText("v");
    // The first screen keeps its default text, the resource string with a 1, and just the current
    // one takes the typed description.
    EXPECT_EQ(frame.Texts(), (QStringList{LoadStr(61366) + "1", "v"}));
}

TEST_F(PageFrame, PagesSitBelowTheCanvasAcrossTheView)
{
    // Goes through the pages whether shown or hidden, so a page that is laid out only when it
    // comes up would be noticed.
    for (int tool = 0; tool <= 8; ++tool) {
        CPropertyDlg* p = view->PageOfTool(tool);
        ASSERT_NE(p, nullptr);
        // QRect::bottom() is the last row inside the rectangle, so a page directly under the
        // canvas has a top of bottom + 1.
        EXPECT_GE(p->geometry().top(), Canvas()->geometry().bottom());
        EXPECT_EQ(p->geometry().width(), view->width());
    }
    // Pictures of the pages are written only when the variable names a folder; nothing is checked
    // in this part.
    if (const QString dir = qEnvironmentVariable("QUARN_SHOTS"); !dir.isEmpty()) {
        for (int tool : {0, 1, 3, 8}) {
            if (tool == 0)
                QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(150, 50));
            else
                Place(tool, 60 * (tool % 3), 8 * (tool / 3));
            // The tools are spread out by the arithmetic above: tool 1 lands at (60, 0), tool 3 at
            // (0, 8) and tool 8 at (120, 16). The file is named after the page, so tool 1 gives
            // page-141.png.
            window.grab().save(QDir(dir).filePath(QStringLiteral("page-%1.png").arg(Shown()->objectName())));
        }
    }
}

}  // namespace
}  // namespace pageframe
