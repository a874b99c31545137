#pragma once
// The alarm list's rules over the address table: the address run that a segment's alarms are
// bound to, and the one path that fits the segments to the table and compiles them into the
// alarm blocks of the download. The project reader and the alarm list's OK both go through it.
#include "model/Records.h"

#include <cstddef>
#include <string>
#include <vector>

class CAddrGroupTable;
struct ProjectContent;

namespace AlarmList {
inline constexpr size_t kNewSegments = 8;   // a new alarm list
inline constexpr size_t kMaxSegments = 8;   // what a project file may hold
inline constexpr size_t kMaxAlarms = 32;    // per segment
inline constexpr size_t kMaxRows = kMaxAlarms + 1;  // with the input row
inline constexpr size_t kTextBytes = 24;
inline constexpr int kMaxStation = 255;
}  // namespace AlarmList

// Whether element `b` follows element `a` in `group`: the next address in a group with coil
// commands, the next bit (bit 15 followed by bit 0 of the next address) in any other.
bool AlarmFollows(const AddrGroup& group, const AddrItem& a, const AddrItem& b);
// Whether elements first .. first + count - 1 of `group` exist and form one address run.
bool IsAlarmRun(const AddrGroup& group, size_t first, size_t count);

// The bit group (width 0) named `name`, null when the table has none of that name (the first
// group of a name wins).
const AddrGroup* FindAlarmGroup(const CAddrGroupTable& table, const std::string& name);
// The value of a decimal text of digits only; -1 for any other text or one above `max`.
int AlarmNumber(const std::string& text, int max);

// Makes a segment one that the alarm list can show and the download can compile: station
// "1".."255" (else "1"), port "0" or "1" (else "0"), the input row last and empty. Its alarms
// stay only while its group is a bit group of the table and its start element exists; then at
// most 32 of them, none past the end of the group, each named after its element and its text
// cut to 24 bytes. A segment that loses its alarms starts at element "0".
void FitAlarmSegment(AlarmSegment& segment, const CAddrGroupTable& table);

// Fits every segment of the project to its address table and rebuilds m_alarmBlocks: one
// block per segment that has alarms, in segment order, so that the i-th block belongs to the
// i-th segment with alarms.
void BuildAlarmBlocks(ProjectContent& project);
