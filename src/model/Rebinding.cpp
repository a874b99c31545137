#include "model/Rebinding.h"

#include "model/CChartElement.h"
#include "model/CFuncKeyElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/IProjectViewUi.h"
#include "res/StringTable.h"

namespace {

using Page = IProjectViewUi::Page;

const AddrGroup* FirstGroupOfWidth(const CKelmTextDoc& doc, int width)
{
    for (const AddrGroup& g : doc.m_addrGroups)
        if (g.width == width)
            return &g;
    return nullptr;
}

// What a picker does with a reset binding: an empty group becomes the first group of the
// element's width, and an empty name that group's first element.
template <class E>
void Complete(const CKelmTextDoc& doc, E* e)
{
    const AddrGroup* group = nullptr;
    if (e->m_strGroup.empty()) {
        group = FirstGroupOfWidth(doc, e->m_nWidth);
        if (group)
            e->m_strGroup = group->name;
    } else {
        for (const AddrGroup& g : doc.m_addrGroups)
            if (g.name == e->m_strGroup) {
                group = &g;
                break;
            }
    }
    if (group && !group->items.empty() && e->m_strName.empty())
        e->m_strName = group->items.front().name;
}

std::string FirstGroupName(const CKelmTextDoc& doc, int width)
{
    const AddrGroup* g = FirstGroupOfWidth(doc, width);
    return g ? g->name : std::string();
}

template <class E>
void Reset(IProjectViewUi* view, const CKelmTextDoc& doc, Page page, E* e, int fillWidth)
{
    if (view)
        view->FillTypeAndGroupCombos(page, fillWidth);
    Complete(doc, e);
    if (view)
        view->ReloadAddressCombos(page, e);
}

template <class E>
void Relist(IProjectViewUi* view, Page page, E* e)
{
    if (view)
        view->RelistGroups(page, e, e->m_nWidth);
}

}  // namespace

void RebindElementAddresses(CKelmTextDoc& doc)
{
    IProjectViewUi* view = ProjectViewUi(doc);
    const bool reset = doc.m_bDeviceChanged != 0;
    const std::string bitType = LoadStrGbk(61298);
    const std::string wordType = LoadStrGbk(61299);

    for (ScreenRecord& screen : doc.m_screens) {
        for (const ElementRef& r : screen.elements) {
            if (!r.element)
                continue;
            switch (r.kind) {
            case ELEM_FUNCKEY: {
                auto* e = static_cast<CFuncKeyElement*>(r.element);
                if (!reset) {
                    Relist(view, IProjectViewUi::PAGE_FUNCKEY, e);
                    break;
                }
                const int fn = e->GetFunctionKind();
                const bool bit = fn == CFuncKeyElement::KIND_SET_COIL || fn == CFuncKeyElement::KIND_SCREEN_JUMP;
                const int width = bit ? 0 : 16;
                e->m_strType = bit ? bitType : wordType;
                e->m_strGroup = FirstGroupName(doc, width);
                e->m_strName.clear();
                e->m_nWidth = width;
                e->m_nAddrByte = 0;
                Reset(view, doc, IProjectViewUi::PAGE_FUNCKEY, e, width);
                break;
            }
            case ELEM_LAMP: {
                auto* e = static_cast<CLampElement*>(r.element);
                if (!reset) {
                    Relist(view, IProjectViewUi::PAGE_LAMP, e);
                    break;
                }
                e->m_strType = bitType;
                e->m_strGroup.clear();
                e->m_strName.clear();
                e->m_nWidth = 0;
                e->m_nAddrByte = 0;
                Reset(view, doc, IProjectViewUi::PAGE_LAMP, e, 0);
                break;
            }
            case ELEM_REGISTER: {
                auto* e = static_cast<CRegisterElement*>(r.element);
                if (!reset) {
                    Relist(view, IProjectViewUi::PAGE_REGISTER, e);
                    break;
                }
                e->m_strType = wordType;
                e->m_strGroup.clear();
                e->m_strName.clear();
                e->m_nWidth = 16;
                Reset(view, doc, IProjectViewUi::PAGE_REGISTER, e, 16);
                break;
            }
            case ELEM_TEXT: {
                auto* e = static_cast<CTextElement*>(r.element);
                if (!e->IsDynamic()) {
                    if (view)
                        view->PointPage(IProjectViewUi::PAGE_STATICTEXT, e);
                    break;
                }
                if (!reset) {
                    Relist(view, IProjectViewUi::PAGE_DYNTEXT, e);
                    break;
                }
                // The width stays: a 32-bit text keeps 32 under the 16-bit type text.
                const bool bit = e->m_nWidth == 0;
                e->m_strType = bit ? bitType : wordType;
                e->m_strGroup.clear();
                e->m_strName.clear();
                Reset(view, doc, IProjectViewUi::PAGE_DYNTEXT, e, bit ? 0 : 16);
                break;
            }
            case ELEM_CHART: {
                auto* e = static_cast<CChartElement*>(r.element);
                const bool line = e->IsLineChart() != 0;
                const Page page = line ? IProjectViewUi::PAGE_LINECHART : IProjectViewUi::PAGE_BARGRAPH;
                if (!reset) {
                    Relist(view, page, e);
                    break;
                }
                e->m_strType = wordType;
                e->m_strGroup = line ? FirstGroupName(doc, 16) : std::string();
                e->m_strName.clear();
                e->m_nWidth = 16;
                Reset(view, doc, page, e, 16);
                break;
            }
            default:
                break;  // pictures have no binding
            }
        }
    }
    if (view)
        view->RebindVisiblePage();
}
