/*
 * Keeps one QAction per command number and shares it between menus, tool bars and shortcuts, so
 * that a change of its state shows in all of them. The builders and setters get their actions
 * through Action(), which makes a missing one disabled; UpdateAll then sets the state from the
 * update functions and handlers. Shortcuts belong after the menus and tool bars, because
 * ApplyAccelerators looks at where an action already sits.
 */
#include "widgets/CCommandActions.h"

#include "res/ToolIcons.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>

CCommandActions::CCommandActions(QObject* parent) : QObject(parent) {}

QAction* CCommandActions::Action(int id)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setObjectName(QString::number(id));
    action->setEnabled(false);
    if (HasCommandIcon(id))
        action->setIcon(QIcon(QPixmap::fromImage(CommandIcon(id))));
    // The handler is looked up when the command fires, so one set or replaced after the menus were
    // built still acts.
    connect(action, &QAction::triggered, this, [this, id] {
        auto h = m_handlers.find(id);
        if (h != m_handlers.end() && h->second)
            h->second();
    });
    m_actions.emplace(id, action);
    return action;
}

// Walks the flat item list by level. `i` is shared with the recursion, so a popup's call uses up
// its children and the caller goes on behind them: with levels 0, 1, 1, 0 a popup in front takes
// the two items of level 1, and the loop resumes at the last item.
void CCommandActions::AddMenuItems(const std::vector<MenuItem>& items, size_t& i, int level, QWidget* into)
{
    while (i < items.size() && items[i].level == level) {
        const MenuItem& item = items[i++];
        const QString text = QString::fromUtf8(item.text.c_str());
        if (item.flags & MenuItem::Separator) {
            if (auto* m = qobject_cast<QMenu*>(into))
                m->addSeparator();
        } else if (item.flags & MenuItem::Popup) {
            QMenu* sub = nullptr;
            if (auto* bar = qobject_cast<QMenuBar*>(into))
                sub = bar->addMenu(text);
            else
                sub = static_cast<QMenu*>(into)->addMenu(text);
            AddMenuItems(items, i, level + 1, sub);
        } else {
            QAction* action = Action(item.id);
            action->setText(text);
            if (item.flags & MenuItem::Checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            into->addAction(action);
        }
    }
    // Items deeper than this level without a popup above them are skipped.
    while (i < items.size() && items[i].level > level)
        ++i;
}

void CCommandActions::BuildMenuBar(const Menu& menu, QMenuBar* bar)
{
    size_t i = 0;
    // Starting at the current item's own level makes each call use up at least that item, so the
    // loop ends.
    while (i < menu.items.size())
        AddMenuItems(menu.items, i, menu.items[i].level, bar);
}

void CCommandActions::BuildToolBar(const ToolBar& toolBar, QToolBar* bar)
{
    bar->setIconSize(QSize(16, 16));
    for (const auto& button : toolBar.buttons) {
        if (button.id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = Action(button.id);
        const QString tip = QString::fromUtf8(button.tip.c_str());
        // A text the menu gave stays; the tip stands in only where there is none.
        if (action->text().isEmpty())
            action->setText(tip);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        bar->addAction(action);
    }
}

QKeySequence AcceleratorKeys(const Accelerator& accelerator)
{
    QString text;
    if (accelerator.mods & Accelerator::Ctrl)
        text += QStringLiteral("Ctrl+");
    if (accelerator.mods & Accelerator::Shift)
        text += QStringLiteral("Shift+");
    if (accelerator.mods & Accelerator::Alt)
        text += QStringLiteral("Alt+");
    text += QString::fromStdString(accelerator.key);
    return QKeySequence(text, QKeySequence::PortableText);
}

void CCommandActions::ApplyAccelerators(const AcceleratorTable& table, QWidget* owner)
{
    // Gathered per command first, because setShortcuts replaces the whole list: two entries for
    // one command must arrive together.
    std::map<int, QList<QKeySequence>> keys;
    for (const auto& a : table.entries)
        keys[a.id].append(AcceleratorKeys(a));
    for (auto& [id, sequences] : keys) {
        QAction* action = Action(id);
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        if (owner && action->associatedObjects().isEmpty())
            owner->addAction(action);
    }
}

void CCommandActions::SetHandler(int id, Handler handler)
{
    // Makes the action now, since UpdateAll visits only the commands in m_actions.
    Action(id);
    m_handlers[id] = std::move(handler);
}

void CCommandActions::SetUpdate(int id, Update update)
{
    Action(id);
    m_updates[id] = std::move(update);
}

void CCommandActions::UpdateAll()
{
    for (auto& [id, action] : m_actions) {
        auto u = m_updates.find(id);
        if (u != m_updates.end() && u->second)
            u->second(action);
        else
            action->setEnabled(m_handlers.count(id) != 0);
    }
}

void CCommandActions::UpdateWhenIdle()
{
    // UniqueConnection keeps a second call from running UpdateAll twice per wait.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CCommandActions::UpdateAll, Qt::UniqueConnection);
}
