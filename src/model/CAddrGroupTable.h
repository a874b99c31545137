#pragma once
// The device address table with the lookups over it. Reading is free; every change goes
// through a mutator (or Edit()), which drops the indexes so the next lookup rebuilds them.
#include "model/Records.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CAddrGroupTable {
public:
    using const_iterator = std::vector<AddrGroup>::const_iterator;

    CAddrGroupTable() = default;
    CAddrGroupTable(std::vector<AddrGroup> groups) : m_groups(std::move(groups)) {}
    CAddrGroupTable(const CAddrGroupTable& o) : m_groups(o.m_groups) {}
    CAddrGroupTable(CAddrGroupTable&&) noexcept = default;
    CAddrGroupTable& operator=(CAddrGroupTable&&) noexcept = default;
    CAddrGroupTable& operator=(const CAddrGroupTable& o);
    CAddrGroupTable& operator=(std::vector<AddrGroup> groups);

    // Read access, as a vector.
    const std::vector<AddrGroup>& Groups() const { return m_groups; }
    operator const std::vector<AddrGroup>&() const { return m_groups; }
    size_t size() const { return m_groups.size(); }
    bool empty() const { return m_groups.empty(); }
    const AddrGroup& operator[](size_t i) const { return m_groups[i]; }
    const AddrGroup& at(size_t i) const { return m_groups.at(i); }
    const_iterator begin() const { return m_groups.begin(); }
    const_iterator end() const { return m_groups.end(); }
    bool operator==(const std::vector<AddrGroup>& v) const { return m_groups == v; }

    // Changes.
    void clear();
    void push_back(AddrGroup g);
    // Mutable access; the reference may be used for changes until the next lookup.
    std::vector<AddrGroup>& Edit();

    // Lookups; names compare byte for byte, the first group of a name wins, and of the elements
    // of one name the one at `at` when there is one there, else the first.
    int GetElementAddress(const std::string& group, const std::string& element, const BoundAddress& at = {}) const;
    int GetElementBit(const std::string& group, const std::string& element, const BoundAddress& at = {}) const;
    // The element's index in its group; -1 when absent.
    int FindElementIndex(const std::string& group, const std::string& element, const BoundAddress& at = {}) const;
    // mode 1: element name; other modes: the group's name, when such an element exists.
    std::string GetElementName(int address, int groupIndex, int bit, int mode) const;
    // 0 when the group is absent or the index is outside it.
    int GetElementBitAt(const std::string& group, int index) const;
    bool IsAddressInTable(int address, bool words) const;
    bool IsAddressInTable(int address, int /*ignored*/, int words) const { return IsAddressInTable(address, words != 0); }
    int GetGroupCoilFlag(const std::string& group) const;
    int FindGroupIndex(const std::string& group) const;
    // The first group of a width (0, 16, 32); none when the table has no such group.
    const AddrGroup* FirstGroupOfWidth(int width) const;

private:
    // Open-addressing slots of item indexes (-1: empty), a power of two of at least twice the
    // items, so that a lookup costs the same on a table of 300 or of 65536 elements.
    struct Slots {
        std::vector<int> items;
        size_t mask = 0;
        void Reserve(size_t n);
        // After Reserve: the slot of the first item for which `same` holds, or the empty slot
        // where it goes.
        template <class Same>
        size_t Find(size_t hash, Same same) const;
    };
    // A group whose addresses run first, first + step, ... (step > 0, as numbered groups do)
    // is found by arithmetic, with no slots and one look at the table; others by their slots.
    struct AddrSlots : Slots {
        long long first = 0;
        long long step = 0;
    };
    // Built on first use. Reading a project needs only the groups and the addresses, so the
    // element names are indexed apart, when a name is first looked up.
    struct Index {
        std::unordered_map<std::string, int> groupByName;
        std::vector<AddrSlots> itemByAddrBit;  // per group; the first item of an (address, bit) wins
        std::bitset<65536> wordAddrs;
        std::bitset<65536> bitAddrs;
    };
    using NameIndex = std::vector<Slots>;  // per group; the first item of a name wins
    const Index& Idx() const;
    const NameIndex& Names() const;
    void Invalidate()
    {
        m_index.reset();
        m_names.reset();
    }
    const AddrItem* FindItem(const std::string& group, const std::string& element, const BoundAddress& at) const;
    // Index of the first item of group g at (address, bit); -1 when none is.
    int ItemAt(size_t g, int address, int bit) const;

    std::vector<AddrGroup> m_groups;
    mutable std::unique_ptr<Index> m_index;
    mutable std::unique_ptr<NameIndex> m_names;
};
