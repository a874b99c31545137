#pragma once
// Menus, accelerator tables and tool bars as plain data, found by resource number.
//
// A data file adds its own with registrars at namespace scope, as for dialog templates:
//   static const MenuRegistrar menu(169, MakeMenu169);
#include <string>
#include <vector>

// Command numbers the framework owns.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// One line of a menu. Popups open a level; their items follow with level + 1.
struct MenuItem {
    enum Flags : unsigned { Popup = 1, Separator = 2, Grayed = 4, Checked = 8 };
    int level = 0;        // 0: the menu bar
    int id = 0;           // command number; 0 for popups and separators
    std::string text;     // UTF-8; "&" marks a mnemonic, "\t" leads the shortcut
    unsigned flags = 0;
};

struct Menu {
    int number = 0;
    std::vector<MenuItem> items;
};

struct Accelerator {
    enum Mods : unsigned { Ctrl = 1, Shift = 2, Alt = 4 };
    unsigned mods = 0;
    std::string key;      // "N", "F4", "Insert", "Delete", "Backspace"
    int id = 0;
};

struct AcceleratorTable {
    int number = 0;
    std::vector<Accelerator> entries;
};

struct ToolBarButton {
    int id = 0;           // 0: a separator
    std::string tip;      // tool tip and status prompt; may be empty
};

struct ToolBar {
    int number = 0;
    std::vector<ToolBarButton> buttons;
};

const Menu* FindMenu(int number);
const AcceleratorTable* FindAccelerators(int number);
const ToolBar* FindToolBar(int number);

struct MenuRegistrar {
    MenuRegistrar(Menu (*make)());
};
struct AcceleratorRegistrar {
    AcceleratorRegistrar(AcceleratorTable (*make)());
};
struct ToolBarRegistrar {
    ToolBarRegistrar(ToolBar (*make)());
};
