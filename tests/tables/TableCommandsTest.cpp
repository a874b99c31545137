#include "common/AppFixture.h"

#include <QAction>

namespace apptest {
namespace {

class TableCommands : public Editor {};

// The table editors have no command: their menu items and tool-bar buttons stay disabled once a
// project is open, and triggering them opens nothing.
TEST_F(TableCommands, NoCommandOpensTheTableEditors)
{
    Start();
    FirstNew();
    for (int id : {32839, 32842, 32844}) {
        ASSERT_NE(Command(id), nullptr) << id;
        EXPECT_FALSE(Enabled(id)) << id;
    }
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
