/*
 * Switches the binding frame's control groups on or off from the flags that ControlsOf gives for a
 * key function, then sets the frame's title.
 */
#include "pages/KeyFunctionControls.h"

#include "res/StringTable.h"
#include "widgets/CTemplateDialog.h"

namespace keyfunctionui {

namespace {
constexpr int kFrame = 1042, kFormat = 1092;
constexpr int kStationIds[] = {1048, 1002, 1011};
constexpr int kBindingIds[] = {1047, 1088, 1062, 1089, 1063, 1211};
constexpr int kTargetIds[] = {1043, 1003, 1037};
constexpr int kParameterIds[] = {1046, 1000, 1012};
constexpr int kCountIds[] = {1176, 1070, 1076};
constexpr int kStepIds[] = {1203, 1204, 1205, 1206, 1208, 1005, 1031};
}  // namespace

// The controls of a group share one flag, so a new control needs only its number in the right
// list. The frame itself is never hidden. Calling this again with another function sets every
// group anew.
void ShowFunctionControls(CTemplateDialog& dlg, KeyFunction f)
{
    const KeyFunctionControls& c = ControlsOf(f);
    auto show = [&dlg](const auto& ids, bool on) {
        for (int id : ids)
            dlg.ShowDlgItem(id, on);
    };
    show(kStationIds, c.station);
    show(kBindingIds, c.binding);
    show(kCoilRadios, c.coilActions);
    show(kTargetIds, c.target);
    show(kParameterIds, c.parameter);
    dlg.ShowDlgItem(kFormat, c.format);
    show(kCountIds, c.registerCount);
    show(kStepIds, c.stepAndLimit);
    dlg.SetDlgItemText(kFrame, LoadStr(c.title));
}

}  // namespace keyfunctionui
