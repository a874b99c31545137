// Template of the system settings dialog.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// NoThousands keeps separators out of the written number, so 2000 appears as plain digits and
// suits an edit limited to digits by Number.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;

std::vector<DialogTemplate> MakeTemplates()
{
    // Holds the single template 151; a further settings dialog could be pushed onto the same
    // vector.
    std::vector<DialogTemplate> t;
    // Radio buttons 1127 and 1121 form one pair although an edit and its up-down stand between
    // them, because those carry no Group. The group runs on to 1227, which starts the port pair,
    // so a radio button added in between would join the first pair. Unlike in template 136, the
    // up-downs start where their edits end, as in 84 + 50 = 134. The template carries no limits:
    // 100-2000 is only label text, to be kept in step with the code that applies the range.
    // Statics 1108 and 1109 start out empty.
    t.push_back({151, 300, 262, ds::Modal, "设置Quarn系列", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "Quarn系统参数", {7, 5, 286, 86}},
        {IDC_STATIC, K::Static, "主控画面号:", {16, 21, 56, 8}},
        {1118, K::Edit, "", {84, 19, 50, 12}, cs::AutoHScroll | cs::Number},
        {1119, K::Spin, "", {134, 19, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "屏幕保护", {14, 36, 272, 50}},
        {IDC_STATIC, K::Static, "屏幕保护时间:", {24, 51, 56, 8}},
        {1120, K::ComboDropList, "", {84, 49, 70, 120}, cs::VScroll,
         {"无", "3分钟后", "5分钟后", "10分钟后", "15分钟后", "20分钟后", "30分钟后", "45分钟后", "一小时后"}},
        {1127, K::Radio, "显示画面:", {24, 68, 52, 10}, cs::Group},
        {1122, K::Edit, "", {84, 67, 50, 12}, cs::AutoHScroll | cs::Number},
        {1123, K::Spin, "", {134, 67, 10, 12}, kSpin},
        {1121, K::Radio, "关闭背景光", {160, 68, 60, 10}},
        {IDC_STATIC, K::GroupBox, "加密工程", {7, 95, 286, 44}},
        {1231, K::CheckBox, "加密工程", {16, 108, 60, 10}},
        {1250, K::Edit, "", {84, 107, 70, 12}, cs::AutoHScroll | cs::Number},
        {1248, K::Spin, "", {154, 107, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "(8位密码)", {170, 109, 50, 8}},
        {IDC_STATIC, K::Static, "超时时间:", {16, 125, 60, 8}},
        {1251, K::Edit, "", {84, 123, 50, 12}, cs::AutoHScroll | cs::Number},
        {1249, K::Spin, "", {134, 123, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "毫秒(100-2000)", {150, 125, 70, 8}},
        {IDC_STATIC, K::GroupBox, "Quarn系列控制", {7, 143, 286, 96}},
        {IDC_STATIC, K::GroupBox, "画面交互控制", {14, 154, 272, 80}},
        {1014, K::CheckBox, "自动变换显示画面:", {22, 166, 84, 10}},
        {1108, K::Static, "", {108, 167, 56, 8}},
        {1128, K::Static, "(Quarn <- PLC)", {166, 167, 64, 8}},
        {1230, K::CheckBox, "变换后清零", {230, 166, 54, 10}},
        {1015, K::CheckBox, "报告当前画面号:", {22, 180, 84, 10}},
        {1109, K::Static, "", {108, 181, 56, 8}},
        {1130, K::Static, "(Quarn -> PLC)", {166, 181, 64, 8}},
        {IDC_STATIC, K::Static, "元件组名:", {22, 198, 40, 8}},
        {1089, K::ComboDropList, "", {64, 196, 60, 120}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件名:", {132, 198, 30, 8}},
        {1212, K::ComboDropDown, "", {164, 196, 60, 120}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::Static, "局号:", {230, 198, 22, 8}},
        {1061, K::Edit, "", {252, 196, 24, 12}, cs::AutoHScroll | cs::Number},
        {1075, K::Spin, "", {276, 196, 8, 12}, kSpin},
        {1225, K::GroupBox, "通信口", {22, 209, 150, 22}},
        {1227, K::Radio, "RS232", {40, 218, 50, 10}, cs::Group},
        {1165, K::Radio, "RS485", {100, 218, 50, 10}},
        {IDOK, K::DefButton, "确定", {80, 244, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {170, 244, 50, 14}},
    }});
    return t;
}

// Hands over the function, not the finished template, so the registrar decides when the controls
// are built.
const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
