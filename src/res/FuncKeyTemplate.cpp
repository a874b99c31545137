// Template 133: the function key's page below the canvas. The binding frame 1042 holds one
// control set per function kind; sets that never show together share their place.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// Up-downs that write their number into the edit before them, and those whose edit the page
// steps itself.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;
constexpr std::uint32_t kOwnSpin = cs::AutoBuddy | cs::AlignRight | cs::ArrowKeys;

std::vector<DialogTemplate> MakeTemplates()
{
    DialogTemplate t{133, 293, 137, ds::Child | ds::Control, "", "宋体", 12, {}};
    t.controls = {
        // Position.
        {IDC_STATIC, K::GroupBox, "坐标", {4, 2, 64, 48}},
        {IDC_STATIC, K::Static, "X:", {10, 17, 10, 8}},
        {1029, K::Edit, "", {22, 15, 40, 12}, cs::AutoHScroll | cs::Number},
        {1009, K::Spin, "", {52, 15, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "Y:", {10, 33, 10, 8}},
        {1030, K::Edit, "", {22, 31, 40, 12}, cs::AutoHScroll | cs::Number},
        {1010, K::Spin, "", {52, 31, 10, 12}, kSpin},
        // Look.
        {IDC_STATIC, K::GroupBox, "特性", {4, 54, 64, 44}},
        {1033, K::CheckBox, "倍角", {12, 67, 48, 10}},
        {1034, K::CheckBox, "反相", {12, 81, 48, 10}},
        // Key, look of the key, encryption and function.
        {IDC_STATIC, K::GroupBox, "功能键", {72, 2, 76, 132}},
        {IDC_STATIC, K::Static, "键:", {78, 17, 14, 8}},
        {1021, K::ComboDropList, "", {94, 15, 50, 110}, cs::VScroll},
        {1038, K::CheckBox, "手形", {78, 31, 32, 10}},
        {1039, K::CheckBox, "隐形", {112, 31, 32, 10}},
        {1024, K::CheckBox, "加密", {78, 45, 32, 10}},
        {1207, K::ComboDropDown, "", {110, 44, 34, 60}, cs::VScroll | cs::AutoHScroll},
        {1025, K::Radio, "画面跳转", {78, 62, 64, 10}, cs::Group},
        {1026, K::Radio, "设定线圈", {78, 76, 64, 10}},
        {1027, K::Radio, "设定寄存器", {78, 90, 64, 10}},
        {1044, K::Radio, "递增", {78, 104, 64, 10}},
        {1045, K::Radio, "递减", {78, 118, 64, 10}},
        // Binding, titled by the page.
        {1042, K::GroupBox, "线圈", {152, 2, 137, 132}},
        {1048, K::Static, "局号:", {158, 17, 44, 8}},
        {1002, K::Edit, "", {204, 15, 44, 12}, cs::AutoHScroll | cs::Number},
        {1011, K::Spin, "", {238, 15, 10, 12}, kSpin},
        {1043, K::Static, "跳转至画面:", {158, 17, 46, 8}},
        {1003, K::Edit, "", {206, 15, 50, 12}, cs::AutoHScroll | cs::Number},
        {1037, K::Spin, "", {246, 15, 10, 12}, kSpin},
        {1047, K::Static, "类型:", {158, 32, 44, 8}},
        {1088, K::ComboDropList, "", {204, 30, 80, 60}, cs::VScroll},
        {1062, K::Static, "元件组名:", {158, 47, 44, 8}},
        {1089, K::ComboDropList, "", {204, 45, 80, 120}, cs::VScroll},
        {1063, K::Static, "元件名称:", {158, 62, 44, 8}},
        {1211, K::ComboDropDown, "", {204, 60, 80, 120}, cs::VScroll | cs::AutoHScroll},
        // Set coil: the action.
        {1017, K::Radio, "设定为ON", {160, 78, 58, 10}, cs::Group},
        {1018, K::Radio, "设定为OFF", {222, 78, 62, 10}},
        {1019, K::Radio, "取反", {160, 92, 58, 10}},
        {1020, K::Radio, "瞬时ON", {222, 92, 62, 10}},
        {1022, K::Radio, "瞬时OFF", {160, 106, 58, 10}},
        // Register kinds: number format and register count; the parameter of set register.
        {1092, K::ComboDropList, "", {158, 76, 44, 50}, cs::VScroll | cs::Group, {"HEX", "无符号", "有符号"}},
        {1176, K::Static, "寄存器个数:", {208, 78, 46, 8}},
        {1070, K::Edit, "", {254, 76, 30, 12}, cs::AutoHScroll},
        {1076, K::Spin, "", {274, 76, 10, 12}, kSpin},
        {1046, K::Static, "参数:", {158, 94, 44, 8}},
        {1000, K::Edit, "", {204, 92, 80, 12}, cs::AutoHScroll},
        {1012, K::Spin, "", {274, 92, 10, 12}, kOwnSpin},
        // Increment and decrement: step and limit.
        {1203, K::GroupBox, "加减值设定", {156, 91, 129, 40}},
        {1204, K::Static, "加/减值:", {162, 104, 40, 8}},
        {1206, K::Edit, "", {204, 102, 76, 12}, cs::AutoHScroll},
        {1208, K::Spin, "", {270, 102, 10, 12}, kOwnSpin},
        {1205, K::Static, "上/下限:", {162, 117, 40, 8}},
        {1005, K::Edit, "", {204, 115, 76, 12}, cs::AutoHScroll},
        {1031, K::Spin, "", {270, 115, 10, 12}, kOwnSpin},
    };
    return {t};
}

const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
