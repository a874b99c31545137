#pragma once
// What the function-key, lamp and register records share: the address block
// of a binding, the names rebuilt from it, and registering a read element.
#include "model/CElement.h"

#include <functional>
#include <string>

class CFile;
class CKelmTextDoc;

namespace elembind {

// The document the records look names up in and register read elements with
// (the main window's active document); null when there is none.
void SetDocument(CKelmTextDoc* doc);
CKelmTextDoc* Document();

// The project's address mode (the main frame's): 1 address table, 0 plain
// addresses. Every record writer and reader reads it anew.
void SetAddressMode(int mode);
int AddressMode();

// Sets document and address mode for one read or write pass, and puts the
// earlier ones back when it ends.
class RecordScope {
public:
    RecordScope(CKelmTextDoc* doc, int addressMode);
    ~RecordScope();
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;

private:
    CKelmTextDoc* m_prevDoc;
    int m_prevMode;
};

// Called by the function-key reader (address-table mode) with the key's width so
// that the function-key page fits its type and group lists; the page sets it.
void SetFuncKeyWidthHook(std::function<void(int)> hook);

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

// Runs the function-key width hook, when one is set.
void NotifyFuncKeyWidth(int width);

}  // namespace elembind
