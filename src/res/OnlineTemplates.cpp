// Templates of the panel link's hidden pages: the page range 143, the keypad simulator 166 and
// the ping address 168.
#include "res/DialogTemplate.h"

namespace {
using K = CtlKind;

// Control numbers repeat between these templates: 1143 is the ESC key in 166 and the address edit
// in 168, so a number has meaning only together with its template.
std::vector<DialogTemplate> MakeTemplates()
{
    std::vector<DialogTemplate> t;
    t.push_back({143, 150, 86, ds::Modal, "PAGE SET", "宋体", 12, {
        {IDC_STATIC, K::Static, "start page:", {14, 16, 48, 8}},
        {1057, K::Edit, "", {68, 14, 68, 12}, cs::AutoHScroll},
        {IDC_STATIC, K::Static, "end page:", {14, 38, 48, 8}},
        {1058, K::Edit, "", {68, 36, 68, 12}, cs::AutoHScroll},
        {IDOK, K::DefButton, "OK", {14, 62, 50, 14}, cs::Group},
        {IDCANCEL, K::Button, "Cancel", {86, 62, 50, 14}},
    }});

    // The keys' buttons only carry the command numbers that the drawn keypad posts.
    DialogTemplate sim{166, 321, 257, ds::Child | ds::Control, "", "System", 10, {}};
    // The order of this table sets each key's place in the grid. The numbers are not consecutive,
    // so they are listed, not computed.
    const struct {
        int id;
        const char* text;
    } keys[] = {
        {1001, "<----"}, {1002, "---->"}, {1141, "↑"}, {1142, "↓"}, {1143, "ESC"}, {1003, "ENT"},
        {1004, "ALM"}, {1145, "0"}, {1146, "1"}, {1147, "2"}, {1144, "SET"}, {1148, "3"},
        {1005, "4"}, {1006, "5"}, {1149, "6"}, {1150, "7"}, {1151, "8"}, {1152, "9"},
        {1007, "+/-"}, {1008, "CLR"}, {1269, "F1"}, {1270, "F2"}, {1271, "F3"}, {1272, "F4"},
        {1153, "Button3"}, {1154, "Button4"}, {1155, "Button5"}, {1156, "Button6"},
    };
    int i = 0;
    for (const auto& k : keys) {
        // Seven keys to a row, 44 apart across and 14 down. Key 9, "2", falls in column 2 of row
        // 1, at x 4 + 2 * 44 = 92 and y 200 + 14 = 214. The 28 keys fill four rows that end at
        // 254, within the height of 257; a fifth row would not fit.
        sim.controls.push_back({k.id, K::Button, k.text, {4 + (i % 7) * 44, 200 + (i / 7) * 14, 40, 12}, cs::Hidden});
        ++i;
    }
    // Moves the finished control list instead of copying it; sim is not used afterwards.
    t.push_back(std::move(sim));

    t.push_back({168, 127, 50, ds::Modal, "Ping Set", "宋体", 12, {
        {IDC_STATIC, K::Static, "Address:", {10, 10, 36, 8}},
        {1143, K::Edit, "", {50, 8, 66, 12}, cs::AutoHScroll},
        {IDOK, K::DefButton, "OK", {10, 30, 48, 14}, cs::Group},
        {IDCANCEL, K::Button, "Cancel", {68, 30, 48, 14}},
    }});
    return t;
}

const TemplateRegistrar registrar(MakeTemplates);
} // namespace
