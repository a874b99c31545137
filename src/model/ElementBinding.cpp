#include "model/ElementBinding.h"

#include "model/CKelmTextDoc.h"
#include "res/StringTable.h"

#include <charconv>
#include <stdexcept>

namespace elembind {
namespace {
CKelmTextDoc* g_doc = nullptr;
int g_addressMode = 1;
std::function<void(int)>& WidthHook()
{
    static std::function<void(int)> hook;
    return hook;
}
}  // namespace

void SetDocument(CKelmTextDoc* doc) { g_doc = doc; }
CKelmTextDoc* Document() { return g_doc; }
void SetAddressMode(int mode) { g_addressMode = mode; }
int AddressMode() { return g_addressMode; }

RecordScope::RecordScope(CKelmTextDoc* doc, int addressMode)
    : m_prevDoc(g_doc), m_prevMode(g_addressMode)
{
    g_doc = doc;
    g_addressMode = addressMode;
}

RecordScope::~RecordScope()
{
    g_doc = m_prevDoc;
    g_addressMode = m_prevMode;
}

void SetFuncKeyWidthHook(std::function<void(int)> hook) { WidthHook() = std::move(hook); }

void NotifyFuncKeyWidth(int width)
{
    if (WidthHook())
        WidthHook()(width);
}

AddressBlock Lookup(const std::string& group, const std::string& name)
{
    AddressBlock b;
    if (!g_doc)
        return b;
    b.address = g_doc->GetElementAddress(group, name);
    b.bit = g_doc->GetGroupCoilFlag(group) == 0 ? g_doc->GetElementBit(group, name) : 0;
    b.groupIndex = g_doc->FindGroupIndex(group);
    return b;
}

std::string ElementName(int address, int groupIndex, int bit, int mode)
{
    return g_doc ? g_doc->GetElementName(address, groupIndex, bit, mode) : std::string();
}

std::string TypeText(int width)
{
    return LoadStrGbk(width == 0 ? 61298 : width == 16 ? 61299 : 61300);
}

int PlainAddress(const std::string& text)
{
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ')
        ++first;
    std::from_chars(first, last, value);
    return value;
}

void RegisterReadElement(int kind, CElement* element, int nScreen)
{
    if (!g_doc)
        throw std::out_of_range("invalid vector<T> subscript");
    g_doc->RegisterReadElement(ElementRef{kind, element}, nScreen);
}

}  // namespace elembind
