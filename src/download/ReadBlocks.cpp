#include "download/ReadBlocks.h"

#include "download/ProtocolLibrary.h"
#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "res/StringTable.h"

#include <algorithm>

using namespace readblocks;

int GetScreenIndex(const CKelmTextDoc& doc, int number)
{
    int n = 0;
    for (const ScreenRecord& s : doc.GetScreens())
        if (unsigned(s.number) < unsigned(number))
            ++n;
    return n;
}

bool ScreenExists(const CKelmTextDoc& doc, int number)
{
    return doc.FindScreen(number) != nullptr;
}

std::vector<ScreenOffset> SortScreenOffsets(std::vector<ScreenOffset> offsets)
{
    std::stable_sort(offsets.begin(), offsets.end(), [](const ScreenOffset& a, const ScreenOffset& b) {
        return unsigned(a.screenNumber) < unsigned(b.screenNumber);
    });
    return offsets;
}

namespace {

// The running place of the next binding in the screen's data area.
struct SlotCursor {
    int p = 0;  // position in the open bit slot
    int k = 0;  // bit slots opened
    int w = 1;  // next value word offset
};

class Collector {
public:
    Collector(const CKelmTextDoc& doc, int screenIndex, ScreenBindings& lists, DownloadFailure* failure)
        : m_doc(doc), m_screen(doc.GetScreens()[size_t(screenIndex)]), m_index(screenIndex), m_lists(lists),
          m_failure(failure)
    {
    }

    bool Run()
    {
        const std::vector<ElementRef>& elements = m_screen.elements;
        for (size_t i = 0; i < elements.size(); ++i) {
            const ElementRef& ref = elements[i];
            if (!ref.element)
                continue;
            m_element = int(i);
            if (!Visit(ref))
                return false;
        }
        for (PollBinding& b : m_lists.values)
            b.slotPos += m_at.k;
        if (!m_lists.values.empty()) {
            const auto top = std::max_element(m_lists.values.begin(), m_lists.values.end(),
                                              [](const PollBinding& a, const PollBinding& b) { return a.slotPos < b.slotPos; });
            if (top->slotPos > kMaxValueOffset)
                return LimitError();
        }
        const auto byAddress = [](const PollBinding& a, const PollBinding& b) { return a.address < b.address; };
        std::stable_sort(m_lists.values.begin(), m_lists.values.end(), byAddress);
        std::stable_sort(m_lists.coils.begin(), m_lists.coils.end(), byAddress);
        std::stable_sort(m_lists.wordBits.begin(), m_lists.wordBits.end(), [](const PollBinding& a, const PollBinding& b) {
            return a.address != b.address ? a.address < b.address : a.bit < b.bit;
        });
        return true;
    }

private:
    bool Visit(const ElementRef& ref)
    {
        switch (ref.kind) {
        case ELEM_LAMP: {
            const auto* lamp = static_cast<const CLampElement*>(ref.element);
            if (lamp->m_strGroup == kPanelGroup)
                return true;
            const int address = m_doc.GetElementAddress(lamp->m_strGroup, lamp->m_strName, lamp->m_boundAt);
            if (address < 0)
                return AddressError(kMsgLampAddress, kPageLamp);
            return AddBit(lamp->m_strGroup, lamp->m_strName, lamp->m_boundAt, address, lamp->GetStation());
        }
        case ELEM_REGISTER: {
            const auto* reg = static_cast<const CRegisterElement*>(ref.element);
            if (reg->GetStation() == 0)
                return true;
            const int address = m_doc.GetElementAddress(reg->m_strGroup, reg->m_strName, reg->m_boundAt);
            if (address < 0)
                return AddressError(kMsgRegisterAddress, kPageRegister);
            AddValue(reg->m_strGroup, address, reg->GetStation(), reg->m_nRegCount == 1 && reg->m_nWidth == 16 ? 1 : 2);
            return true;
        }
        case ELEM_TEXT: {
            const auto* text = static_cast<const CTextElement*>(ref.element);
            if (!text->IsDynamic())
                return true;
            const int address = m_doc.GetElementAddress(text->m_strGroup, text->m_strName, text->m_boundAt);
            if (address < 0)
                return AddressError(kMsgDynTextAddress, kPageText);
            if (text->m_nWidth == 16) {
                AddValue(text->m_strGroup, address, text->GetStation(), 1);
                return true;
            }
            return AddBit(text->m_strGroup, text->m_strName, text->m_boundAt, address, text->GetStation());
        }
        case ELEM_CHART: {
            const auto* chart = static_cast<const CChartElement*>(ref.element);
            const int address = m_doc.GetElementAddress(chart->m_strGroup, chart->m_strName, chart->m_boundAt);
            if (address < 0)
                return AddressError(kMsgChartAddress, kPageChart);
            const int count = chart->IsLineChart() ? chart->m_nLineRegCount : chart->m_nRegCount;
            AddValue(chart->m_strGroup, address, chart->GetStation(), count == 1 && chart->m_nWidth == 16 ? 1 : 2);
            return true;
        }
        default:
            return true;  // function keys, pictures
        }
    }

    bool AddBit(const std::string& group, const std::string& name, const BoundAddress& at, int address, int station)
    {
        if (m_at.p == 0 || m_at.p == 16) {
            ++m_at.k;
            m_at.p = 0;
        }
        if (m_at.k > kMaxBitSlots)
            return LimitError();
        PollBinding b = Base(group, address, station);
        const int bit = m_doc.GetElementBit(group, name, at);
        if (m_doc.GetGroupCoilFlag(group) == 1) {
            b.slot = kCoilSlot + m_at.k;
            b.slotPos = m_at.p * 16;
            m_lists.coils.push_back(b);
        } else {
            b.bit = bit;
            b.slot = kWordBitSlot + m_at.k;
            b.slotPos = m_at.p * 16 + bit;
            m_lists.wordBits.push_back(b);
        }
        ++m_at.p;
        return true;
    }

    void AddValue(const std::string& group, int address, int station, int words)
    {
        PollBinding b = Base(group, address, station);
        b.words = words;
        b.slot = words == 1 ? kOneWord : kTwoWords;
        b.slotPos = m_at.w;
        m_at.w += words;
        m_lists.values.push_back(b);
    }

    PollBinding Base(const std::string& group, int address, int station) const
    {
        PollBinding b;
        b.address = address;
        b.station = station;
        b.screenIndex = m_index;
        b.elementIndex = m_element;
        b.groupIndex = m_doc.FindGroupIndex(group);
        return b;
    }

    bool AddressError(int id, int kind)
    {
        if (m_failure) {
            *m_failure = DownloadFailure::Prefixed(m_screen.description, id);
            m_failure->screenIndex = m_index;
            m_failure->elementIndex = m_element;
            m_failure->pageKind = kind;
            m_failure->selectFirst = false;
        }
        return false;
    }

    bool LimitError()
    {
        if (m_failure)
            *m_failure = DownloadFailure::Message(kMsgTooManyElements);
        return false;
    }

    const CKelmTextDoc& m_doc;
    const ScreenRecord& m_screen;
    int m_index;
    ScreenBindings& m_lists;
    DownloadFailure* m_failure;
    SlotCursor m_at;
    int m_element = 0;
};

int RoundUp16(int n) { return (n + 15) / 16 * 16; }

} // namespace

bool CollectScreenAddresses(const CKelmTextDoc& doc, int screenIndex, ScreenBindings& lists, DownloadFailure* failure)
{
    if (screenIndex < 0 || size_t(screenIndex) >= doc.GetScreens().size())
        return false;
    return Collector(doc, screenIndex, lists, failure).Run();
}

int MergeLimit(const CKelmTextDoc& doc)
{
    const ProjectContent& c = doc.Content();
    if (c.m_nCommBuffLen < 10 || c.m_strDllName != kMergingLibrary)
        return 0;
    // Joining keeps a request's count below L: L - 1 words is the most one request reads.
    return std::min((c.m_nCommBuffLen - 6) / 2 - 1, kMaxRequestWords + 1);
}

std::vector<PollGroup> BuildReadBlocks(CKelmTextDoc& doc, const ProtocolEntryPoints& lib, ScreenBindings lists)
{
    const int L = MergeLimit(doc);
    const CProtocolCalls calls(lib);
    std::vector<PollGroup> result;

    const auto copied = [](const PollBinding& b, int replyPos) {
        PollBinding c;
        c.replyPos = replyPos;
        c.slot = b.slot;
        c.slotPos = b.slotPos;
        c.screenIndex = b.screenIndex;
        c.elementIndex = b.elementIndex;
        c.groupIndex = b.groupIndex;
        return c;
    };
    const auto open = [&](int kind, const PollBinding& b, int start, int count) -> PollGroup& {
        PollGroup g;
        g.kind = kind;
        g.station = b.station;
        g.start = std::uint16_t(start);
        g.count = count;
        result.push_back(std::move(g));
        return result.back();
    };
    const auto join = [](PollGroup& g, PollBinding binding) {
        g.bindings.push_back(binding);
        g.bindingCount = int(g.bindings.size());
    };

    // Coil reads: starts on multiples of 16, counts in whole 16s.
    PollGroup* g = nullptr;
    for (size_t i = 0; i < lists.coils.size(); ++i) {
        const PollBinding& b = lists.coils[i];
        bool joins = false;
        int n = 0;
        if (i > 0 && g) {
            const PollBinding& q = lists.coils[i - 1];
            n = RoundUp16(b.address - g->start + 1);
            joins = b.station == q.station && b.address - q.address < 16 && n <= 8 * L &&
                    doc.IsAddressInTable(q.address, false) && b.groupIndex == g->bindings.front().groupIndex;
        }
        if (joins)
            g->count = n;
        else
            g = &open(0, b, b.address / 16 * 16, 16);
        int bit = 0;
        const int pos = calls.GetReadCoilPos(g->start, b.address, &bit);
        PollBinding c = copied(b, pos);
        if (pos >= 0)
            c.slotPos += bit;
        join(*g, c);
    }

    // Word reads for bits of PLC words.
    g = nullptr;
    for (size_t i = 0; i < lists.wordBits.size(); ++i) {
        const PollBinding& b = lists.wordBits[i];
        bool joins = false;
        if (i > 0 && g) {
            const PollBinding& q = lists.wordBits[i - 1];
            joins = b.station == q.station && b.address - q.address < 9 && L != 0 && b.address - g->start + 1 < L &&
                    doc.IsAddressInTable(q.address, false) && b.groupIndex == g->bindings.front().groupIndex;
        }
        if (joins) {
            g->count = b.address - g->start + 1;
            join(*g, copied(b, (b.address - g->start) * 2));
        } else {
            g = &open(1, b, b.address, 1);
            join(*g, copied(b, 0));
        }
    }

    // Register reads of one- and two-word values.
    const std::vector<AddrGroup>& groups = doc.Content().m_addrGroups.Groups();
    g = nullptr;
    for (size_t i = 0; i < lists.values.size(); ++i) {
        const PollBinding& b = lists.values[i];
        const AddrGroup* group =
            b.groupIndex >= 0 && size_t(b.groupIndex) < groups.size() ? &groups[size_t(b.groupIndex)] : nullptr;
        // 32-bit groups numbered one address per value count two words per address step.
        const bool step1 = group && group->width == 32 && group->addrStep32 == 1;
        bool joins = false;
        int after = 0;
        if (i > 0 && g) {
            const PollBinding& q = lists.values[i - 1];
            const int d = b.address - q.address;
            if (step1)
                after = b.words == q.words ? g->count + 2 * d : g->count;
            else if (b.words == q.words)
                after = g->count + d;
            else if (b.words > q.words)
                after = g->count + d + 1;
            else
                after = d >= 2 ? g->count + d - 1 : g->count;
            joins = b.station == q.station && d < 9 && L != 0 && after < L && doc.IsAddressInTable(q.address, true) &&
                    b.groupIndex == g->bindings.front().groupIndex;
        }
        if (joins) {
            g->count = after;
            join(*g, copied(b, (b.address - g->start) * (step1 ? 4 : 2)));
        } else {
            g = &open(2, b, b.address, b.words);
            join(*g, copied(b, 0));
        }
    }
    return result;
}
