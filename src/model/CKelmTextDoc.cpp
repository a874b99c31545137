#include "model/CKelmTextDoc.h"

#include "platform/CFile.h"

#include "model/AlarmBlocks.h"
#include "model/DeviceFile.h"
#include "model/IDocumentUi.h"
#include "model/PresetFiles.h"
#include "model/ProjectFile.h"
#include "res/StringTable.h"

#include "model/CTextElement.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <utility>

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
    FreeElementObjects(AllElementObjects());
}

std::vector<CElement*> CKelmTextDoc::AllElementObjects() const
{
    std::vector<CElement*> all;
    for (const ElementRef& r : m_curElements)
        all.push_back(r.element);
    for (const ScreenRecord& s : m_screens)
        for (const ElementRef& r : s.elements)
            all.push_back(r.element);
    return all;
}

void CKelmTextDoc::FreeElementObjects(std::vector<CElement*> objects)
{
    // Records and the working list share objects: each is told about and freed once.
    std::unordered_set<CElement*> seen;
    std::vector<CElement*> doomed;
    for (CElement* e : objects)
        if (e && seen.insert(e).second)
            doomed.push_back(e);
    for (CElement* e : doomed)
        emit m_events.elementAboutToBeDeleted(e);
    for (CElement* e : doomed)
        delete e;
}

void CKelmTextDoc::SetCurrentElements(std::vector<ElementRef> list)
{
    m_curElements = std::move(list);
    emit m_events.elementsChanged();
}

const std::vector<ElementRef>& CKelmTextDoc::ScreenElementsOf(const CElement* element) const
{
    auto holds = [element](const std::vector<ElementRef>& list) {
        return std::any_of(list.begin(), list.end(), [element](const ElementRef& r) { return r.element == element; });
    };
    if (!element || holds(m_curElements))
        return m_curElements;
    for (const ScreenRecord& s : m_screens)
        if (s.number != m_nCurScreen && holds(s.elements))
            return s.elements;
    return m_curElements;
}

const ScreenRecord* CKelmTextDoc::FindScreen(int number) const
{
    for (const ScreenRecord& s : m_screens)
        if (s.number == number)
            return &s;
    return nullptr;
}

ScreenRecord* CKelmTextDoc::EditScreen(int number)
{
    return const_cast<ScreenRecord*>(std::as_const(*this).FindScreen(number));
}

int CKelmTextDoc::ScreenPosition(int number) const
{
    int below = 0;
    for (const ScreenRecord& s : m_screens)
        below += s.number < number ? 1 : 0;
    return below;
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
    ScreenRecord* rec = EditScreen(m_nCurScreen);
    if (!rec)
        return;
    rec->elements.clear();
    std::vector<CElement*> empty;
    std::vector<ElementRef> kept;
    kept.reserve(m_curElements.size());
    for (ElementRef& r : m_curElements) {
        if (r.element)
            r.element->m_bSelected = 0;
        if (IsEmptyStaticText(r))
            empty.push_back(r.element);
        else
            kept.push_back(r);
    }
    m_curElements = std::move(kept);
    rec->elements = m_curElements;
    if (!empty.empty()) {
        emit m_events.elementsChanged();
        FreeElementObjects(std::move(empty));
    }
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
    if (ScreenRecord* rec = EditScreen(m_nCurScreen))
        rec->elements = m_curElements;
}

const std::vector<ScreenRecord>& CKelmTextDoc::GetWholeScreens()
{
    WriteBackCurrentElements();
    return m_screens;
}

void CKelmTextDoc::BeginSave()
{
    StoreCurrentElements();
    ClearSelection();
}

void CKelmTextDoc::ClearSelection()
{
    for (const ElementRef& r : m_curElements)
        if (r.element)
            r.element->m_bSelected = 0;
    emit m_events.selectionCleared();
}

void CKelmTextDoc::SelectElement(size_t index)
{
    if (index >= m_curElements.size())
        return;
    const ElementRef ref = m_curElements[index];
    if (ref.element)
        ref.element->m_bSelected = 1;
    const bool reordered = index + 1 < m_curElements.size();
    m_curElements.erase(m_curElements.begin() + std::ptrdiff_t(index));
    m_curElements.push_back(ref);
    emit m_events.elementsChanged();
    // The file keeps the drawing order.
    if (reordered)
        SetProjModified();
}

void CKelmTextDoc::SelectElementInPlace(size_t index)
{
    if (index < m_curElements.size() && m_curElements[index].element)
        m_curElements[index].element->m_bSelected = 1;
}

bool CKelmTextDoc::SwitchScreen(int number)
{
    WriteBackCurrentElements();
    ScreenRecord* rec = EditScreen(number);
    if (!rec)
        return false;
    ClearSelection();
    m_curElements = rec->elements;
    m_nCurScreen = number;
    emit m_events.currentScreenChanged(number);
    return true;
}

ScreenRecord& CKelmTextDoc::InsertScreen(ScreenRecord rec)
{
    // The screens form a ring in number order; the new one goes between its neighbours.
    std::vector<int> numbers;
    numbers.reserve(m_screens.size());
    for (const ScreenRecord& s : m_screens)
        numbers.push_back(s.number);
    std::sort(numbers.begin(), numbers.end());
    const int number = rec.number;
    if (numbers.empty()) {
        rec.upScreen = rec.downScreen = number;
    } else {
        const auto next = std::lower_bound(numbers.begin(), numbers.end(), number);
        const int prev = next != numbers.begin() ? *(next - 1) : numbers.back();
        const int after = next != numbers.end() ? *next : numbers.front();
        if (ScreenRecord* n = EditScreen(after))
            n->upScreen = number;
        if (ScreenRecord* p = EditScreen(prev))
            p->downScreen = number;
        rec.upScreen = prev;
        rec.downScreen = after;
    }
    m_screens.push_back(std::move(rec));
    emit m_events.screenAdded(number);
    SetProjModified();
    return m_screens.back();
}

void CKelmTextDoc::AddNewScreen(int number, const std::string& description)
{
    StoreCurrentElements();
    ScreenRecord rec;
    rec.number = number;
    rec.port = m_nDefaultPort;
    rec.SetDescription(description);
    InsertScreen(std::move(rec));
    ClearSelection();
    m_curElements.clear();
    m_nCurScreen = number;
    emit m_events.currentScreenChanged(number);
    SetProjModified();
}

void CKelmTextDoc::SetScreenAttributes(int number, int upScreen, int downScreen, const std::string& description, int port)
{
    ScreenRecord* rec = EditScreen(number);
    if (!rec)
        return;
    const ScreenRecord before = *rec;
    rec->upScreen = upScreen;
    rec->downScreen = downScreen;
    rec->SetDescription(description);
    if (port == 0 || port == 1)
        rec->port = port;
    emit m_events.screenChanged(number);
    if (rec->upScreen != before.upScreen || rec->downScreen != before.downScreen || rec->description != before.description
        || rec->port != before.port)
        SetProjModified();
}

void CKelmTextDoc::SetScreenDescription(int number, const std::string& description)
{
    if (const ScreenRecord* rec = FindScreen(number))
        SetScreenAttributes(number, rec->upScreen, rec->downScreen, description, rec->port);
}

void CKelmTextDoc::SetScreenTargets(int number, int upScreen, int downScreen)
{
    if (const ScreenRecord* rec = FindScreen(number))
        SetScreenAttributes(number, upScreen, downScreen, rec->description, rec->port);
}

void CKelmTextDoc::SetScreenPort(int number, int port)
{
    if (const ScreenRecord* rec = FindScreen(number))
        SetScreenAttributes(number, rec->upScreen, rec->downScreen, rec->description, port);
}

void CKelmTextDoc::SetFirstProjectPort(int port)
{
    if (!m_screens.empty()) {
        m_screens.front().port = port;
        emit m_events.screenChanged(m_screens.front().number);
    }
}

void CKelmTextDoc::SetAllScreenPorts(int port)
{
    bool changed = false;
    for (ScreenRecord& s : m_screens) {
        changed = changed || s.port != port;
        s.port = port;
        emit m_events.screenChanged(s.number);
    }
    if (changed)
        SetProjModified();
}

void CKelmTextDoc::ReplaceScreen(int number, std::vector<ElementRef> list, const std::string& description)
{
    ScreenRecord* rec = EditScreen(number);
    if (!rec)
        return;
    std::vector<CElement*> old;
    for (const ElementRef& r : rec->elements)
        old.push_back(r.element);
    rec->elements = std::move(list);
    rec->description = description;
    if (number == m_nCurScreen)
        SetCurrentElements(rec->elements);
    FreeElementObjects(std::move(old));
    emit m_events.screenChanged(number);
    SetProjModified();
}

int CKelmTextDoc::DeleteCurrentScreen()
{
    ScreenRecord* current = EditScreen(m_nCurScreen);
    if (!current)
        return m_nCurScreen;
    const int deleted = current->number;
    std::vector<int> numbers;
    for (const ScreenRecord& s : m_screens)
        numbers.push_back(s.number);
    std::sort(numbers.begin(), numbers.end());
    const size_t at = size_t(std::lower_bound(numbers.begin(), numbers.end(), deleted) - numbers.begin());
    const size_t count = numbers.size();

    // Its objects leave every list before they are freed.
    std::vector<CElement*> gone;
    for (const ElementRef& r : current->elements)
        gone.push_back(r.element);
    for (const ElementRef& r : m_curElements)
        gone.push_back(r.element);
    current->elements.clear();
    m_curElements.clear();
    emit m_events.selectionCleared();
    FreeElementObjects(std::move(gone));

    if (count == 1) {
        current->number = 1;
        current->upScreen = current->downScreen = 1;
        current->description.clear();
        current->SetDescription(DefaultScreenDescription(m_nScreenPrefixId, 1));
        m_nCurScreen = 1;
        emit m_events.screenRenumbered(deleted, 1);
        emit m_events.currentScreenChanged(1);
        SetProjModified();
        return 1;
    }

    int next;
    if (count == 2) {
        next = numbers[1 - at];
        if (ScreenRecord* other = EditScreen(next))
            other->upScreen = other->downScreen = next;
    } else {
        const int first = numbers.front(), last = numbers.back();
        const int prev = at > 0 ? numbers[at - 1] : last;
        const int after = at + 1 < count ? numbers[at + 1] : first;
        if (ScreenRecord* p = EditScreen(prev))
            p->downScreen = after;
        if (ScreenRecord* n = EditScreen(after))
            n->upScreen = prev;
        next = at + 1 < count ? after : prev;
    }
    for (auto it = m_screens.begin(); it != m_screens.end(); ++it)
        if (it->number == deleted) {
            m_screens.erase(it);
            break;
        }
    emit m_events.screenRemoved(deleted);
    SwitchScreen(next);
    SetProjModified();
    return next;
}

bool CKelmTextDoc::IsScreenFull() const
{
    return m_curElements.size() >= ProjectFile::kMaxScreenElements;
}

bool CKelmTextDoc::AddElement(const ElementRef& ref)
{
    if (IsScreenFull())
        return false;
    m_curElements.push_back(ref);
    emit m_events.elementAdded(ref.element);
    SetProjModified();
    return true;
}

void CKelmTextDoc::DeleteElements(const std::vector<CElement*>& objects)
{
    if (objects.empty())
        return;
    const std::unordered_set<CElement*> doomed(objects.begin(), objects.end());
    std::vector<ElementRef> kept;
    for (const ElementRef& r : m_curElements)
        if (!doomed.count(r.element))
            kept.push_back(r);
    SetCurrentElements(std::move(kept));
    WriteBackCurrentElements();
    emit m_events.selectionCleared();
    FreeElementObjects(objects);
    SetProjModified();
}

bool CKelmTextDoc::DeleteSelectedElements()
{
    std::vector<CElement*> doomed;
    for (const ElementRef& r : m_curElements)
        if (r.element && r.element->m_bSelected == 1)
            doomed.push_back(r.element);
    DeleteElements(doomed);
    return !doomed.empty();
}

void CKelmTextDoc::ElementChanged(CElement* element, bool saved)
{
    if (saved)
        SetProjModified();
    emit m_events.elementChanged(element);
}

void CKelmTextDoc::MoveElement(CElement* element, int x, int y)
{
    if (!element)
        return;
    // A move back to where a drag started is a move too: each step is marked on its own.
    const bool moved = element->GetPos() != QPoint(x, y);
    element->SetPos(x, y);
    ElementChanged(element, moved);
}

void CKelmTextDoc::ResetForNew(const std::string& description)
{
    std::vector<CElement*> all = AllElementObjects();
    for (ScreenRecord& s : m_screens)
        s.elements.clear();
    m_curElements.clear();
    emit m_events.selectionCleared();
    FreeElementObjects(std::move(all));

    // The last record stays; it keeps its port.
    if (m_screens.empty())
        m_screens.emplace_back();
    m_screens.erase(m_screens.begin(), m_screens.end() - 1);
    ScreenRecord& rec = m_screens.front();
    rec.SetDescription(description);
    rec.number = 1;
    rec.upScreen = rec.downScreen = 1;
    m_nCurScreen = 1;

    ClearProjectTables();
    static_cast<PanelSettings&>(*this) = PanelSettings{};
    m_strProjPath.clear();
    emit m_events.projectReset();
    SetProjModified(false);
}

void CKelmTextDoc::AdoptLoaded(CKelmTextDoc& loaded)
{
    std::swap(static_cast<ProjectContent&>(*this), static_cast<ProjectContent&>(loaded));
    std::swap(m_screens, loaded.m_screens);
    std::swap(m_nCurScreen, loaded.m_nCurScreen);
    std::swap(m_curElements, loaded.m_curElements);
    // The objects of the project that was here are told about through this document.
    std::vector<CElement*> old = loaded.AllElementObjects();
    for (ScreenRecord& s : loaded.m_screens)
        s.elements.clear();
    loaded.m_curElements.clear();
    FreeElementObjects(std::move(old));
    emit m_events.projectLoaded();
}

void CKelmTextDoc::SetProjModified(bool modified)
{
    const int value = modified ? 1 : 0;
    if (m_bProjModified == value)
        return;
    m_bProjModified = value;
    emit m_events.modifiedChanged(modified);
}

bool CKelmTextDoc::ApplyEdit(CDocumentEvents::Part part, bool changed, ChangeRule rule, const std::function<void(ProjectContent&)>& apply)
{
    if (!changed)
        return false;
    if (rule == ChangeRule::FileBytes) {
        if (!MarkIfFileChanges([&] { apply(*this); }))
            return false;
    } else {
        apply(*this);
        if (rule != ChangeRule::Unmarked)
            SetProjModified();
    }
    using P = CDocumentEvents::Part;
    if (part == P::SystemSettings || part == P::Device || part == P::SerialSettings)
        emit m_events.settingsChanged(part);
    else
        emit m_events.tablesChanged(part);
    return true;
}

bool CKelmTextDoc::SetAddressTable(const std::vector<AddrGroup>& groups)
{
    // The project file holds what the table gives its bindings: a changed table may change it.
    const bool changed = ApplyEdit(CDocumentEvents::Part::AddressTable, !(m_addrGroups == groups), ChangeRule::Changed,
                                   [&](ProjectContent& c) {
                                       c.m_addrGroups = groups;
                                       FollowAddressTable(c);
                                   });
    if (!changed)
        AlarmsFollowAddressTable();
    return changed;
}

CKelmTextDoc::DeviceState CKelmTextDoc::CurrentDevice() const
{
    return {m_strDevice, m_strDllName, m_nCanEdit, m_nCommBuffLen, m_nHighFront, m_addrGroups.Groups()};
}

void CKelmTextDoc::RestoreDevice(const DeviceState& state)
{
    m_strDevice = state.device;
    m_addrGroups = state.groups;
    m_strDllName = state.dllName;
    m_nCanEdit = state.canEdit;
    m_nCommBuffLen = state.commBuffLen;
    m_nHighFront = state.highFront;
}

bool CKelmTextDoc::SelectDevice(const std::string& name)
{
    m_strDevice = name;
    m_nAddressMode = 1;
    if (!LoadDeviceFile(name.empty() ? std::string() : DeviceFile::DevicePath(name)))
        return false;
    ReadPresetFiles(name);
    return true;
}

void CKelmTextDoc::StartNewDevice(const std::string& name, const std::string& dllName, int commBuffLen, int highFront)
{
    m_strDevice = name;
    m_strDllName = dllName;
    m_deviceDialogs.editAddrGroups.clear();
    m_addrGroups.clear();
    m_nCommBuffLen = commBuffLen;
    m_nHighFront = highFront;
    AddressTableChanged();
}

void CKelmTextDoc::ResetForOtherDevice()
{
    m_bAutoChange = 0;
    m_bClearAfterChange = 0;
    m_bReportScreen = 0;
    m_nGlobalBtnByte = 0;
    ClearProjectTables();
}

void CKelmTextDoc::AlarmsFollowAddressTable()
{
    FollowAddressTable(*this);
}

bool CKelmTextDoc::SetCopyRegGroups(const std::vector<CopyRegGroup>& groups, bool changed)
{
    return ApplyEdit(CDocumentEvents::Part::RegisterCopies, changed, ChangeRule::Changed,
                     [&](ProjectContent&) { m_copyRegGroups = groups; });
}

bool CKelmTextDoc::MarkIfFileChanges(const std::function<void()>& apply)
{
    // Compared without the save's clean-up: an OK frees no emptied static text of the screen.
    const std::string before = ProjectFileBytes(*this, 0, 1, false);
    apply();
    const std::string after = ProjectFileBytes(*this, 0, 1, false);
    if (!before.empty() && !after.empty() && before == after)
        return false;
    SetProjModified();
    return true;
}

void CKelmTextDoc::ReadScreenHeader(size_t index, ScreenRecord header)
{
    header.elements.clear();
    m_nCurScreen = header.number;
    if (index == 0 && !m_screens.empty()) {
        m_screens.front() = std::move(header);
    } else {
        m_curElements.clear();
        m_screens.push_back(std::move(header));
    }
}

bool CKelmTextDoc::MakeReadScreenCurrent(int number)
{
    const ScreenRecord* rec = FindScreen(number);
    if (!rec)
        return false;
    m_nCurScreen = number;
    SetCurrentElements(rec->elements);
    return true;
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
    if (path.empty() || !f.OpenRead(path, DeviceFile::kMaxFileBytes))
        return false;
    bytes = f.TakeData();
    return true;
}

}  // namespace

bool CKelmTextDoc::ReadAddressTable(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        Message(kMsgDllOpenFailed);
        return false;
    }
    return ParseAddressTable(bytes);
}

bool CKelmTextDoc::ParseAddressTable(const std::string& bytes)
{
    std::vector<AddrGroup> groups;
    DeviceFile::ReadResult r = DeviceFile::ReadResult::Cut;
    try {
        r = DeviceFile::ParseAddressSection(bytes, groups);
    } catch (const std::bad_alloc&) {
        groups.clear();
    }
    m_addrGroups = std::move(groups);
    if (r != DeviceFile::ReadResult::Ok) {
        Message(kMsgNoDevice);
        return false;
    }
    return true;
}

bool CKelmTextDoc::WriteAddressTable(const std::string& path)
{
    const auto text = DeviceFile::Format(m_strDllName, m_nCommBuffLen, m_nHighFront, m_addrGroups.Groups());
    bool ok = text.has_value() && text->size() <= DeviceFile::kMaxFileBytes && !path.empty();
    if (ok) {
        CFile f;
        f.OpenCreate(path);
        f.Write(text->data(), text->size());
        ok = f.Close();
    }
    if (!ok)
        Message(kMsgNoDevice);
    return ok;
}

bool CKelmTextDoc::LoadDeviceFile(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        Message(kMsgNoDevice);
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
        Message(kMsgNoDevice);
        return false;
    }
    // The file read once serves the header and the address section.
    if (!ParseAddressTable(bytes)) {
        Message(kMsgNoDevice);
        return false;
    }
    return true;
}

void CKelmTextDoc::ReadPresetFiles(const std::string& device)
{
    PresetFiles::ReadDText(PresetFiles::DTextPath(device), m_presetDTexts);
    PresetFiles::ReadReg(PresetFiles::RegPath(device), m_presetRegs);
}
