/*
 * Simulates the panel's keypad and display on one widget. A click is turned into a command id by
 * KeyAt, posted, and sent by RunCommand to a key handler. The handler looks at the alarm, password
 * and editing flags, which decide whether the key scrolls, types or falls through to ExecuteKey
 * and its binding. Bindings and typed registers become protocol commands that go out through
 * Exchange, while screen jumps also rebuild the shared poll list. The links must be set before
 * keys can reach the PLC, the alarm rows or the poll list.
 */
#include "panel/CSimulatorDlg.h"

#include "download/ReadBlocks.h"
#include "download/WordOrder.h"
#include "model/CFuncKeyElement.h"
#include "model/KeyBinding.h"
#include "model/CKelmTextDoc.h"
#include "model/PanelGeometry.h"
#include "model/PanelKeys.h"
#include "model/CRegisterElement.h"
#include "model/RegisterValues.h"
#include "platform/CSerial.h"
#include "platform/TextCodec.h"
#include "widgets/MessageBox.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cstdint>

namespace {

constexpr int kMaxPwdDigits = 4;
constexpr int kAlarmRowsShown = 4;
// Painting moves the origin to this corner, so elements and alarm rows draw in coordinates that
// start at 0, 0.
const QRect kDisplay(111, 70, 2 * kPanelWidth, 2 * kPanelHeight);  // the panel's display, twice its size

// Both edges belong to the key: x0 = 111 and x1 = 143 make it 33 pixels wide. KeyAt and paintEvent
// both count them this way and must stay in step.
struct KeyRect {
    int id;
    int x0, x1, y0, y1;
    const char* label;
};

// The drawn keypad: two digit rows, the cursor cross and F1..F4.
constexpr KeyRect kKeys[] = {
    {1145, 111, 143, 257, 283, "0"},   {1006, 111, 143, 300, 326, "5"},
    {1146, 157, 183, 257, 283, "1"},   {1149, 157, 183, 300, 326, "6"},
    {1147, 203, 229, 257, 283, "2"},   {1150, 203, 229, 300, 326, "7"},
    {1148, 250, 276, 257, 283, "3"},   {1151, 250, 276, 300, 326, "8"},
    {1005, 297, 322, 257, 283, "4"},   {1152, 297, 322, 300, 326, "9"},
    {1143, 343, 369, 257, 283, "ESC"}, {1007, 343, 369, 300, 326, "+/-"},
    {1008, 390, 416, 257, 283, "CLR"}, {1004, 390, 416, 300, 326, "ALM"},
    {1144, 436, 462, 257, 283, "SET"}, {1003, 436, 462, 300, 326, "ENT"},
    {1001, 513, 538, 275, 301, "←"},   {1002, 581, 607, 275, 301, "→"},
    {1141, 547, 573, 251, 277, "↑"},   {1142, 547, 573, 299, 325, "↓"},
    {1269, 547, 573, 64, 90, "F1"},    {1270, 547, 573, 105, 131, "F2"},
    {1271, 547, 573, 146, 172, "F3"},  {1272, 547, 573, 188, 214, "F4"},
};

} // namespace

// The document may be null, so methods that can run without one test it first.
CSimulatorDlg::CSimulatorDlg(CKelmTextDoc* doc, QWidget* parent)
    : CTemplateDialog(166, parent, Mode::Child), m_pDoc(doc)
{
    if (m_pDoc)
        // An element freed under the editor must not stay the register being edited.
        connect(&m_pDoc->Events(), &CDocumentEvents::elementAboutToBeDeleted, HandlerContext(), [this](CElement* e) {
            if (e == m_pEditRegister) {
                m_pEditRegister = nullptr;
                m_bEditing = 0;
                m_bPasswordMode = 0;
            }
        });
}

bool CSimulatorDlg::OnInitDialog()
{
    return true;
}

// Queues the command for the event loop, so the mouse handler returns before the key runs. That
// matters because a key may open a message or wait for a serial exchange. Qt drops the queued call
// if the page is destroyed first.
void CSimulatorDlg::PostCommand(int id)
{
    QMetaObject::invokeMethod(this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

void CSimulatorDlg::OnCommand(int id)
{
    RunCommand(id);
}

// The ids of the digits are not consecutive, so each one is mapped by hand; a new key needs a row
// in kKeys and a case here. For the F keys 1269 - 1268 = 1 up to 1272 - 1268 = 4.
void CSimulatorDlg::RunCommand(int id)
{
    switch (id) {
    case 1145: OnKeyDigit(0); break;
    case 1146: OnKeyDigit(1); break;
    case 1147: OnKeyDigit(2); break;
    case 1148: OnKeyDigit(3); break;
    case 1005: OnKeyDigit(4); break;
    case 1006: OnKeyDigit(5); break;
    case 1149: OnKeyDigit(6); break;
    case 1150: OnKeyDigit(7); break;
    case 1151: OnKeyDigit(8); break;
    case 1152: OnKeyDigit(9); break;
    case 1004: OnKeyAlm(); break;
    case 1008: OnKeyClr(); break;
    case 1141: OnKeyUp(); break;
    case 1142: OnKeyDown(); break;
    case 1001: OnKeyLeft(); break;
    case 1002: OnKeyRight(); break;
    case 1143: OnKeyEsc(); break;
    case 1144: OnKeySet(); break;
    case 1003: OnKeyEnt(); break;
    case 1007: OnKeyPlusMinus(); break;
    case 1269: case 1270: case 1271: case 1272: OnKeyF(id - 1268); break;
    default: break;  // 1153..1156 have no handler
    }
}

void CSimulatorDlg::Beep() const
{
    QApplication::beep();
}

void CSimulatorDlg::Repaint()
{
    if (m_links.invalidateCanvas)
        m_links.invalidateCanvas();
    update();
}

// Leaves m_pEditRegister pointing at the last register, which is why the handlers test m_bEditing
// together with the pointer. Password mode is not touched; callers that leave it clear it
// themselves.
void CSimulatorDlg::StopEditing()
{
    m_bEditing = 0;
    if (m_pEditRegister) {
        m_pEditRegister->m_bEditing = 0;
        m_pEditRegister->m_nCursor = 0;
    }
}

// --- keys -------------------------------------------------------------------------------

void CSimulatorDlg::OnKeyDigit(int digit)
{
    Beep();
    if (m_bAlarmMode)
        return;
    // Password entry is tested before editing because an encrypted register has both flags set
    // while its password is typed.
    if (m_bPasswordMode) {
        if (m_nPwdDigits < kMaxPwdDigits) {
            // 12 followed by 3 becomes 123. The digits are counted separately because the number
            // alone loses leading zeros: 0012 and 12 are both 12. A fifth digit is ignored.
            m_nPwdValue = m_nPwdValue * 10 + digit;
            ++m_nPwdDigits;
        }
    } else if (m_bEditing && m_pEditRegister) {
        m_pEditRegister->EnterDigit(char('0' + digit));
    } else {
        // The key codes of the digits follow each other, so digit 5 runs code 8 + 5 = 13.
        ExecuteKey(kKeyDigit0 + digit);
        return;
    }
    Repaint();
}

void CSimulatorDlg::OnKeyClr()
{
    Beep();
    if (m_bAlarmMode) {
    } else if (m_bPasswordMode) {
        if (m_nPwdDigits > 0) {
            // Takes back the last digit: 123 with three digits becomes 12 with two.
            m_nPwdValue /= 10;
            --m_nPwdDigits;
        }
    } else if (m_bEditing && m_pEditRegister) {
        m_pEditRegister->m_nCursor = 0;
        m_pEditRegister->ClearDigits();
    } else {
        ExecuteKey(kKeyClr);
    }
    Repaint();
}

void CSimulatorDlg::OnKeyAlm()
{
    Beep();
    if (!m_bAlarmMode && m_bPasswordMode)
        return;
    if (!m_bAlarmMode && m_bEditing)
        StopEditing();
    // A binding on ALM replaces the alarm display: the mode is entered only when no function key
    // or global button has taken the key.
    if (!ExecuteKey(kKeyAlm))
        m_bAlarmMode = 1;
    m_bEditing = 0;
    // The next SET starts its search at the first element again.
    m_nEditIndex = 0;
    Repaint();
}

// Gives up one state per key press: password entry together with the edit it guards, or else a
// plain edit. Only when neither is active does the key's binding run.
void CSimulatorDlg::LeaveOrExecute(int keyCode)
{
    if (m_bPasswordMode) {
        m_bPasswordMode = 0;
        if (m_bEditing)
            StopEditing();
    } else if (m_bEditing) {
        StopEditing();
    } else {
        ExecuteKey(keyCode);
    }
    Repaint();
}

void CSimulatorDlg::OnKeyEsc()
{
    Beep();
    // Cleared before the call, so Esc both closes the alarm display and still does its work in
    // LeaveOrExecute.
    m_bAlarmMode = 0;
    LeaveOrExecute(kKeyEsc);
}

void CSimulatorDlg::OnKeyF(int n)
{
    Beep();
    LeaveOrExecute(kKeyF1 + n - 1);
}

// The member pointer lets the cursor and sign keys share one set of mode checks. The binding is
// looked up only when no register is being edited.
void CSimulatorDlg::EditOrExecute(int keyCode, void (CRegisterElement::*edit)(), bool inPasswordEntry)
{
    if (!m_bAlarmMode && (inPasswordEntry || !m_bPasswordMode)) {
        if (m_bEditing && m_pEditRegister)
            (m_pEditRegister->*edit)();
        else
            ExecuteKey(keyCode);
    }
    Repaint();
}

void CSimulatorDlg::OnKeyLeft()
{
    Beep();
    EditOrExecute(kKeyLeft, &CRegisterElement::CursorLeft, false);
}

void CSimulatorDlg::OnKeyRight()
{
    Beep();
    EditOrExecute(kKeyRight, &CRegisterElement::CursorRight, false);
}

void CSimulatorDlg::OnKeyPlusMinus()
{
    Beep();
    EditOrExecute(kKeyPlusMinus, &CRegisterElement::ToggleSign, true);
}

void CSimulatorDlg::OnKeyUp()
{
    Beep();
    if (!m_pDoc || !m_pDoc->FindScreen(m_pDoc->GetCurrentScreen()))
        return;
    if (m_bAlarmMode) {
        // Moves by whole pages of four: from row 4 to row 0, while a first row below 4 stays where
        // it is.
        if (m_links.alarmFirstRow && *m_links.alarmFirstRow - kAlarmRowsShown >= 0)
            *m_links.alarmFirstRow -= kAlarmRowsShown;
    } else if (m_bEditing && m_pEditRegister) {
        m_pEditRegister->IncrementDigit();
    } else if (!ExecuteKey(kKeyUp)) {
        // The screen's own link is the fallback, used only when nothing is bound to the key.
        // ExecuteKey also reports true for a binding that did nothing, so such a binding blocks
        // the jump.
        SwitchToScreen(m_pDoc->FindScreen(m_pDoc->GetCurrentScreen())->upScreen);
    }
    Repaint();
}

void CSimulatorDlg::OnKeyDown()
{
    Beep();
    if (!m_pDoc || !m_pDoc->FindScreen(m_pDoc->GetCurrentScreen()))
        return;
    if (m_bAlarmMode) {
        const int rows = m_links.activeAlarms ? int(m_links.activeAlarms->size()) : 0;
        // Goes on only if the next page has a row: with 5 rows the first row moves from 0 to 4,
        // with 4 rows it stays at 0.
        if (m_links.alarmFirstRow && *m_links.alarmFirstRow + kAlarmRowsShown < rows)
            *m_links.alarmFirstRow += kAlarmRowsShown;
    } else if (m_bEditing && m_pEditRegister) {
        m_pEditRegister->DecrementDigit();
    } else if (!ExecuteKey(kKeyDown)) {
        SwitchToScreen(m_pDoc->FindScreen(m_pDoc->GetCurrentScreen())->downScreen);
    }
    Repaint();
}

void CSimulatorDlg::OnKeySet()
{
    Beep();
    if (m_bAlarmMode)
        return;
    ChooseNextRegister();
    Repaint();
}

void CSimulatorDlg::OnKeyEnt()
{
    Beep();
    if (m_bAlarmMode)
        return;
    // The password must come first: during its entry m_bEditing is already set, and the other
    // order would write the register without the check.
    if (m_bPasswordMode)
        CheckPassword();
    else if (m_bEditing && m_pEditRegister)
        WriteRegister();
    else
        ExecuteKey(kKeyEnt);
    Repaint();
}

// --- registers --------------------------------------------------------------------------

void CSimulatorDlg::ChooseNextRegister()
{
    if (!m_pDoc)
        return;
    const std::vector<ElementRef>& list = m_pDoc->GetCurrentElements();
    // SET during an edit drops that edit without writing it, even when no other settable register
    // is found below.
    if (m_bEditing) {
        StopEditing();
        m_bPasswordMode = 0;
    }
    // The index survives screen switches: a shorter list starts its search at its end.
    const int start = std::clamp(m_nEditIndex, 0, int(list.size()));
    const auto settable = [&](int i) {
        const ElementRef& r = list[size_t(i)];
        return r.kind == ELEM_REGISTER && r.element && static_cast<CRegisterElement*>(r.element)->IsSettable();
    };
    int found = -1;
    // Searches from the start to the end and then from 0 up to the start. With settable elements
    // at 1 and 3 and a start of 2 it finds 3; the next SET starts at 4 and wraps round to 1. A
    // single settable register is therefore found again each time.
    for (int i = start; i < int(list.size()) && found < 0; ++i)
        if (settable(i))
            found = i;
    for (int i = 0; i < start && found < 0; ++i)
        if (settable(i))
            found = i;
    if (found < 0)
        return;
    auto* reg = static_cast<CRegisterElement*>(list[size_t(found)].element);
    m_pEditRegister = reg;
    m_bEditing = 1;
    m_nEditIndex = found + 1;
    // The page counts as editing at once, but an encrypted register gets its own editing flag only
    // in CheckPassword, after the password was accepted.
    if (reg->IsEncrypted()) {
        m_bPasswordMode = 1;
        m_nPwdValue = 0;
        m_nPwdDigits = 0;
    } else {
        reg->m_bEditing = 1;
        reg->ClearDigits();
        reg->m_nCursor = 0;
    }
}

bool CSimulatorDlg::PasswordAccepted(int value, int digits) const
{
    if (!m_pDoc || !m_pEditRegister)
        return false;
    // A user password of the register's level or a higher one, typed digit for digit. The
    // register holds the index of its level in the list (0 低级 .. 2 高级), a password the
    // level itself (1 .. 3).
    const int level = m_pEditRegister->m_nPwdLevel + 1;
    for (const PasswordEntry& e : m_pDoc->Content().m_passwords) {
        // Comparing lengths keeps leading zeros significant: a stored 0012 needs four typed
        // digits, and 12 is refused although both have the value 12. A text longer than
        // kMaxPwdDigits can never match.
        if (e.level < level || e.text.empty() || int(e.text.size()) != digits)
            continue;
        bool digitsOnly = true;
        for (char c : e.text)
            digitsOnly = digitsOnly && c >= '0' && c <= '9';
        // Reached with digits only, because atoi would stop at the first other character and
        // accept the part before it.
        if (digitsOnly && std::atoi(e.text.c_str()) == value)
            return true;
    }
    return false;
}

void CSimulatorDlg::CheckPassword()
{
    // Copied first, since the entry is cleared whatever the outcome; the next attempt begins with
    // no digits.
    const int value = m_nPwdValue, digits = m_nPwdDigits;
    m_bPasswordMode = 0;
    m_nPwdValue = 0;
    m_nPwdDigits = 0;
    if (m_pEditRegister && PasswordAccepted(value, digits)) {
        m_pEditRegister->m_bEditing = 1;
        m_pEditRegister->ClearDigits();
        m_pEditRegister->m_nCursor = 0;
        return;
    }
    ShowMessage(kMsgWrongPassword);
    StopEditing();
}

void CSimulatorDlg::PutLong(unsigned value, unsigned char* out) const
{
    PutLong32(value, m_pDoc && HighWordFirst(m_pDoc->Content().m_nHighFront), out);
}

// Sends the typed value of the register being edited; the caller makes sure there is one. When
// there is no value to write, no library or a refused command, it returns with the edit still
// open, so the digits are kept.
void CSimulatorDlg::WriteRegister()
{
    CRegisterElement* reg = m_pEditRegister;
    unsigned char bytes[4] = {};
    const std::optional<RegisterWrite> write = TypedWriteOf(*reg);
    if (!write)
        return;
    if (write->words == 1) {
        // One word goes high byte first: 0x1234 becomes 12 34.
        bytes[0] = (write->value >> 8) & 0xFF;
        bytes[1] = write->value & 0xFF;
    } else if (write->words == 2) {
        PutLong(unsigned(write->value), bytes);
    }
    const int words = write->words;

    // A write of no words sends nothing and just ends the edit.
    if (words > 0) {
        const ProtocolEntryPoints* lib = Library();
        if (!lib)
            return;  // no library stored yet: nothing can be written
        const int address = m_pDoc->GetElementAddress(reg->m_strGroup, reg->m_strName, reg->m_boundAt);
        const ProtocolCommand c = CProtocolCalls(*lib).WriteRegister(reg->GetStation(), address, bytes, words);
        if (c.result != 0) {
            ShowMessage(kMsgWriteRegisterFailed);
            return;
        }
        PlcReply reply;
        Exchange(*lib, c, &reply, false);
    }
    StopEditing();
}

// --- running a key ----------------------------------------------------------------------

bool CSimulatorDlg::ExecuteKey(int keyCode)
{
    if (!m_pDoc)
        return false;
    KeyBinding a;
    bool bound = false;
    for (const ElementRef& r : m_pDoc->GetCurrentElements()) {
        if (r.kind != ELEM_FUNCKEY || !r.element)
            continue;
        const auto* key = static_cast<const CFuncKeyElement*>(r.element);
        if (key->GetKeyCode() != keyCode)
            continue;
        a = KeyBindingOf(*key);
        bound = true;
        // The first function key with this code wins among the screen's elements.
        break;
    }
    const int global = ButtonKeyOf(keyCode);
    // Runs after the screen's keys and has no break, so a global button overrides the function
    // key, and the last matching button overrides earlier ones. A negative code means that no
    // global button can match.
    for (const GlobalButton& b : m_pDoc->Content().m_globalButtons) {
        if (global < 0 || b.keyCode != global)
            continue;
        a = KeyBindingOf(b);
        bound = true;
    }
    if (!bound)
        return false;
    // Increment and decrement have no simulated action.
    if (a.function == KeyFunction::SetCoil)
        RunCoil(a);
    else if (a.function == KeyFunction::SetRegister)
        RunSetRegister(a);
    else if (a.function == KeyFunction::ScreenJump && !a.noJump)
        SwitchToScreen(a.target);
    return true;
}

// Gives null unless the library is complete and a serial link is set, so callers need one test
// before they build a command.
const ProtocolEntryPoints* CSimulatorDlg::Library() const
{
    const ProtocolEntryPoints* lib = m_links.entryPoints ? m_links.entryPoints() : nullptr;
    return lib && lib->IsComplete() && m_links.serial ? lib : nullptr;
}

bool CSimulatorDlg::Exchange(const ProtocolEntryPoints& lib, const ProtocolCommand& c, PlcReply* reply,
                             bool needReply) const
{
    return m_links.serial && ExchangeCommand(*m_links.serial, m_links.serialLock, lib, c, reply, needReply);
}

// Writes a coil in one of two ways, chosen by the group's coil flag: directly as a bit, or by
// reading a word, changing one bit and writing the word back. Toggle needs a read in both cases; a
// failed read ends the key with nothing written.
void CSimulatorDlg::RunCoil(const KeyBinding& a)
{
    const ProtocolEntryPoints* lib = Library();
    if (!lib)
        return;
    const CProtocolCalls calls(*lib);
    const int address = m_pDoc->GetElementAddress(a.group, a.element, a.boundAt);
    PlcReply reply;

    if (m_pDoc->GetGroupCoilFlag(a.group) == 1) {
        const auto write = [&](int value) {
            const ProtocolCommand c = calls.WriteSigleBit(a.station, address, value);
            return !c.Refused() && Exchange(*lib, c, &reply, false);
        };
        if (!a.coilAction)
            return;
        switch (*a.coilAction) {
        case CoilAction::On: write(1); break;
        case CoilAction::Off: write(0); break;
        case CoilAction::Toggle: {
            const ProtocolCommand c = calls.ReadBit(a.station, address, 1);
            int on = 0;
            if (c.Refused() || !Exchange(*lib, c, &reply, true))
                return;
            // The coil's byte where the library puts the data (not 0 is on), or the number read.
            if (!(reply.binary ? reply.Byte(reply.header, &on) : reply.Ascii(reply.header, &on)))
                return;
            write(on ? 0 : 1);
            break;
        }
        // The second write depends on the first: if switching on failed, no switching off is sent.
        case CoilAction::MomentaryOn: if (write(1)) write(0); break;
        case CoilAction::MomentaryOff: if (write(0)) write(1); break;
        }
        return;
    }

    // A bit of a PLC word: read the word, then write it back with the bit changed.
    const int bit = m_pDoc->GetElementBit(a.group, a.element, a.boundAt);
    const ProtocolCommand read = calls.ReadRegister(a.station, address, 1);
    int word = 0;
    if (read.Refused() || !Exchange(*lib, read, &reply, true))
        return;
    // A binary word goes back in the byte order it was read in, so that the other bits stay.
    const bool highFirst = !reply.binary || HighWordFirst(m_pDoc->Content().m_nHighFront);
    if (!(reply.binary ? reply.Word(reply.header, highFirst, &word) : reply.Ascii(reply.header, &word)))
        return;
    const auto write = [&](int value) {
        const unsigned char high = static_cast<unsigned char>((value >> 8) & 0xFF), low = static_cast<unsigned char>(value & 0xFF);
        const unsigned char bytes[2] = {highFirst ? high : low, highFirst ? low : high};
        const ProtocolCommand c = calls.WriteRegister(a.station, address, bytes, 1);
        return c.result == 0 && Exchange(*lib, c, &reply, false);
    };
    // The low four bits select the position in the word: bit 3 gives mask 8, so On turns 0x0005
    // into 0x000D and Off turns it back.
    const int mask = 1 << (bit & 15);
    if (!a.coilAction)
        return;
    switch (*a.coilAction) {
    case CoilAction::On: write(word | mask); break;
    case CoilAction::Off: write(word & ~mask); break;
    case CoilAction::Toggle: write(word ^ mask); break;
    // Both writes start from the word read above; it is not read again between them.
    case CoilAction::MomentaryOn: if (write(word | mask)) write(word & ~mask); break;
    case CoilAction::MomentaryOff: if (write(word & ~mask)) write(word | mask); break;
    }
}

void CSimulatorDlg::RunSetRegister(const KeyBinding& a)
{
    const ProtocolEntryPoints* lib = Library();
    if (!lib)
        return;
    const int address = m_pDoc->GetElementAddress(a.group, a.element, a.boundAt);
    unsigned char bytes[4] = {};
    int words = 1;
    // A 32-bit element takes both of its words, as two 16-bit registers do.
    if (a.registerCount == 2 || a.width == 32) {
        PutLong(unsigned(a.value), bytes);
        words = 2;
    } else {
        // 300 is 0x012C and goes out as 01 2C.
        bytes[0] = (a.value >> 8) & 0xFF;
        bytes[1] = a.value & 0xFF;
    }
    const ProtocolCommand c = CProtocolCalls(*lib).WriteRegister(a.station, address, bytes, words);
    if (c.result != 0)
        return;
    PlcReply reply;
    Exchange(*lib, c, &reply, false);
}

// --- screens ----------------------------------------------------------------------------

void CSimulatorDlg::SwitchToScreen(int number)
{
    if (!m_pDoc || !m_pDoc->FindScreen(number)) {
        ShowMessage(kMsgNoControlAddress);
        return;
    }
    m_pDoc->SwitchScreen(number);
    RebuildPollList();
}

// Needs a document, which SwitchToScreen has checked. It asks for the entry points itself instead
// of through Library, since building the list needs no serial link. On a failure the old poll list
// stays in place.
void CSimulatorDlg::RebuildPollList()
{
    const ProtocolEntryPoints* lib = m_links.entryPoints ? m_links.entryPoints() : nullptr;
    if (!lib || !lib->IsComplete())
        return;  // no download has stored a library: there is nothing to poll with
    int index = -1;
    for (size_t i = 0; i < m_pDoc->GetScreens().size(); ++i)
        if (m_pDoc->GetScreens()[i].number == m_pDoc->GetCurrentScreen())
            index = int(i);
    ScreenBindings lists;
    DownloadFailure failure;
    if (!CollectScreenAddresses(*m_pDoc, index, lists, &failure)) {
        if (failure.Failed()) {
            // The failure says whether its element is selected before or after the message; the
            // two tests exclude each other, so it is selected at most once.
            if (failure.HasSelection() && failure.selectFirst && m_links.selectErrorElement)
                m_links.selectErrorElement(failure.screenIndex, failure.elementIndex, failure.pageKind);
            ShowMessage(failure.text);
            if (failure.HasSelection() && !failure.selectFirst && m_links.selectErrorElement)
                m_links.selectErrorElement(failure.screenIndex, failure.elementIndex, failure.pageKind);
        }
        ShowMessage(kMsgNoControlAddress);
        return;
    }
    // Built before the lock is taken, so the lock is held only while the finished list is moved
    // in.
    std::vector<PollGroup> groups = BuildReadBlocks(*m_pDoc, *lib, lists);
    if (m_links.pollGroups) {
        std::unique_lock guard = m_links.pollLock ? std::unique_lock(*m_links.pollLock) : std::unique_lock<std::mutex>();
        *m_links.pollGroups = std::move(groups);
    }
}

// --- mouse and painting -----------------------------------------------------------------

int CSimulatorDlg::KeyAt(int x, int y)
{
    for (const KeyRect& k : kKeys)
        if (x >= k.x0 && x <= k.x1 && y >= k.y0 && y <= k.y1)
            return k.id;
    return 0;
}

// While the alarm display is up the key is not run here but left in queuedKey for its reader. F1's
// picture reacts in both modes.
void CSimulatorDlg::OnLButtonDown(int x, int y)
{
    const int id = KeyAt(x, y);
    if (id != 0) {
        if (!m_bAlarmMode)
            PostCommand(id);
        else if (m_links.queuedKey)
            *m_links.queuedKey = QueuedKeyOfCommand(id);
    }
    if (id == 1269) {
        m_bF1Down = true;
        update(QRect(kF1PictureX, kF1PictureY, kF1PictureW, kF1PictureH));
    }
}

void CSimulatorDlg::OnLButtonUp()
{
    // Tests the flag and not the position, so F1 also comes up when the button is released away
    // from it.
    if (m_bF1Down) {
        m_bF1Down = false;
        update(QRect(kF1PictureX, kF1PictureY, kF1PictureW, kF1PictureH));
    }
}

void CSimulatorDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint().x(), event->position().toPoint().y());
    CTemplateDialog::mousePressEvent(event);
}

void CSimulatorDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second of two quick presses as a double click; without this, every other
    // fast key press would be lost.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint().x(), event->position().toPoint().y());
    CTemplateDialog::mouseDoubleClickEvent(event);
}

void CSimulatorDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
    CTemplateDialog::mouseReleaseEvent(event);
}

void CSimulatorDlg::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), QColor(214, 211, 206));
    // The panel's body around the display and the keys.
    dc.setPen(QColor(90, 90, 90));
    dc.setBrush(QColor(70, 78, 92));
    dc.drawRoundedRect(QRect(90, 40, 535, 305), 12, 12);

    dc.fillRect(kDisplay.adjusted(-6, -6, 6, 6), QColor(30, 30, 30));
    dc.fillRect(kDisplay, Qt::white);
    if (m_pDoc) {
        dc.save();
        dc.translate(kDisplay.topLeft());
        // Keeps elements that reach past the display from painting over the keypad; restore below
        // ends both the clip and the shift.
        dc.setClipRect(QRect(QPoint(0, 0), kDisplay.size()));
        const QRect panel(QPoint(0, 0), kDisplay.size());
        if (m_bAlarmMode) {
            dc.setPen(Qt::black);
            const int first = m_links.alarmFirstRow ? *m_links.alarmFirstRow : 0;
            for (int row = 0; row < kAlarmRowsShown && m_links.activeAlarms; ++row) {
                // With a first row of 4, row 1 shows entry 5 at y = 32. The loop ends early when
                // the list runs out.
                const size_t i = size_t(first + row);
                if (i >= m_links.activeAlarms->size())
                    break;
                dc.drawText(QRect(4, row * 32, panel.width() - 8, 32), Qt::AlignVCenter,
                            FromGbk((*m_links.activeAlarms)[i]));
            }
        } else {
            for (const ElementRef& ref : m_pDoc->GetCurrentElements())
                if (ref.element)
                    ref.element->Draw(panel, &dc);
        }
        dc.restore();
    }
    if (m_bPasswordMode) {
        const QRect prompt(kDisplay.center().x() - 90, kDisplay.center().y() - 18, 180, 36);
        dc.fillRect(prompt, QColor(40, 40, 40));
        dc.setPen(Qt::white);
        // Shows one star per typed digit, never the digits.
        dc.drawText(prompt, Qt::AlignCenter, QString::fromUtf8("密码: ") + QString(m_nPwdDigits, QChar('*')));
    }

    QFont keyFont = dc.font();
    keyFont.setPixelSize(11);
    dc.setFont(keyFont);
    for (const KeyRect& k : kKeys) {
        const QRect r(k.x0, k.y0, k.x1 - k.x0 + 1, k.y1 - k.y0 + 1);
        dc.setPen(QColor(30, 30, 30));
        dc.setBrush(QColor(230, 230, 224));
        dc.drawRoundedRect(r, 3, 3);
        dc.drawText(r, Qt::AlignCenter, QString::fromUtf8(k.label));
    }
    // F1's picture: raised, or sunken while the button is held on it.
    const QRect f1(kF1PictureX, kF1PictureY, kF1PictureW, kF1PictureH);
    dc.setPen(QColor(30, 30, 30));
    dc.setBrush(m_bF1Down ? QColor(150, 150, 144) : QColor(230, 230, 224));
    dc.drawRoundedRect(f1.adjusted(m_bF1Down ? 2 : 0, m_bF1Down ? 2 : 0, 0, 0), 4, 4);
    dc.drawText(f1.adjusted(m_bF1Down ? 2 : 0, m_bF1Down ? 2 : 0, 0, 0), Qt::AlignCenter, QStringLiteral("F1"));
}
