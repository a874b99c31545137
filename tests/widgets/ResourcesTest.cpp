/*
 * Checks the menu, tool-bar and accelerator tables numbered 128, first as plain data and then as
 * live Qt actions. The table tests stop at once when a lookup gives null, and collect ids or key
 * strings in sets and maps, where a failed insert reveals a duplicate. The last test feeds the
 * three tables to one CCommandActions on one window. The command id ties them together there: it
 * is the key of the action and, as text, its object name.
 */
#include <gtest/gtest.h>

#include "res/MenuResource.h"
#include "res/ToolIcons.h"
#include "widgets/CCommandActions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <map>
#include <set>

namespace {
// Entries with id 0 are left out. Of two entries with the same id the later text would win, so
// this map cannot reveal duplicates; the test below counts the ids itself.
std::map<int, QString> MenuTexts(const Menu& menu)
{
    std::map<int, QString> texts;
    for (const auto& item : menu.items)
        if (item.id)
            texts[item.id] = QString::fromStdString(item.text);
    return texts;
}
} // namespace

TEST(MainMenu, CarriesTheCommandsWithTheirTexts)
{
    const Menu* menu = FindMenu(128);
    ASSERT_NE(menu, nullptr);
    const auto texts = MenuTexts(*menu);
    const std::pair<int, const char*> expected[] = {
        {57600, "新建\tCtrl+&N"}, {57601, "打开...\tCtrl+&O"}, {57603, "保存\tCtrl+&S"},
        {57604, "另存为...\tCtrl+&A"}, {32793, "删除元件\tCtrl+&D"}, {32792, "显示网格\tCtrl+&G"},
        {32791, "删除画面\tCtrl+&D"}, {32800, "画面属性\tCtrl+&P"}, {32790, "报警列表\tCtrl+&A"},
        {32801, "Quarn系统设置\tCtrl+&S"}, {32794, "设备...\tCtrl+&D"}, {32802, "下载选择\tCtrl+&T"},
        {32785, "组态下载\tCtrl+&W"}, {32782, "新建画面\tCtrl+&N"}, {32783, "复制画面\tCtrl+&R"},
        {32845, "帮助内容\tCtrl+&E"}, {57664, "关于...\tCtrl+&A"}, {32834, "全局按钮"}, {32839, "复制寄存器"},
    };
    for (const auto& [id, text] : expected) {
        // Asserted, not expected: at() on the next line throws for a missing key.
        ASSERT_TRUE(texts.count(id)) << id;
        EXPECT_EQ(texts.at(id), QString::fromUtf8(text)) << id;
    }
    // Every command once; levels open only under popups.
    std::set<int> ids;
    int level = 0;
    bool popup = true;
    for (const auto& item : menu->items) {
        if (item.id)
            EXPECT_TRUE(ids.insert(item.id).second) << item.id;
        // An item may lie one level deeper only directly after a popup. After a popup at level 0
        // the next item may be at level 1; after a plain item at level 1 it may stay there or go
        // back up, but not reach 2.
        EXPECT_LE(item.level, popup ? level + 1 : level) << item.text;
        level = item.level;
        popup = item.flags & MenuItem::Popup;
    }
    for (const auto& item : menu->items)
        if (item.id == 32834 || item.id == 32839)
            EXPECT_TRUE(item.flags & MenuItem::Grayed);
}

TEST(ToolBar128, ButtonsAreUniqueAndEachHasItsOwnIcon)
{
    const ToolBar* bar = FindToolBar(128);
    ASSERT_NE(bar, nullptr);
    std::set<int> ids;
    std::vector<QImage> icons;
    for (const auto& b : bar->buttons) {
        if (!b.id)
            continue;
        EXPECT_TRUE(ids.insert(b.id).second) << b.id;
        EXPECT_TRUE(HasCommandIcon(b.id)) << b.id;
        const QImage icon = CommandIcon(b.id);
        EXPECT_EQ(icon.size(), QSize(16, 16));
        // Counts the pixels that are not fully transparent. An icon with 12 or fewer of its 256
        // pixels drawn fails as good as blank.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 12) << b.id;
        // QImage compares size and pixels, and each icon meets all those before it, so every pair
        // is compared once.
        for (const QImage& other : icons)
            EXPECT_NE(icon, other) << b.id << " looks like another button";
        icons.push_back(icon);
    }
    for (int id : {57600, 57601, 57603, 32774, 32775, 32776, 32777, 32778, 32779, 32780, 32781, 32785, 32790, 32791,
                   32800, 32801, 32789, 32831, 32834, 32839, 32842, 32844, 32846})
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(AppIcon().size(), QSize(32, 32));
    EXPECT_EQ(ResourceIcon(128), AppIcon());
    EXPECT_TRUE(ResourceIcon(5).isNull());
}

TEST(Accelerators128, KeysOfTheDescription)
{
    const AcceleratorTable* table = FindAccelerators(128);
    ASSERT_NE(table, nullptr);
    std::map<QString, int> byKeys;
    for (const auto& a : table->entries) {
        // The portable form does not depend on platform or language, so the keys can be looked up
        // below as fixed strings.
        const QString keys = AcceleratorKeys(a).toString(QKeySequence::PortableText);
        EXPECT_FALSE(keys.isEmpty()) << a.key;
        EXPECT_TRUE(byKeys.emplace(keys, a.id).second) << keys.toStdString() << " twice";
    }
    // operator[] adds 0 for a missing key, so an absent shortcut fails as 0 against the id and
    // does not throw.
    EXPECT_EQ(byKeys["Ctrl+N"], 57600);
    EXPECT_EQ(byKeys["Ctrl+O"], 57601);
    EXPECT_EQ(byKeys["Ctrl+S"], 57603);
    EXPECT_EQ(byKeys["Ctrl+W"], 32785);
    EXPECT_EQ(byKeys["F4"], 32784);
}

TEST(CommandActions, OneNamedActionPerCommandShared)
{
    QMainWindow window;
    CCommandActions commands(&window);
    commands.BuildMenuBar(*FindMenu(128), window.menuBar());
    auto* tools = window.addToolBar("tools");
    commands.BuildToolBar(*FindToolBar(128), tools);
    commands.ApplyAccelerators(*FindAccelerators(128), &window);

    QAction* save = window.findChild<QAction*>("57603");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save, commands.Action(57603));
    EXPECT_TRUE(tools->actions().contains(save));
    EXPECT_EQ(save->text(), QString::fromUtf8("保存\tCtrl+&S"));
    EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_FALSE(save->icon().isNull());
    EXPECT_EQ(commands.Action(32774)->toolTip(), QString::fromUtf8("指示灯"));
    // F4 has neither item nor button: its action sits on the window.
    QAction* raw = commands.Action(32784);
    EXPECT_TRUE(window.actions().contains(raw));
    // Qt fires an action's shortcut only while the action sits on some widget, so one without any
    // would be dead.
    for (const auto& [id, action] : commands.Actions()) {
        EXPECT_EQ(action->objectName(), QString::number(id));
        EXPECT_FALSE(action->associatedObjects().isEmpty()) << id << " is on no widget";
    }

    // Without a handler a command is disabled; with one enabled, unless its update says otherwise.
    int runs = 0;
    bool canvas = false;
    commands.SetHandler(57603, [&] { ++runs; });
    commands.SetUpdate(57603, [&](QAction* a) { a->setEnabled(canvas); });
    commands.SetHandler(57600, [&] { ++runs; });
    // Three cases in one pass: 57603 has a handler but its update reads canvas as false, 57600 has
    // a handler and no update, 32834 has no handler.
    commands.UpdateAll();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(commands.Action(57600)->isEnabled());
    EXPECT_FALSE(commands.Action(32834)->isEnabled());
    canvas = true;
    // The update function is asked again only in a pass like this. It has to come before
    // trigger(), which does nothing on a disabled action.
    commands.UpdateAll();
    EXPECT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(commands.Action(32792)->isCheckable());
}
