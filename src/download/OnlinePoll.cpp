/*
 * Runs one polling cycle against a PLC and puts the results on the simulated screen.
 * MakePollCycleInput copies what the cycle needs out of the document; RunPollCycle sends each
 * request through ExchangeCommand, decodes the reply into values, then compares the alarm blocks
 * with the bytes of an earlier scan. ApplyPolledValues later writes the values to the elements. A
 * failed exchange skips only its request or block, whereas a command the library refuses ends the
 * cycle. The snapshot and start bits belong to the caller, so they can carry over from one cycle
 * to the next.
 */
#include "download/OnlinePoll.h"

#include "download/ReadBlocks.h"
#include "download/WordOrder.h"
#include "model/CChartElement.h"
#include "model/CKelmTextDoc.h"
#include "model/CLampElement.h"
#include "model/CRegisterElement.h"
#include "model/CTextElement.h"
#include "model/Converters.h"
#include "platform/CSerial.h"

#include <algorithm>
#include <string>

using namespace onlinepoll;

int AsciiNumberWidth(int format)
{
    const int n = format % 16;
    return n > 0 ? n : 0;
}

int ParseAsciiNumber(const unsigned char* text, int format)
{
    const int n = AsciiNumberWidth(format);
    if (n == 0 || !text)
        return 0;
    // Format 132 is 8 * 16 + 4, four characters read as decimal; format 20 is 1 * 16 + 4, four
    // characters read as hexadecimal.
    if (format / 16 == 8)
        return AtoiText(std::string(reinterpret_cast<const char*>(text), size_t(n)));  // kept within int
    // The shift is done unsigned because up to 15 digits may come: beyond eight, the leading ones
    // fall out at the top. "1A-F" gives 0x1AF, the dash adding no digit.
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit >= 0)
            value = int(unsigned(value) << 4) + digit;
    }
    return value;
}

int ReplyLength(const ProtocolCommand& c)
{
    return c.work[2];
}

bool PlcReply::Byte(int pos, int* value) const
{
    if (pos < 0 || pos >= length)
        return false;
    *value = bytes[pos];
    return true;
}

// The last position accepted is length - 2. Bytes 0x12 0x34 give 4660 with the high byte first and
// 13330 otherwise; on refusal *value is left alone.
bool PlcReply::Word(int pos, bool highFirst, int* value) const
{
    if (pos < 0 || pos + 2 > length)
        return false;
    const int b0 = bytes[pos], b1 = bytes[pos + 1];
    *value = highFirst ? b0 * 256 + b1 : b1 * 256 + b0;
    return true;
}

bool PlcReply::Long(int pos, bool highFront, int* value) const
{
    if (pos < 0 || pos + 4 > length)
        return false;
    *value = int(Long32Of(bytes + pos, highFront));
    return true;
}

bool PlcReply::Ascii(int pos, int* value) const
{
    // A format of width 0 reads no characters, so it succeeds with 0 at any position up to and
    // including length.
    const int n = AsciiNumberWidth(format);
    if (pos < 0 || pos + n > length)
        return false;
    *value = ParseAsciiNumber(bytes + pos, format);
    return true;
}

bool ExchangeCommand(CSerial& serial, std::mutex* lock, const ProtocolEntryPoints& lib, const ProtocolCommand& c,
                     PlcReply* reply, bool needReply)
{
    const int length = c.r2;
    if (length <= 0 || length > ProtocolCommand::kMaxLength)
        return false;
    // The announced length is a single byte, at most 255, so the reply fits the 256-byte buffer.
    const int expected = ReplyLength(c);
    if (needReply && expected <= 0)
        return false;
    // RunPollCycle uses one reply object for all its exchanges. With the length at 0, the byte and
    // word readers refuse after a failure instead of decoding the previous answer.
    reply->length = 0;
    const bool binary = lib.m_pfnGetHexCommIns ? lib.m_pfnGetHexCommIns(c.work) != 0 : true;
    CSerial::ErrType status;
    {
        // Without a mutex the guard owns nothing. With one, it covers the check setting, the
        // exchange and the restoring together, so another user of the same mutex cannot send under
        // this command's setting.
        std::unique_lock guard = lock ? std::unique_lock(*lock) : std::unique_lock<std::mutex>();
        // A text reply ends with the library's own check, not with the panel link's CRC.
        serial.SetReplyCheck(binary);
        status = serial.CommandSend(c.cmd, unsigned(length), reply->bytes, unsigned(expected));
        serial.SetReplyCheck(true);
    }
    if (status != CSerial::ERR_OK)
        return false;
    // These are set only on success, and the received length is taken to be the announced one. The
    // readers measure their bounds against it.
    reply->length = expected;
    reply->binary = binary;
    reply->format = c.r1;
    reply->header = c.r4;
    return true;
}

PollCycleInput MakePollCycleInput(const CKelmTextDoc& doc, const ProtocolEntryPoints* lib)
{
    PollCycleInput in;
    // Without a library the entry points keep their defaults; RunPollCycle tests them for
    // completeness before it builds a command.
    if (lib)
        in.lib = *lib;
    in.highFront = doc.Content().m_nHighFront;
    for (const AlarmBlock& b : doc.Content().m_alarmBlocks)
        in.alarms.push_back({b.startAddress, b.station, b.alarmCount, b.startBit, b.hasCoilCmds});
    return in;
}

namespace {

int RoundUp16(int n) { return (n + 15) / 16 * 16; }

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

// Decodes the values of one request's bindings from its reply.
void DecodeRequest(const PollGroup& g, const PlcReply& r, bool highFront, std::vector<PolledValue>& out)
{
    // A `continue` inside the switch goes on with the next binding, so an unreadable value adds
    // nothing to `out` and its element is not updated.
    for (const PollBinding& b : g.bindings) {
        PolledValue v;
        v.screenIndex = b.screenIndex;
        v.elementIndex = b.elementIndex;
        v.kind = g.kind;
        v.slot = b.slot;
        int raw = 0;
        switch (g.kind) {
        case PolledValue::CoilBit:
            // replyPos is where the library put the coil's byte; a refused position is negative.
            if (!(r.binary ? r.Byte(b.replyPos, &raw) : r.Ascii(b.replyPos, &raw)))
                continue;
            // The bit is inverted: with byte 0x05 and slotPos 10, bit 10 % 8 = 2 is set and the
            // lamp state is 0. A word bit below is passed on as it is.
            v.value = (raw >> (b.slotPos % 8)) & 1 ? 0 : 1;
            break;
        case PolledValue::WordBit: {
            // For word bits and registers replyPos counts from the first data byte, so the header
            // is added; the coil case above uses it unchanged.
            const int pos = b.replyPos + r.header;
            if (!(r.binary ? r.Word(pos, highFront, &raw) : r.Ascii(pos, &raw)))
                continue;
            v.value = (raw >> (b.slotPos % 16)) & 1;
            break;
        }
        case PolledValue::Register: {
            const int pos = b.replyPos + r.header;
            bool ok = false;
            // A slot of neither width leaves ok false and the binding is dropped. highFront orders
            // only the two-word value here; one word is read high byte first either way.
            if (b.slot == readblocks::kTwoWords)
                ok = r.binary ? r.Long(pos, highFront, &raw) : r.Ascii(pos, &raw);
            else if (b.slot == readblocks::kOneWord)
                ok = r.Value16(pos, &raw);
            if (!ok)
                continue;
            v.value = raw;
            break;
        }
        default:
            continue;
        }
        out.push_back(v);
    }
}

// Bit `i` of a block's alarms in `data` (`available` bytes): -1 when it lies past them.
int AlarmBit(const PollAlarmBlock& a, const unsigned char* data, int available, int i)
{
    int byte, bit;
    if (a.hasCoilCmds) {
        // Coils from the start rounded down to 16: coil k is bit k mod 8 of byte k / 8.
        const int k = a.startAddress % 16 + i;
        // Start address 20 and alarm 5 give k = 4 + 5 = 9, which is bit 1 of byte 1.
        byte = k / 8;
        bit = k % 8;
    } else {
        // Whole words, high byte first, from the block's start bit of the first word on.
        const int k = a.startBit + i;
        // Bits 0..7 of a word sit in its second byte. From start bit 6, alarm 0 is bit 6 of byte
        // 1, and alarm 3 has k = 9, which is bit 1 of byte 0.
        const int wordBit = k % 16;
        byte = k / 16 * 2 + (wordBit < 8 ? 1 : 0);
        bit = wordBit % 8;
    }
    if (byte < 0 || byte >= available)
        return -1;
    return (data[byte] >> bit) & 1;
}

} // namespace

PollCycleResult RunPollCycle(const PollCycleInput& input, const std::vector<PollGroup>& requests, CSerial& serial,
                             std::mutex* serialLock, AlarmSnapshot& snapshot, std::vector<int>& startBits,
                             const std::atomic<bool>* stop)
{
    PollCycleResult result;
    // Until a download has stored a library there is nothing to build requests with.
    if (!input.lib.IsComplete()) {
        result.ended = true;
        return result;
    }
    const CProtocolCalls calls(input.lib);
    const bool highFront = HighWordFirst(input.highFront);
    PlcReply reply;

    for (const PollGroup& g : requests) {
        // Values decoded before a stop or a refusal stay in the result and are returned with it.
        if (Stopped(stop)) {
            result.ended = true;
            return result;
        }
        const ProtocolCommand c =
            g.kind == 0 ? calls.ReadBit(g.station, g.start, g.count) : calls.ReadRegister(g.station, g.start, g.count);
        if (c.Refused()) {
            result.ended = true;
            return result;
        }
        if (!ExchangeCommand(serial, serialLock, input.lib, c, &reply))
            continue;
        DecodeRequest(g, reply, highFront, result.values);
    }

    result.alarmScanned = true;
    // The vector only grows, new entries starting at 0. It covers every block, although the scan
    // below stops at kMaxAlarmBlocks, the number of rows in the snapshot.
    if (startBits.size() < input.alarms.size())
        startBits.resize(input.alarms.size(), 0);
    const size_t blocks = std::min(input.alarms.size(), size_t(kMaxAlarmBlocks));
    for (size_t n = 0; n < blocks; ++n) {
        if (Stopped(stop)) {
            result.ended = true;
            return result;
        }
        const PollAlarmBlock& a = input.alarms[n];
        ProtocolCommand c;
        int dataBytes = 0;
        if (a.hasCoilCmds) {
            // The request starts and ends on multiples of 16. Start 20 with 15 alarms gives first
            // 16 and 35 - 16 = 19 coils, rounded up to 32, so 4 data bytes.
            const int first = a.startAddress / 16 * 16;
            const int coils = RoundUp16(a.startAddress + a.alarmCount - first);
            c = calls.ReadBit(a.station, first, coils);
            dataBytes = coils / 8;
        } else {
            // The sum counts one bit more than the block has before rounding up: 10 alarms from
            // start bit 5 take 31 / 16 = 1 word, from start bit 6 they take 32 / 16 = 2.
            const int words = (a.alarmCount + a.startBit + 1 + 15) / 16;
            c = calls.ReadRegister(a.station, a.startAddress, words);
            dataBytes = words * 2;
        }
        if (c.Refused()) {
            result.ended = true;
            return result;
        }
        if (!ExchangeCommand(serial, serialLock, input.lib, c, &reply))
            continue;
        // Written only after a successful exchange, so a block that failed keeps its earlier start
        // bit.
        startBits[n] = a.hasCoilCmds ? a.startAddress % 16 : a.startBit;

        // Only the block's data bytes, as far as they arrived and the snapshot holds them.
        const int available = std::min({dataBytes, reply.length - reply.header, kSnapshotBytes});
        if (reply.header < 0 || available <= 0)
            continue;
        const unsigned char* data = reply.bytes + reply.header;
        std::array<unsigned char, kSnapshotBytes>& seen = snapshot[n];
        for (int i = 0; i < a.alarmCount; ++i) {
            const int now = AlarmBit(a, data, available, i);
            if (now < 0)
                break;
            // Only a change from 0 to 1 counts: an alarm that stays set is not reported again
            // until a scan has stored it as 0.
            if (now == 1 && AlarmBit(a, seen.data(), available, i) == 0)
                result.alarmRose = true;
        }
        // This has to follow the comparison, or the new bytes would be compared with themselves.
        // After a failed exchange the old bytes remain, so a rise in the meantime shows at the
        // next good scan.
        std::copy(data, data + available, seen.begin());
    }
    return result;
}

bool ApplyPolledValues(CKelmTextDoc& doc, const std::vector<PolledValue>& values, int& timerTicks, bool resetChart)
{
    bool changed = false;
    for (const PolledValue& v : values) {
        // The indices were fixed before the cycle ran, so they are checked against the document as
        // it is now; a value whose element is gone is dropped.
        if (v.screenIndex < 0 || size_t(v.screenIndex) >= doc.GetScreens().size())
            continue;
        const std::vector<ElementRef>& list = doc.GetScreens()[size_t(v.screenIndex)].elements;
        if (v.elementIndex < 0 || size_t(v.elementIndex) >= list.size() || !list[size_t(v.elementIndex)].element)
            continue;
        const ElementRef& ref = list[size_t(v.elementIndex)];
        if (v.kind == PolledValue::CoilBit || v.kind == PolledValue::WordBit) {
            // The kind is tested before each static_cast, which checks nothing itself; a lamp
            // index that now names another element is passed over.
            if (ref.kind != ELEM_LAMP)
                continue;
            static_cast<CLampElement*>(ref.element)->SetState(v.value);
            changed = true;
            continue;
        }
        if (v.kind != PolledValue::Register)
            continue;
        const int bits = v.slot == readblocks::kTwoWords ? 32 : 16;
        switch (ref.kind) {
        case ELEM_REGISTER:
            static_cast<CRegisterElement*>(ref.element)->SetRawValue(v.value, bits);
            break;
        case ELEM_TEXT: {
            auto* text = static_cast<CTextElement*>(ref.element);
            if (!text->IsDynamic() || v.slot != readblocks::kOneWord)
                continue;
            text->SelectEntryByValue(v.value);
            break;
        }
        case ELEM_CHART: {
            auto* chart = static_cast<CChartElement*>(ref.element);
            // Other charts take every value at once and leave timerTicks alone.
            if (!chart->IsLineChart()) {
                chart->AddValue(v.value, bits);
                break;
            }
            if (resetChart)
                chart->m_samples.clear();
            // With interval 5 a sample is due at 10 ticks. At 12 the value is added and 2 ticks
            // remain, so the excess counts towards the next sample.
            const int due = 2 * chart->GetInterval();
            if (timerTicks < due)
                continue;
            chart->AddValue(v.value, bits);
            timerTicks -= due;
            break;
        }
        default:
            continue;
        }
        changed = true;
    }
    return changed;
}

namespace {
// Queued keys 1..24 in order: up, down, left, right, digits 0..9, ESC, +/-, CLR, ALM, SET, ENT, F1..F4.
constexpr int kKeyCommands[24] = {1141, 1142, 1001, 1002, 1145, 1146, 1147, 1148, 1005, 1006, 1149, 1150,
                                  1151, 1152, 1143, 1007, 1008, 1004, 1144, 1003, 1269, 1270, 1271, 1272};
} // namespace

// Key 9 gives entry 8, command 1005. No table entry is 0, so 0 clearly means no command.
int QueuedKeyCommand(int key)
{
    return key >= 1 && key <= 24 ? kKeyCommands[key - 1] : 0;
}

// Inverse of QueuedKeyCommand by linear search: 1005 is found at index 8 and gives key 9.
int QueuedKeyOfCommand(int id)
{
    for (int k = 0; k < 24; ++k)
        if (kKeyCommands[k] == id)
            return k + 1;
    return 0;
}
