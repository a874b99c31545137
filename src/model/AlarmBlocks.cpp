/*
 * Keeps alarm segments in step with the address table and compiles them into alarm blocks. A
 * segment knows its start twice: as an index text into its group and as a noted address and bit.
 * After a table edit the address finds the new index; on fitting, the index refreshes the noted
 * address. The last entry of a segment is the input row, so fewer than two entries means no
 * alarms.
 */
#include "model/AlarmBlocks.h"

#include "model/CAddrGroupTable.h"
#include "model/Converters.h"
#include "model/ProjectContent.h"

#include <algorithm>

bool AlarmFollows(const AddrGroup& group, const AddrItem& a, const AddrItem& b)
{
    // Addresses and bits come from the device file as they stand: counted wide.
    using Wide = long long;
    // Coil groups step by address alone and ignore the bits. Otherwise address and bit form one
    // running number: address 5 bit 15 is 95, and address 6 bit 0 is 96, so the second follows.
    if (group.hasCoilCmds == 1)
        return Wide(b.address) == Wide(a.address) + 1;
    return Wide(b.address) * 16 + b.bit == Wide(a.address) * 16 + a.bit + 1;
}

bool IsAlarmRun(const AddrGroup& group, size_t first, size_t count)
{
    // Comparing count with the remainder avoids a sum that could wrap. A count of 0 passes even
    // with first at the end of the group, and a single element is a run by itself.
    if (first > group.items.size() || count > group.items.size() - first)
        return false;
    for (size_t i = first + 1; i < first + count; ++i)
        if (!AlarmFollows(group, group.items[i - 1], group.items[i]))
            return false;
    return true;
}

const AddrGroup* FindAlarmGroup(const CAddrGroupTable& table, const std::string& name)
{
    const int gi = table.FindGroupIndex(name);
    if (gi < 0)
        return nullptr;
    const AddrGroup& g = table[size_t(gi)];
    // The width is tested after the name lookup, so a first group of that name with another width
    // gives null even if a later one is a bit group.
    return g.width == 0 ? &g : nullptr;
}

int AlarmNumber(const std::string& text, int max)
{
    if (text.empty())
        return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        // Checking after each digit stops a long text before the value can overflow. Leading zeros
        // do no harm: "007" gives 7.
        if (value > max)
            return -1;
    }
    return int(value);
}

namespace {

// The start element of a segment by its start index; null when there is none.
const AddrItem* StartElement(const AlarmSegment& seg, const CAddrGroupTable& table, const AddrGroup** group, int* index)
{
    // The text "-1" of kAlarmNoStart is no digit string, so AlarmNumber returns -1 and a segment
    // without a start never resolves here.
    const AddrGroup* g = FindAlarmGroup(table, seg.groupName);
    const int start = AlarmNumber(seg.startIndex, 0x7FFFFFFF);
    if (!g || start < 0 || size_t(start) >= g->items.size())
        return nullptr;
    if (group)
        *group = g;
    if (index)
        *index = start;
    return &g->items[size_t(start)];
}

void NameAlarms(AlarmSegment& seg, const AddrGroup& group, size_t start)
{
    // Leaves out the input row. Alarms beyond the end of the group get an empty name instead of a
    // read past its items.
    for (size_t i = 0; i + 1 < seg.entries.size(); ++i)
        seg.entries[i].elementName = start + i < group.items.size() ? group.items[start + i].name : std::string();
}

}  // namespace

void NoteAlarmStart(AlarmSegment& seg, const CAddrGroupTable& table)
{
    if (seg.entries.size() < 2)
        return;
    if (const AddrItem* first = StartElement(seg, table, nullptr, nullptr)) {
        seg.startAddress = first->address;
        seg.startBit = first->bit;
    }
}

void FollowAlarmStart(AlarmSegment& seg, const CAddrGroupTable& table)
{
    if (seg.entries.size() < 2 || seg.startAddress < 0)
        return;
    // Set before the search, so that a missing group or a missing element both leave the segment
    // marked as having no start. The alarm names are then left as they were.
    seg.startIndex = kAlarmNoStart;
    const AddrGroup* group = FindAlarmGroup(table, seg.groupName);
    if (!group)
        return;
    for (size_t k = 0; k < group->items.size(); ++k) {
        const AddrItem& item = group->items[k];
        // Only the address and bit decide, so an element that was renamed or moved within the
        // group is still found, and its new name is taken over.
        if (item.address == seg.startAddress && item.bit == seg.startBit) {
            seg.startIndex = std::to_string(k);
            NameAlarms(seg, *group, k);
            return;
        }
    }
}

void FitAlarmSegment(AlarmSegment& seg, const CAddrGroupTable& table)
{
    static const std::string kOne = "1", kZero = "0";
    if (AlarmNumber(seg.station, AlarmList::kMaxStation) < 1)
        seg.station = kOne;
    if (seg.port != kOne)
        seg.port = kZero;
    if (seg.entries.empty())
        seg.entries.emplace_back();
    // Whatever stood in the last entry is dropped, because that place is the input row. A caller
    // must therefore have the row in place before fitting, or the last alarm is lost.
    seg.entries.back() = AlarmEntry{};

    size_t alarms = std::min(seg.entries.size() - 1, AlarmList::kMaxAlarms);
    const AddrGroup* group = nullptr;
    int start = 0;
    // Three cases: the start element exists, and its index is rewritten in plain form; it is
    // missing but an address is noted, and the alarms wait there; neither is known, and the alarms
    // go.
    if (StartElement(seg, table, &group, &start)) {
        seg.startIndex = std::to_string(start);
    } else if (alarms && seg.startAddress >= 0) {
        seg.startIndex = kAlarmNoStart;
    } else {
        alarms = 0;
        seg.startIndex = kZero;
    }
    // Removes the surplus between the kept alarms and the input row. With 40 entries, alarms is
    // 32, entries 32 to 38 go and 33 remain.
    seg.entries.erase(seg.entries.begin() + std::ptrdiff_t(alarms), seg.entries.end() - 1);
    for (size_t i = 0; i < alarms; ++i)
        seg.entries[i].text = CutGbk(seg.entries[i].text, AlarmList::kTextBytes);
    if (group)
        NameAlarms(seg, *group, size_t(start));
    // With no alarms left the noted start must go too, or alarms entered later would inherit an
    // old address. NoteAlarmStart then does nothing, as only the input row remains.
    if (alarms == 0) {
        seg.startAddress = -1;
        seg.startBit = 0;
    }
    NoteAlarmStart(seg, table);
}

bool AlarmStart(const AlarmSegment& seg, const CAddrGroupTable& table, int& address, int& bit)
{
    if (seg.entries.size() < 2)
        return false;
    // The noted address wins over the index, so the start is still known while its element is
    // missing from the table.
    if (seg.startAddress >= 0) {
        address = seg.startAddress;
        bit = seg.startBit;
        return true;
    }
    const AddrItem* first = StartElement(seg, table, nullptr, nullptr);
    if (!first)
        return false;
    address = first->address;
    bit = first->bit;
    return true;
}

bool AlarmsPastGroupEnd(const AlarmSegment& seg, const CAddrGroupTable& table)
{
    const AddrGroup* group = nullptr;
    int start = 0;
    if (seg.entries.size() < 2 || !StartElement(seg, table, &group, &start))
        return false;
    // Three alarms from start 5 fit a group of 8 exactly (5 + 3 = 8); from start 6 they run past
    // it.
    return size_t(start) + (seg.entries.size() - 1) > group->items.size();
}

bool SameAlarmSegments(const std::vector<AlarmSegment>& a, const std::vector<AlarmSegment>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const AlarmSegment& x = a[i];
        const AlarmSegment& y = b[i];
        if (x.station != y.station || x.port != y.port || x.groupName != y.groupName || x.startIndex != y.startIndex ||
            x.startAddress != y.startAddress || x.startBit != y.startBit || x.entries.size() != y.entries.size())
            return false;
        // Stops before the input row, whose content does not count as a difference.
        for (size_t k = 0; k + 1 < x.entries.size(); ++k)
            if (x.entries[k].elementName != y.entries[k].elementName || x.entries[k].text != y.entries[k].text)
                return false;
    }
    return true;
}

void BuildAlarmBlocks(ProjectContent& doc)
{
    doc.m_alarmBlocks.clear();
    for (AlarmSegment& seg : doc.m_alarmSegments) {
        // Fitting comes first: it caps the alarms at kMaxAlarms before the texts are copied by
        // index, and settles the start element that the next lines look up.
        FitAlarmSegment(seg, doc.m_addrGroups);
        const AddrGroup* group = nullptr;
        const AddrItem* first = StartElement(seg, doc.m_addrGroups, &group, nullptr);
        if (seg.entries.size() < 2 || !first || AlarmsPastGroupEnd(seg, doc.m_addrGroups))
            continue;
        AlarmBlock block;
        block.startAddress = first->address;
        block.station = AtoiText(seg.station);
        block.port = AtoiText(seg.port);
        block.alarmCount = int(seg.entries.size()) - 1;
        block.hasCoilCmds = group->hasCoilCmds;
        // A coil group addresses its alarms without bits, so the block keeps its default start
        // bit.
        if (!group->hasCoilCmds)
            block.startBit = first->bit;
        block.groupIndex = doc.m_addrGroups.FindGroupIndex(seg.groupName);
        for (int k = 0; k < block.alarmCount; ++k)
            block.texts[size_t(k)] = seg.entries[size_t(k)].text;
        doc.m_alarmBlocks.push_back(std::move(block));
    }
}

void FollowAddressTable(ProjectContent& doc)
{
    // All segments must follow before the blocks are built, because fitting notes the address
    // again from the index. If an element is inserted ahead of start 2, the right index is 3;
    // building first would note the address of the element now at 2 and shift the alarms.
    for (AlarmSegment& seg : doc.m_alarmSegments)
        FollowAlarmStart(seg, doc.m_addrGroups);
    BuildAlarmBlocks(doc);
}
