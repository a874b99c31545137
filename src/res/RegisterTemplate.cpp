// Template 136: the register's page below the canvas: position and look on the left, the
// display format in the middle, the binding on the right and the ranges along the bottom.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// Up-downs that write their number into the edit before them, and those whose edit the page
// steps itself.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;
// Used for the four range edits 1071, 1005, 1167 and 1001. Those edits also do without Number, so
// their text is not held to digits and can take a sign, for example.
constexpr std::uint32_t kOwnSpin = cs::AutoBuddy | cs::AlignRight | cs::ArrowKeys;
// Number lets only digits be typed, so an edit with this style takes no minus sign or decimal
// point. Position, digit and decimal counts, station and register count use it.
constexpr std::uint32_t kNumber = cs::AutoHScroll | cs::Number;

// There is one template, but it is returned in a vector because the registrar takes the same kind
// of function from every template file.
std::vector<DialogTemplate> MakeTemplates()
{
    // A child page without caption, as high as the other element pages at 137 but wider, 312
    // against 293, to hold three columns. The outer frame reaches 310 and 136, so there is no room
    // to grow without changing this size.
    DialogTemplate t{136, 312, 137, ds::Child | ds::Control, "", "宋体", 12, {}};
    // Keep each up-down directly behind its edit, since AutoBuddy takes the control before it.
    // Here it also lies over the edit's right end: the X edit ends at 26 + 38 = 64, as does its
    // up-down at 54 + 10. Group on 1080 and 1196 separates the two radio pairs, and Group on the
    // binding frame ends the second; without it on 1196 all four buttons would exclude each other.
    // In the last list, index 0 is the raw value and 1 the engineering value.
    t.controls = {
        {IDC_STATIC, K::GroupBox, "寄存器属性", {2, 0, 308, 136}},
        // Position.
        {IDC_STATIC, K::GroupBox, "坐标", {8, 10, 62, 40}},
        {IDC_STATIC, K::Static, "X:", {14, 22, 10, 8}},
        {1029, K::Edit, "", {26, 20, 38, 12}, kNumber},
        {1009, K::Spin, "", {54, 20, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "Y:", {14, 36, 10, 8}},
        {1030, K::Edit, "", {26, 34, 38, 12}, kNumber},
        {1010, K::Spin, "", {54, 34, 10, 12}, kSpin},
        // Look, settable and encrypted; the level list is never shown.
        {IDC_STATIC, K::GroupBox, "特性", {8, 52, 62, 82}},
        {1033, K::CheckBox, "倍角", {16, 64, 48, 10}},
        {1034, K::CheckBox, "反相", {16, 78, 48, 10}},
        {1023, K::CheckBox, "设定", {16, 92, 48, 10}},
        {1087, K::CheckBox, "加密", {16, 106, 48, 10}},
        {1207, K::ComboDropList, "", {16, 118, 48, 60}, cs::VScroll | cs::Hidden},
        // Display: digits, decimals, sign, number format and indentation.
        {IDC_STATIC, K::GroupBox, "显示", {74, 10, 104, 72}},
        {IDC_STATIC, K::Static, "位数:", {80, 22, 20, 8}},
        {1068, K::Edit, "", {102, 20, 26, 12}, kNumber},
        {1073, K::Spin, "", {118, 20, 10, 12}, kSpin},
        {1078, K::CheckBox, "有符号数", {131, 21, 45, 10}},
        {IDC_STATIC, K::Static, "小数位:", {80, 36, 28, 8}},
        {1069, K::Edit, "", {110, 34, 26, 12}, kNumber},
        {1074, K::Spin, "", {126, 34, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "模式", {78, 48, 48, 32}},
        {1080, K::Radio, "HEX/BCD", {82, 56, 42, 10}, cs::Group},
        {1079, K::Radio, "十进制", {82, 67, 42, 10}},
        {IDC_STATIC, K::GroupBox, "缩进方式", {128, 48, 46, 32}},
        {1196, K::Radio, "右缩进", {132, 56, 40, 10}, cs::Group},
        {1197, K::Radio, "左缩进", {132, 67, 40, 10}},
        // Binding.
        {IDC_STATIC, K::GroupBox, "寄存器", {182, 10, 124, 72}, cs::Group},
        {IDC_STATIC, K::Static, "类型:", {188, 22, 40, 8}},
        {1088, K::ComboDropList, "", {228, 20, 74, 60}, cs::VScroll},
        {1062, K::Static, "元件组名:", {188, 36, 40, 8}},
        {1089, K::ComboDropList, "", {228, 34, 74, 120}, cs::VScroll},
        {IDC_STATIC, K::Static, "元件名称:", {188, 50, 40, 8}},
        {1212, K::ComboDropDown, "", {228, 48, 74, 120}, cs::VScroll | cs::AutoHScroll},
        {IDC_STATIC, K::Static, "局号:", {188, 65, 20, 8}},
        {1061, K::Edit, "", {210, 63, 24, 12}, kNumber},
        {1075, K::Spin, "", {224, 63, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "寄存器个数:", {236, 65, 44, 8}},
        {1070, K::Edit, "", {282, 63, 20, 12}, kNumber},
        {1076, K::Spin, "", {292, 63, 10, 12}, kSpin},
        // Ranges and the value kind.
        {IDC_STATIC, K::GroupBox, "范围设定", {74, 84, 232, 50}},
        {IDC_STATIC, K::Static, "原始数据上限:", {80, 95, 52, 8}},
        {1071, K::Edit, "", {134, 93, 54, 12}, cs::AutoHScroll},
        {1077, K::Spin, "", {178, 93, 10, 12}, kOwnSpin},
        {IDC_STATIC, K::Static, "原始数据下限:", {192, 95, 52, 8}},
        {1005, K::Edit, "", {246, 93, 56, 12}, cs::AutoHScroll},
        {1038, K::Spin, "", {292, 93, 10, 12}, kOwnSpin},
        {IDC_STATIC, K::Static, "工程量上限:", {80, 108, 52, 8}},
        {1167, K::Edit, "", {134, 106, 54, 12}, cs::AutoHScroll},
        {1168, K::Spin, "", {178, 106, 10, 12}, kOwnSpin},
        {IDC_STATIC, K::Static, "工程量下限:", {192, 108, 52, 8}},
        {1001, K::Edit, "", {246, 106, 56, 12}, cs::AutoHScroll},
        {1169, K::Spin, "", {292, 106, 10, 12}, kOwnSpin},
        {1221, K::ComboDropList, "", {80, 119, 56, 40}, cs::VScroll, {"原始数据", "工程量"}},
    };
    // t is copied into the returned vector, as a braced list cannot be moved from.
    return {t};
}

const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
