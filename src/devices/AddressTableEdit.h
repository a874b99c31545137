#pragma once
// The rules of editing an address table: how its cells show and read elements, which names
// and addresses the device file can carry, the creation of numbered elements and the
// deletion of selected rows.
#include "model/Records.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace AddressTableEdit {

// Bit groups without coil commands address a bit of a word: "address.bit".
inline bool ShowsBit(const AddrGroup& g) { return g.width == 0 && g.hasCoilCmds == 0; }

// Text of an element's address cell: upper-case hexadecimal, "%X.%X" with the bit where the
// group shows it.
QString AddressText(const AddrGroup& g, const AddrItem& item);
// An address cell's text: with a ".", the hexadecimal address before it and the bit after it;
// else the whole text is the address and the bit 0. The empty text is address 0.
void ParseAddress(std::string_view text, int& address, int& bit);

// GBK bytes of a name as the table keeps it; ASCII names skip the codec.
std::string NameBytes(const QString& text);
QString NameText(const std::string& bytes);

// A name the device file writes and reads back as it stands: no ";", no line break or NUL,
// characters GBK holds, and (trimmed, as the reader trims) not beginning like a line of the
// file's own: "[ADDRESS]", "LIST:", "END:" or a header key. Element names take no "=" either.
bool IsStorableElementName(const QString& text);
bool IsStorableGroupName(const QString& text);

// The address cell's filter while typing (upper-cases the text; false refuses it): with coil
// commands up to four hexadecimal digits; without them up to four digits, a "." and one digit
// (the bit), never a leading ".".
bool AcceptAddressText(QString& text, bool coilCmds);

// Rows of a group for a grid of three columns: number, name, address.
std::vector<std::vector<QString>> GroupRows(const AddrGroup& g);

// A batch of new elements (the new-element dialog's result).
struct NewElements {
    std::string name;         // trimmed by the creation
    std::string address;      // "A" or, in a bit group without coil commands, "A.B"
    std::string startNumber;  // empty: the name as it stands
    int radix = 1;            // of the start number and the created numbers: 0 octal, 1 decimal, 2 hex
    int count = 1;
    int step = 1;
    unsigned insertPos = 0;   // elements of the group that stay before the new ones
};
// The value of a start number in its radix (empty: 0); -1 when it holds a foreign digit.
long long StartNumberValue(const std::string& text, int radix);
// `value` written in the radix, hexadecimal in upper case.
std::string NumberText(long long value, int radix);
// Creates the elements in group `g`. A name the group already holds asks `replace` (with the
// name); on true its first element of that name takes the new address and bit. Elements
// whose address would pass 0xFFFF are skipped.
void CreateElements(AddrGroup& g, const NewElements& request, const std::function<bool(const std::string&)>& replace);

// Removes the elements shown in `rows` (rows past the elements are blank rows and ignored;
// repeats count once) in one pass. Returns how many were removed.
size_t DeleteRows(AddrGroup& g, const std::vector<int>& rows);

}  // namespace AddressTableEdit
