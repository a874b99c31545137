// Templates of the global-button editor (221), its key choice (226) and the password level
// editor (209).
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// Up-downs that write their number into the edit before them, and those whose edit the
// dialog steps itself.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;
// SetBuddyInt is left out so that the control does not write its own position into the edit.
// NoThousands goes with it, since it only shapes the number that SetBuddyInt writes.
constexpr std::uint32_t kOwnSpin = cs::AutoBuddy | cs::AlignRight | cs::ArrowKeys;

// Lays out the controls of every function at once, several of them on the same spot: captions 1048
// and 1043 share {92, 49}, the coil actions from y 110 cross the format list at y 108, and the
// parameter row at y 125 lies inside the step frame 1203. None carries Hidden, so which of them
// show is not decided here. Moving one control means checking the ones that share its area.
DialogTemplate GlobalButtons()
{
    // The control list starts empty and is filled below. Positions are relative to the dialog, so
    // controls have to stay inside 244 by 200; the lowest buttons end at 181 + 14 = 195.
    DialogTemplate t{221, 244, 200, ds::Modal | ds::Center, "全局按钮", "宋体", 12, {}};
    // The order of entries matters. Each up-down must directly follow its edit, because AutoBuddy
    // pairs it with the control before it. Group starts a radio group that runs to the next
    // control with Group: 1025 to 1045 exclude each other, and the Group on frame 1229 ends that
    // set. The up-downs lie over the right end of their edits, for example 172 + 10 = 138 + 44 for
    // 1011 and 1002.
    t.controls = {
        {IDC_STATIC, K::Static, "按键:", {10, 10, 24, 8}},
        {1021, K::ComboDropList, "", {36, 8, 76, 130}, cs::VScroll},
        {1142, K::Button, "添加", {124, 7, 50, 14}},
        {1143, K::Button, "删除", {184, 7, 50, 14}},
        {IDC_STATIC, K::GroupBox, "功能键属性", {4, 26, 236, 150}},
        // Function.
        {1025, K::Radio, "画面跳转", {12, 42, 66, 10}, cs::Group},
        {1026, K::Radio, "设定线圈", {12, 56, 66, 10}},
        {1027, K::Radio, "设定寄存器", {12, 70, 66, 10}},
        {1044, K::Radio, "递增", {12, 84, 66, 10}},
        {1045, K::Radio, "递减", {12, 98, 66, 10}},
        // Protection by a user level.
        {1229, K::GroupBox, "使用者等级", {8, 112, 74, 30}, cs::Group},
        {1024, K::CheckBox, "加密", {12, 125, 30, 10}},
        {1207, K::ComboDropDown, "", {44, 124, 34, 60}, cs::VScroll | cs::AutoHScroll, {"1级", "2级", "3级"}},
        // Port of the panel.
        {1228, K::GroupBox, "通信口", {8, 144, 74, 28}},
        {1223, K::Radio, "RS485", {12, 157, 34, 10}, cs::Group},
        {1222, K::Radio, "COM1", {48, 157, 32, 10}},
        // The function's binding and values, titled by the dialog.
        {1042, K::GroupBox, "线圈", {86, 34, 150, 138}, cs::Group},
        {1048, K::Static, "局号:", {92, 49, 44, 8}},
        {1002, K::Edit, "", {138, 47, 44, 12}, cs::AutoHScroll | cs::Number},
        {1011, K::Spin, "", {172, 47, 10, 12}, kSpin},
        {1043, K::Static, "跳转至画面:", {92, 49, 46, 8}},
        {1003, K::Edit, "", {140, 47, 50, 12}, cs::AutoHScroll | cs::Number},
        {1037, K::Spin, "", {180, 47, 10, 12}, kSpin},
        {1047, K::Static, "类型:", {92, 64, 44, 8}},
        {1088, K::ComboDropList, "", {138, 62, 92, 60}, cs::VScroll},
        {1062, K::Static, "元件组名:", {92, 79, 44, 8}},
        {1089, K::ComboDropList, "", {138, 77, 92, 120}, cs::VScroll},
        {1063, K::Static, "元件名称:", {92, 94, 44, 8}},
        {1211, K::ComboDropDown, "", {138, 92, 92, 120}, cs::VScroll | cs::AutoHScroll},
        // Set coil: the action.
        {1017, K::Radio, "设定为ON", {94, 110, 58, 10}, cs::Group},
        {1018, K::Radio, "设定为OFF", {158, 110, 64, 10}},
        {1019, K::Radio, "取反", {94, 124, 58, 10}},
        {1020, K::Radio, "瞬时ON", {158, 124, 64, 10}},
        {1022, K::Radio, "瞬时OFF", {94, 138, 58, 10}},
        // Register functions: number format and register count; the parameter of set register.
        {1092, K::ComboDropList, "", {92, 108, 44, 50}, cs::VScroll | cs::Group, {"HEX", "无符号", "有符号"}},
        {1176, K::Static, "寄存器个数:", {144, 110, 46, 8}},
        {1070, K::Edit, "", {190, 108, 40, 12}, cs::AutoHScroll},
        {1076, K::Spin, "", {220, 108, 10, 12}, kSpin},
        {1046, K::Static, "参数:", {92, 127, 44, 8}},
        {1000, K::Edit, "", {138, 125, 92, 12}, cs::AutoHScroll},
        {1012, K::Spin, "", {220, 125, 10, 12}, kOwnSpin},
        // Increment and decrement: step and limit.
        {1203, K::GroupBox, "加减值设定", {90, 124, 142, 44}},
        {1204, K::Static, "加/减值:", {96, 138, 40, 8}},
        {1206, K::Edit, "", {138, 136, 88, 12}, cs::AutoHScroll},
        {1208, K::Spin, "", {216, 136, 10, 12}, kOwnSpin},
        {1205, K::Static, "上/下限:", {96, 152, 40, 8}},
        {1005, K::Edit, "", {138, 150, 88, 12}, cs::AutoHScroll},
        {1031, K::Spin, "", {216, 150, 10, 12}, kOwnSpin},
        {IDOK, K::DefButton, "确定", {56, 181, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {138, 181, 50, 14}},
    };
    return t;
}

// The key list has number 1021 as in template 221, while template 209 uses 1021 for a level list.
// Control numbers need to be unique only within one template.
DialogTemplate KeyChoice()
{
    // The list's stored items are replaced when the dialog opens.
    return {226, 160, 76, ds::Modal | ds::Center, "全局按钮按键选择", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, " 按键选择", {6, 4, 148, 44}},
        {IDC_STATIC, K::Static, "按键:", {20, 24, 24, 8}},
        {1021, K::ComboDropList, "", {48, 22, 90, 130}, cs::VScroll, {"'F1'键"}},
        {IDOK, K::DefButton, "确定", {22, 56, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {88, 56, 50, 14}},
    }};
}

DialogTemplate PasswordLevels()
{
    DialogTemplate t{209, 176, 150, ds::Modal | ds::Center, "密码(等级)设定", "宋体", 12, {}};
    // The headings start at x 44 and 112, the columns of the edits and the level lists pushed
    // below; move both together.
    t.controls = {
        {IDC_STATIC, K::Static, "密码设定", {44, 8, 50, 8}},
        {IDC_STATIC, K::Static, "等级设定", {112, 8, 50, 8}},
    };
    // Check box, digit edit and level list of each row.
    constexpr int rows[6][3] = {{1014, 1000, 1021}, {1015, 1001, 1013}, {1022, 1002, 1019},
                                {1020, 1003, 1016}, {1024, 1004, 1017}, {1025, 1005, 1023}};
    // r counts from 0 to index the table, while the row's label shows r + 1, giving "1:" to "6:".
    for (int r = 0; r < 6; ++r) {
        // Rows are 17 apart. The last starts at 22 + 17 * 5 = 107 and its edit ends at 119, clear
        // of the buttons at 128; a seventh row would run into them.
        const int y = 22 + 17 * r;
        // The box is 10 high against 12 for the edit, so one unit down centres it on the row.
        // Group makes each row start a group of its own.
        t.controls.push_back({rows[r][0], K::CheckBox, std::to_string(r + 1) + ":", {14, y + 1, 26, 10}, cs::Group});
        t.controls.push_back({rows[r][1], K::Edit, "", {44, y, 50, 12}, cs::AutoHScroll});
        // The height of 60 takes in the dropped list, so it may exceed the row spacing. The items'
        // order fixes their indexes: 0 for the lowest level, 2 for the highest.
        t.controls.push_back({rows[r][2], K::ComboDropList, "", {112, y, 50, 60}, cs::VScroll, {"低级", "中级", "高级"}});
    }
    // Added after the loop so that the buttons come behind all six rows in control order; Group
    // closes the last row's group.
    t.controls.push_back({IDOK, K::DefButton, "确定", {24, 128, 50, 14}, cs::Group});
    t.controls.push_back({IDCANCEL, K::Button, "取消", {102, 128, 50, 14}});
    return t;
}

std::vector<DialogTemplate> MakeTemplates()
{
    // An initializer list hands out its elements as const, so the three templates are copied into
    // the vector, not moved.
    return {GlobalButtons(), KeyChoice(), PasswordLevels()};
}

// Constructed during static initialisation. Everything in this file has internal linkage, so no
// other file can refer to it; the file has to be linked in directly, as a linker may leave out an
// unreferenced member of a static library.
const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
