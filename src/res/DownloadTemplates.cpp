// Template of the download port dialog.
#include "res/DialogTemplate.h"

#include <string>

namespace {
using K = CtlKind;

std::vector<DialogTemplate> MakeTemplates()
{
    std::vector<std::string> ports;
    for (int n = 1; n <= 32; ++n)
        ports.push_back("COM" + std::to_string(n));

    std::vector<DialogTemplate> t;
    t.push_back({152, 114, 70, ds::Modal, "选择通信口", "宋体", 12, {
        {IDC_STATIC, K::GroupBox, "", {4, 2, 106, 46}},
        {IDC_STATIC, K::Static, "选择计算机的通信口，用于下载组态画面. . .", {10, 8, 94, 20}},
        {IDC_STATIC, K::Static, "下载通信口:", {10, 33, 44, 8}},
        {1115, K::ComboDropList, "", {56, 31, 48, 100}, cs::VScroll, ports},
        {IDOK, K::DefButton, "确定", {8, 52, 44, 14}, cs::Group},
        {IDCANCEL, K::Button, "取消", {62, 52, 44, 14}},
    }});
    return t;
}

const TemplateRegistrar registrar(MakeTemplates);
} // namespace
