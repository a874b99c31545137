#pragma once
// Bringing every element's binding back in line with the address table.
class CKelmTextDoc;

// m_bDeviceChanged 1 (another device): every binding is reset to the start of the new
// table and completed as the address pickers complete an empty binding. 0 (the same
// device's table was edited): bindings stay; the pages only relist their groups.
void RebindElementAddresses(CKelmTextDoc& doc);
