/*
 * Reads the typed station into the field and lets StationAccepted decide; a refusal restores the
 * old number, so the field ends with an accepted or its former value.
 */
#include "pages/StationEdit.h"

#include "model/BindingRules.h"
#include "widgets/CTemplateDialog.h"
#include "widgets/MessageBox.h"
#include "res/StringTable.h"

namespace {
}

bool TakeStation(CTemplateDialog& dlg, int& field, bool zeroAllowed)
{
    const int previous = field;
    if (!dlg.UpdateData(true)) {
        field = previous;
        dlg.UpdateData(false);
        return false;
    }
    const bool taken = StationAccepted(field, zeroAllowed);
    if (!taken) {
        field = previous;
        ShowMessage(kMsgStation);
    }
    dlg.UpdateData(false);
    return taken;
}
