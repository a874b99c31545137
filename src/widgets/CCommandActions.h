#pragma once
// The commands of a window as QActions named by their command numbers, built from the menu,
// accelerator and tool-bar data of res/. A command without a handler stays disabled; an update
// function decides the state of a command that has one, as the framework's idle update does.
#include "res/MenuResource.h"

#include <QObject>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

class CCommandActions : public QObject {
    Q_OBJECT
public:
    // Give the main window as parent: the actions are children of this object, so that the
    // window's findChild finds them by number.
    explicit CCommandActions(QObject* parent = nullptr);

    // The action of command `id` (made on first use, objectName = the number).
    QAction* Action(int id);
    const std::map<int, QAction*>& Actions() const { return m_actions; }

    // Fills `bar` from menu `menu`: popups become menus, items the commands' actions.
    void BuildMenuBar(const Menu& menu, QMenuBar* bar);
    // Fills `bar` with the buttons of `toolBar` and their icons and tips.
    void BuildToolBar(const ToolBar& toolBar, QToolBar* bar);
    // Gives the commands of `table` their shortcuts; keys of commands that have no menu item
    // or button are added to `owner` so that they act.
    void ApplyAccelerators(const AcceleratorTable& table, QWidget* owner);

    using Handler = std::function<void()>;
    using Update = std::function<void(QAction*)>; // sets enabled / checked
    void SetHandler(int id, Handler handler);
    // Without an update function a command with a handler is enabled.
    void SetUpdate(int id, Update update);
    // Runs the update of every command (the idle update).
    void UpdateAll();
    // Runs UpdateAll whenever the event loop is about to wait.
    void UpdateWhenIdle();

private:
    void AddMenuItems(const std::vector<MenuItem>& items, size_t& i, int level, QWidget* into);

    std::map<int, QAction*> m_actions;
    std::map<int, Handler> m_handlers;
    std::map<int, Update> m_updates;
};

// The key sequence of an accelerator.
QKeySequence AcceleratorKeys(const Accelerator& accelerator);
