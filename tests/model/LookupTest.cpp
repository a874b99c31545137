#include "model/CAddrGroupTable.h"
#include "common/DocFields.h"
#include "model/CKelmTextDoc.h"

#include <gtest/gtest.h>

namespace {

AddrGroup Group(const std::string& name, int width, int coil, std::vector<AddrItem> items)
{
    AddrGroup g;
    g.name = name;
    g.width = width;
    g.hasCoilCmds = coil;
    g.items = std::move(items);
    return g;
}

}  // namespace

TEST(Lookups, EmptyTable)
{
    CAddrGroupTable t;
    EXPECT_EQ(t.GetElementAddress("X", "a"), -1);
    EXPECT_EQ(t.GetGroupCoilFlag("X"), -1);
    EXPECT_EQ(t.FindGroupIndex("X"), -1);
    EXPECT_EQ(t.GetElementBit("X", "a"), 0);
    EXPECT_EQ(t.GetElementBitAt("X", 0), 0);
    EXPECT_EQ(t.GetElementName(0, 0, 0, 1), "");
    EXPECT_FALSE(t.IsAddressInTable(0, true));
    EXPECT_FALSE(t.IsAddressInTable(0, false));
}

TEST(Lookups, FoundAndAbsent)
{
    CAddrGroupTable t(std::vector<AddrGroup>{
        Group("X1", 0, 0, {{"X0", 0x10, 3}, {"X1", 0x10, 4}, {"X0", 0x20, 5}}),
        Group("D", 16, 1, {{"D5", 5, 0}}),
        Group("X1", 0, 1, {{"only2", 7, 0}}),  // a second group of the same name
        Group("L", 32, 1, {{"L0", 0x30, 0}}),
        Group("", 0, 1, {{"", 0x40, 0}}),
    });
    EXPECT_EQ(t.GetElementAddress("X1", "X1"), 0x10);
    EXPECT_EQ(t.GetElementBit("X1", "X1"), 4);
    EXPECT_EQ(t.GetElementBit("X1", "X0"), 3);  // first of a name
    EXPECT_EQ(t.GetElementAddress("X1", "only2"), -1);  // only in the later group
    EXPECT_EQ(t.GetElementBit("X1", "only2"), 0);
    EXPECT_EQ(t.GetElementAddress("x1", "X1"), -1);  // case-sensitive
    EXPECT_EQ(t.GetElementAddress("D", "D6"), -1);
    EXPECT_EQ(t.GetElementAddress("", ""), 0x40);  // empty matches only empty
    EXPECT_EQ(t.FindGroupIndex("X1"), 0);
    EXPECT_EQ(t.FindGroupIndex("L"), 3);
    EXPECT_EQ(t.FindGroupIndex("x1"), -1);
    EXPECT_EQ(t.GetGroupCoilFlag("X1"), 0);
    EXPECT_EQ(t.GetGroupCoilFlag("D"), 1);
    EXPECT_EQ(t.GetGroupCoilFlag("Q"), -1);

    EXPECT_EQ(t.GetElementName(0x10, 0, 4, 1), "X1");
    EXPECT_EQ(t.GetElementName(0x10, 0, 4, 0), "X1");  // group name
    EXPECT_EQ(t.GetElementName(0x10, 0, 9, 1), "");    // bit must match too
    EXPECT_EQ(t.GetElementName(0x99, 0, 0, 0), "");    // no such element: no group name
    EXPECT_EQ(t.GetElementName(5, 1, 0, 0), "D");
    EXPECT_EQ(t.GetElementName(5, -1, 0, 1), "");
    EXPECT_EQ(t.GetElementName(5, 5, 0, 1), "");  // index equal to the count

    EXPECT_EQ(t.GetElementBitAt("X1", 2), 5);
    EXPECT_EQ(t.GetElementBitAt("X1", 3), 0);  // past the group's end
    EXPECT_EQ(t.GetElementBitAt("X1", -1), 0);

    EXPECT_TRUE(t.IsAddressInTable(0x10005, true));  // low 16 bits
    EXPECT_TRUE(t.IsAddressInTable(0x30, true));     // 32-bit group counts as words
    EXPECT_FALSE(t.IsAddressInTable(0x10, true));    // bit group is no word group
    EXPECT_TRUE(t.IsAddressInTable(0x10, false));
    EXPECT_FALSE(t.IsAddressInTable(5, false));
    EXPECT_TRUE(t.IsAddressInTable(5, 0, 1));  // the three-argument form
    EXPECT_TRUE(t.IsAddressInTable(0x40, 0, 0));

    // Out of address order, with an (address, bit) and a name twice: the first item wins.
    const CAddrGroupTable w(std::vector<AddrGroup>{Group("W", 16, 1, {{"W9", 9, 0}, {"W2", 2, 0}, {"W2b", 2, 0}, {"W9", 4, 0}})});
    EXPECT_EQ(w.GetElementName(2, 0, 0, 1), "W2");
    EXPECT_EQ(w.GetElementName(4, 0, 0, 1), "W9");
    EXPECT_EQ(w.GetElementName(3, 0, 0, 1), "");
    EXPECT_EQ(w.GetElementAddress("W", "W9"), 9);
    EXPECT_EQ(w.GetElementAddress("W", "W2b"), 2);

    // A run of addresses by a step: only its own addresses, with their bits.
    const CAddrGroupTable r(std::vector<AddrGroup>{Group("S", 0, 0, {{"S0", 10, 0}, {"S1", 12, 0}, {"S2", 14, 0}})});
    EXPECT_EQ(r.GetElementName(12, 0, 0, 1), "S1");
    EXPECT_EQ(r.GetElementName(14, 0, 0, 1), "S2");
    for (const auto& [address, bit] : std::vector<std::pair<int, int>>{{13, 0}, {16, 0}, {8, 0}, {10, 1}, {-2, 0}})
        EXPECT_EQ(r.GetElementName(address, 0, bit, 1), "") << address << "." << bit;
}

TEST(Lookups, EveryChangePathDropsTheIndex)
{
    CAddrGroupTable t;
    EXPECT_EQ(t.FindGroupIndex("A"), -1);
    t.push_back(Group("A", 16, 1, {{"a", 1, 0}}));
    EXPECT_EQ(t.FindGroupIndex("A"), 0);
    t.Edit()[0].items.push_back({"b", 2, 0});
    EXPECT_EQ(t.GetElementAddress("A", "b"), 2);
    t.Edit()[0].name = "B";
    EXPECT_EQ(t.FindGroupIndex("A"), -1);
    EXPECT_TRUE(t.IsAddressInTable(2, true));
    t = std::vector<AddrGroup>{Group("C", 0, 0, {{"c", 3, 1}})};
    EXPECT_EQ(t.FindGroupIndex("B"), -1);
    EXPECT_FALSE(t.IsAddressInTable(2, true));
    EXPECT_EQ(t.GetElementName(3, 0, 1, 1), "c");
    CAddrGroupTable copy;
    EXPECT_EQ(copy.FindGroupIndex("C"), -1);
    copy = t;
    EXPECT_EQ(copy.FindGroupIndex("C"), 0);
    t.clear();
    EXPECT_EQ(t.FindGroupIndex("C"), -1);
    EXPECT_EQ(copy.FindGroupIndex("C"), 0);

    // The document's table and its forwarding lookups share the same index rules.
    CKelmTextDoc doc;
    Fields(doc).m_addrGroups = copy;
    EXPECT_EQ(doc.GetElementBit("C", "c"), 1);
    doc.DeviceDialogs().editAddrGroups = Fields(doc).m_addrGroups;  // the editor's working copy is a plain vector
    EXPECT_EQ(doc.DeviceDialogs().editAddrGroups.size(), 1u);
    Fields(doc).m_addrGroups.Edit().clear();
    EXPECT_EQ(doc.GetElementBit("C", "c"), 0);
    Fields(doc).m_addrGroups = std::move(copy);
    EXPECT_EQ(doc.GetElementBit("C", "c"), 1);
}

TEST(Lookups, LargeGroupAnswersByIndex)
{
    AddrGroup g = Group("D", 16, 1, {});
    for (int i = 0; i < 65536; ++i)
        g.items.push_back({"D" + std::to_string(i), i, 0});
    CAddrGroupTable t(std::vector<AddrGroup>{Group("M", 0, 1, {{"M0", 0, 0}}), g});
    // Many queries on the last element: a scan per call would take ages here.
    for (int k = 0; k < 20000; ++k) {
        ASSERT_EQ(t.GetElementAddress("D", "D65535"), 65535);
        ASSERT_EQ(t.GetElementName(65535, 1, 0, 1), "D65535");
        ASSERT_TRUE(t.IsAddressInTable(65535, true));
    }
    EXPECT_EQ(t.GetElementAddress("D", "D65536"), -1);
}
