#include <gtest/gtest.h>

#include "res/DialogTemplate.h"
#include "res/MenuResource.h"
#include "res/ToolIcons.h"
#include "widgets/CProgressDlg.h"
#include "widgets/CTemplateDialog.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

// Pictures of the dialogs and the tool-bar icons for a look by eye: written to the folder named
// by QUARN_SHOTS when it is set. Without it the grabs are only checked for their size.
TEST(Screenshots, DialogsAndToolBarIcons)
{
    const QString folder = qEnvironmentVariable("QUARN_SHOTS");
    for (const DialogTemplate* t : AllTemplates()) {
        CTemplateDialog dlg(t->number);
        const QPixmap shot = dlg.grab();
        EXPECT_EQ(shot.size(), QSize(DluToPixels(t->cx), DluToPixels(t->cy))) << t->number;
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(QStringLiteral("dialog-%1.png").arg(t->number)));
    }
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.SetCaption(QString::fromUtf8("组态数据下载"));
    progress.SetText(QString::fromUtf8("正在下载数据..."));
    progress.SetRange(0, 10);
    progress.SetPos(6);
    const QPixmap shot = progress.grab();
    EXPECT_EQ(shot.size(), QSize(306, 50));

    const ToolBar* bar = FindToolBar(128);
    ASSERT_NE(bar, nullptr);
    QImage strip(static_cast<int>(bar->buttons.size()) * 24 * 3, 24 * 3, QImage::Format_ARGB32);
    strip.fill(QColor(214, 211, 206));
    QPainter p(&strip);
    for (size_t i = 0; i < bar->buttons.size(); ++i)
        if (bar->buttons[i].id)
            p.drawImage(QRect(static_cast<int>(i) * 72 + 12, 12, 48, 48), CommandIcon(bar->buttons[i].id));
    p.end();
    if (!folder.isEmpty()) {
        shot.save(QDir(folder).filePath("progress-204.png"));
        strip.save(QDir(folder).filePath("toolbar-128.png"));
    }
    progress.DestroyWindow();
}
