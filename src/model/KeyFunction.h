#pragma once
// What a panel key does when pressed: the one concept behind a screen's function key and the
// project's global buttons. The element's flag byte, the global button's record and the
// download's key record number the functions and coil actions each their own way; the
// conversions are the tables of KeyFunction.cpp, and nothing else reads those numbers.
#include <cstdint>
#include <optional>

// In the order of both editors' function radios (1025, 1026, 1027, 1044, 1045).
enum class KeyFunction { ScreenJump = 0, SetCoil = 1, SetRegister = 2, Increment = 3, Decrement = 4 };
// In the order of the coil-action radios (1017, 1018, 1019, 1020, 1022), and as the element stores it.
enum class CoilAction { On = 0, Off = 1, Toggle = 2, MomentaryOn = 3, MomentaryOff = 4 };

constexpr int kKeyFunctionCount = 5;
constexpr int kCoilActionCount = 5;

// --- numberings --------------------------------------------------------------------------

// The editors' radio index (0..4) and back.
constexpr int RadioOf(KeyFunction f) { return int(f); }
std::optional<KeyFunction> FunctionOfRadio(int index);
constexpr int RadioOf(CoilAction a) { return int(a); }
std::optional<CoilAction> CoilActionOf(int number);

// The function key's kind (bits 3..5 of its flag byte; 0 set coil, 1 set register, 2 screen jump,
// 3 increment, 4 decrement), by function in radio order; and back.
inline constexpr int kKindOfFunction[kKeyFunctionCount] = {2, 0, 1, 3, 4};
constexpr int KindOf(KeyFunction f) { return kKindOfFunction[int(f)]; }
std::optional<KeyFunction> FunctionOfKind(int kind);

// A global button's flag byte: the function in bits 2..4, the coil action in bits 5..7, bits 0
// and 1 belong to neither. A code outside the table gives none.
std::optional<KeyFunction> ButtonFunction(std::uint8_t flags);
std::optional<CoilAction> ButtonCoilAction(std::uint8_t flags);
std::uint8_t WithButtonFunction(std::uint8_t flags, KeyFunction f);
std::uint8_t WithButtonCoilAction(std::uint8_t flags, CoilAction a);

// --- rules -------------------------------------------------------------------------------

// Set register, increment and decrement write a register value.
constexpr bool WritesRegister(KeyFunction f)
{
    return f == KeyFunction::SetRegister || f == KeyFunction::Increment || f == KeyFunction::Decrement;
}
constexpr bool Steps(KeyFunction f) { return f == KeyFunction::Increment || f == KeyFunction::Decrement; }
// The element width a function binds first: bits for the coil and the jump, 16-bit words otherwise.
constexpr int BindingWidthOf(KeyFunction f) { return WritesRegister(f) ? 16 : 0; }
// The limit is an increment's upper limit and every other function's lower one: a limit set back
// to its default takes that end of the value range.
constexpr bool LimitIsUpper(std::optional<KeyFunction> f) { return f == KeyFunction::Increment; }
// Increment and decrement change by at least 1.
constexpr long long kMinStep = 1;
// The value is a 32-bit one unless it is one 16-bit register.
constexpr bool IsWideValue(int width, int registerCount) { return !(width == 16 && registerCount == 1); }
// Station 0 (all stations) only for a function that writes without reading first, and only on a
// group with coil commands (which the caller asks the table).
bool AllowsStationZero(std::optional<KeyFunction> f, std::optional<CoilAction> a);

// Which parts of the binding frame a function shows, and the frame's title (a string number).
struct KeyFunctionControls {
    bool station;
    bool binding;  // type, group and element
    bool coilActions;
    bool target;
    bool parameter;
    bool format;
    bool registerCount;
    bool stepAndLimit;
    int title;
};
const KeyFunctionControls& ControlsOf(KeyFunction f);

// --- the download's key record -------------------------------------------------------------

// The record's command class: 7 in plain-address mode; a coil on a coil group 0 (ON, OFF), 1
// (toggle), 3 (momentary); a bit of a PLC word 4, 5, 6 likewise; set register 0; screen jump 2;
// increment and decrement 8.
int CommandClassOf(std::optional<KeyFunction> f, std::optional<CoilAction> a, bool coilGroup, bool plainAddress);
// The function's share of the head's look byte, before the number format is added (times 32):
// 4 for decrement, 0 for every other function.
int HeadFunctionBits(std::optional<KeyFunction> f);
// Plain-address mode's sub-command: 1 set register, 2 toggle a coil, 0 otherwise.
int PlainSubCommandOf(std::optional<KeyFunction> f, std::optional<CoilAction> a);
