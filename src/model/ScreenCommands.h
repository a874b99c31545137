#pragma once
// The screen commands of the document: new screen (32782) and copy screen (32783).
#include "model/CElement.h"

#include <vector>

class CKelmTextDoc;

// A deep copy of an element list: new objects of the same kinds with the properties each
// kind copies; pairs of an unknown kind are skipped.
std::vector<ElementRef> CloneElementList(const std::vector<ElementRef>& source);

// Enabling of both commands: the view has its canvas.
bool OnUpdateNewScreen(const CKelmTextDoc& doc);
bool OnUpdateCopyScreen(const CKelmTextDoc& doc);

// 61388 at 256 screens, else runs the new-screen dialog.
void OnNewScreen(CKelmTextDoc& doc);
// 61388 at 256 screens, else runs the copy-screen dialog and copies on OK.
void OnCopyScreen(CKelmTextDoc& doc);

enum class CopyScreenResult { Copied, Replaced, SameScreen, Declined, Full };
// The copy itself, after the dialog's OK with `target` (1..65535): writes the working list
// back, then copies the current screen into `target`, asking before it replaces a screen.
CopyScreenResult CopyScreenTo(CKelmTextDoc& doc, int target);
