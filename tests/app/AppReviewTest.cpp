// The tree's context menu below the items, what New leaves of the tree's click state, and the
// write-back that only the Open command makes before its New.
#include "AppFixture.h"

#include "model/CLampElement.h"
#include "model/CTextElement.h"

#include <QMenu>
#include <QPushButton>

namespace appreview {
namespace {

using apptest::Answers;
using apptest::WhenShown;

class AppReview : public apptest::Editor {
protected:
    void OpenRing(const std::vector<int>& numbers)
    {
        StartWithProject(WriteProject("ring.kdf", apptest::RingProjectBytes(numbers)));
        ASSERT_NE(View()->GetCanvas(), nullptr);
    }
    // A point of the tree's viewport below every item.
    QPoint BelowTheItems() const
    {
        const QPoint pt(5, Tree().viewport()->height() - 3);
        EXPECT_EQ(Tree().itemAt(pt), nullptr);
        return pt;
    }
    // Counts the dialogs of template `number` that open and cancels every dialog.
    void CountDialogs(const QString& number, int* count)
    {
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

TEST_F(AppReview, RightClickBelowTheItemsOffersTheScreenCommands)
{
    OpenRing({1, 2});
    Click(Tree().ScreenItem(2));
    ASSERT_EQ(Doc()->m_nCurScreen, 2);

    QStringList offered;
    WhenShown<QMenu>(&watch, [&](QMenu* menu) {
        QAction* attributes = nullptr;
        for (QAction* a : menu->actions()) {
            offered << a->objectName();
            if (a->objectName() == QLatin1String("61209"))
                attributes = a;
        }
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
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    // The attributes are those of the current screen, and its item follows the record.
    EXPECT_TRUE(attributesShown);
    EXPECT_EQ(Screen(2)->description, ToGbk(QStringLiteral("底")));
    EXPECT_EQ(View()->ScreenPage().description, QStringLiteral("底"));
    EXPECT_EQ(Tree().ScreenItem(2)->text(0), QStringLiteral("底"));
    EXPECT_EQ(Doc()->m_bProjModified, 1);
}

TEST_F(AppReview, NewLeavesTheTreesLastClickedText)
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
    EXPECT_EQ(Doc()->m_screens.size(), 1u);
}

TEST_F(AppReview, LaterNewOfSeveralScreensSelectsTheItemLeft)
{
    OpenRing({1, 2, 3});
    Click(Tree().ScreensRoot(), Qt::RightButton);
    Command(ID_FILE_NEW)->trigger();
    ASSERT_EQ(ScreenItems().size(), 1u);
    EXPECT_EQ(ScreenItems()[0], std::make_pair(1, QStringLiteral("画面1")));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().ScreensRoot()->child(0));
    EXPECT_EQ(Tree().m_strClicked, QStringLiteral("画面"));
}

TEST_F(AppReview, OnlyTheOpenCommandWritesTheWorkingListBackBeforeItsNew)
{
    Start();
    FirstNew();
    const std::string path = WriteRichProject();
    auto* lamp = new CLampElement;
    lamp->m_bSelected = 1;
    auto* empty = new CTextElement(false);
    empty->SetText("");
    Doc()->m_curElements = {{ELEM_LAMP, lamp}, {ELEM_TEXT, empty}};
    Doc()->m_bProjModified = 1;

    // Open by path (a dropped file), Cancel to "是否保存文件?": the working list is as it was.
    {
        Answers answers({QMessageBox::Cancel});
        EXPECT_TRUE(m_app->OpenProjectPath(QString::fromStdString(path)));
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    ASSERT_EQ(Doc()->m_curElements.size(), 2u);
    EXPECT_EQ(lamp->m_bSelected, 1);
    EXPECT_TRUE(Screen(1)->elements.empty());

    // The Open command, cancelled the same way: deselected, the empty static text gone.
    {
        Answers answers({QMessageBox::Cancel});
        apptest::AnswerFileDialog(&watch, QString::fromStdString(path));
        Command(ID_FILE_OPEN)->trigger();
        EXPECT_EQ(answers.texts, std::vector<QString>{LoadStr(61212)});
    }
    ASSERT_EQ(Doc()->m_curElements.size(), 1u);
    EXPECT_EQ(lamp->m_bSelected, 0);
    ASSERT_EQ(Screen(1)->elements.size(), 1u);
    EXPECT_EQ(Screen(1)->elements[0].element, lamp);
    EXPECT_EQ(Doc()->m_bProjModified, 1);
}

}  // namespace
}  // namespace appreview
