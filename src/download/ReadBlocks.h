#pragma once
// The PLC read requests of one screen: the bindings of its elements, placed in the screen's
// bit slots and value words, and merged into requests.
#include "download/DownloadFailure.h"
#include "model/Records.h"

#include <cstdint>
#include <vector>

class CKelmTextDoc;
struct ProtocolEntryPoints;

// One entry of the download's section table; the alarm section has the number 0xFFFF.
struct ScreenOffset {
    int screenNumber = 0;
    std::uint8_t offsetHigh = 0;
    std::uint8_t offsetLow = 0;
    bool operator==(const ScreenOffset&) const = default;
};

// The three lists of one screen, each sorted by address.
struct ScreenBindings {
    std::vector<PollBinding> wordBits;  // bits of PLC words
    std::vector<PollBinding> coils;     // bits of groups with coil commands
    std::vector<PollBinding> values;    // one- and two-word values
};

namespace readblocks {
constexpr int kMaxBitSlots = 15;
constexpr int kMaxValueOffset = 98;
constexpr int kCoilSlot = 0, kWordBitSlot = 16, kOneWord = 32, kTwoWords = 48;
// A request holds at most this many words (the largest Modbus read of registers).
constexpr int kMaxRequestWords = 125;
// The group of the panel's own memory, which the panel reads itself.
constexpr const char* kPanelGroup = "TN-B";
// The only library whose requests may hold more than one value.
constexpr const char* kMergingLibrary = "ModBus Slave.dll";
} // namespace readblocks

// The number of screens whose number is smaller (unsigned): the screen's place in number order.
int GetScreenIndex(const CKelmTextDoc& doc, int number);
bool ScreenExists(const CKelmTextDoc& doc, int number);
// The records ordered by screen number (unsigned, stable).
std::vector<ScreenOffset> SortScreenOffsets(std::vector<ScreenOffset> offsets);

// Checks the binding of every element of screen `screenIndex` that shows PLC data and appends
// its binding to the lists. False on an address error (with the element to select) or a limit
// error (61296, nothing selected); `failure` says which. A screen index outside the list gives
// false with no failure.
bool CollectScreenAddresses(const CKelmTextDoc& doc, int screenIndex, ScreenBindings& lists,
                            DownloadFailure* failure);

// The request-size limit L of the document's device: (buffer length - 6) / 2 - 1 for the
// merging library with a buffer of at least 10 bytes, at most kMaxRequestWords + 1; else 0.
int MergeLimit(const CKelmTextDoc& doc);

// Merges the lists into requests: coil reads, then word reads for bits, then register reads.
// The coil reply positions come from the library's GetReadCoilPos (a refusal stays in the
// binding's replyPos as the negative result).
std::vector<PollGroup> BuildReadBlocks(CKelmTextDoc& doc, const ProtocolEntryPoints& lib, ScreenBindings lists);
