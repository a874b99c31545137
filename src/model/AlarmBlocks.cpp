#include "model/AlarmBlocks.h"

#include "model/CAddrGroupTable.h"
#include "model/Converters.h"
#include "model/ProjectContent.h"

#include <algorithm>

bool AlarmFollows(const AddrGroup& group, const AddrItem& a, const AddrItem& b)
{
    if (group.hasCoilCmds == 1)
        return b.address == a.address + 1;
    return b.address * 16 + b.bit == a.address * 16 + a.bit + 1;
}

bool IsAlarmRun(const AddrGroup& group, size_t first, size_t count)
{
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
        if (value > max)
            return -1;
    }
    return int(value);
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
    seg.entries.back() = AlarmEntry{};

    const AddrGroup* group = FindAlarmGroup(table, seg.groupName);
    const int start = AlarmNumber(seg.startIndex, 0x7FFFFFFF);
    size_t alarms = seg.entries.size() - 1;
    if (!group || start < 0 || size_t(start) >= group->items.size()) {
        alarms = 0;
        seg.startIndex = kZero;
    } else {
        alarms = std::min({alarms, AlarmList::kMaxAlarms, group->items.size() - size_t(start)});
        seg.startIndex = std::to_string(start);
    }
    seg.entries.erase(seg.entries.begin() + std::ptrdiff_t(alarms), seg.entries.end() - 1);
    for (size_t i = 0; i < alarms; ++i) {
        AlarmEntry& e = seg.entries[i];
        e.elementName = group->items[size_t(start) + i].name;
        e.text = CutGbk(e.text, AlarmList::kTextBytes);
    }
}

void BuildAlarmBlocks(ProjectContent& doc)
{
    doc.m_alarmBlocks.clear();
    for (AlarmSegment& seg : doc.m_alarmSegments) {
        FitAlarmSegment(seg, doc.m_addrGroups);
        if (seg.entries.size() < 2)
            continue;
        // A fitted segment with alarms has its bit group and its start element.
        const AddrGroup& group = *FindAlarmGroup(doc.m_addrGroups, seg.groupName);
        const AddrItem& first = group.items[size_t(AtoiText(seg.startIndex))];
        AlarmBlock block;
        block.startAddress = first.address;
        block.station = AtoiText(seg.station);
        block.port = AtoiText(seg.port);
        block.alarmCount = int(seg.entries.size()) - 1;
        block.hasCoilCmds = group.hasCoilCmds;
        if (!group.hasCoilCmds)
            block.startBit = first.bit;
        block.groupIndex = doc.m_addrGroups.FindGroupIndex(seg.groupName);
        for (int k = 0; k < block.alarmCount; ++k)
            block.texts[size_t(k)] = seg.entries[size_t(k)].text;
        doc.m_alarmBlocks.push_back(std::move(block));
    }
}
