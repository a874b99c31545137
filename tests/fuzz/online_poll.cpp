// The PLC's replies through one poll cycle: a screen with a coil lamp, a lamp on a bit of a
// word, 16- and 32-bit registers (one scaled over the widest limits), a dynamic text, a bar
// and a line chart, and two alarm blocks; its requests are built by the download's rules and
// exchanged with the serial stand-in, and what the cycle decodes is applied to the screen.
// The first input byte sets what the library reports of its replies (binary or ASCII, word
// order, a header override), the second the ASCII format; the rest are the replies.
#include "../common/DocFields.h"
#include "../common/ProjectBuilder.h"
#include "../common/TableFixture.h"
#include "FeedSerial.h"

#include "download/OnlinePoll.h"
#include "download/ReadBlocks.h"
#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The library's own functions, filled in once by LoadLibrary. ReadBit and ReadRegister call
// through this table, so their replacements must never be stored in it, or they would call
// themselves.
ProtocolEntryPoints g_modbus;
// The library interface takes plain functions that carry no state, so the choices of the current
// input are passed to them in these globals. Each input sets all four anew before the cycle runs.
bool g_ascii = false;
bool g_overrideHeader = false;
int g_format = 0;
int g_header = 0;

// Runs after the library's function has filled the outputs and replaces just what the input asks
// for; with both flags off the library's own answer stands.
void Override(int* r1, int* r4)
{
    if (g_ascii)
        *r1 = g_format;
    if (g_overrideHeader)
        *r4 = g_header;
}

// The library still builds the request in cmd, so the frame sent is a real one; only the reported
// reply format and header change afterwards.
int ReadBit(int s, int hi, int lo, int count, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
            unsigned char* work)
{
    const int rc = g_modbus.m_pfnReadBit(s, hi, lo, count, cmd, r1, r2, r3, r4, work);
    Override(r1, r4);
    return rc;
}

int ReadRegister(int s, int hi, int lo, int words, unsigned char* cmd, int* r1, int* r2, int* r3, int* r4,
                 unsigned char* work)
{
    const int rc = g_modbus.m_pfnReadRegister(s, hi, lo, words, cmd, r1, r2, r3, r4, work);
    Override(r1, r4);
    return rc;
}

int HexCommIns(const unsigned char*) { return g_ascii ? 0 : 1; }

// Sets group and name before the element enters the current screen, and returns it in its own type
// so that the caller can go on setting fields.
template <class T> T* Put(CKelmTextDoc& doc, int kind, T* e, const std::string& group, const std::string& name)
{
    e->m_strGroup = group;
    e->m_strName = name;
    AddElementTo(doc, doc.GetCurrentScreen(), {kind, e});
    return e;
}

// Builds the same document for each input. The groups must hold every name the elements use, since
// the requests are made from those names.
void Prepare(CKelmTextDoc& doc)
{
    Fields(doc).m_strDevice = "Dev";
    Fields(doc).m_strDllName = readblocks::kMergingLibrary;
    Fields(doc).m_nCommBuffLen = 30;
    Fields(doc).m_addrGroups = {modelfx::NumberedGroup("M", 0, 1, 32), modelfx::BitGroup("X", 100, 16),
                        modelfx::NumberedGroup("D", 16, 0, 64), modelfx::NumberedGroup("DL", 32, 0, 16, 2)};

    Put(doc, ELEM_LAMP, new CLampElement, "M", "M3");
    Put(doc, ELEM_LAMP, new CLampElement, "X", "X13");
    Put(doc, ELEM_REGISTER, new CRegisterElement, "D", "D10")->SetSigned(1);
    CRegisterElement* wide = Put(doc, ELEM_REGISTER, new CRegisterElement, "DL", "DL4");
    wide->m_nWidth = 32;
    wide->m_nDigits = 10;
    wide->m_nDecimals = 3;
    wide->SetSigned(1);
    wide->SetScaled(1);
    // The raw limits are 2147483648 apart and the engineering limits 4294967295, so neither
    // difference fits a 32-bit int and the scaling has to compute in a wider type.
    wide->m_nRawMin = -1;
    wide->m_nRawMax = 2147483647;
    wide->m_nEngMin = -2147483647 - 1;
    wide->m_nEngMax = 2147483647;
    CTextElement* text = Put(doc, ELEM_TEXT, new CTextElement(true), "D", "D20");
    text->m_nWidth = 16;
    text->AddEntry("OFF", "0");
    text->AddEntry("ON", "1");
    text->AddEntry("FULL", "FFFF");
    CChartElement* bar = Put(doc, ELEM_CHART, new CChartElement(false), "D", "D30");
    bar->m_nFull = 1000;
    CChartElement* line = Put(doc, ELEM_CHART, new CChartElement(true), "DL", "DL8");
    line->m_nWidth = 32;
    // Taken as unsigned, -1 is 4294967295, so this scale runs from 2147483647 upwards, over values
    // an int cannot hold as positive numbers.
    line->m_nFull = -1;
    line->m_nZero = 2147483647;

    Fields(doc).m_alarmBlocks.resize(2);
    Fields(doc).m_alarmBlocks[0].startAddress = 5;
    Fields(doc).m_alarmBlocks[0].station = 1;
    Fields(doc).m_alarmBlocks[0].alarmCount = 30;
    Fields(doc).m_alarmBlocks[0].hasCoilCmds = 1;
    // The second block differs from the first in having no coil commands and in starting at bit 3,
    // so its 70 alarms reach up to bit 72.
    Fields(doc).m_alarmBlocks[1].startAddress = 40;
    Fields(doc).m_alarmBlocks[1].station = 1;
    Fields(doc).m_alarmBlocks[1].alarmCount = 70;
    Fields(doc).m_alarmBlocks[1].startBit = 3;
}

bool LoadLibrary()
{
    return LoadProtocolLibrary(std::string(QUARN_BIN_DIR) + "/Protocol/" + readblocks::kMergingLibrary, &g_modbus);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library is loaded once per process. A failed load is a broken set-up, so it aborts
    // instead of letting every input pass untested.
    static const bool loaded = LoadLibrary();
    if (!loaded)
        std::abort();
    // Three bytes are settings and the replies start at the fourth. An input of exactly three
    // bytes still runs: each exchange then times out.
    if (size < 3)
        return 0;
    // Bit 0 selects ASCII, bit 1 the word order and bit 2 the header override. For example, 5
    // means ASCII with the header replaced.
    g_ascii = data[0] & 1;
    g_overrideHeader = data[0] & 4;
    g_format = data[1];
    // Read as signed, so that negative headers occur too: 0xFF becomes -1.
    g_header = static_cast<int8_t>(data[2]);

    CKelmTextDoc doc;
    Prepare(doc);
    Fields(doc).m_nHighFront = (data[0] & 2) ? 1 : 0;
    ScreenBindings lists;
    if (!CollectScreenAddresses(doc, 0, lists, nullptr))
        std::abort();
    // Built from the unchanged library, so the overrides touch the replies and never the way
    // addresses are merged into requests.
    const std::vector<PollGroup> requests = BuildReadBlocks(doc, g_modbus, lists);

    PollCycleInput input = MakePollCycleInput(doc, &g_modbus);
    input.lib.m_pfnReadBit = ReadBit;
    input.lib.m_pfnReadRegister = ReadRegister;
    input.lib.m_pfnGetHexCommIns = HexCommIns;

    FeedSerial serial(data + 3, size - 3);
    std::mutex lock;
    AlarmSnapshot snapshot{};
    std::vector<int> startBits;
    const PollCycleResult r = RunPollCycle(input, requests, serial, &lock, snapshot, startBits);
    if (r.ended || size_t(serial.Exchanges()) != requests.size() + Fields(doc).m_alarmBlocks.size())
        std::abort();
    const size_t elements = doc.GetScreens().front().elements.size();
    // Checked before the values are applied, because the indexes select elements of the screen.
    // Kinds other than Register are states and may only be 0 or 1.
    for (const PolledValue& v : r.values)
        if (v.screenIndex != 0 || v.elementIndex < 0 || size_t(v.elementIndex) >= elements
            || (v.kind != PolledValue::Register && v.value != 0 && v.value != 1))
            std::abort();
    int ticks = 1000;
    ApplyPolledValues(doc, r.values, ticks, false);
    // Ten digits, a sign and "0." make 13 characters, the longest text the wide register may show.
    for (const ElementRef& ref : doc.GetScreens().front().elements)
        if (ref.kind == ELEM_REGISTER && static_cast<CRegisterElement*>(ref.element)->GetText().size() > 13)
            std::abort();
    return 0;
}
