#pragma once
// The one table of placement tools: the tool number of the canvas, its command, the element
// kind it places (with the dynamic-text or line-chart variant) and the property page template.
#include "model/CElement.h"

#include <cstddef>

struct ElementTool {
    int tool;     // CPaneCtrl::Tool, 1..8
    int command;  // 32774..32781
    int kind;     // ElementKind
    bool variant; // a dynamic text, a line chart
    int page;     // template of the property page
};

inline constexpr ElementTool kElementTools[] = {
    {1, 32774, ELEM_LAMP, false, 141},
    {2, 32775, ELEM_FUNCKEY, false, 133},
    {3, 32776, ELEM_TEXT, false, 134},
    {4, 32777, ELEM_TEXT, true, 135},
    {5, 32778, ELEM_REGISTER, false, 136},
    {6, 32779, ELEM_CHART, false, 137},
    {7, 32780, ELEM_CHART, true, 138},
    {8, 32781, ELEM_PICTURE, false, 139},
};
inline constexpr int kScreenPageTemplate = 140;

// The entry of tool `tool`, null for none.
const ElementTool* FindElementTool(int tool);
// The entry whose kind and variant the element has, null for none.
const ElementTool* ToolOfElement(int kind, const CElement* element);
