#pragma once
// The online poll: one cycle of PLC reads for the simulated screen, the alarm scan, and the
// exchange of a library-built command with the PLC that the keypad simulator shares.
//
// A cycle runs on a worker thread and does only serial I/O and decoding: it touches no document.
// What it read comes back as a PollCycleResult, which the user-interface thread applies to the
// elements with ApplyPolledValues.
#include "download/ProtocolLibrary.h"
#include "model/Records.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

class CKelmTextDoc;
class CSerial;

namespace onlinepoll {
constexpr int kQueuedKeyNone = -1;
constexpr int kMaxAlarmBlocks = 8;
constexpr int kSnapshotBytes = 10;
constexpr int kReplyBuffer = 256;
} // namespace onlinepoll

using AlarmSnapshot = std::array<std::array<unsigned char, onlinepoll::kSnapshotBytes>, onlinepoll::kMaxAlarmBlocks>;

// A number of an ASCII reply. The low four bits of `format` give the character count n (a
// remainder of 0 or less reads nothing and gives 0); format / 16 == 8 reads them as a signed
// decimal number, any other format as hexadecimal digits, other characters passed over.
int ParseAsciiNumber(const unsigned char* text, int format);
// The characters ParseAsciiNumber reads for `format`: 0 when it reads none.
int AsciiNumberWidth(int format);

// The length of the normal reply to the command the library just built, CRC included, as the
// library announces it in byte 2 of the work buffer; 0 when it announces none.
int ReplyLength(const ProtocolCommand& c);

// A reply of the PLC with what the library said about it. The readers keep every position
// inside the bytes received: false when the value would reach past them.
struct PlcReply {
    unsigned char bytes[onlinepoll::kReplyBuffer] = {};
    int length = 0;       // bytes received
    bool binary = true;   // GetHexCommIns of the command
    int format = 0;       // r1
    int header = 0;       // r4: position of the first data byte

    bool Byte(int pos, int* value) const;
    // Binary: two bytes, the first the high one when `highFirst`.
    bool Word(int pos, bool highFirst, int* value) const;
    // Binary: four bytes b0..b3; with `highFront` b0 b1 b2 b3 most significant first, else the
    // low word b0 b1 first (b2 b3 b0 b1).
    bool Long(int pos, bool highFront, int* value) const;
    bool Ascii(int pos, int* value) const;
    // The binary or ASCII reader of a one-word value (high byte first) and of a coil byte.
    bool Value16(int pos, int* value) const { return binary ? Word(pos, true, value) : Ascii(pos, value); }
};

// One exchange of command `c` on `serial`, under `lock` when given. False when the command's
// length is out of range, when a reply is needed and the library announced no length, or when
// the exchange failed. Without `needReply` a command whose reply length is unknown is sent and
// not waited for. Binary replies must pass the link's reply check; text replies (GetHexCommIns 0)
// are taken as they arrive.
bool ExchangeCommand(CSerial& serial, std::mutex* lock, const ProtocolEntryPoints& lib, const ProtocolCommand& c,
                     PlcReply* reply, bool needReply = true);

// An alarm block as the cycle reads it.
struct PollAlarmBlock {
    int startAddress = 0;
    int station = 0;
    int alarmCount = 0;
    int startBit = 0;
    int hasCoilCmds = 0;
};

// What a cycle works with besides the poll list; taken on the user-interface thread before the
// worker starts.
struct PollCycleInput {
    ProtocolEntryPoints lib;
    int highFront = 0;
    std::vector<PollAlarmBlock> alarms;
};
PollCycleInput MakePollCycleInput(const CKelmTextDoc& doc, const ProtocolEntryPoints* lib);

// One value read for one binding.
struct PolledValue {
    enum Kind { CoilBit = 0, WordBit = 1, Register = 2 };
    int screenIndex = 0;
    int elementIndex = 0;
    int kind = CoilBit;
    int slot = 0;   // of the binding: 32 one word, 48 two words
    int value = 0;  // a lamp state for bits (a coil that reads 1 gives 0), the raw value for registers
};

struct PollCycleResult {
    std::vector<PolledValue> values;
    bool ended = false;         // the library refused a command (or the cycle was stopped): no queued key
    bool alarmScanned = false;  // the alarm scan started
    bool alarmRose = false;     // a bit of some block's alarms went from 0 to 1
};

// One cycle over `requests` (a copy of the poll list): each request built, exchanged and decoded,
// then the alarm blocks read and compared with `snapshot`, whose bytes are updated; `startBits`
// gets each block's first alarm bit. Incomplete entry points end the cycle at once, quietly.
// `stop`, when set, ends the cycle before its next exchange.
PollCycleResult RunPollCycle(const PollCycleInput& input, const std::vector<PollGroup>& requests, CSerial& serial,
                             std::mutex* serialLock, AlarmSnapshot& snapshot, std::vector<int>& startBits,
                             const std::atomic<bool>* stop = nullptr);

// On the user-interface thread: the values into the elements they name, each checked against the
// document's screens and element kinds first. A line chart is emptied first when `resetChart`, and
// takes a sample only when `timerTicks` reaches twice its interval, which it then takes off.
// True when something shown changed.
bool ApplyPolledValues(CKelmTextDoc& doc, const std::vector<PolledValue>& values, int& timerTicks, bool resetChart);

// The queued keys 1..24 of the simulator and the command ids they stand for; 0 outside.
int QueuedKeyCommand(int key);
// The queued-key number of a command id; 0 when the id is no key.
int QueuedKeyOfCommand(int id);
