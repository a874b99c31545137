#include "model/KeyFunction.h"
#include "res/StringTable.h"

namespace {

// The global button's code of each function, in radio order.
constexpr std::uint8_t kButtonFunctionCode[kKeyFunctionCount] = {0x00, 0x04, 0x08, 0x0C, 0x10};
constexpr std::uint8_t kButtonFunctionMask = 0x1C;

// The global button's code of each coil action, in radio order.
constexpr std::uint8_t kButtonCoilCode[kCoilActionCount] = {0x00, 0x20, 0x40, 0x60, 0x80};
constexpr std::uint8_t kButtonCoilMask = 0xE0;


//                                      station binding coils  target param  format count  step   title
constexpr KeyFunctionControls kControls[kKeyFunctionCount] = {
    /* screen jump  */ {false, false, false, true, false, false, false, false, kTitleJump},
    /* set coil     */ {true, true, true, false, false, false, false, false, kTitleCoil},
    /* set register */ {true, true, false, false, true, true, true, false, kTitleRegister},
    /* increment    */ {true, true, false, false, false, true, true, true, kTitleIncrement},
    /* decrement    */ {true, true, false, false, false, true, true, true, kTitleDecrement},
};

}  // namespace

std::optional<KeyFunction> FunctionOfRadio(int index)
{
    if (index < 0 || index >= kKeyFunctionCount)
        return std::nullopt;
    return KeyFunction(index);
}

std::optional<CoilAction> CoilActionOf(int number)
{
    if (number < 0 || number >= kCoilActionCount)
        return std::nullopt;
    return CoilAction(number);
}

std::optional<KeyFunction> FunctionOfKind(int kind)
{
    for (int f = 0; f < kKeyFunctionCount; ++f)
        if (kKindOfFunction[f] == kind)
            return KeyFunction(f);
    return std::nullopt;
}

std::optional<KeyFunction> ButtonFunction(std::uint8_t flags)
{
    for (int f = 0; f < kKeyFunctionCount; ++f)
        if ((flags & kButtonFunctionMask) == kButtonFunctionCode[f])
            return KeyFunction(f);
    return std::nullopt;
}

std::optional<CoilAction> ButtonCoilAction(std::uint8_t flags)
{
    for (int a = 0; a < kCoilActionCount; ++a)
        if ((flags & kButtonCoilMask) == kButtonCoilCode[a])
            return CoilAction(a);
    return std::nullopt;
}

std::uint8_t WithButtonFunction(std::uint8_t flags, KeyFunction f)
{
    return std::uint8_t((flags & ~kButtonFunctionMask) | kButtonFunctionCode[RadioOf(f)]);
}

std::uint8_t WithButtonCoilAction(std::uint8_t flags, CoilAction a)
{
    return std::uint8_t((flags & ~kButtonCoilMask) | kButtonCoilCode[RadioOf(a)]);
}

bool AllowsStationZero(std::optional<KeyFunction> f, std::optional<CoilAction> a)
{
    // Toggling reads the coil first, and a read needs one station.
    return (f == KeyFunction::SetCoil && a != CoilAction::Toggle) || f == KeyFunction::SetRegister;
}

const KeyFunctionControls& ControlsOf(KeyFunction f) { return kControls[RadioOf(f)]; }

int CommandClassOf(std::optional<KeyFunction> f, std::optional<CoilAction> a, bool coilGroup, bool plainAddress)
{
    if (plainAddress)
        return 7;
    if (f == KeyFunction::SetCoil) {
        const bool momentary = a == CoilAction::MomentaryOn || a == CoilAction::MomentaryOff;
        const int row = a == CoilAction::Toggle ? 1 : momentary ? 2 : 0;
        constexpr int kCoilGroup[3] = {0, 1, 3}, kWordBit[3] = {4, 5, 6};
        return coilGroup ? kCoilGroup[row] : kWordBit[row];
    }
    if (f == KeyFunction::SetRegister)
        return 0;
    if (f == KeyFunction::ScreenJump)
        return 2;
    // Increment, decrement, and a kind outside the table (a flag byte set by hand) as before.
    return 8;
}

int HeadFunctionBits(std::optional<KeyFunction> f)
{
    // The element's kind with its two low bits cleared: only decrement (and kinds above it) keep a bit.
    return f && *f != KeyFunction::Decrement ? 0 : 4;
}

int PlainSubCommandOf(std::optional<KeyFunction> f, std::optional<CoilAction> a)
{
    if (f == KeyFunction::SetRegister)
        return 1;
    return f == KeyFunction::SetCoil && a == CoilAction::Toggle ? 2 : 0;
}
