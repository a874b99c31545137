#pragma once
// The station edit (1002) of the function-key and register pages and the global-button editor.
class CTemplateDialog;

// After the edit changed: `field` takes the typed station when StationAccepted, else gets
// `field`'s previous value back with 61241 (also when the text cannot be read, silently). The
// controls are refreshed. Returns whether the typed station was taken.
bool TakeStation(CTemplateDialog& dlg, int& field, bool zeroAllowed);
