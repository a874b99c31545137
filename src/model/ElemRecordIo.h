#pragma once
// What the element records of keys, lamps, registers, texts, charts and pictures need of the
// project being written or read: the document, the address mode and the display depth of
// pictures. The project writer and reader hand one to every record they call.
#include "model/CElement.h"

#include <cstdint>
#include <string>

class CKelmTextDoc;

class ElementRecordIo {
public:
    // addressMode: 1 address table (names), 0 plain addresses. colorDepth: bits per pixel
    // pictures are read at.
    ElementRecordIo(CKelmTextDoc& doc, int addressMode, int colorDepth = kDisplayDepth);

    // The depth of the editor's display.
    static constexpr int kDisplayDepth = 32;

    int AddressMode() const { return m_addressMode; }
    int ColorDepth() const { return m_colorDepth; }
    // Version number of the project file being read (the document's m_nFileVersion).
    int FileVersion() const;

    // Address-table mode binding bytes: address high, address low, group index
    // (an unknown binding gives 0x00 0xFF 0xFF). `at`: the element's m_boundAt.
    void AddressBlock(const std::string& group, const std::string& name, const BoundAddress& at, std::uint8_t out[3]) const;
    // The bit byte of a binding: the element's bit in a group without coil commands, else 0.
    int BindingBit(const std::string& group, const std::string& name, const BoundAddress& at) const;
    // Group name (mode 0) or element name (mode 1) of a binding read from a record.
    std::string ElementName(int address, int groupIndex, int bit, int mode) const;
    // What a binding read at (address, bit) keeps: that element, when `name` was found there.
    static BoundAddress BoundAt(const std::string& name, int address, int bit);
    // Last step of every reader: the pair joins the working list and screen nScreen.
    void RegisterReadElement(int kind, CElement* elem, int nScreen) const;

private:
    CKelmTextDoc& m_doc;
    int m_addressMode;
    int m_colorDepth;
};
