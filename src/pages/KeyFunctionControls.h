#pragma once
// The controls of a key function that the function-key page (template 133) and the global-button
// editor (template 221) share, under the same numbers: the function and coil-action radios and
// the parts of the binding frame 1042 that each function shows.
#include "model/KeyFunction.h"

class CTemplateDialog;

namespace keyfunctionui {

// In radio order (RadioOf).
constexpr int kFunctionRadios[kKeyFunctionCount] = {1025, 1026, 1027, 1044, 1045};
constexpr int kCoilRadios[kCoilActionCount] = {1017, 1018, 1019, 1020, 1022};

// Shows the parts of the binding frame that `f` uses (ControlsOf), hides the others and titles
// the frame.
void ShowFunctionControls(CTemplateDialog& dlg, KeyFunction f);

}  // namespace keyfunctionui
