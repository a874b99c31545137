#pragma once
// The model half of the copy-screen command (32783).
#include "model/CElement.h"

#include <vector>

class CKelmTextDoc;

// A deep copy of an element list: new objects of the same kinds with the properties each
// kind copies; pairs of an unknown kind are skipped.
std::vector<ElementRef> CloneElementList(const std::vector<ElementRef>& source);

// 256 screens: neither a new screen nor a copy into a new number fits (61388).
bool IsProjectFull(const CKelmTextDoc& doc);

enum class CopyScreenResult { Copied, Replaced, SameScreen, Declined, Full, TooManyElements };
// The copy itself, after the copy-screen dialog's OK with `target` (1..ScreenRecord::kMaxNumber): writes the
// working list back, then copies the current screen into `target`, asking before it replaces
// a screen, and makes `target` current. A screen with more elements than the file keeps for
// one is not copied (61420).
CopyScreenResult CopyScreenTo(CKelmTextDoc& doc, int target);
