/*
 * Both lookups scan the constant tool table in order and return a pointer into it, so the result
 * stays valid for the whole run.
 */
#include "editor/ElementTools.h"

#include "model/CChartElement.h"
#include "model/CTextElement.h"

const ElementTool* FindElementTool(int tool)
{
    for (const ElementTool& t : kElementTools)
        if (t.tool == tool)
            return &t;
    return nullptr;
}

const ElementTool* ToolOfElement(int kind, const CElement* element)
{
    // Stays false without an element, so ELEM_TEXT with null gives tool 3, not 4.
    bool variant = false;
    if (element && kind == ELEM_TEXT)
        variant = static_cast<const CTextElement*>(element)->IsDynamic();
    else if (element && kind == ELEM_CHART)
        variant = static_cast<const CChartElement*>(element)->IsLineChart() != 0;
    for (const ElementTool& t : kElementTools)
        if (t.kind == kind && t.variant == variant)
            return &t;
    return nullptr;
}
