/*
 * Resets the address bindings of elements when the device changes, and reports elements and table
 * as changed in either mode. For a new device, the walk gives each bindable element a type text
 * and width that fit its kind and clears its old group and name. Complete then fills the gaps from
 * the new table, so the fields must be cleared and the width set before it runs. Notifications
 * come last, once the whole walk is done, so listeners don't see half-reset bindings.
 */
#include "model/Rebinding.h"

#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "res/StringTable.h"

namespace {

// What a picker does with a reset binding: an empty group becomes the first group of the
// element's width, and an empty name that group's first element (not another of its name).
template <class E>
void Complete(const CKelmTextDoc& doc, E* e)
{
    // Cleared first, so a binding that finds no group or no item doesn't keep an address from the
    // old table.
    e->m_boundAt = {};
    const AddrGroup* group = nullptr;
    if (e->m_strGroup.empty()) {
        group = doc.Content().m_addrGroups.FirstGroupOfWidth(e->m_nWidth);
        if (group)
            e->m_strGroup = group->name;
    } else {
        for (const AddrGroup& g : doc.Content().m_addrGroups)
            if (g.name == e->m_strGroup) {
                group = &g;
                break;
            }
    }
    // A group without items leaves the name empty and m_boundAt at its default. Otherwise name,
    // address and bit come from the same front item, so they agree even when a later item has the
    // same name.
    if (group && !group->items.empty() && e->m_strName.empty()) {
        e->m_strName = group->items.front().name;
        e->m_boundAt = {group->items.front().address, group->items.front().bit};
    }
}

// Empty when the table has no group of that width; Complete then repeats the lookup by width,
// finds nothing and leaves the element unbound.
std::string FirstGroupName(const CKelmTextDoc& doc, int width)
{
    const AddrGroup* g = doc.Content().m_addrGroups.FirstGroupOfWidth(width);
    return g ? g->name : std::string();
}

}  // namespace

void RebindElementAddresses(CKelmTextDoc& doc, BindingReset rule)
{
    const bool reset = rule == BindingReset::ToNewDevice;
    const std::string bitType = LoadStrGbk(kStrBitType);
    const std::string wordType = LoadStrGbk(kStrWord16Type);

    // Another device resets the screen being edited too.
    for (const ScreenRecord& screen : reset ? doc.GetWholeScreens() : doc.GetScreens()) {
        for (const ElementRef& r : screen.elements) {
            // Under Keep this skips every element, so only the notifications below take effect.
            if (!r.element || !reset)
                continue;
            switch (r.kind) {
            case ELEM_FUNCKEY: {
                auto* e = static_cast<CFuncKeyElement*>(r.element);
                const std::optional<KeyFunction> fn = e->GetFunction();
                // A key without a known function counts as a word key: it gets the 16-bit type
                // text and width 16.
                const bool bit = fn && BindingWidthOf(*fn) == 0;
                const int width = bit ? 0 : 16;
                e->m_strType = bit ? bitType : wordType;
                e->m_strGroup = FirstGroupName(doc, width);
                e->m_strName.clear();
                e->m_nWidth = width;
                e->m_nAddrByte = 0;
                Complete(doc, e);
                break;
            }
            case ELEM_LAMP: {
                auto* e = static_cast<CLampElement*>(r.element);
                e->m_strType = bitType;
                e->m_strGroup.clear();
                e->m_strName.clear();
                e->m_nWidth = 0;
                e->m_nAddrByte = 0;
                Complete(doc, e);
                break;
            }
            case ELEM_REGISTER: {
                auto* e = static_cast<CRegisterElement*>(r.element);
                e->m_strType = wordType;
                e->m_strGroup.clear();
                e->m_strName.clear();
                e->m_nWidth = 16;
                Complete(doc, e);
                break;
            }
            case ELEM_TEXT: {
                auto* e = static_cast<CTextElement*>(r.element);
                if (!e->IsDynamic())
                    break;
                // The width stays: a 32-bit text keeps 32 under the 16-bit type text.
                const bool bit = e->m_nWidth == 0;
                e->m_strType = bit ? bitType : wordType;
                e->m_strGroup.clear();
                e->m_strName.clear();
                Complete(doc, e);
                break;
            }
            case ELEM_CHART: {
                auto* e = static_cast<CChartElement*>(r.element);
                const bool line = e->IsLineChart() != 0;
                e->m_strType = wordType;
                // With unique group names both chart kinds end at the same group, since Complete
                // looks up an empty group by the width 16 set below.
                e->m_strGroup = line ? FirstGroupName(doc, 16) : std::string();
                e->m_strName.clear();
                e->m_nWidth = 16;
                Complete(doc, e);
                break;
            }
            default:
                break;  // pictures have no binding
            }
        }
    }
    // Every page relists its groups and shows its element's binding again, an element placed
    // since the screen was shown too.
    for (const ScreenRecord& screen : doc.GetWholeScreens())
        for (const ElementRef& r : screen.elements)
            if (r.element && r.kind != ELEM_PICTURE)
                doc.ElementChanged(r.element);
    doc.AddressTableChanged(reset);
}
