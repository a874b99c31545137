#pragma once
// How an OK of a table editor gives its working copy back to the document.
#include <functional>

class CKelmTextDoc;

// An OK with a working copy: when `changed` (the copy differs from what the document holds),
// `apply` puts it into the document. The project is marked modified when a save would now
// write other bytes; a table the project file does not hold (`inProjectFile` false: register
// copies, presets) counts as changed bytes.
void ConfirmWorkingCopy(CKelmTextDoc& doc, bool changed, bool inProjectFile, const std::function<void()>& apply);
