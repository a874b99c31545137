#include <gtest/gtest.h>

#include "res/StringTable.h"
#include "widgets/CGridListCtrl.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A grid of a number column, a key column and a value column: rows "1 A 10", "2 B 20" and
// three blank rows, shown in a window of its own.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hook = std::make_unique<ScopedMessageHook>([this](const MessageRequest& r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
        window.resize(420, 300);
        grid = new CGridListCtrl(&window);
        grid->setGeometry(0, 0, 400, 280);
        grid->SetColumns({{"No", Qt::AlignHCenter, 40, false}, {"Name", Qt::AlignLeft, 150, true}, {"Value", Qt::AlignLeft, 150, true}});
        grid->m_nNumberColumn = 0;
        grid->m_nKeyColumn = 1;
        grid->m_nBlankRows = 3;
        grid->m_nDuplicateMessage = 61389;
        grid->SetRows({{"1", "2"}, {"A", "B"}, {"10", "20"}}, 3);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { m_hook.reset(); }

    QStringList Column(int col) const
    {
        QStringList out;
        for (int r = 0; r < grid->GetItemCount(); ++r)
            out << grid->GetItemText(r, col);
        return out;
    }
    QPoint Cell(int row, int col) const { return grid->visualRect(grid->model()->index(row, col)).center(); }

    QWidget window;
    CGridListCtrl* grid = nullptr;
    QStringList messages;

private:
    std::unique_ptr<ScopedMessageHook> m_hook;
};

TEST_F(GridTest, HitTestGivesRowAndColumnWithBoundariesToTheLeft)
{
    const QRect r = grid->GetItemRect(1);
    int col = -1;
    EXPECT_EQ(grid->HitTestEx(QPoint(r.left() + 40 + 150, r.center().y()), &col), 1);
    EXPECT_EQ(col, 1);  // on the boundary of columns 1 and 2
    EXPECT_EQ(grid->HitTestEx(QPoint(r.left() + 40 + 151, r.center().y()), &col), 1);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(grid->HitTestEx(QPoint(r.left() + 2, r.center().y()), nullptr), 1);
    // Right of the last column, and below the last row.
    EXPECT_EQ(grid->HitTestEx(QPoint(r.left() + 345, r.center().y()), &col), -1);
    EXPECT_EQ(grid->HitTestEx(QPoint(10, grid->GetItemRect(4).bottom() + 5), &col), -1);
    EXPECT_EQ(col, 0);
}

TEST_F(GridTest, EditorsOpenOnlyWhereTheyMay)
{
    EXPECT_EQ(grid->EditSubLabel(0, 0), nullptr);  // the number column
    EXPECT_EQ(grid->EditSubLabel(2, 2), nullptr);  // beside an empty key cell
    EXPECT_EQ(grid->EditSubLabel(9, 1), nullptr);  // no such row
    EXPECT_EQ(grid->EditSubLabel(0, 3), nullptr);  // no such column

    // A blank row below the first one opens the first blank row.
    CGridCellEdit* e = grid->EditSubLabel(4, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_nRow, 2);
    EXPECT_EQ(grid->EditSubLabel(3, 1), e);  // the same cell: the open editor stays
    EXPECT_EQ(grid->m_nCurCol, 1);
    EXPECT_EQ(e->objectName(), "1001");
    // The editor lies over its cell.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    EXPECT_EQ(e->geometry().topLeft(), cell.topLeft());
    EXPECT_EQ(e->width(), 150);

    // Opening another cell commits and closes the open editor first.
    CGridCellEdit* a = grid->EditSubLabel(0, 1);
    ASSERT_NE(a, nullptr);
    a->selectAll();
    QTest::keyClicks(a, "AX");
    CGridCellEdit* b = grid->EditSubLabel(1, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(grid->Editor(), b);
    EXPECT_EQ(grid->GetItemText(0, 1), "AX");
    EXPECT_EQ(b->text(), "20");
}

TEST_F(GridTest, TypingCommitsEachChangeNumbersTheRowAndKeepsBlankRows)
{
    QSignalSpy changed(grid, &CGridListCtrl::cellChanged);
    grid->m_cellFilter = [](int, int col, QString& text) {
        if (col == 2 && text.contains('x'))
            return false;
        text = text.toUpper();
        return true;
    };
    CGridCellEdit* e = grid->EditSubLabel(2, 1);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, " c");
    EXPECT_EQ(e->text(), " C");
    EXPECT_EQ(grid->GetItemText(2, 1), "C");  // trimmed in the cell
    EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "", "", ""}));  // numbered, one blank row more
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toInt(), 2);
    EXPECT_EQ(changed.last().at(1).toInt(), 1);
    EXPECT_EQ(changed.last().at(2).toString(), " C");  // the whole text, untrimmed

    // Tab goes to the next column of the row; a refused character leaves the text as it was.
    QTest::keyClick(e, Qt::Key_Tab);
    CGridCellEdit* v = grid->Editor();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_nCol, 2);
    QTest::keyClicks(v, "1x2");
    EXPECT_EQ(v->text(), "12");
    EXPECT_EQ(grid->GetItemText(2, 2), "12");
    // Tab in the last column and Shift+Tab in the first editable one stay.
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(grid->Editor(), v);
    QTest::keyClick(v, Qt::Key_Backtab);
    CGridCellEdit* n = grid->Editor();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_nCol, 1);
    QTest::keyClick(n, Qt::Key_Backtab);
    EXPECT_EQ(grid->Editor(), n);

    // Esc closes without changing the cell, which keeps what was typed before.
    n->end(false);
    QTest::keyClicks(n, "D");
    QTest::keyClick(n, Qt::Key_Escape);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(grid->GetItemText(2, 1), "CD");
}

TEST_F(GridTest, KeysMoveTheEditorWithinTheRows)
{
    CGridCellEdit* e = grid->EditSubLabel(0, 1);
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(grid->Editor(), e);  // row 0: nowhere to go
    QTest::keyClick(e, Qt::Key_PageDown);
    ASSERT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Editor()->m_nRow, 2);  // no further than the first blank row
    QTest::keyClick(grid->Editor(), Qt::Key_Down);
    EXPECT_EQ(grid->Editor()->m_nRow, 2);
    QTest::keyClick(grid->Editor(), Qt::Key_PageUp);
    EXPECT_EQ(grid->Editor()->m_nRow, 0);
    QTest::keyClick(grid->Editor(), Qt::Key_Down);
    ASSERT_EQ(grid->Editor()->m_nRow, 1);
    QTest::keyClick(grid->Editor(), Qt::Key_Up);  // row 1: up to row 0
    ASSERT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Editor()->m_nRow, 0);
    QTest::keyClick(grid->Editor(), Qt::Key_Down);
    ASSERT_EQ(grid->Editor()->m_nRow, 1);
    // Enter commits and keeps the editor where it is.
    CGridCellEdit* b = grid->Editor();
    b->setText("Q");
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(grid->Editor(), b);
    EXPECT_EQ(grid->GetItemText(1, 1), "Q");
}

TEST_F(GridTest, ARepeatedTextIsRefusedOnlyWhenAClickClosesTheEditor)
{
    CGridCellEdit* e = grid->EditSubLabel(1, 1);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, " A ");
    EXPECT_FALSE(grid->CloseEditor(true));
    EXPECT_EQ(messages, QStringList({LoadStr(61389)}));
    EXPECT_EQ(grid->Editor(), e);
    EXPECT_TRUE(grid->CloseEditor(false));  // a command or a tab change accepts it
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Column(1).mid(0, 2), QStringList({"A", "A"}));
}

TEST_F(GridTest, ClickSelectionRules)
{
    grid->SetRows({{}, std::vector<QString>(12, "x")}, 0);
    grid->ClickSelect(7, Qt::ShiftModifier);
    EXPECT_TRUE(grid->SelRows().empty());  // Shift with nothing selected
    grid->ClickSelect(7, {});
    grid->ClickSelect(4, Qt::ShiftModifier);
    EXPECT_EQ(grid->SelRows(), std::vector<int>({4, 5, 6, 7}));
    EXPECT_EQ(grid->m_nAnchorRow, 7);
    grid->ClickSelect(5, Qt::ControlModifier);
    EXPECT_EQ(grid->SelRows(), std::vector<int>({4, 6, 7}));
    grid->ClickSelect(10, Qt::ControlModifier);
    EXPECT_EQ(grid->SelRows(), std::vector<int>({4, 6, 7, 10}));
    EXPECT_EQ(grid->m_nAnchorRow, 10);
    EXPECT_TRUE(grid->IsRowSelected(6));
    EXPECT_FALSE(grid->IsRowSelected(5));

    grid->SetSelRows({3, 3, -1, 12, 11, 3});
    EXPECT_EQ(grid->SelRows(), std::vector<int>({3, 11}));
    grid->DeleteRows({0, 0, 11, 40});
    EXPECT_EQ(grid->GetItemCount(), 10);
    EXPECT_TRUE(grid->SelRows().empty());
}

// Rows are filled, listed and removed in one pass whatever their number.
TEST_F(GridTest, SixtyFiveThousandRows)
{
    std::vector<QString> names(65536);
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = QString::number(i);
    grid->SetRows({{}, names}, 10);
    EXPECT_EQ(grid->GetItemCount(), 65546);
    EXPECT_TRUE(grid->EnsureVisible(65545));
    EXPECT_GT(grid->GetTopIndex(), 65000);
    std::vector<int> all(65536);
    for (int i = 0; i < 65536; ++i)
        all[size_t(i)] = i;
    grid->SetSelRows(all);
    grid->DeleteRows(grid->SelRows());
    EXPECT_EQ(grid->GetItemCount(), 10);
}

}  // namespace
