#pragma once
// Bringing every element's binding back in line with the address table.
class CKelmTextDoc;

enum class BindingReset {
    Keep,         // the same device's table was edited: bindings stay
    ToNewDevice,  // another device: every binding starts again in the new table
};

// ToNewDevice: every binding is reset to the start of the new table and completed as the
// address pickers complete an empty binding. Either way every bound element is reported
// changed, and then the address table (with whether the device changed).
void RebindElementAddresses(CKelmTextDoc& doc, BindingReset rule);
