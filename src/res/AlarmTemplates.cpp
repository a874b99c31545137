// Template of the alarm list dialog.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;

std::vector<DialogTemplate> MakeTemplates()
{
    std::vector<DialogTemplate> t;
    // The row list is 181 units square: a 20-pixel header and 17 rows of 20 pixels inside a
    // one-pixel border, 360 pixels wide for its two columns of 125 and 233.
    t.push_back({147, 194, 280, ds::Popup | ds::Caption | ds::SysMenu, "报警列表", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "报警列表段属性：", {4, 3, 186, 65}},
        {IDC_STATIC, K::Static, "段号：", {12, 17, 24, 8}},
        {1202, K::ComboDropList, "", {38, 15, 44, 100}, cs::Sort | cs::VScroll},
        {1170, K::Static, "局号:", {96, 17, 22, 8}},
        {1061, K::Edit, "", {120, 15, 50, 12}, cs::AutoHScroll},
        {1075, K::Spin, "", {170, 15, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "起始线圈:", {12, 33, 36, 8}},
        {1097, K::ComboDropList, "", {50, 31, 62, 100}, cs::VScroll},
        {1214, K::ComboDropDown, "", {116, 31, 66, 100}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::GroupBox, "通信口", {12, 45, 170, 21}},
        {1200, K::Radio, "RS232", {40, 54, 50, 10}, cs::Group},
        {1018, K::Radio, "RS485", {110, 54, 50, 10}},
        {IDC_STATIC, K::GroupBox, "", {4, 70, 186, 189}},
        {1026, K::ListView, "", {6, 76, 181, 181}, cs::SingleSel | cs::EditLabels | cs::Group},
        {IDOK, K::DefButton, "确定", {88, 261, 48, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {142, 261, 48, 14}},
    }});
    return t;
}

const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
