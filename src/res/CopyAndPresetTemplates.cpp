// Templates of the register-copy editor and its target dialog, and of the two preset editors.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;
// The limit spins step their field themselves: they leave the buddy's text alone.
constexpr std::uint32_t kLimitSpin = cs::AutoBuddy | cs::AlignRight | cs::ArrowKeys;
constexpr std::uint32_t kNumber = cs::AutoHScroll | cs::Number;

std::vector<DialogTemplate> MakeTemplates()
{
    std::vector<DialogTemplate> t;

    // 231: the register-copy groups, a source and up to five targets each.
    t.push_back({231, 300, 252, ds::Modal, "复制寄存器", "宋体", 12, {
        {IDC_STATIC, K::Static, "组号:", {12, 10, 24, 8}},
        {1241, K::ComboDropList, "", {38, 8, 60, 60}, cs::VScroll, {"第一组", "第二组", "第三组"}},
        {IDC_STATIC, K::GroupBox, "复制源:", {7, 24, 286, 64}},
        {IDC_STATIC, K::Static, "局号:", {14, 44, 22, 8}},
        {1233, K::Edit, "", {38, 42, 36, 12}, kNumber},
        {1234, K::Spin, "", {74, 42, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "通信口", {92, 32, 100, 26}},
        {1200, K::Radio, "RS485", {100, 44, 40, 10}, cs::Group},
        {1018, K::Radio, "COM1", {146, 44, 40, 10}},
        {IDC_STATIC, K::Static, "元件个数:", {200, 44, 38, 8}},
        {1124, K::Edit, "", {240, 42, 36, 12}, kNumber | cs::Group},
        {1125, K::Spin, "", {276, 42, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "组名:", {14, 68, 22, 8}},
        {1247, K::ComboDropList, "", {38, 66, 70, 100}, cs::VScroll},
        {IDC_STATIC, K::Static, "起始元件名:", {118, 68, 46, 8}},
        {1235, K::ComboDropDown, "", {166, 66, 80, 100}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::GroupBox, "复制到列表", {7, 92, 286, 132}},
        {IDC_STATIC, K::Static, "局号:", {14, 112, 22, 8}},
        {1237, K::Edit, "", {38, 110, 36, 12}, kNumber},
        {1238, K::Spin, "", {74, 110, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "通信口", {92, 100, 100, 26}},
        {1201, K::Radio, "RS485", {100, 112, 40, 10}, cs::Group},
        {1019, K::Radio, "COM1", {146, 112, 40, 10}},
        {IDC_STATIC, K::Static, "元件个数:", {200, 112, 38, 8}},
        {1244, K::Edit, "", {240, 110, 36, 12}, kNumber | cs::Group},
        {IDC_STATIC, K::Static, "组名:", {14, 134, 22, 8}},
        {1246, K::ComboDropList, "", {38, 132, 70, 100}, cs::VScroll},
        {IDC_STATIC, K::Static, "起始元件名:", {118, 134, 46, 8}},
        {1022, K::ComboDropDown, "", {166, 132, 80, 100}, cs::VScroll | cs::AutoHScroll},
        {1026, K::ListView, "", {14, 150, 272, 68}, cs::SingleSel | cs::ShowSelAlways | cs::Border},
        {1001, K::Button, "新建", {14, 230, 50, 14}},
        {1002, K::Button, "删除", {70, 230, 50, 14}},
        {IDOK, K::DefButton, "确定", {180, 230, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {236, 230, 50, 14}},
    }});

    // 235: one target of a register-copy group.
    t.push_back({235, 210, 96, ds::Modal, "Dialog", "宋体", 12, {
        {IDC_STATIC, K::Static, "局号:", {12, 16, 22, 8}},
        {1237, K::Edit, "", {36, 14, 36, 12}, kNumber},
        {1234, K::Spin, "", {72, 14, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "通信口", {92, 4, 110, 26}},
        {1201, K::Radio, "RS485", {100, 16, 44, 10}, cs::Group},
        {1019, K::Radio, "COM1", {150, 16, 44, 10}},
        {IDC_STATIC, K::Static, "组名:", {12, 44, 22, 8}},
        {1246, K::ComboDropList, "", {36, 42, 62, 100}, cs::VScroll | cs::Group},
        {IDC_STATIC, K::Static, "起始元件名:", {104, 44, 46, 8}},
        {1022, K::ComboDropDown, "", {150, 42, 52, 100}, cs::VScroll | cs::AutoHScroll},
        {IDOK, K::DefButton, "确定", {45, 74, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {115, 74, 50, 14}},
    }});

    // 238: the preset value-to-text table of one element.
    t.push_back({238, 270, 214, ds::Modal, "预设动态文本", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "预设动态文本", {7, 5, 256, 180}},
        {IDC_STATIC, K::Static, "元件类型:", {16, 22, 40, 8}},
        {1131, K::ComboDropList, "", {16, 32, 90, 60}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件组:", {16, 52, 40, 8}},
        {1256, K::ComboDropList, "", {16, 62, 90, 100}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件名:", {16, 82, 40, 8}},
        {1089, K::ComboDropDown, "", {16, 92, 90, 120}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::Static, "数值类型:", {16, 112, 40, 8}},
        {1257, K::ComboDropList, "", {16, 122, 90, 60}, cs::VScroll, {"HEX", "无符号", "有符号"}},
        {1026, K::ListView, "", {116, 18, 140, 160}, cs::SingleSel | cs::ShowSelAlways | cs::Border},
        {IDOK, K::DefButton, "确定", {70, 192, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {150, 192, 50, 14}},
    }});

    // 240: the preset register settings of one element.
    t.push_back({240, 300, 214, ds::Modal, "预设寄存器", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "预设寄存器", {7, 5, 286, 50}},
        {IDC_STATIC, K::Static, "元件类型:", {14, 18, 40, 8}},
        {1131, K::ComboDropList, "", {14, 28, 84, 60}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件组:", {106, 18, 40, 8}},
        {1256, K::ComboDropList, "", {106, 28, 84, 100}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件名:", {198, 18, 40, 8}},
        {1089, K::ComboDropDown, "", {198, 28, 86, 120}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::GroupBox, "寄存器数值属性", {7, 60, 286, 56}},
        {IDC_STATIC, K::Static, "位数:", {14, 76, 44, 8}},
        {1068, K::Edit, "", {62, 74, 40, 12}, kNumber},
        {1073, K::Spin, "", {102, 74, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "小数位数:", {150, 76, 44, 8}},
        {1069, K::Edit, "", {198, 74, 40, 12}, kNumber},
        {1074, K::Spin, "", {238, 74, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "寄存器个数:", {14, 96, 48, 8}},
        {1070, K::Edit, "", {62, 94, 40, 12}, kNumber},
        {1076, K::Spin, "", {102, 94, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "数值类型:", {150, 96, 44, 8}},
        {1092, K::ComboDropDown, "", {198, 94, 60, 60}, cs::VScroll | cs::Sort, {"HEX", "无符号", "有符号"}},
        {IDC_STATIC, K::GroupBox, "范围设定", {7, 120, 286, 64}},
        {IDC_STATIC, K::Static, "原始数据上限:", {14, 138, 56, 8}},
        {1259, K::Edit, "", {72, 136, 64, 12}, cs::AutoHScroll},
        {1263, K::Spin, "", {136, 136, 10, 12}, kLimitSpin},
        {IDC_STATIC, K::Static, "原始数据下限:", {152, 138, 56, 8}},
        {1260, K::Edit, "", {210, 136, 64, 12}, cs::AutoHScroll},
        {1264, K::Spin, "", {274, 136, 10, 12}, kLimitSpin},
        {IDC_STATIC, K::Static, "工程量上限:", {14, 162, 56, 8}},
        {1261, K::Edit, "", {72, 160, 64, 12}, cs::AutoHScroll},
        {1265, K::Spin, "", {136, 160, 10, 12}, kLimitSpin},
        {IDC_STATIC, K::Static, "工程量下限:", {152, 162, 56, 8}},
        {1262, K::Edit, "", {210, 160, 64, 12}, cs::AutoHScroll},
        {1266, K::Spin, "", {274, 160, 10, 12}, kLimitSpin},
        {IDOK, K::DefButton, "确定", {80, 194, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {170, 194, 50, 14}},
    }});
    return t;
}

const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
