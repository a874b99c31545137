/*
 * Answers lookups by name and by address over the device groups, with indexes built on first need.
 * Each change made here drops both indexes, and the next lookup rebuilds what it uses. The indexes
 * store positions, not pointers, so they are valid only for the groups they were built from.
 * Lookups are const yet fill these caches, so even concurrent reads need outside locking.
 */
#include "model/CAddrGroupTable.h"

#include <functional>
#include <string_view>

namespace {

std::uint64_t AddrBitKey(int address, int bit)
{
    // Going through uint32 keeps a negative value from spreading its sign into the other half.
    // Address 2 with bit 3 gives 0x0000000200000003.
    return (std::uint64_t(std::uint32_t(address)) << 32) | std::uint32_t(bit);
}

size_t AddrBitHash(std::uint64_t k)
{
    // The mask keeps only low hash bits, while the address sits in the high half of the key.
    // Without this mixing, elements that share a bit number would all start probing at the same
    // slot.
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return size_t(k);
}

size_t NameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

CAddrGroupTable& CAddrGroupTable::operator=(const CAddrGroupTable& o)
{
    // Self-assignment changes nothing, so it keeps the indexes. Otherwise only the groups are
    // copied, and this table builds indexes of its own.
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

void CAddrGroupTable::Slots::Reserve(size_t n)
{
    // Ten items need at least 20 slots and get 32. The power of two lets the mask stand in for a
    // modulo, and the half left empty keeps probe chains short.
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    items.assign(size, -1);
    mask = size - 1;
}

template <class Same>
size_t CAddrGroupTable::Slots::Find(size_t hash, Same same) const
{
    // Linear probing that wraps at the end. It has no other exit, so it relies on Reserve leaving
    // at least one slot empty.
    for (size_t i = hash & mask;; i = (i + 1) & mask)
        if (items[i] < 0 || same(items[i]))
            return i;
}

const CAddrGroupTable::Index& CAddrGroupTable::Idx() const
{
    if (m_index)
        return *m_index;
    // Built aside and stored only when complete, so an exception on the way leaves no half-filled
    // index behind.
    auto idx = std::make_unique<Index>();
    idx->itemByAddrBit.resize(m_groups.size());
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const AddrGroup& grp = m_groups[g];
        idx->groupByName.emplace(grp.name, int(g));  // keeps the first of a name
        const auto& items = grp.items;
        AddrSlots& byAddr = idx->itemByAddrBit[g];
        if (!items.empty()) {
            byAddr.first = items[0].address;
            // The first two addresses propose the step and the loop checks it against the rest.
            // Addresses 100, 102, 104 keep step 2; 100, 102, 103 fall to 0 and use slots, as do
            // bit groups that repeat an address.
            byAddr.step = items.size() > 1 ? items[1].address - byAddr.first : 1;
            for (size_t i = 0; i < items.size() && byAddr.step > 0; ++i)
                if (items[i].address != byAddr.first + (long long)i * byAddr.step)
                    byAddr.step = 0;
        }
        if (byAddr.step <= 0)
            byAddr.Reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const AddrItem& it = items[i];
            if (byAddr.step <= 0) {
                int& slot = byAddr.items[byAddr.Find(AddrBitHash(AddrBitKey(it.address, it.bit)), [&](int j) {
                    return items[size_t(j)].address == it.address && items[size_t(j)].bit == it.bit;
                })];
                // A slot already taken means an earlier item has the same address and bit, and
                // that one stays.
                if (slot < 0)
                    slot = int(i);
            }
            // The sets cover 16-bit addresses only, so others are left out here though they can
            // still be found through their group. Widths from 1 to 15 enter neither set.
            if (it.address >= 0 && it.address <= 0xFFFF) {
                if (grp.width > 15)
                    idx->wordAddrs.set(size_t(it.address));
                else if (grp.width == 0)
                    idx->bitAddrs.set(size_t(it.address));
            }
        }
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
        Slots& byName = (*names)[g];
        // Needed even for a group without items, since Find reads a slot before anything else.
        byName.Reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string& name = items[i].name;
            int& slot = byName.items[byName.Find(NameHash(name), [&](int j) { return items[size_t(j)].name == name; })];
            if (slot < 0)
                slot = int(i);
        }
    }
    m_names = std::move(names);
    return *m_names;
}

const AddrItem* CAddrGroupTable::FindItem(const std::string& group, const std::string& element,
                                          const BoundAddress& at) const
{
    const Index& idx = Idx();
    auto g = idx.groupByName.find(group);
    if (g == idx.groupByName.end())
        return nullptr;
    const auto& items = m_groups[size_t(g->second)].items;
    // The position is tried first and counts only if the name there matches. With two elements "X"
    // at 10 and 20, asking at 20 gives the second. A hit also spares building the name index. The
    // pointer returned lies in m_groups and must not outlive a change of the table.
    if (at.address >= 0) {
        const int i = ItemAt(size_t(g->second), at.address, at.bit);
        if (i >= 0 && items[size_t(i)].name == element)
            return &items[size_t(i)];
    }
    const Slots& byName = Names()[size_t(g->second)];
    const int i = byName.items[byName.Find(NameHash(element), [&](int j) { return items[size_t(j)].name == element; })];
    return i < 0 ? nullptr : &items[size_t(i)];
}

int CAddrGroupTable::GetElementAddress(const std::string& group, const std::string& element, const BoundAddress& at) const
{
    const AddrItem* it = FindItem(group, element, at);
    return it ? it->address : -1;
}

int CAddrGroupTable::GetElementBit(const std::string& group, const std::string& element, const BoundAddress& at) const
{
    const AddrItem* it = FindItem(group, element, at);
    // A missing element gives 0, which is also a real bit; GetElementAddress tells the two apart
    // with its -1.
    return it ? it->bit : 0;
}

int CAddrGroupTable::FindElementIndex(const std::string& group, const std::string& element, const BoundAddress& at) const
{
    const AddrItem* it = FindItem(group, element, at);
    if (!it)
        return -1;
    // The group lookup cannot fail here, as FindItem has just found the item in that same group.
    return int(it - m_groups[size_t(FindGroupIndex(group))].items.data());
}

int CAddrGroupTable::ItemAt(size_t g, int address, int bit) const
{
    const AddrGroup& grp = m_groups[g];
    const AddrSlots& byAddr = Idx().itemByAddrBit[g];
    if (byAddr.step > 0) {
        // With first 100 and step 2, address 104 gives d = 4 and index 2, while 103 leaves a
        // remainder and is absent. Addresses are distinct in such a group, so one comparison of
        // the bit settles it.
        const long long d = address - byAddr.first;
        if (d >= 0 && d % byAddr.step == 0 && d / byAddr.step < (long long)grp.items.size()
            && grp.items[size_t(d / byAddr.step)].bit == bit)
            return int(d / byAddr.step);
        return -1;
    }
    if (grp.items.empty())
        return -1;
    // An empty slot holds -1, which serves directly as the answer for not found.
    return byAddr.items[byAddr.Find(AddrBitHash(AddrBitKey(address, bit)), [&](int j) {
        return grp.items[size_t(j)].address == address && grp.items[size_t(j)].bit == bit;
    })];
}

std::string CAddrGroupTable::GetElementName(int address, int groupIndex, int bit, int mode) const
{
    if (groupIndex < 0 || size_t(groupIndex) >= m_groups.size())
        return {};
    const int i = ItemAt(size_t(groupIndex), address, bit);
    if (i < 0)
        return {};
    const AddrGroup& g = m_groups[size_t(groupIndex)];
    return mode == 1 ? g.items[size_t(i)].name : g.name;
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
    // Only the low 16 bits are looked up, which keeps the index inside the bitset: 65541 is tested
    // as 5.
    const size_t a = size_t(std::uint32_t(address) & 0xFFFFu);
    const Index& idx = Idx();
    return words ? idx.wordAddrs.test(a) : idx.bitAddrs.test(a);
}

int CAddrGroupTable::GetGroupCoilFlag(const std::string& group) const
{
    const int g = FindGroupIndex(group);
    // The -1 keeps an absent group apart from one whose flag is 0.
    return g < 0 ? -1 : m_groups[size_t(g)].hasCoilCmds;
}

const AddrGroup* CAddrGroupTable::FirstGroupOfWidth(int width) const
{
    for (const AddrGroup& g : m_groups)
        if (g.width == width)
            return &g;
    return nullptr;
}

int CAddrGroupTable::FindGroupIndex(const std::string& group) const
{
    const Index& idx = Idx();
    auto g = idx.groupByName.find(group);
    return g == idx.groupByName.end() ? -1 : g->second;
}
