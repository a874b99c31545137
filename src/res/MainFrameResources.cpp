// The main window's menu, accelerator table and tool bar, all numbered 128.
#include "res/MenuResource.h"

namespace {
using M = MenuItem;

Menu MakeMenu128()
{
    return {128, {
        {0, 0, "文件(&F)", M::Popup},
        {1, ID_FILE_NEW, "新建\tCtrl+&N"},
        {1, ID_FILE_OPEN, "打开...\tCtrl+&O"},
        {1, ID_FILE_SAVE, "保存\tCtrl+&S"},
        {1, ID_FILE_SAVE_AS, "另存为...\tCtrl+&A"},
        {1, 0, "", M::Separator},
        {1, ID_APP_EXIT, "退出(&X)"},
        {0, 0, "编辑(&E)", M::Popup},
        {1, 32793, "删除元件\tCtrl+&D"},
        {1, 32792, "显示网格\tCtrl+&G", M::Checked},
        {0, 0, "画面(&S)", M::Popup},
        {1, 32782, "新建画面\tCtrl+&N"},
        {1, 32783, "复制画面\tCtrl+&R"},
        {1, 32791, "删除画面\tCtrl+&D"},
        {1, 32800, "画面属性\tCtrl+&P"},
        {0, 0, "工具(&T)", M::Popup},
        {1, 32794, "设备...\tCtrl+&D"},
        {1, 32790, "报警列表\tCtrl+&A"},
        {1, 32801, "Quarn系统设置\tCtrl+&S"},
        {1, 0, "", M::Separator},
        {1, 32834, "全局按钮", M::Grayed},
        {1, 32839, "复制寄存器", M::Grayed},
        {0, 0, "下载(&D)", M::Popup},
        {1, 32802, "下载选择\tCtrl+&T"},
        {1, 32785, "组态下载\tCtrl+&W"},
        {0, 0, "查看(&V)", M::Popup},
        {1, ID_VIEW_TOOLBAR, "工具栏(&T)", M::Checked},
        {1, ID_VIEW_STATUS_BAR, "状态栏(&S)", M::Checked},
        {0, 0, "帮助(&H)", M::Popup},
        {1, 32845, "帮助内容\tCtrl+&E"},
        {1, ID_APP_ABOUT, "关于...\tCtrl+&A"},
    }};
}

// Several keys may lead to one command, as Ctrl+Z and Alt+Backspace both do for undo, but each
// pair of modifier and key stands here once, so a key press names one command.
AcceleratorTable MakeAccelerators128()
{
    using A = Accelerator;
    return {128, {
        {A::Ctrl, "N", ID_FILE_NEW},
        {A::Ctrl, "O", ID_FILE_OPEN},
        {A::Ctrl, "S", ID_FILE_SAVE},
        {A::Ctrl, "W", 32785},
        {0, "F4", 32784},
        {A::Ctrl, "Z", ID_EDIT_UNDO},
        {A::Ctrl, "X", ID_EDIT_CUT},
        {A::Ctrl, "C", ID_EDIT_COPY},
        {A::Ctrl, "V", ID_EDIT_PASTE},
        {A::Alt, "Backspace", ID_EDIT_UNDO},
        {A::Shift, "Delete", ID_EDIT_CUT},
        {A::Ctrl, "Insert", ID_EDIT_COPY},
        {A::Shift, "Insert", ID_EDIT_PASTE},
        {0, "F6", ID_NEXT_PANE},
        {A::Shift, "F6", ID_PREV_PANE},
    }};
}

ToolBar MakeToolBar128()
{
    // Only a zero number makes a separator; 32789, 32831 and 32846 have no tip but are still
    // buttons. Numbers that also occur in the menu, such as 32791, raise the same command from
    // both places.
    return {128, {
        {ID_FILE_NEW, "新建"},
        {ID_FILE_OPEN, "打开"},
        {ID_FILE_SAVE, "保存"},
        {0, ""},
        {32791, "删除画面"},
        {32800, "画面属性"},
        {0, ""},
        {32774, "指示灯"},
        {32775, "功能键"},
        {32776, "静态文本"},
        {32777, "动态文本"},
        {32778, "寄存器"},
        {32779, "棒状图"},
        {32780, "折线图"},
        {32781, "图片"},
        {0, ""},
        {32790, "报警列表"},
        {32801, "Quarn系统设置"},
        {32834, "全局按钮"},
        {32839, "复制寄存器"},
        {32842, "预设动态文本"},
        {32844, "预设寄存器"},
        {32789, ""},
        {32831, ""},
        {32846, ""},
        {0, ""},
        {32785, "组态数据下载"},
    }};
}

// All three can be numbered 128 because menus, accelerators and tool bars are kept in separate
// registries. The makers are only stored here and run at the first lookup of their type.
const MenuRegistrar menu(MakeMenu128);
const AcceleratorRegistrar accelerators(MakeAccelerators128);
const ToolBarRegistrar toolbar(MakeToolBar128);
} // namespace
