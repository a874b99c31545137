#pragma once
// Plain records of the project's tables. Text fields are GBK bytes.
#include "model/CElement.h"
#include "model/KeyFunction.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One screen.
struct ScreenRecord {
    static constexpr size_t kMaxDescriptionBytes = 999;
    // Screen numbers, and the screens a screen or key refers to, are 1..kMaxNumber.
    static constexpr int kMaxNumber = 65535;

    std::vector<ElementRef> elements;  // drawing order
    int number = 1;                    // 1..kMaxNumber, unique
    int port = 0;                      // 0 RS232, 1 RS485
    std::string description;           // at most kMaxDescriptionBytes
    int upScreen = 1;
    int downScreen = 1;

    // Stores a description cut to the field's size, never inside a double-byte character.
    void SetDescription(const std::string& text);
};

// One element of an element group of the device address table.
struct AddrItem {
    std::string name;
    int address = 0;  // 0..0xFFFF
    int bit = 0;      // bit groups without coil commands only
    bool operator==(const AddrItem&) const = default;
};

// One element group of the device address table.
struct AddrGroup {
    std::vector<AddrItem> items;
    std::string name;
    int hasCoilCmds = 0;
    int width = 0;       // 0 bit, 16, 32
    int addrStep32 = 1;  // 1 or 2; 1 for widths other than 32
    bool operator==(const AddrGroup&) const = default;
};

struct AlarmEntry {
    std::string elementName;  // empty in the input row
    std::string text;         // at most 24 bytes
};

// One segment of the alarm list; the last entry is always the empty input row.
struct AlarmSegment {
    std::string station;     // "1".."255"
    std::string port;        // "0" RS232, "1" RS485
    std::string groupName;   // a bit group
    std::string startIndex;  // decimal, from "0"
    int marker = 1;
    std::vector<AlarmEntry> entries;
    // Address and bit of the first alarm's element, kept while that element is out of the
    // table (renamed or deleted); -1 while the segment has no alarms.
    int startAddress = -1;
    int startBit = 0;
};

// Compiled form of a segment that has at least one alarm; never saved.
struct AlarmBlock {
    static constexpr size_t kTexts = 1000;

    int startAddress = 0;
    int station = 0;
    int alarmCount = 0;
    int startBit = 0;
    int port = 0;
    int hasCoilCmds = 0;
    int groupIndex = -1;
    std::vector<std::string> texts = std::vector<std::string>(kTexts);
};

// A project-wide function of one panel key.
struct GlobalButton {
    std::uint8_t flags = 0;    // function and coil action (ButtonFunction, ButtonCoilAction)
    static constexpr std::uint8_t kProtected = 0x04;  // bit of `options`

    std::uint8_t options = 0;  // kProtected: protected by a user level; the other bits kept
    int reserved[2] = {0, 0};
    int station = 0;
    int registerCount = 0;
    int targetScreen = 0;
    std::string groupName;
    std::string elementName;
    BoundAddress boundAt;  // the element of that name the binding was read at
    std::string typeText;
    int width = 0;
    int passwordLevel = 0;
    int parameter = 0;
    int step = 0;
    int limit = 0;
    std::uint8_t numberFormat = 0;  // 0 HEX, 1 unsigned, 2 signed
    int keyCode = 0;
    int port = 0;  // 0 RS485, 1 COM1

    // None for a code outside the table.
    std::optional<KeyFunction> Function() const { return ButtonFunction(flags); }
    std::optional<CoilAction> Action() const { return ButtonCoilAction(flags); }
    void SetFunction(KeyFunction f) { flags = WithButtonFunction(flags, f); }
    void SetAction(CoilAction a) { flags = WithButtonCoilAction(flags, a); }
    bool IsEncrypted() const { return (options & kProtected) != 0; }
    void SetEncrypted(bool on) { options = on ? std::uint8_t(options | kProtected) : std::uint8_t(options & ~kProtected); }
};

// One user password of the panel.
struct PasswordEntry {
    int id = 0;
    int level = 0;     // 1 low, 2 middle, 3 high
    std::string text;  // four decimal digits
};

struct CopyRegTarget {
    int station = 0;
    int port = 0;  // 0 RS485, 1 COM1
    std::string startElement;
    std::string groupName;
};

// One register-copy group.
struct CopyRegGroup {
    int groupNo = 0;  // 0..2
    int station = 0;
    std::string startElement;
    int count = 0;
    std::string groupName;
    int port = 0;  // 0 RS485, 1 COM1
    std::vector<CopyRegTarget> targets;  // at most five
};

// One preset value-to-text table, found by (group name, address, bit).
struct PreSetDTextRecord {
    static constexpr int kMaxEntries = 50;

    std::string groupName;
    int address = 0;
    int bit = 0;
    int count = 0;        // 0..50
    int valueFormat = 0;  // 0 HEX, 1 unsigned, 2 signed
    std::array<std::string, kMaxEntries> texts;
    std::array<int, kMaxEntries> values{};
};

// One preset register setting, found by (group name, address).
struct PreSetRegRecord {
    int kind = 0;  // 0 digits and decimals, 1 limits, 2 both
    std::string groupName;
    int registerCount = 0;
    int address = 0;
    int digits = 0;
    int decimals = 0;
    int valueFormat = 0;
    int rawMin = 0;
    int rawMax = 0;
    int engMin = 0;
    int engMax = 0;
};

// One PLC value shown by one element (download scratch list).
struct PollBinding {
    int address = 0;
    int bit = 0;
    int station = 0;
    int words = 0;
    int replyPos = 0;
    int slot = 0;
    int slotPos = 0;
    int screenIndex = 0;
    int elementIndex = 0;
    int groupIndex = 0;
    bool operator==(const PollBinding&) const = default;
};

// One read request of the download.
struct PollGroup {
    int kind = 0;  // 0 coil read, 1 word read for bits, 2 register read
    int station = 0;
    int bindingCount = 0;
    std::uint16_t start = 0;
    int count = 0;
    std::vector<PollBinding> bindings;
    bool operator==(const PollGroup&) const = default;
};
