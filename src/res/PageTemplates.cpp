// Templates of the screen page and of the lamp, static-text and picture pages below the canvas.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// AutoBuddy pairs an up-down with the control before it, so throughout this file the edit has to
// be pushed first and its up-down next.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;
constexpr std::uint32_t kPage = ds::Child | ds::Control;

// The position frame "坐标" shared by the element pages: X 1029 / 1009, Y 1030 / 1010.
void Coordinates(std::vector<CtlTemplate>& c, int x, int y)
{
    // Everything is placed relative to x and y. With the 12, 12 used by the callers the frame
    // covers 12 to 96 across and 12 to 60 down, the X edit starts at 34 and its up-down at 78,
    // exactly where the edit ends.
    c.push_back({IDC_STATIC, K::GroupBox, "坐标", {x, y, 84, 48}});
    c.push_back({IDC_STATIC, K::Static, "X:", {x + 8, y + 15, 12, 8}});
    c.push_back({1029, K::Edit, "", {x + 22, y + 13, 44, 12}, cs::AutoHScroll | cs::Number});
    c.push_back({1009, K::Spin, "", {x + 66, y + 13, 10, 12}, kSpin});
    c.push_back({IDC_STATIC, K::Static, "Y:", {x + 8, y + 31, 12, 8}});
    c.push_back({1030, K::Edit, "", {x + 22, y + 29, 44, 12}, cs::AutoHScroll | cs::Number});
    c.push_back({1010, K::Spin, "", {x + 66, y + 29, 10, 12}, kSpin});
}

// Takes the controls by value, so a caller can move a finished vector in or pass a braced list, as
// page 140 does.
DialogTemplate Page(int number, const char* frame, std::vector<CtlTemplate> controls)
{
    // The pages built here share this size, and the outer frame is fitted to it: 4 + 285 = 289
    // across and 2 + 132 = 134 down.
    DialogTemplate t{number, 293, 137, kPage, "", "宋体", 12, {}};
    // The frame goes in before the controls it surrounds. A null frame gives a page without one.
    if (frame)
        t.controls.push_back({IDC_STATIC, K::GroupBox, frame, {4, 2, 285, 132}});
    // The loop variable is a non-const reference so that each control can be moved out of the
    // by-value parameter; their order is kept, which the edit and up-down pairs depend on.
    for (CtlTemplate& c : controls)
        t.controls.push_back(std::move(c));
    return t;
}

std::vector<DialogTemplate> MakeTemplates()
{
    // Page 140 does not call Coordinates, so it can use 1009 and 1010 for the up-downs of its two
    // page numbers. A page that does call it must keep 1009, 1010, 1029 and 1030 free.
    std::vector<DialogTemplate> t;

    // 140: the current screen.
    t.push_back(Page(140, "画面属性", {
        {1051, K::Static, "", {14, 16, 120, 8}},
        {IDC_STATIC, K::Static, "画面描述:", {14, 34, 56, 8}},
        {1052, K::Edit, "", {74, 32, 120, 12}, cs::AutoHScroll},
        {IDC_STATIC, K::Static, "按上键至画面:", {14, 54, 56, 8}},
        {1053, K::Edit, "", {74, 52, 60, 12}, cs::AutoHScroll | cs::Number},
        {1009, K::Spin, "", {134, 52, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "按下键至画面:", {14, 74, 56, 8}},
        {1054, K::Edit, "", {74, 72, 60, 12}, cs::AutoHScroll | cs::Number},
        {1010, K::Spin, "", {134, 72, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "通信口", {14, 92, 180, 28}},
        {1200, K::Radio, "RS232", {34, 105, 50, 10}, cs::Group},
        {1018, K::Radio, "RS485", {114, 105, 50, 10}},
    }));

    // 141: the indicator lamp.
    {
        // Each page collects its controls in a local c inside its own block, so nothing carries
        // over from one page to the next.
        std::vector<CtlTemplate> c;
        // The position frame ends at y 60 and x 96; the frames below it start at 63 and the
        // right-hand column at 104.
        Coordinates(c, 12, 12);
        c.push_back({IDC_STATIC, K::GroupBox, "特性", {12, 63, 84, 24}});
        c.push_back({1033, K::CheckBox, "倍角", {20, 74, 40, 10}});
        c.push_back({IDC_STATIC, K::GroupBox, "显示", {12, 90, 84, 40}});
        c.push_back({IDC_STATIC, K::Static, "形状:", {18, 103, 24, 8}});
        // The order of the items fixes their indexes, here 0 for round and 1 for square; the logic
        // list below likewise has positive logic at 0.
        c.push_back({1016, K::ComboDropList, "", {44, 101, 48, 60}, cs::VScroll, {"圆形", "方形"}});
        c.push_back({IDC_STATIC, K::Static, "逻辑:", {18, 117, 24, 8}});
        c.push_back({1017, K::ComboDropList, "", {44, 115, 48, 60}, cs::VScroll, {"正逻辑", "负逻辑"}});
        c.push_back({IDC_STATIC, K::GroupBox, "线圈", {104, 12, 180, 118}});
        c.push_back({IDC_STATIC, K::Static, "类型:", {112, 28, 44, 8}});
        // This list and the two after it hold no items in the template, unlike the fixed choices
        // in 1016 and 1017.
        c.push_back({1021, K::ComboDropList, "", {160, 26, 116, 80}, cs::VScroll});
        c.push_back({IDC_STATIC, K::Static, "元件组名:", {112, 48, 44, 8}});
        c.push_back({1013, K::ComboDropList, "", {160, 46, 116, 120}, cs::VScroll});
        c.push_back({IDC_STATIC, K::Static, "元件名称:", {112, 68, 44, 8}});
        c.push_back({1212, K::ComboDropDown, "", {160, 66, 116, 120}, cs::VScroll | cs::AutoHScroll});
        c.push_back({IDC_STATIC, K::Static, "局号:", {112, 88, 44, 8}});
        c.push_back({1061, K::Edit, "", {160, 86, 50, 12}, cs::AutoHScroll | cs::Number});
        c.push_back({1011, K::Spin, "", {210, 86, 10, 12}, kSpin});
        // c is given up here and must not be used after the move.
        t.push_back(Page(141, "指示灯属性", std::move(c)));
    }

    // 134: the static text.
    {
        std::vector<CtlTemplate> c;
        Coordinates(c, 12, 12);
        c.push_back({IDC_STATIC, K::GroupBox, "特性", {12, 64, 84, 42}});
        // Number 1033 is the same check box as on the lamp page, whereas 1002 below is a text here
        // and the width on page 139.
        c.push_back({1033, K::CheckBox, "倍角", {20, 76, 40, 10}});
        c.push_back({1034, K::CheckBox, "反相", {20, 90, 40, 10}});
        c.push_back({IDC_STATIC, K::GroupBox, "文本", {104, 12, 180, 48}});
        c.push_back({IDC_STATIC, K::Static, "文字串:", {112, 30, 32, 8}});
        c.push_back({1002, K::Edit, "", {146, 28, 130, 12}, cs::AutoHScroll});
        t.push_back(Page(134, "文本属性", std::move(c)));
    }

    // 139: the picture.
    {
        std::vector<CtlTemplate> c;
        Coordinates(c, 12, 12);
        c.push_back({IDC_STATIC, K::GroupBox, "尺寸", {104, 12, 84, 48}});
        c.push_back({IDC_STATIC, K::Static, "宽:", {112, 27, 14, 8}});
        // Width and height are disabled and have no up-downs, so the template only lets them be
        // read, not typed.
        c.push_back({1002, K::Edit, "", {128, 25, 50, 12}, cs::AutoHScroll | cs::Number | cs::Disabled});
        c.push_back({IDC_STATIC, K::Static, "高:", {112, 43, 14, 8}});
        c.push_back({1003, K::Edit, "", {128, 41, 50, 12}, cs::AutoHScroll | cs::Number | cs::Disabled});
        t.push_back(Page(139, "图片属性", std::move(c)));
    }
    return t;
}

// MakeTemplates is handed over during static initialisation, so it must not depend on objects of
// other files that may not be constructed yet.
const TemplateRegistrar registrar(MakeTemplates);
}  // namespace
