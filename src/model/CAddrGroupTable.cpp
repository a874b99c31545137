#include "model/CAddrGroupTable.h"

#include <algorithm>

namespace {

std::uint64_t AddrBitKey(int address, int bit)
{
    return (std::uint64_t(std::uint32_t(address)) << 32) | std::uint32_t(bit);
}

}  // namespace

CAddrGroupTable& CAddrGroupTable::operator=(const CAddrGroupTable& o)
{
    if (this != &o) {
        m_groups = o.m_groups;
        Invalidate();
    }
    return *this;
}

CAddrGroupTable& CAddrGroupTable::operator=(std::vector<AddrGroup> groups)
{
    m_groups = std::move(groups);
    Invalidate();
    return *this;
}

void CAddrGroupTable::clear()
{
    m_groups.clear();
    Invalidate();
}

void CAddrGroupTable::push_back(AddrGroup g)
{
    m_groups.push_back(std::move(g));
    Invalidate();
}

std::vector<AddrGroup>& CAddrGroupTable::Edit()
{
    Invalidate();
    return m_groups;
}

const CAddrGroupTable::Index& CAddrGroupTable::Idx() const
{
    if (m_index)
        return *m_index;
    auto idx = std::make_unique<Index>();
    idx->itemByAddrBit.resize(m_groups.size());
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const AddrGroup& grp = m_groups[g];
        idx->groupByName.emplace(grp.name, int(g));  // keeps the first of a name
        auto& byAddr = idx->itemByAddrBit[g];
        byAddr.reserve(grp.items.size());
        for (size_t i = 0; i < grp.items.size(); ++i) {
            const AddrItem& it = grp.items[i];
            byAddr.emplace_back(AddrBitKey(it.address, it.bit), int(i));
            if (it.address >= 0 && it.address <= 0xFFFF) {
                if (grp.width > 15)
                    idx->wordAddrs.set(size_t(it.address));
                else if (grp.width == 0)
                    idx->bitAddrs.set(size_t(it.address));
            }
        }
        // Tables are mostly in address order already; equal keys keep their order.
        if (!std::is_sorted(byAddr.begin(), byAddr.end()))
            std::stable_sort(byAddr.begin(), byAddr.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    m_index = std::move(idx);
    return *m_index;
}

const CAddrGroupTable::NameIndex& CAddrGroupTable::Names() const
{
    if (m_names)
        return *m_names;
    auto names = std::make_unique<NameIndex>(m_groups.size());
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const auto& items = m_groups[g].items;
        auto& byName = (*names)[g];
        byName.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            byName.emplace(items[i].name, int(i));
    }
    m_names = std::move(names);
    return *m_names;
}

const AddrItem* CAddrGroupTable::FindItem(const std::string& group, const std::string& element) const
{
    const Index& idx = Idx();
    auto g = idx.groupByName.find(group);
    if (g == idx.groupByName.end())
        return nullptr;
    const auto& byName = Names()[size_t(g->second)];
    auto i = byName.find(element);
    if (i == byName.end())
        return nullptr;
    return &m_groups[size_t(g->second)].items[size_t(i->second)];
}

int CAddrGroupTable::GetElementAddress(const std::string& group, const std::string& element) const
{
    const AddrItem* it = FindItem(group, element);
    return it ? it->address : -1;
}

int CAddrGroupTable::GetElementBit(const std::string& group, const std::string& element) const
{
    const AddrItem* it = FindItem(group, element);
    return it ? it->bit : 0;
}

std::string CAddrGroupTable::GetElementName(int address, int groupIndex, int bit, int mode) const
{
    if (groupIndex < 0 || size_t(groupIndex) >= m_groups.size())
        return {};
    const auto& byAddr = Idx().itemByAddrBit[size_t(groupIndex)];
    const std::uint64_t key = AddrBitKey(address, bit);
    auto i = std::lower_bound(byAddr.begin(), byAddr.end(), key, [](const auto& e, std::uint64_t k) { return e.first < k; });
    if (i == byAddr.end() || i->first != key)
        return {};
    const AddrGroup& g = m_groups[size_t(groupIndex)];
    return mode == 1 ? g.items[size_t(i->second)].name : g.name;
}

int CAddrGroupTable::GetElementBitAt(const std::string& group, int index) const
{
    const int g = FindGroupIndex(group);
    if (g < 0)
        return 0;
    const auto& items = m_groups[size_t(g)].items;
    if (index < 0 || size_t(index) >= items.size())
        return 0;
    return items[size_t(index)].bit;
}

bool CAddrGroupTable::IsAddressInTable(int address, bool words) const
{
    const size_t a = size_t(std::uint32_t(address) & 0xFFFFu);
    const Index& idx = Idx();
    return words ? idx.wordAddrs.test(a) : idx.bitAddrs.test(a);
}

int CAddrGroupTable::GetGroupCoilFlag(const std::string& group) const
{
    const int g = FindGroupIndex(group);
    return g < 0 ? -1 : m_groups[size_t(g)].hasCoilCmds;
}

int CAddrGroupTable::FindGroupIndex(const std::string& group) const
{
    const Index& idx = Idx();
    auto g = idx.groupByName.find(group);
    return g == idx.groupByName.end() ? -1 : g->second;
}
