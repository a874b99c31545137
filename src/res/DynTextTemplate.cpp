// Template 135: the dynamic text's page below the canvas.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;

std::vector<DialogTemplate> MakeTemplates()
{
    DialogTemplate t{135, 308, 137, ds::Child | ds::Control, "", "宋体", 12, {}};
    t.controls = {
        {IDC_STATIC, K::GroupBox, "动态文本属性", {4, 2, 300, 132}},

        {IDC_STATIC, K::GroupBox, "坐标", {8, 12, 88, 48}},
        {IDC_STATIC, K::Static, "X:", {14, 27, 10, 8}},
        {1029, K::Edit, "", {26, 25, 48, 12}, cs::AutoHScroll | cs::Number},
        {1009, K::Spin, "", {74, 25, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "Y:", {14, 43, 10, 8}},
        {1030, K::Edit, "", {26, 41, 48, 12}, cs::AutoHScroll | cs::Number},
        {1010, K::Spin, "", {74, 41, 10, 12}, kSpin},

        {IDC_STATIC, K::GroupBox, "特性", {8, 62, 88, 26}},
        {1033, K::CheckBox, "倍角", {14, 74, 34, 10}},
        {1034, K::CheckBox, "反相", {52, 74, 34, 10}},

        {IDC_STATIC, K::GroupBox, "模式", {8, 90, 88, 40}},
        {1017, K::Radio, "HEX/BCD", {14, 102, 41, 10}, cs::Group},
        {1018, K::Radio, "十进制", {57, 102, 37, 10}},
        {1022, K::CheckBox, "有符号数", {14, 116, 50, 10}, cs::Group},

        {IDC_STATIC, K::GroupBox, "线圈", {100, 12, 66, 118}},
        {IDC_STATIC, K::Static, "类型:", {106, 23, 54, 8}},
        {1013, K::ComboDropList, "", {106, 32, 54, 80}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件组名:", {106, 48, 54, 8}},
        {1021, K::ComboDropList, "", {106, 57, 54, 120}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件名称:", {106, 73, 54, 8}},
        {1212, K::ComboDropDown, "", {106, 82, 54, 120}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::Static, "局号:", {106, 103, 20, 8}},
        {1002, K::Edit, "", {128, 101, 32, 12}, cs::AutoHScroll | cs::Number},
        {1011, K::Spin, "", {150, 101, 10, 12}, kSpin},

        {IDC_STATIC, K::GroupBox, "显示文本", {170, 12, 130, 118}},
        {1026, K::ListView, "", {176, 24, 118, 102}, cs::SingleSel | cs::ShowSelAlways | cs::Border},
    };
    return {t};
}

const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
