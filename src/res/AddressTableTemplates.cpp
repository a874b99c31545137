// Templates of the address-table editor and its dialogs (new element, new element group,
// device name), and the editor's menu.
#include "res/DialogTemplate.h"
#include "res/MenuResource.h"

namespace {
using K = CtlKind;

constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;

std::vector<DialogTemplate> MakeTemplates()
{
    std::vector<DialogTemplate> t;

    // 142: the address table, one tab per element group over the grid of its elements.
    t.push_back({142, 215, 197, ds::Modal, "地址表", "宋体", 12, {
        {1055, K::Tab, "", {5, 5, 205, 167}},
        {1056, K::ListView, "", {9, 22, 197, 146}, cs::SingleSel | cs::EditLabels | cs::Border},
        {IDOK, K::DefButton, "确定", {45, 178, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {120, 178, 50, 14}},
    }});

    // 165: new elements, one or a numbered batch.
    t.push_back({165, 170, 201, ds::Modal, "新建元件", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "元件组设置:", {7, 3, 100, 30}},
        {IDC_STATIC, K::Static, "元件组名:", {12, 17, 38, 8}},
        {1213, K::ComboDropList, "", {50, 15, 52, 100}, cs::VScroll},
        {IDC_STATIC, K::GroupBox, "增加方式", {111, 3, 52, 30}},
        {1014, K::CheckBox, "批量新建", {115, 16, 46, 10}},
        {IDC_STATIC, K::GroupBox, "元件设置:", {7, 35, 156, 57}},
        {IDC_STATIC, K::Static, "元件名称:", {12, 48, 38, 8}},
        {1138, K::Edit, "", {50, 46, 40, 12}, cs::AutoHScroll},
        {1063, K::Static, "注:全称", {93, 48, 68, 8}},
        {IDC_STATIC, K::Static, "(起始)地址:", {12, 62, 44, 8}},
        {1001, K::Edit, "", {58, 60, 32, 12}, cs::AutoHScroll},
        {IDC_STATIC, K::Static, "注:16进制", {93, 62, 50, 8}},
        {IDC_STATIC, K::Static, "位置: 在序号", {12, 76, 48, 8}},
        {1267, K::Edit, "", {62, 74, 28, 12}, cs::AutoHScroll | cs::Number},
        {1268, K::Spin, "", {90, 74, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "之后", {93, 76, 20, 8}},
        {1218, K::GroupBox, "批量新建设置:", {7, 94, 156, 86}},
        {1215, K::GroupBox, "元件编号进制", {12, 104, 146, 24}},
        {1017, K::Radio, "八进制", {18, 114, 40, 10}, cs::Group},
        {1018, K::Radio, "十进制", {63, 114, 40, 10}},
        {1019, K::Radio, "十六进制", {108, 114, 48, 10}},
        {1216, K::GroupBox, "地址间隔(递增)", {12, 130, 70, 24}},
        {1142, K::Edit, "", {18, 140, 44, 11}, cs::AutoHScroll | cs::Number | cs::Group},
        {1037, K::Spin, "", {62, 140, 10, 11}, kSpin},
        {1051, K::GroupBox, "新建元件个数:", {86, 130, 72, 24}},
        {1139, K::Edit, "", {92, 140, 60, 11}, cs::AutoHScroll | cs::Number},
        {1217, K::GroupBox, "起始元件名编号", {12, 156, 146, 22}},
        {1140, K::Edit, "", {18, 165, 60, 11}, cs::AutoHScroll},
        {IDOK, K::DefButton, "确定", {30, 184, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {90, 184, 50, 14}},
    }});

    // 172: a new element group.
    t.push_back({172, 172, 139, ds::Modal, "新建元件组", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "元件组属性设置:", {7, 2, 158, 114}},
        {IDC_STATIC, K::Static, "元件组名:", {14, 16, 40, 8}},
        {1209, K::Edit, "", {56, 14, 60, 12}, cs::AutoHScroll},
        {IDC_STATIC, K::Static, "0-9、英文字母及符号", {56, 28, 104, 8}},
        {IDC_STATIC, K::Static, "元件属性:", {14, 40, 40, 8}},
        {1172, K::ComboDropList, "", {56, 38, 100, 60}, cs::VScroll},
        {IDC_STATIC, K::GroupBox, "是否有读写线圈的通讯命令", {14, 52, 144, 34}},
        {1179, K::Radio, "是(有读写线圈的通讯命令)", {20, 62, 132, 10}, cs::Group},
        {1180, K::Radio, "否(无读写线圈的通讯命令)", {20, 73, 132, 10}},
        {IDC_STATIC, K::GroupBox, "32位寄存器地址间隔", {14, 88, 144, 24}},
        {1255, K::Static, "间隔:", {20, 100, 24, 8}},
        {1254, K::Edit, "", {46, 98, 40, 12}, cs::AutoHScroll | cs::Number | cs::Group},
        {1253, K::Spin, "", {86, 98, 10, 12}, kSpin},
        {IDOK, K::DefButton, "确定", {31, 121, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {91, 121, 50, 14}},
    }});

    // 212: the device name of Save As; no caption.
    t.push_back({212, 108, 47, ds::Popup | ds::ModalFrame | ds::SysMenu, "", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "请输入设备名称", {4, 2, 100, 42}},
        {1000, K::Edit, "", {10, 13, 88, 12}, cs::AutoHScroll},
        {IDOK, K::DefButton, "确定", {10, 28, 40, 13}, cs::Group},
        {IDCANCEL, K::Button, "取消", {58, 28, 40, 13}},
    }});
    return t;
}

const TemplateRegistrar registrar(MakeTemplates);

Menu MakeMenu169()
{
    return {169, {
        {0, 0, "地址表(&A)", MenuItem::Popup},
        {1, 32828, "保存\tCrtl+&S"},
        {1, 32827, "另存为...\tCtrl+&A"},
        {1, 2, "退出\tCtrl+&X"},
        {0, 0, "编辑(&E)", MenuItem::Popup},
        {1, 32821, "新建元件组\tCtrl+&G"},
        {1, 32822, "删除元件组\tCtrl+&D"},
        {1, 32817, "新建元件\tCtrl+&E"},
        {1, 32835, "删除元件\tCtrl+&F"},
    }};
}

const MenuRegistrar menu(MakeMenu169);
}  // namespace
