/*
 * Drives a CPaneCtrl with simulated mouse and key input and checks the document behind it, the
 * signals it sends and the pixels it paints. The canvas of 486 by 178 pixels stands for a panel of
 * 192 by 64, so element positions are in panel pixels and clicks in canvas pixels. Input edits the
 * current element list of the CKelmTextDoc, whose order is the drawing order, last on top.
 * Selection shows in two places, m_nSelected of the canvas and m_bSelected of the element, and the
 * two can differ. Tests reset the modified flag before a step to see that step's effect alone.
 */
#include "common/ProjectBuilder.h"
#include "common/FifoGuard.h"
#include "editor/CPaneCtrl.h"
#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CPictureElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/ProjectFile.h"
#include "platform/CFile.h"
#include "res/StringTable.h"
#include "widgets/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// The last pixel inside the canvas, in panel pixel (191, 63): 485 / 2.53125 is 191.6 and 177 /
// 2.78125 is 63.6. An element whose top left corner went here would stick out of the panel.
constexpr QPoint kCorner(485, 177);

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid switch is a global that outlives a test, and the painting test turns it off for
        // a while, so every test starts by setting it.
        g_bShowGrid = 1;
        canvas = std::make_unique<CPaneCtrl>(&doc);
        canvas->show();
    }

    // This is a reference to the document's own list, which changes with the next click or key. A
    // test that compares before and after has to take a copy.
    const std::vector<ElementRef>& List() const { return doc.GetCurrentElements(); }

    // Adds a lamp at panel (x, y) to screen 1, the current one.
    CLampElement* AddLamp(int x, int y)
    {
        // The lamp goes straight into the document without passing through a canvas tool. Tests
        // keep the pointer for comparisons and do not delete it themselves.
        auto* p = new CLampElement;
        p->SetPos(x, y);
        p->SetSize(16, 16);
        AddElementTo(doc, 1, {ELEM_LAMP, p});
        return p;
    }

    // Canvas point inside the panel pixel (x, y).
    QPoint At(int x, int y) const { return QPoint(int(x * 2.53125 + 1), int(y * 2.78125 + 1)); }

    void Place(int tool, QPoint pt)
    {
        // Placing an element sets the tool back to 0, so it has to be armed again for each one.
        // With no tool armed the same click would select an element or clear the selection.
        canvas->m_nTool = tool;
        QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, pt);
    }

    // The canvas holds a pointer to the document, so the document is declared first: members are
    // destroyed in reverse order and the canvas goes before it.
    CKelmTextDoc doc;
    std::unique_ptr<CPaneCtrl> canvas;
};

QString WriteBmp(const QString& name, int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    const QString path = QDir::temp().filePath(name);
    // A helper that returns a value can't use ASSERT_TRUE, which returns without one. A failed
    // save is therefore reported here and the path is still returned.
    EXPECT_TRUE(img.save(path, "BMP"));
    return path;
}

}  // namespace

TEST_F(CanvasTest, FixedSizeAndInitialState)
{
    // 192 * 2.53125 is 486 and 64 * 2.78125 is 178. Minimum and maximum equal to the size keep a
    // layout or the user from stretching the canvas, which would break these factors.
    EXPECT_EQ(canvas->size(), QSize(486, 178));
    EXPECT_EQ(canvas->minimumSize(), QSize(486, 178));
    EXPECT_EQ(canvas->maximumSize(), QSize(486, 178));
    EXPECT_EQ(canvas->m_nTool, 0);
    EXPECT_EQ(canvas->m_nSelected, -1);
    EXPECT_EQ(canvas->m_nFileFlag, 1);
    EXPECT_FLOAT_EQ(canvas->ScaleX(), 2.53125f);
    EXPECT_FLOAT_EQ(canvas->ScaleY(), 2.78125f);
}

TEST_F(CanvasTest, EachToolPlacesItsElementPulledBackIntoThePanel)
{
    struct Case {
        int tool;
        int kind;
        QPoint pos;
        QSize size;
    };
    // Each row clicks kCorner, in panel pixel (191, 63), and the position is that point less the
    // size: the static text of 48 by 16 lands at 191 - 48 = 143 and 63 - 16 = 47. Its right edge,
    // 143 + 48 = 191, stays within 192.
    const Case cases[] = {
        {CPaneCtrl::TOOL_LAMP, ELEM_LAMP, {175, 47}, {16, 16}},
        {CPaneCtrl::TOOL_FUNCKEY, ELEM_FUNCKEY, {175, 47}, {16, 16}},
        {CPaneCtrl::TOOL_STATIC_TEXT, ELEM_TEXT, {143, 47}, {48, 16}},
        {CPaneCtrl::TOOL_DYN_TEXT, ELEM_TEXT, {111, 47}, {80, 16}},
        {CPaneCtrl::TOOL_REGISTER, ELEM_REGISTER, {151, 47}, {40, 16}},
        {CPaneCtrl::TOOL_BAR_GRAPH, ELEM_CHART, {175, 15}, {16, 48}},
        {CPaneCtrl::TOOL_LINE_CHART, ELEM_CHART, {135, 15}, {56, 48}},
    };
    QSignalSpy placed(canvas.get(), &CPaneCtrl::elementPlaced);
    // Neither the list nor the spy is emptied between rows, so both counts grow by one per row and
    // the newest element is at the back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        doc.SetProjModified(false);
        Place(c.tool, kCorner);
        ASSERT_FALSE(List().empty());
        const ElementRef ref = List().back();
        EXPECT_EQ(ref.kind, c.kind);
        EXPECT_EQ(ref.element->GetPos(), c.pos);
        EXPECT_EQ(ref.element->GetSize(), c.size);
        EXPECT_LE(c.pos.x() + c.size.width(), 192);
        EXPECT_LE(c.pos.y() + c.size.height(), 64);
        EXPECT_EQ(ref.element->m_bSelected, 0);  // no frame until clicked
        // m_nSelected counts from 1, so the last element's number equals the list size. It is set
        // on placing although m_bSelected is still 0.
        EXPECT_EQ(canvas->m_nSelected, int(List().size()));
        EXPECT_EQ(canvas->m_nTool, 0);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(placed.size(), int(List().size()));
        EXPECT_EQ(placed.last().at(0).toInt(), c.tool);
        EXPECT_EQ(placed.last().at(2).value<CElement*>(), ref.element);
    }
    EXPECT_EQ(List().size(), std::size(cases));
}

TEST_F(CanvasTest, EveryToolStopsAtTheElementsAScreenOfTheFileHolds)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The picture tool places the image set here; the loop reaches that tool last.
    canvas->SetPicture(QStringLiteral("p.bmp"), image);
    while (List().size() < 254)
        AddLamp(0, 0);
    std::vector<QString> shown;
    // The hook answers Ok in place of a user and records the text, so the refused click can return
    // and its message can be compared.
    ScopedMessageHook hook([&shown](const MessageRequest& r) {
        shown.push_back(r.text);
        return QMessageBox::Ok;
    });
    QSignalSpy placed(canvas.get(), &CPaneCtrl::elementPlaced);
    QSignalSpy cleared(canvas.get(), &CPaneCtrl::selectionCleared);
    for (int tool = CPaneCtrl::TOOL_LAMP; tool <= CPaneCtrl::TOOL_PICTURE; ++tool) {
        SCOPED_TRACE(tool);
        // The 255th is placed.
        Place(tool, QPoint(10, 10));
        ASSERT_EQ(List().size(), 255u);
        ASSERT_EQ(placed.size(), 1);
        EXPECT_TRUE(shown.empty());

        // The next is refused at once: nothing placed, nothing marked, no page of it.
        doc.SetProjModified(false);
        // A copy, since List() refers to the live list and would compare equal to itself. The
        // bytes of the project file are kept too, to catch a change that the list of kinds and
        // pointers doesn't show.
        const std::vector<ElementRef> before = List();
        const std::string bytes = ProjectFileBytes(doc, 1, 1, false);
        // Emptied just before the refused click, so that the count of 1 below belongs to that
        // click.
        cleared.clear();
        Place(tool, QPoint(100, 10));
        EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("每个画面最多255个元件!")});
        EXPECT_EQ(List(), before);
        EXPECT_EQ(ProjectFileBytes(doc, 1, 1, false), bytes);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(placed.size(), 1);
        EXPECT_EQ(cleared.size(), 1);
        EXPECT_EQ(canvas->m_nTool, 0);
        EXPECT_EQ(canvas->m_nSelected, -1);

        // Back to 254 elements and empty records, so the next tool meets the same state: one
        // placement that fits, then one refusal.
        doc.DeleteElements({List().back().element});
        placed.clear();
        shown.clear();
    }
}

TEST_F(CanvasTest, PlacedElementsGetTheirToolDefaults)
{
    // Tools 1 to 7 are used in order and nothing is selected in between, which would reorder the
    // list. Tool n is therefore found at index n - 1, and the casts below depend on that.
    for (int tool = 1; tool <= 7; ++tool)
        Place(tool, QPoint(1, 1));
    ASSERT_EQ(List().size(), 7u);
    const std::string bit = LoadStrGbk(61298);
    const std::string word = LoadStrGbk(61299);

    auto* lamp = static_cast<CLampElement*>(List()[0].element);
    EXPECT_EQ(lamp->GetPos(), QPoint(0, 0));
    EXPECT_EQ(lamp->IsPositive(), 1);
    EXPECT_EQ(lamp->m_strType, bit);
    EXPECT_EQ(lamp->m_nWidth, 0);

    auto* key = static_cast<CFuncKeyElement*>(List()[1].element);
    EXPECT_EQ(key->GetKeyCode(), 0);
    EXPECT_EQ(key->GetFunctionKind(), 0);
    EXPECT_EQ(key->GetCoilAction(), 0);
    EXPECT_EQ(key->GetFormat(), 1);
    // The flags are joined with a bitwise or, so a single nonzero one makes the result differ from
    // 0.
    EXPECT_EQ(key->IsReverse() | key->IsDoubleSize() | key->IsInvisible() | key->GetNoJump(), 0);
    EXPECT_EQ(key->m_strType, bit);

    auto* st = static_cast<CTextElement*>(List()[2].element);
    EXPECT_FALSE(st->IsDynamic());
    EXPECT_EQ(st->GetText(), LoadStrGbk(61358));
    EXPECT_FALSE(st->IsReverse());

    auto* dt = static_cast<CTextElement*>(List()[3].element);
    EXPECT_TRUE(dt->IsDynamic());
    ASSERT_EQ(dt->GetEntryCount(), 1);
    EXPECT_EQ(dt->GetEntryValue(0), "0");
    EXPECT_EQ(dt->GetEntryText(0), LoadStrGbk(61359));
    EXPECT_FALSE(dt->IsHex());
    EXPECT_EQ(dt->m_strType, bit);
    EXPECT_EQ(dt->m_nWidth, 0);

    auto* reg = static_cast<CRegisterElement*>(List()[4].element);
    EXPECT_EQ(reg->GetText(), "12345");
    EXPECT_EQ(reg->m_nDigits, 5);
    EXPECT_EQ(reg->m_nDecimals, 0);
    // 0x9F is 1001 1111 in binary: bits 5 and 6 are left out of the check and the other six must
    // be clear.
    EXPECT_EQ(reg->m_flags & 0x9F, 0);
    EXPECT_EQ(reg->m_strType, word);
    // The defaults come in pairs: the bit type goes with m_nWidth 0, as for the lamp and the
    // dynamic text, and the word type with 16.
    EXPECT_EQ(reg->m_nWidth, 16);

    auto* bar = static_cast<CChartElement*>(List()[5].element);
    auto* line = static_cast<CChartElement*>(List()[6].element);
    EXPECT_FALSE(bar->IsLineChart());
    EXPECT_TRUE(line->IsLineChart());
    EXPECT_EQ(bar->m_strType, word);
    EXPECT_EQ(line->m_nWidth, 16);
}

TEST_F(CanvasTest, ClickTakesTopmostAndMovesItToTheEnd)
{
    CLampElement* a = AddLamp(0, 0);
    CLampElement* b = AddLamp(8, 0);   // overlaps a; later in the list, so on top
    CLampElement* c = AddLamp(100, 40);
    doc.SetProjModified(false);
    QSignalSpy hidden(canvas.get(), &CPaneCtrl::elementPagesHidden);
    QSignalSpy selected(canvas.get(), &CPaneCtrl::elementSelected);

    // Panel point (10, 5) lies in both a, which covers columns 0 to 15, and b, which covers 8 to
    // 23. The later one in the list wins, and the order a, b, c becomes a, c, b.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(10, 5));
    EXPECT_TRUE(doc.IsModified());  // the file keeps the drawing order
    ASSERT_EQ(List().size(), 3u);
    EXPECT_EQ(List()[0].element, a);
    EXPECT_EQ(List()[1].element, c);
    EXPECT_EQ(List()[2].element, b);
    EXPECT_EQ(b->m_bSelected, 1);
    EXPECT_EQ(a->m_bSelected, 0);
    // The number is the place after the move to the end, counted from 1, and not b's former place
    // 2.
    EXPECT_EQ(canvas->m_nSelected, 3);
    EXPECT_EQ(hidden.size(), 1);  // taken from below the top
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.last().at(0).toInt(), ELEM_LAMP);
    EXPECT_EQ(selected.last().at(1).value<CElement*>(), b);

    // The last element again: pages are not hidden first, the order stays.
    doc.SetProjModified(false);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(10, 5));
    EXPECT_EQ(hidden.size(), 1);
    EXPECT_EQ(List()[2].element, b);
    EXPECT_FALSE(doc.IsModified());

    // Empty canvas: every flag cleared, screen page shown.
    QSignalSpy cleared(canvas.get(), &CPaneCtrl::selectionCleared);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(60, 50));
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(b->m_bSelected, 0);
    EXPECT_EQ(canvas->m_nSelected, -1);
}

// 16 panel pixels scale to 40.5 by 44.5 canvas pixels and are cut to 40 by 44, so a click hits in
// columns 0 to 39 and rows 0 to 43.
TEST_F(CanvasTest, RightEdgeOfAnElementIsOutsideIt)
{
    CLampElement* a = AddLamp(0, 0);  // canvas rect (0,0)-(40,44)
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(a->m_bSelected, 0);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(39, 43));
    EXPECT_EQ(a->m_bSelected, 1);
}

TEST_F(CanvasTest, DragMovesOnTheRasterAndStaysInsideThePanel)
{
    Place(CPaneCtrl::TOOL_LAMP, kCorner);
    CElement* lamp = List().back().element;
    ASSERT_EQ(lamp->GetPos(), QPoint(175, 47));

    // Right after placing, a drag moves nothing: the new element is not selected.
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(canvas.get(), QPoint(100, 100));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(lamp->GetPos(), QPoint(175, 47));

    doc.SetProjModified(false);
    QSignalSpy moved(&doc.Events(), &CDocumentEvents::elementChanged);
    // At(176, 48) gives canvas point (446, 134), inside the lamp that starts at panel (175, 47).
    // The positions below follow from this point.
    const QPoint press = At(176, 48);
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_EQ(lamp->m_bSelected, 1);
    // One canvas pixel is about 0.4 panel pixels, too little to move the lamp by itself. The
    // position still drops to a multiple of 4 on both axes: 175 to 172 and 47 to 44.
    QTest::mouseMove(canvas.get(), press + QPoint(1, 1));
    EXPECT_EQ(lamp->GetPos(), QPoint(172, 44));  // under one panel pixel: only the raster
    QTest::mouseMove(canvas.get(), QPoint(485, 177));
    EXPECT_EQ(lamp->GetPos(), QPoint(176, 48));  // far right and down: 192 - 16, 64 - 16
    QTest::mouseMove(canvas.get(), QPoint(1, 1));  // (0, 0) would mean the centre to QTest
    EXPECT_EQ(lamp->GetPos(), QPoint(0, 0));
    // From the press at (446, 134) the cursor has gone 326 left and 74 up, or 128.8 and 26.6 panel
    // pixels. 175 - 128.8 is 46.2 and 47 - 26.6 is 20.4, which drop to 44 and 20 on the raster of
    // 4.
    QTest::mouseMove(canvas.get(), QPoint(120, 60));
    EXPECT_EQ(lamp->GetPos(), QPoint(44, 20));  // from the press, not from the last move
    EXPECT_EQ(moved.size(), 4);
    EXPECT_EQ(moved.last().at(0).value<CElement*>(), lamp);

    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
    EXPECT_TRUE(doc.IsModified());  // the drag moved it
}

TEST_F(CanvasTest, MoveWithoutButtonEndsTheDrag)
{
    // The only element is already last in the list, so pressing it reorders nothing and the
    // document can stay unmodified.
    CLampElement* a = AddLamp(40, 20);
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(41, 21));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(41, 21));
    EXPECT_FALSE(doc.IsModified());  // released where pressed
    QTest::mouseMove(canvas.get(), At(100, 40));
    EXPECT_EQ(canvas->m_nSelected, -1);
    EXPECT_EQ(a->GetPos(), QPoint(40, 20));
    EXPECT_EQ(a->m_bSelected, 1);  // the frame stays, the keys still move it
}

TEST_F(CanvasTest, ADragMarksOnlyWhatChangesTheFile)
{
    CLampElement* a = AddLamp(0, 0);
    doc.SetProjModified(false);
    // Pressed on the element in the corner and pulled further out: it stays where it is.
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(1, 1));
    ASSERT_EQ(a->m_bSelected, 1);
    QTest::mouseMove(canvas.get(), QPoint(1, 1));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(a->GetPos(), QPoint(0, 0));
    EXPECT_FALSE(doc.IsModified());
    // The same drag on an element below another: it comes to the top, which the file keeps.
    CLampElement* top = AddLamp(100, 20);
    doc.SetProjModified(false);
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(1, 1));
    QTest::mouseMove(canvas.get(), QPoint(1, 1));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(a->GetPos(), QPoint(0, 0));
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0].element, top);
    EXPECT_TRUE(doc.IsModified());
    doc.SetProjModified(false);
    // A press beside every element, released elsewhere.
    QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(100, 40));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(150, 50));
    EXPECT_EQ(a->GetPos(), QPoint(0, 0));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CanvasTest, ArrowKeysMoveByOnePixelWithinThePanel)
{
    // Row 47 is one above the lowest place for a lamp, 64 - 16 = 48, so the first Down moves it
    // and the second meets the edge.
    CLampElement* a = AddLamp(0, 47);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(1, 48));
    ASSERT_EQ(a->m_bSelected, 1);
    doc.SetProjModified(false);
    QSignalSpy moved(&doc.Events(), &CDocumentEvents::elementChanged);

    QTest::keyClick(canvas.get(), Qt::Key_Left);
    EXPECT_EQ(a->GetPos(), QPoint(0, 47));
    QTest::keyClick(canvas.get(), Qt::Key_Right);
    EXPECT_EQ(a->GetPos(), QPoint(1, 47));  // no raster
    QTest::keyClick(canvas.get(), Qt::Key_Down);
    EXPECT_EQ(a->GetPos(), QPoint(1, 48));
    QTest::keyClick(canvas.get(), Qt::Key_Down);
    EXPECT_EQ(a->GetPos(), QPoint(1, 48));  // 64 - 16
    QTest::keyClick(canvas.get(), Qt::Key_Up);
    EXPECT_EQ(a->GetPos(), QPoint(1, 47));
    // Puts the lamp at the right limit, 192 - 16 = 176, without a key. The signal count below
    // shows that this call adds none.
    a->SetPos(176, 0);
    QTest::keyClick(canvas.get(), Qt::Key_Right);
    EXPECT_EQ(a->GetPos(), QPoint(176, 0));
    // Six keys give six signals. Three of them met an edge and left the position as it was, so a
    // listener can't take the signal as proof of a move.
    EXPECT_EQ(moved.size(), 6);
    // A move changes what is saved.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CanvasTest, DeleteRemovesTheSelectedElementEverywhere)
{
    AddLamp(0, 0);
    CLampElement* b = AddLamp(100, 20);
    // Stores the working list in the screen first, so that the comparison after the key shows the
    // element gone from both lists.
    doc.WriteBackCurrentElements();

    // Nothing selected: nothing changes.
    QTest::keyClick(canvas.get(), Qt::Key_Delete);
    EXPECT_EQ(List().size(), 2u);
    EXPECT_FALSE(doc.IsModified());

    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(101, 21));
    ASSERT_EQ(b->m_bSelected, 1);
    QSignalSpy cleared(canvas.get(), &CPaneCtrl::selectionCleared);
    QSignalSpy dying(&doc.Events(), &CDocumentEvents::elementAboutToBeDeleted);
    QTest::keyClick(canvas.get(), Qt::Key_Delete);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, ELEM_LAMP);
    EXPECT_EQ(doc.FindScreen(1)->elements, List());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(cleared.size(), 1);
    ASSERT_EQ(dying.size(), 1);
    // Just the address is compared. After the Delete key b must not be dereferenced.
    EXPECT_EQ(dying.first().at(0).value<CElement*>(), static_cast<CElement*>(b));
    EXPECT_EQ(canvas->m_nSelected, -1);
}

TEST_F(CanvasTest, ClicksOutsideAndRightClickDisarm)
{
    canvas->m_nTool = CPaneCtrl::TOOL_LAMP;
    // Called directly with a point that a real click on the canvas could not have: columns run
    // from 0 to 485. The press is ignored altogether, and the tool stays armed.
    canvas->OnLButtonDown(QPoint(486, 10));  // right edge is outside the client
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(canvas->m_nTool, CPaneCtrl::TOOL_LAMP);
    QTest::mouseClick(canvas.get(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(canvas->m_nTool, 0);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(List().empty());
}

TEST_F(CanvasTest, PreviewFrameIsPulledBackIntoTheCanvas)
{
    canvas->m_nTool = CPaneCtrl::TOOL_LAMP;
    // The lamp's frame is 40 by 44 canvas pixels, so its corner goes back from 485 to 445 and from
    // 177 to 133. 445 / 2.53125 is 175.8 and 133 / 2.78125 is 47.8, in line with the lamp placed
    // at (175, 47) from the same point.
    EXPECT_EQ(canvas->PreviewRect(QPoint(485, 177)), QRect(QPoint(445, 133), QPoint(485, 177)));
    EXPECT_EQ(canvas->PreviewRect(QPoint(-20, -5)).topLeft(), QPoint(0, 0));
    // The picture is larger than the panel. Shrunk by 0.64 it becomes 192 by 64, which fills the
    // canvas, so its frame starts at (0, 0) wherever the cursor is.
    QImage big(300, 100, QImage::Format_RGB32);
    big.fill(Qt::white);
    canvas->SetPicture("big.bmp", big);
    canvas->m_nTool = CPaneCtrl::TOOL_PICTURE;
    EXPECT_EQ(canvas->PreviewRect(QPoint(200, 80)), QRect(0, 0, 486, 178));
}

TEST_F(CanvasTest, PictureToolImportsShrunkBlackAndWhite)
{
    const QString big = WriteBmp("canvas_big.bmp", 300, 100, QColor(0, 255, 0));  // grey 149: white
    const QString small = WriteBmp("canvas_small.bmp", 10, 10, QColor(255, 0, 0)); // grey 76: black
    QString chosen = big;
    // The dialog is replaced by a function that holds a reference to chosen, so assigning chosen
    // later changes its answer without setting it again.
    canvas->m_pictureDialog = [&chosen](QWidget*) { return chosen; };

    ASSERT_TRUE(canvas->ChoosePicture());
    EXPECT_EQ(canvas->m_nTool, CPaneCtrl::TOOL_PICTURE);
    EXPECT_EQ(canvas->m_strPicture, "canvas_big.bmp");
    // The click is well inside the canvas, but a picture as large as the panel fits at (0, 0)
    // alone.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    ASSERT_EQ(List().size(), 1u);
    auto* pic = static_cast<CPictureElement*>(List()[0].element);
    EXPECT_EQ(List()[0].kind, ELEM_PICTURE);
    EXPECT_EQ(pic->GetSize(), QSize(192, 64));
    EXPECT_EQ(pic->GetPos(), QPoint(0, 0));
    EXPECT_EQ(canvas->m_nTool, 0);

    chosen = small;
    ASSERT_TRUE(canvas->ChoosePicture());
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, kCorner);
    ASSERT_EQ(List().size(), 2u);
    auto* pic2 = static_cast<CPictureElement*>(List()[1].element);
    EXPECT_EQ(pic2->GetSize(), QSize(10, 10));
    // Pulled back by its own size as the other elements are: 191 - 10 = 181 and 63 - 10 = 53.
    EXPECT_EQ(pic2->GetPos(), QPoint(181, 53));
    // The first byte is a colour value of the first pixel at 32 bits per pixel, 0 for black and
    // 255 for white. At other depths it would mean something else, so the check is skipped.
    if (pic2->m_bm.bmBitsPixel == 32) {
        EXPECT_EQ(pic2->m_bits[0], 0);
        EXPECT_EQ(pic->m_bits[0], 255);
    }
    EXPECT_TRUE(doc.IsModified());

    // Cancel disarms.
    chosen.clear();
    // Arms another tool first, so that the 0 below comes from the cancelled choice.
    canvas->m_nTool = CPaneCtrl::TOOL_LAMP;
    EXPECT_FALSE(canvas->ChoosePicture());
    EXPECT_EQ(canvas->m_nTool, 0);
}

TEST_F(CanvasTest, PictureThatDoesNotLoadShowsTheMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("canvas_broken.bmp");
    {
        // The block closes the file, which writes its data out, before the canvas reads it. The
        // text starts with BM, the signature of a bitmap, but no valid header follows.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM not really a bitmap");
    }
    // A FIFO and a device are refused without waiting on them.
    testcommon::FifoGuard fifo(dir.filePath("fifo.bmp").toStdString());
    ASSERT_TRUE(fifo.Made());
    for (const QString& chosen : {path, QString::fromStdString(fifo.Path()), QStringLiteral("/dev/zero")}) {
        canvas->m_pictureDialog = [&chosen](QWidget*) { return chosen; };
        canvas->m_nTool = CPaneCtrl::TOOL_LAMP;
        QString shown;
        // ChoosePicture doesn't return while its message box is open, so the timer has to be set
        // before the call. It fires in the box's own event loop, takes the text and closes the
        // box; without it the test would hang.
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        EXPECT_FALSE(canvas->ChoosePicture()) << chosen.toStdString();
        EXPECT_EQ(shown, LoadStr(61223)) << chosen.toStdString();
        EXPECT_EQ(canvas->m_nTool, 0) << chosen.toStdString();
    }
    EXPECT_FALSE(fifo.Blocked());
}

TEST_F(CanvasTest, WritesItsFileFlagByte)
{
    CFile f;
    f.OpenCreate(QDir::temp().filePath("canvas_flag.bin").toStdString());
    // 0x101 doesn't fit in a byte: the low byte 0x01 is written and the rest is dropped, leaving
    // one byte in the file.
    canvas->m_nFileFlag = 0x101;
    EXPECT_EQ(canvas->WriteFileFlag(&f), 1);
    EXPECT_EQ(f.Data(), std::string(1, '\x01'));
    f.Abort();
}

TEST_F(CanvasTest, PaintsPanelGridElementsAndFrames)
{
    QImage blank = canvas->grab().toImage();
    // The grid divides the canvas into 24 by 8 cells of 8 by 8 panel pixels. The first dot is at
    // 486 / 24 = 20.25 and 178 / 8 = 22.25, cut to (20, 22).
    EXPECT_EQ(QColor(blank.pixel(20, 22)), QColor(50, 50, 50));  // first grid dot
    EXPECT_EQ(QColor(blank.pixel(465, 155)), QColor(50, 50, 50));  // last: 486*23/24, 178*7/8
    EXPECT_EQ(QColor(blank.pixel(10, 10)), QColor(Qt::white));
    g_bShowGrid = 0;
    // The switch is read while painting, so a new grab is enough to see the change.
    EXPECT_EQ(QColor(canvas->grab().toImage().pixel(20, 22)), QColor(Qt::white));
    g_bShowGrid = 1;

    // A black block inside a white margin 4 pixels wide, so the picture has dark pixels to find
    // below.
    QImage pic(40, 24, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 36; ++x)
            pic.setPixel(x, y, qRgb(0, 0, 0));
    canvas->SetPicture("pic.bmp", pic);
    const QPoint spots[] = {At(0, 0), At(20, 0), At(40, 0), At(90, 0), At(0, 20), At(20, 16), At(80, 16), At(150, 16)};
    const int tools[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        canvas->m_nTool = tools[i];
        canvas->OnLButtonDown(spots[i]);
    }
    ASSERT_EQ(List().size(), 8u);
    // Select the register and arm the lamp tool so that both frames show.
    QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, At(1, 21));
    // The bar graph at (20, 16) overlaps the register at (0, 20), but the click in column 1 is
    // left of it. The register moves to the end of the list, where the frame check below looks for
    // it.
    ASSERT_EQ(List().back().kind, ELEM_REGISTER);
    canvas->m_nTool = CPaneCtrl::TOOL_LAMP;
    QTest::mouseMove(canvas.get(), QPoint(360, 115));
    // This one image serves the checks below, while the rectangles come from the live canvas, so
    // nothing may move or reorder elements after this point.
    QImage img = canvas->grab().toImage();
    img.save(QDir::temp().filePath("canvas_all.png"));

    // Every element leaves dark pixels inside its rectangle.
    for (const ElementRef& ref : List()) {
        const QRect rc = canvas->GetElementRect(ref.element);
        int dark = 0;
        for (int y = rc.top(); y < rc.top() + rc.height(); ++y)
            for (int x = rc.left(); x < rc.left() + rc.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        EXPECT_GT(dark, 0) << "kind " << ref.kind;
    }
    // Selection frame: white dots with dark gaps on the left edge of the register.
    const QRect rc = canvas->GetElementRect(List().back().element);
    int white = 0, grey = 0;
    for (int y = rc.top(); y < rc.top() + rc.height(); ++y) {
        // Scans a single column, the left edge of the frame, and counts its two colours apart.
        const QColor c(img.pixel(rc.left(), y));
        white += c == QColor(Qt::white);
        grey += c == QColor(50, 50, 50);
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(grey, 0);
    // Preview frame of the armed lamp tool at the cursor.
    int previewGrey = 0;
    // The frame's left edge covers 44 rows from the cursor at (360, 115), rows 115 to 158. With
    // dots 20.25 pixels apart the nearest grid columns are 344 and 364, so grey in column 360
    // comes from the frame.
    for (int y = 115; y < 159; ++y)
        previewGrey += QColor(img.pixel(360, y)) == QColor(50, 50, 50);
    EXPECT_GT(previewGrey, 0);
}
