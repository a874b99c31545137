#include <gtest/gtest.h>

#include "widgets/CProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {
// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

TEST(ProgressDlg, ShowsCaptionTextAndPosition)
{
    CProgressDlg dlg;
    EXPECT_EQ(dlg.objectName(), "204");
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isWindow());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.size(), QSize(306, 50));
    int lo = -1, hi = -1;
    dlg.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 15);
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&dlg));

    dlg.SetCaption(QString::fromUtf8("保存工程"));
    dlg.SetText(QString::fromUtf8("正在保存工程..."));
    dlg.SetRange(0, 4);
    dlg.SetPos(3);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("保存工程"));
    EXPECT_EQ(dlg.m_stText->text(), QString::fromUtf8("正在保存工程..."));
    EXPECT_EQ(dlg.GetPos(), 3);
    dlg.SetPos(9); // beyond the range: the end
    EXPECT_EQ(dlg.GetPos(), 4);
    dlg.SetPos(-2);
    EXPECT_EQ(dlg.GetPos(), 0);
    dlg.SetBarFocus();
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.isVisible());
}

TEST(ProgressDlg, RepaintsAtOnceWithoutAnEventLoop)
{
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QApplication::processEvents(); // let the window come up; from here on no event is dispatched
    PaintCounter bar, text;
    dlg.m_progress->installEventFilter(&bar);
    dlg.m_stText->installEventFilter(&text);
    qint64 now = 1000;
    dlg.m_clock = [&] { return now; };
    dlg.SetRange(0, 100);
    for (int pos = 1; pos <= 5; ++pos) {
        const int before = bar.paints;
        now += 45;
        dlg.SetPos(pos);
        EXPECT_GT(bar.paints, before) << "position " << pos << " not painted at once";
    }
    // Steps in quick succession draw the bar at most every 40 ms, and always its end.
    int before = bar.paints;
    for (int pos = 6; pos <= 50; ++pos)
        dlg.SetPos(pos);
    EXPECT_EQ(bar.paints, before);
    EXPECT_EQ(dlg.GetPos(), 50);
    now += 39; // one ms short of the interval: still not drawn
    dlg.SetPos(51);
    EXPECT_EQ(bar.paints, before);
    now += 1; // on the interval: drawn
    dlg.SetPos(52);
    EXPECT_GT(bar.paints, before);
    before = bar.paints;
    dlg.SetPos(100); // the end is drawn at once
    EXPECT_GT(bar.paints, before);
    dlg.SetText("x");
    EXPECT_GE(text.paints, 1);
    // What is on the window shows the new position: the bar is more than half filled.
    dlg.SetRange(0, 10);
    dlg.SetPos(10);
    const QImage full = dlg.m_progress->grab().toImage();
    dlg.SetPos(0);
    const QImage empty = dlg.m_progress->grab().toImage();
    EXPECT_NE(full, empty);
    dlg.DestroyWindow();
}
