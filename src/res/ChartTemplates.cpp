// Templates 137 (bar graph) and 138 (line chart): the chart pages below the canvas. Both keep
// position and size on the left, the binding in the middle and the scales and number mode on
// the right.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// Up-downs that write their number into the edit before them, and those whose edit the page
// steps itself.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;
constexpr std::uint32_t kOwnSpin = cs::AutoBuddy | cs::AlignRight | cs::ArrowKeys;
constexpr std::uint32_t kNumber = cs::AutoHScroll | cs::Number;

// The ids that differ between the two pages.
struct Ids {
    int station, stationSpin, count, countSpin, type, group, groupLabel, hex, decimal, sign, fullSpin, zeroSpin;
};

// Position and size on the left: "坐标" X 1029 / 1009, Y 1030 / 1010; "尺寸" 宽 1040 / 1011,
// 高 1041 / 1012.
void PositionAndSize(std::vector<CtlTemplate>& c)
{
    c.push_back({IDC_STATIC, K::GroupBox, "坐标", {10, 12, 56, 40}});
    c.push_back({IDC_STATIC, K::Static, "X:", {16, 25, 10, 8}});
    c.push_back({1029, K::Edit, "", {30, 23, 30, 12}, kNumber});
    c.push_back({1009, K::Spin, "", {50, 23, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::Static, "Y:", {16, 39, 10, 8}});
    c.push_back({1030, K::Edit, "", {30, 37, 30, 12}, kNumber});
    c.push_back({1010, K::Spin, "", {50, 37, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::GroupBox, "尺寸", {10, 54, 56, 40}});
    c.push_back({IDC_STATIC, K::Static, "宽:", {16, 67, 12, 8}});
    c.push_back({1040, K::Edit, "", {30, 65, 30, 12}, kNumber});
    c.push_back({1011, K::Spin, "", {50, 65, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::Static, "高:", {16, 81, 12, 8}});
    c.push_back({1041, K::Edit, "", {30, 79, 30, 12}, kNumber});
    c.push_back({1012, K::Spin, "", {50, 79, 10, 12}, kSpin});
}

// The binding in the middle: "寄存器" with type, group, element name, station and register count.
void Binding(std::vector<CtlTemplate>& c, const Ids& id)
{
    c.push_back({IDC_STATIC, K::GroupBox, "寄存器", {70, 12, 106, 118}});
    c.push_back({IDC_STATIC, K::Static, "类型:", {76, 27, 42, 8}});
    c.push_back({id.type, K::ComboDropList, "", {122, 25, 50, 60}, cs::VScroll});
    c.push_back({id.groupLabel, K::Static, "元件组名:", {76, 47, 42, 8}});
    c.push_back({id.group, K::ComboDropList, "", {122, 45, 50, 120}, cs::VScroll});
    c.push_back({IDC_STATIC, K::Static, "元件名称:", {76, 67, 42, 8}});
    c.push_back({1212, K::ComboDropDown, "", {122, 65, 50, 120}, cs::VScroll | cs::AutoHScroll});
    c.push_back({IDC_STATIC, K::Static, "局号:", {76, 87, 42, 8}});
    c.push_back({id.station, K::Edit, "", {122, 85, 38, 12}, kNumber});
    c.push_back({id.stationSpin, K::Spin, "", {150, 85, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::Static, "寄存器个数:", {76, 107, 44, 8}});
    c.push_back({id.count, K::Edit, "", {122, 105, 38, 12}, kNumber});
    c.push_back({id.countSpin, K::Spin, "", {150, 105, 10, 12}, kSpin});
}

// Full and zero scale, edit 1066 and 1067, as rows from `top` in the "显示" frame.
void Scales(std::vector<CtlTemplate>& c, const Ids& id, int top)
{
    c.push_back({IDC_STATIC, K::Static, "满额度值:", {186, top + 2, 38, 8}});
    c.push_back({1066, K::Edit, "", {224, top, 56, 12}, cs::AutoHScroll});
    c.push_back({id.fullSpin, K::Spin, "", {270, top, 10, 12}, kOwnSpin});
    c.push_back({IDC_STATIC, K::Static, "零额度值:", {186, top + 18, 38, 8}});
    c.push_back({1067, K::Edit, "", {224, top + 16, 56, 12}, cs::AutoHScroll});
    c.push_back({id.zeroSpin, K::Spin, "", {270, top + 16, 10, 12}, kOwnSpin});
}

// "模式": HEX/BCD and 十进制 in one radio group, then 有符号数.
void Mode(std::vector<CtlTemplate>& c, const Ids& id, int top, int height)
{
    c.push_back({IDC_STATIC, K::GroupBox, "模式", {180, top, 104, height}});
    c.push_back({id.hex, K::Radio, "HEX/BCD", {188, top + 10, 44, 10}, cs::Group});
    c.push_back({id.decimal, K::Radio, "十进制", {236, top + 10, 44, 10}});
    c.push_back({id.sign, K::CheckBox, "有符号数", {188, top + 22, 60, 10}, cs::Group});
}

DialogTemplate Page(int number, const char* frame)
{
    DialogTemplate t{number, 293, 137, ds::Child | ds::Control, "", "宋体", 12, {}};
    t.controls.push_back({IDC_STATIC, K::GroupBox, frame, {4, 2, 285, 132}});
    return t;
}

DialogTemplate BarGraph()
{
    const Ids id{1004, 1013, 1006, 1020, 1064, 1065, IDC_STATIC, 1017, 1018, 1022, 1014, 1021};
    DialogTemplate t = Page(137, "棒状图属性");
    std::vector<CtlTemplate>& c = t.controls;
    PositionAndSize(c);
    c.push_back({IDC_STATIC, K::GroupBox, "方向:", {10, 96, 56, 34}});
    c.push_back({1023, K::ComboDropList, "", {16, 110, 44, 60}, cs::VScroll, {"向上", "向下", "向左", "向右"}});
    Binding(c, id);
    c.push_back({IDC_STATIC, K::GroupBox, "显示", {180, 12, 104, 52}});
    Scales(c, id, 25);
    Mode(c, id, 68, 34);
    return t;
}

DialogTemplate LineChart()
{
    const Ids id{1061, 1075, 1070, 1076, 1088, 1089, 1063, 1080, 1079, 1083, 1081, 1082};
    DialogTemplate t = Page(138, "折线图属性");
    std::vector<CtlTemplate>& c = t.controls;
    PositionAndSize(c);
    Binding(c, id);
    c.push_back({IDC_STATIC, K::GroupBox, "显示", {180, 12, 104, 82}});
    Scales(c, id, 25);
    c.push_back({IDC_STATIC, K::Static, "数据采集:", {186, 59, 38, 8}});
    c.push_back({1015, K::Edit, "", {224, 57, 40, 12}, kNumber});
    c.push_back({1023, K::Spin, "", {254, 57, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::Static, "点", {268, 59, 12, 8}});
    c.push_back({IDC_STATIC, K::Static, "采样间隔:", {186, 75, 38, 8}});
    c.push_back({1024, K::Edit, "", {224, 73, 40, 12}, kNumber});
    c.push_back({1025, K::Spin, "", {254, 73, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::Static, "秒", {268, 75, 12, 8}});
    Mode(c, id, 96, 34);
    return t;
}

std::vector<DialogTemplate> MakeTemplates()
{
    return {BarGraph(), LineChart()};
}

const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
