#include "app/AppFixture.h"

#include <QAction>

namespace apptest {
namespace {

class TableCommands : public Editor {};

// The table editors have no command: the menu item and the tool-bar button of the global
// buttons stay disabled once a project is open.
TEST_F(TableCommands, NoCommandOpensTheGlobalButtonEditor)
{
    Start();
    FirstNew();
    QAction* globalButtons = Command(32834);
    ASSERT_NE(globalButtons, nullptr);
    EXPECT_FALSE(globalButtons->associatedObjects().isEmpty());
    EXPECT_FALSE(Enabled(32834));
    globalButtons->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Frame()->findChild<QDialog*>(QStringLiteral("221")), nullptr);
    EXPECT_EQ(Frame()->findChild<QDialog*>(QStringLiteral("209")), nullptr);
}

}  // namespace
}  // namespace apptest
