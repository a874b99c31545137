#include "model/ElemRecordIo.h"

#include "model/CKelmTextDoc.h"
#include "model/Converters.h"
#include "platform/CFile.h"

namespace {
CKelmTextDoc* g_doc = nullptr;
int g_addressMode = 1;
}  // namespace

ElementRecordScope::ElementRecordScope(CKelmTextDoc& doc, int addressMode)
    : m_prevDoc(g_doc), m_prevMode(g_addressMode)
{
    g_doc = &doc;
    g_addressMode = addressMode;
}

ElementRecordScope::~ElementRecordScope()
{
    g_doc = m_prevDoc;
    g_addressMode = m_prevMode;
}

namespace elemio {

CKelmTextDoc* Doc() { return g_doc; }
int AddressMode() { return g_addressMode; }
int FileVersion() { return g_doc ? g_doc->m_nFileVersion : 0; }

void AddressBlock(const std::string& group, const std::string& name, std::uint8_t out[3])
{
    const int address = g_doc ? g_doc->GetElementAddress(group, name) : -1;
    const int groupIndex = g_doc ? g_doc->FindGroupIndex(group) : -1;
    // Truncating division, so -1 becomes 0x00 0xFF.
    out[0] = std::uint8_t(address / 256);
    out[1] = std::uint8_t(address % 256);
    out[2] = std::uint8_t(groupIndex);
}

int BindingBit(const std::string& group, const std::string& name)
{
    if (!g_doc || g_doc->GetGroupCoilFlag(group) != 0)
        return 0;
    return g_doc->GetElementBit(group, name);
}

std::string ElementName(int address, int groupIndex, int bit, int mode)
{
    return g_doc ? g_doc->GetElementName(address, groupIndex, bit, mode) : std::string();
}

void RegisterReadElement(int kind, CElement* elem, int nScreen)
{
    if (!g_doc)
        throw CFileException("element read without a document");
    g_doc->RegisterReadElement(ElementRef{kind, elem}, nScreen);
}

}  // namespace elemio
