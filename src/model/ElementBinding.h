#pragma once
// What the function-key, lamp and register records share: the address block
// of a binding, the names rebuilt from it, and registering a read element.
#include "model/CElement.h"

#include <string>

class CFile;

namespace elembind {

// The project's address mode: 1 address table, 0 plain addresses.
int AddressMode();

// Address of a binding in address-table mode, as the record carries it.
struct AddressBlock {
    int address = -1;     // -1 when the group or element is absent
    int bit = 0;          // 0 in groups with coil commands
    int groupIndex = -1;  // -1 when the group is absent
};
AddressBlock Lookup(const std::string& group, const std::string& name);

// The address as its two record bytes, high first (-1 gives 0x00 0xFF).
inline std::uint8_t AddrHigh(int address) { return std::uint8_t(address / 256); }
inline std::uint8_t AddrLow(int address) { return std::uint8_t(address % 256); }

// Group name (mode 0) or element name (mode 1) of a binding read from a record.
std::string ElementName(int address, int groupIndex, int bit, int mode);

// Type text of a data width: 0 bit element, 16, anything else 32.
std::string TypeText(int width);

// Decimal value of a plain address text ("" and junk give 0).
int PlainAddress(const std::string& text);

// Appends the element to the working list and copies the list into screen nScreen.
// Throws std::out_of_range when nScreen is not a screen index (after appending).
void RegisterReadElement(int kind, CElement* element, int nScreen);

// Lets the function-key page fit its lists to a key just read (address-table mode).
void NotifyFuncKeyWidth(int width);

}  // namespace elembind
