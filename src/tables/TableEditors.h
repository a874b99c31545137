#pragma once
// What the table editors share beyond their element combos: how an OK gives a working copy
// back to the document, and letting go of the dialog's own controls before it is torn down.
#include <functional>

class CKelmTextDoc;
class QObject;

// An OK with a working copy: when `changed` (the copy differs from what the document holds),
// `apply` puts it into the document. The project is marked modified when a save would now
// write other bytes; a table the project file does not hold (`inProjectFile` false: register
// copies, presets) counts as changed bytes.
void ConfirmWorkingCopy(CKelmTextDoc& doc, bool changed, bool inProjectFile, const std::function<void()>& apply);

// No notification of the dialog's controls reaches `dialog` any more: called first in the
// destructor, so that a list closing or an edit losing the focus while the controls are
// destroyed runs no handler on the half-destroyed dialog.
void DetachControls(QObject* dialog);
