#include "model/CKelmTextDoc.h"

#include "platform/CFile.h"

#include "model/DeviceFile.h"
#include "model/IDocumentUi.h"
#include "model/PresetFiles.h"
#include "res/StringTable.h"

#include "model/CTextElement.h"

#include <stdexcept>
#include <unordered_set>

std::string DefaultScreenDescription(int prefixId, int number)
{
    return LoadStrGbk(prefixId) + std::to_string(number);
}

CKelmTextDoc::CKelmTextDoc()
{
    ScreenRecord first;
    first.number = 1;
    first.port = 0;
    first.upScreen = 1;
    first.downScreen = 1;
    first.SetDescription(DefaultScreenDescription(m_nScreenPrefixId, 1));
    m_screens.push_back(std::move(first));
    m_nCurScreen = 1;
}

CKelmTextDoc::~CKelmTextDoc()
{
    // Working-list objects first, then those of every other screen; each object once.
    std::unordered_set<CElement*> deleted;
    auto drop = [&deleted](CElement* e) {
        if (e && deleted.insert(e).second)
            delete e;
    };
    for (const ElementRef& r : m_curElements)
        drop(r.element);
    for (const ScreenRecord& s : m_screens)
        if (s.number != m_nCurScreen)
            for (const ElementRef& r : s.elements)
                drop(r.element);
}

void CKelmTextDoc::SetCurrentElements(std::vector<ElementRef> list)
{
    m_curElements = std::move(list);
}

ScreenRecord* CKelmTextDoc::FindScreen(int number)
{
    for (ScreenRecord& s : m_screens)
        if (s.number == number)
            return &s;
    return nullptr;
}

bool CKelmTextDoc::IsEmptyStaticText(const ElementRef& ref) const
{
    if (ref.kind != ELEM_TEXT || !ref.element)
        return false;
    auto* text = static_cast<CTextElement*>(ref.element);
    return !text->IsDynamic() && text->GetText().empty();
}

void CKelmTextDoc::StoreCurrentElements()
{
    ScreenRecord* rec = FindScreen(m_nCurScreen);
    if (!rec)
        return;
    rec->elements.clear();
    for (size_t i = 0; i < m_curElements.size();) {
        ElementRef& r = m_curElements[i];
        if (r.element)
            r.element->m_bSelected = 0;
        if (IsEmptyStaticText(r)) {
            CElement* gone = r.element;
            m_curElements.erase(m_curElements.begin() + std::ptrdiff_t(i));
            delete gone;
            continue;  // the next pair moved into position i
        }
        ++i;
    }
    rec->elements = m_curElements;
}

void CKelmTextDoc::ClearProjectTables()
{
    m_alarmSegments.clear();
    m_alarmBlocks.clear();
    m_globalButtons.clear();
    m_copyRegGroups.clear();
    m_passwords.clear();
}

void CKelmTextDoc::WriteBackCurrentElements()
{
    if (ScreenRecord* rec = FindScreen(m_nCurScreen))
        rec->elements = m_curElements;
}

void CKelmTextDoc::RegisterReadElement(const ElementRef& ref, int nScreen)
{
    m_curElements.push_back(ref);
    if (nScreen < 0 || size_t(nScreen) >= m_screens.size())
        throw std::out_of_range("invalid vector<T> subscript");
    // The screen's list follows the working list one element at a time while a
    // project is read: append instead of copying the whole list again.
    std::vector<ElementRef>& list = m_screens[size_t(nScreen)].elements;
    const size_t n = m_curElements.size();
    if (list.size() + 1 == n && (list.empty() || list.back() == m_curElements[n - 2]))
        list.push_back(ref);
    else
        list = m_curElements;
}

int CKelmTextDoc::GetSaverSeconds() const
{
    static const int seconds[] = {0, 180, 300, 600, 900, 1200, 1800, 2700, 3600, 20};
    if (m_nSaverTime < 0 || m_nSaverTime > 9)
        return -1;
    return seconds[m_nSaverTime];
}

int CKelmTextDoc::GetBaudCode(int set) const
{
    switch (set == 0 ? m_nBaud485 : m_nBaud232) {
    case 4800: return 1;
    case 9600: return 2;
    case 19200: return 3;
    case 38400: return 4;
    case 57600: return 5;
    case 115200: return 6;
    default: return -1;
    }
}

int CKelmTextDoc::GetFormatCode(int set) const
{
    const int data = set == 0 ? m_nDataBits485 : m_nDataBits232;
    const int stop = set == 0 ? m_nStopBits485 : m_nStopBits232;
    const int parity = set == 0 ? m_nParity485 : m_nParity232;
    int code = data == 6 ? 1 : data == 7 ? 2 : data == 8 ? 4 : 0;
    if (stop == 2)
        code += 8;
    if (parity == 1)
        code += 16;
    else if (parity == 2)
        code += 32;
    return code;
}

void CKelmTextDoc::Message(int stringId) const
{
    if (m_pUi)
        m_pUi->ShowMessage(stringId);
}

namespace {

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    CFile f;
    if (path.empty() || !f.OpenRead(path))
        return false;
    bytes = f.Data();
    return true;
}

}  // namespace

bool CKelmTextDoc::ReadAddressTable(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        Message(61252);
        return false;
    }
    std::vector<AddrGroup> groups;
    const DeviceFile::ReadResult r = DeviceFile::ParseAddressSection(bytes, groups);
    m_addrGroups = std::move(groups);
    if (r != DeviceFile::ReadResult::Ok) {
        Message(61250);
        return false;
    }
    return true;
}

bool CKelmTextDoc::WriteAddressTable(const std::string& path)
{
    const auto text = DeviceFile::Format(m_strDllName, m_nCommBuffLen, m_nHighFront, m_addrGroups.Groups());
    bool ok = text.has_value() && !path.empty();
    if (ok) {
        CFile f;
        f.OpenCreate(path);
        f.Write(text->data(), text->size());
        ok = f.Close();
    }
    if (!ok)
        Message(61250);
    return ok;
}

bool CKelmTextDoc::LoadDeviceFile(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        Message(61250);
        return false;
    }
    const DeviceFile::Header h = DeviceFile::ParseHeader(bytes);
    const bool dllOk = h.hasDllName && DeviceFile::IsValidLibraryName(h.dllName);
    if (h.hasDllName && (dllOk || h.dllName.empty()))
        m_strDllName = h.dllName;
    if (h.canEdit)
        m_nCanEdit = *h.canEdit;
    if (h.commBuffLen)
        m_nCommBuffLen = *h.commBuffLen;
    if (h.highFront)
        m_nHighFront = *h.highFront;
    // The library name becomes a path under Protocol/: only a plain file name is taken.
    if (!dllOk) {
        Message(61250);
        return false;
    }
    if (!ReadAddressTable(path)) {
        Message(61250);
        return false;
    }
    return true;
}

void CKelmTextDoc::ReadPresetFiles(const std::string& device)
{
    PresetFiles::ReadDText(PresetFiles::DTextPath(device), m_presetDTexts);
    PresetFiles::ReadReg(PresetFiles::RegPath(device), m_presetRegs);
}
