// Templates of the about box, the screen dialogs, the device dialogs and the progress dialog.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// The up-down control beside a number edit: bound to the edit before it, sets its integer.
constexpr std::uint32_t kSpin = cs::AutoBuddy | cs::SetBuddyInt | cs::AlignRight | cs::ArrowKeys | cs::NoThousands;

// Each entry gives the dialog number, width, height, style, caption, font and size, then the
// controls in order as id, kind, text, {x, y, width, height} and style flags. The order carries
// meaning: a spin must directly follow the edit it serves, and a radio run starts at the button
// with cs::Group and ends before the next control with that flag. This is why the OK button after
// a run of radios carries it too. Control ids are unique within one dialog at most, so the same
// number can mean different controls elsewhere.
std::vector<DialogTemplate> MakeTemplates()
{
    std::vector<DialogTemplate> t;

    // The picture's text is an icon number, not a label: 128 is the number for which ResourceIcon
    // returns the program's icon. NoPrefix keeps an ampersand in the two texts from turning into
    // an underlined access key.
    t.push_back({100, 235, 55, ds::Modal, "About Quarn ", "宋体", 12, {
        {IDC_STATIC, K::Picture, "128", {11, 17, 20, 20}},
        {IDC_STATIC, K::Static, "组态软件V2.0", {40, 10, 119, 8}, cs::NoPrefix},
        {IDC_STATIC, K::Static, "Quarn 系列文本显示器", {40, 25, 119, 8}, cs::NoPrefix},
        {IDOK, K::DefButton, "确定", {178, 7, 50, 14}, cs::Group},
    }});

    // Spins 1009 and 1010 serve edits 1053 and 1054 because they come right after them. Inserting
    // a control between such a pair would bind the spin to the wrong neighbour. Buttons 1200 and
    // 1018 form one run.
    t.push_back({150, 200, 130, ds::Modal, "画面属性", "宋体", 12, {
        {1105, K::Static, "", {10, 8, 120, 8}},
        {IDC_STATIC, K::Static, "画面描述 :", {10, 24, 58, 8}},
        {1052, K::Edit, "", {70, 22, 120, 12}, cs::AutoHScroll},
        {IDC_STATIC, K::Static, "按上键至画面:", {10, 42, 58, 8}},
        {1053, K::Edit, "", {70, 40, 60, 12}, cs::AutoHScroll | cs::Number},
        {1009, K::Spin, "", {130, 40, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "按下键至画面:", {10, 60, 58, 8}},
        {1054, K::Edit, "", {70, 58, 60, 12}, cs::AutoHScroll | cs::Number},
        {1010, K::Spin, "", {130, 58, 10, 12}, kSpin},
        {IDC_STATIC, K::GroupBox, "选项", {10, 76, 180, 26}},
        {1200, K::Radio, "RS232", {30, 88, 50, 10}, cs::Group},
        {1018, K::Radio, "RS485", {110, 88, 50, 10}},
        {IDOK, K::DefButton, "确定", {40, 108, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {110, 108, 50, 14}},
    }});

    // Both parameter buttons have the same caption, so the id alone tells them apart: 1001 stands
    // in the RS485 row and 1141 in the RS232 row. The combo's height of 120 counts its open list,
    // which is why it exceeds the group box of 30 around it.
    t.push_back({154, 200, 150, ds::Modal, "新建与选择设备", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "设备选择", {7, 5, 186, 30}},
        {1116, K::ComboDropList, "", {20, 16, 160, 120}, cs::VScroll},
        {IDC_STATIC, K::GroupBox, "通讯参数设置", {7, 40, 186, 46}},
        {IDC_STATIC, K::Static, "RS485:", {20, 54, 40, 8}},
        {1001, K::Button, "参数设置", {70, 51, 60, 14}},
        {IDC_STATIC, K::Static, "RS232:", {20, 70, 40, 8}},
        {1141, K::Button, "参数设置", {70, 67, 60, 14}},
        {IDC_STATIC, K::GroupBox, "默认通讯口 ( 文本 <-> PLC )", {7, 91, 186, 28}},
        {1164, K::Radio, "RS232", {30, 103, 50, 10}, cs::Group},
        {1165, K::Radio, "RS485", {110, 103, 50, 10}},
        {IDOK, K::DefButton, "确定", {40, 128, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {110, 128, 50, 14}},
    }});

    // There are four independent radio runs, each opened by its cs::Group button: baud rate, data
    // bits, stop bits and parity. The ids within a run are not consecutive (1112, then 1018 to
    // 1022), so a choice has to be found by order in the run and not by subtracting ids.
    t.push_back({155, 220, 138, ds::Modal, "设置通信参数", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "波特率", {7, 5, 206, 42}},
        {1112, K::Radio, "4800", {20, 17, 50, 10}, cs::Group},
        {1018, K::Radio, "9600", {85, 17, 50, 10}},
        {1019, K::Radio, "19200", {150, 17, 50, 10}},
        {1020, K::Radio, "38400", {20, 31, 50, 10}},
        {1021, K::Radio, "57600", {85, 31, 50, 10}},
        {1022, K::Radio, "115200", {150, 31, 50, 10}},
        {IDC_STATIC, K::GroupBox, "数据位", {7, 52, 100, 26}},
        {1113, K::Radio, "7位", {20, 64, 35, 10}, cs::Group},
        {1026, K::Radio, "8位", {60, 64, 35, 10}},
        {IDC_STATIC, K::GroupBox, "停止位", {113, 52, 100, 26}},
        {1114, K::Radio, "1位", {126, 64, 35, 10}, cs::Group},
        {1028, K::Radio, "2位", {166, 64, 35, 10}},
        {IDC_STATIC, K::GroupBox, "校验位", {7, 83, 206, 26}},
        {1044, K::Radio, "无校验", {20, 95, 50, 10}, cs::Group},
        {1045, K::Radio, "奇校验", {85, 95, 50, 10}},
        {1111, K::Radio, "偶校验", {150, 95, 50, 10}},
        {IDOK, K::DefButton, "确定", {50, 116, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {120, 116, 50, 14}},
    }});

    // Id 1001 is a text edit here but a push button in dialog 154; code handling it must know
    // which dialog it is in.
    t.push_back({158, 170, 72, ds::Modal, "新建画面", "宋体", 12, {
        {IDC_STATIC, K::Static, "画面号：", {10, 12, 40, 8}},
        {1133, K::Edit, "", {52, 10, 60, 12}, cs::AutoHScroll | cs::Number},
        {1037, K::Spin, "", {112, 10, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "画面描述：", {10, 32, 40, 8}},
        {1001, K::Edit, "", {52, 30, 108, 12}, cs::AutoHScroll},
        {IDOK, K::DefButton, "确定", {30, 50, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {90, 50, 50, 14}},
    }});

    // Label 1135 has its own id so that code can replace the "1" with a number. The spin's
    // rectangle runs from 150 to 160 and would cover the label at 154, but under the Windows rule
    // for AlignRight a spin sits inside the right end of its edit, which finishes at 150.
    t.push_back({159, 190, 60, ds::Modal, "复制画面", "宋体", 12, {
        {IDC_STATIC, K::Static, "复制", {10, 14, 18, 8}},
        {1135, K::Static, "1", {30, 14, 30, 8}, cs::Center},
        {IDC_STATIC, K::Static, "号画面到：", {62, 14, 42, 8}},
        {1136, K::Edit, "", {106, 12, 44, 12}, cs::AutoHScroll | cs::Number},
        {1137, K::Spin, "", {150, 12, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "号画面", {154, 14, 26, 8}},
        {IDOK, K::DefButton, "确定", {40, 38, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {100, 38, 50, 14}},
    }});

    // Modeless; shown at creation, centred and in front; its caption is set by the operation.
    t.push_back({204, 153, 25, ds::Popup | ds::Caption | ds::Visible | ds::Center | ds::SetForeground, "", "宋体", 12, {
        {1191, K::Static, "", {4, 2, 145, 8}},
        {1186, K::ProgressBar, "", {0, 12, 153, 11}, cs::Smooth},
    }});

    t.push_back({225, 200, 126, ds::Modal, "设备信息", "宋体", 12, {
        {IDC_STATIC, K::Static, "设备名:", {10, 12, 72, 8}},
        {1220, K::Edit, "", {84, 10, 106, 12}, cs::AutoHScroll},
        {IDC_STATIC, K::Static, "协议选择:", {10, 30, 72, 8}},
        {1151, K::ComboDropList, "", {84, 28, 106, 100}, cs::VScroll},
        {IDC_STATIC, K::Static, "最大通讯缓存长度:", {10, 48, 72, 8}},
        {1000, K::Edit, "", {84, 46, 60, 12}, cs::AutoHScroll | cs::Number},
        {1037, K::Spin, "", {144, 46, 10, 12}, kSpin},
        {IDC_STATIC, K::Static, "Byte", {150, 48, 30, 8}},
        {IDC_STATIC, K::GroupBox, "32位寄存器显示格式", {7, 64, 186, 28}},
        {1182, K::Radio, "低16位在前", {20, 76, 70, 10}, cs::Group},
        {1252, K::Radio, "高16位在前", {110, 76, 70, 10}},
        {IDOK, K::DefButton, "确定", {40, 104, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {110, 104, 50, 14}},
    }});

    return t;
}

// Everything above has internal linkage, so this object's constructor, run during static
// initialisation, is the way the templates become known to the program. The order of such
// constructors across source files is unspecified.
const TemplateRegistrar registrar(MakeTemplates);
} // namespace
