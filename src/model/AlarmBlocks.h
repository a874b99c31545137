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

// A segment's start index while its first alarm's element is not in its group: such a
// segment keeps its alarms on startAddress and gives no alarm block (nor does the download
// count it, its index lying in no group).
inline constexpr const char* kAlarmNoStart = "-1";

// Notes the address and bit of the element at the segment's start index as its start, when it
// has alarms and that element exists; an unresolved start keeps what it had.
void NoteAlarmStart(AlarmSegment& segment, const CAddrGroupTable& table);
// After an edit of the table: the segment's start index becomes that of the element at its
// start address and bit in its group (kAlarmNoStart when none is), and its alarms take the
// names of the elements from there. Only segments with alarms and a start address move.
void FollowAlarmStart(AlarmSegment& segment, const CAddrGroupTable& table);

// Makes a segment one that the alarm list can show and the download can compile: station
// "1".."255" (else "1"), port "0" or "1" (else "0"), the input row last and empty, at most 32
// alarms with texts cut to 24 bytes. With its start element in a bit group of the table, the
// alarms are named after the elements from there (one past the end of the group stays, with
// no name) and the start is noted (NoteAlarmStart). Without it the alarms stay, on their start address, when
// the segment has one; otherwise it loses them and starts at element "0".
void FitAlarmSegment(AlarmSegment& segment, const CAddrGroupTable& table);

// Where the first alarm's element lies: the noted start, or the element at the start index;
// false when the segment has no alarms or neither is known.
bool AlarmStart(const AlarmSegment& segment, const CAddrGroupTable& table, int& address, int& bit);

// Whether the segment's alarms, from its start element on, run past the end of its group (an
// element put back by appending it can leave a segment so). Such a segment gives no alarm block,
// and the download refuses it with the alarm list's 61289.
bool AlarmsPastGroupEnd(const AlarmSegment& segment, const CAddrGroupTable& table);

// Whether two alarm lists would be saved alike (the input rows' texts are not saved).
bool SameAlarmSegments(const std::vector<AlarmSegment>& a, const std::vector<AlarmSegment>& b);

// Fits every segment of the project to its address table and rebuilds m_alarmBlocks: one
// block per segment that has alarms on a start element of the table and inside its group, in
// segment order, so that the i-th block belongs to the i-th such segment.
void BuildAlarmBlocks(ProjectContent& project);
// The project's address table was edited: every segment follows its start element
// (FollowAlarmStart), and the blocks are built again.
void FollowAddressTable(ProjectContent& project);
