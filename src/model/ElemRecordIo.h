#pragma once
// What the element records of texts, charts and pictures need of the project being
// written or read: the document, the address mode and the display depth of pictures.
// The project writer and reader hold an ElementRecordScope while they call the records.
#include <cstdint>
#include <string>

class CKelmTextDoc;
class CElement;

class ElementRecordScope {
public:
    // addressMode: 1 address table (names), 0 plain addresses.
    ElementRecordScope(CKelmTextDoc& doc, int addressMode);
    ~ElementRecordScope();
    ElementRecordScope(const ElementRecordScope&) = delete;
    ElementRecordScope& operator=(const ElementRecordScope&) = delete;

private:
    CKelmTextDoc* m_prevDoc;
    int m_prevMode;
};

namespace elemio {

// The document of the innermost scope; null outside any scope.
CKelmTextDoc* Doc();
int AddressMode();
// Version number of the project file being read (the document's m_nFileVersion).
int FileVersion();

// Address-table mode binding bytes: address high, address low, group index
// (an unknown binding gives 0x00 0xFF 0xFF).
void AddressBlock(const std::string& group, const std::string& name, std::uint8_t out[3]);
// The bit byte of a binding: the element's bit in a group without coil commands, else 0.
int BindingBit(const std::string& group, const std::string& name);
// Group name (mode 0) or element name (mode 1) of a binding read from a record.
std::string ElementName(int address, int groupIndex, int bit, int mode);
// Last step of every reader: the pair joins the working list and screen nScreen.
void RegisterReadElement(int kind, CElement* elem, int nScreen);


}  // namespace elemio
