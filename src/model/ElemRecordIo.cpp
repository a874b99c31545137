#include "model/ElemRecordIo.h"

#include "model/CKelmTextDoc.h"

ElementRecordIo::ElementRecordIo(CKelmTextDoc& doc, int addressMode, int colorDepth)
    : m_doc(doc), m_addressMode(addressMode), m_colorDepth(colorDepth)
{
}

int ElementRecordIo::FileVersion() const { return m_doc.Content().m_nFileVersion; }

void ElementRecordIo::AddressBlock(const std::string& group, const std::string& name, const BoundAddress& at,
                                   std::uint8_t out[3]) const
{
    const int address = m_doc.GetElementAddress(group, name, at);
    const int groupIndex = m_doc.FindGroupIndex(group);
    // Truncating division, so -1 becomes 0x00 0xFF.
    out[0] = std::uint8_t(address / 256);
    out[1] = std::uint8_t(address % 256);
    out[2] = std::uint8_t(groupIndex);
}

int ElementRecordIo::BindingBit(const std::string& group, const std::string& name, const BoundAddress& at) const
{
    if (m_doc.GetGroupCoilFlag(group) != 0)
        return 0;
    return m_doc.GetElementBit(group, name, at);
}

BoundAddress ElementRecordIo::BoundAt(const std::string& name, int address, int bit)
{
    return name.empty() ? BoundAddress{} : BoundAddress{address, bit};
}

std::string ElementRecordIo::ElementName(int address, int groupIndex, int bit, int mode) const
{
    return m_doc.GetElementName(address, groupIndex, bit, mode);
}

void ElementRecordIo::RegisterReadElement(int kind, CElement* elem, int nScreen) const
{
    m_doc.RegisterReadElement(ElementRef{kind, elem}, nScreen);
}
