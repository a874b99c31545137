#pragma once
// Bringing every element's binding back in line with the address table.
class CKelmTextDoc;

// m_bDeviceChanged 1 (another device): every binding is reset to the start of the new
// table and completed as the address pickers complete an empty binding. 0 (the same
// device's table was edited): bindings stay. Either way every bound element is reported
// changed, and then the address table.
void RebindElementAddresses(CKelmTextDoc& doc);
