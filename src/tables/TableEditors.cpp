#include "tables/TableEditors.h"

#include "model/CKelmTextDoc.h"
#include "model/ProjectFile.h"

void ConfirmWorkingCopy(CKelmTextDoc& doc, bool changed, bool inProjectFile, const std::function<void()>& apply)
{
    if (!changed)
        return;
    if (!inProjectFile) {
        apply();
        doc.SetProjModified();
        return;
    }
    // Compared without the save's clean-up: an OK frees no emptied static text of the screen.
    const std::string before = ProjectFileBytes(doc, 0, 1, false);
    apply();
    const std::string after = ProjectFileBytes(doc, 0, 1, false);
    // A project that does not fit the format has no bytes to compare: it counts as changed.
    if (before.empty() || after.empty() || before != after)
        doc.SetProjModified();
}
