/*
 * Checks the numbers and rule tables behind a key's function: radio index, element kind, button
 * flag bits, coil actions, visible controls and command classes. The tests mostly walk a table of
 * rows and compare the results of the conversion functions with the numbers stated there. One
 * function has different numbers in different places: SetCoil is radio 1, kind 0 and button code
 * 0x04. Conversions from a stored number return an optional, which is empty when the number names
 * nothing. The last test covers the accepted ranges of station and register count.
 */
#include "model/BindingRules.h"
#include "model/CFuncKeyElement.h"
#include "model/KeyFunction.h"
#include "model/Records.h"

#include <gtest/gtest.h>

namespace {

using F = KeyFunction;
using A = CoilAction;

TEST(KeyFunctionModel, NumberingsOfEachFunction)
{
    // Radio index, the element's kind, the global button's code in bits 2..4.
    const struct {
        // Radio and kind differ for the first three functions (0, 1, 2 against 2, 0, 1) and agree
        // for the last two, so Increment and Decrement alone would not reveal a mix-up of the two.
        F function;
        int radio;
        int kind;
        std::uint8_t buttonCode;
    } rows[] = {
        {F::ScreenJump, 0, 2, 0x00}, {F::SetCoil, 1, 0, 0x04},   {F::SetRegister, 2, 1, 0x08},
        {F::Increment, 3, 3, 0x0C},  {F::Decrement, 4, 4, 0x10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.radio);
        EXPECT_EQ(RadioOf(r.function), r.radio);
        EXPECT_EQ(FunctionOfRadio(r.radio), r.function);
        EXPECT_EQ(KindOf(r.function), r.kind);
        EXPECT_EQ(FunctionOfKind(r.kind), r.function);
        EXPECT_EQ(ButtonFunction(r.buttonCode), r.function);
        // Bits 0, 1 and the coil action stay as they were.
        EXPECT_EQ(WithButtonFunction(0xE3, r.function), 0xE3 | r.buttonCode);
        // Bits 2..4 all start set, so the old code must be cleared before the new one goes in. A
        // plain OR would leave 0x1C in every row.
        EXPECT_EQ(WithButtonFunction(0x1C, r.function), r.buttonCode);

        CFuncKeyElement key;
        // 0xC7 leaves bits 3..5 clear, where the element keeps its kind. Decrement is kind 4, so
        // the result is 0xC7 | 0x20 = 0xE7, with the other bits kept.
        key.m_flags = 0xC7;
        key.SetFunction(r.function);
        EXPECT_EQ(key.m_flags, 0xC7 | (r.kind << 3));
        EXPECT_EQ(key.GetFunction(), r.function);
    }
    // Three bits can hold 5 and 7, but the kinds end at 4, so the reader has to report them as no
    // function.
    for (int outside : {-1, 5, 7})
        EXPECT_EQ(FunctionOfKind(outside), std::nullopt) << outside;
    for (int outside : {-1, 5})
        EXPECT_EQ(FunctionOfRadio(outside), std::nullopt) << outside;
    // Codes 0x14, 0x18, 0x1C name no function; the other bits do not count.
    for (std::uint8_t flags : {0x14, 0x18, 0x1C, 0xFF})
        EXPECT_EQ(ButtonFunction(flags), std::nullopt) << int(flags);
    // 0xE7 masked with 0x1C leaves 0x04, although bits are set on both sides of the field.
    EXPECT_EQ(ButtonFunction(0xE7), F::SetCoil);
}

TEST(KeyFunctionModel, CoilActionsOfTheButtonFlags)
{
    // The action is its index shifted into bits 5..7: index 3 gives 0x60.
    const std::uint8_t codes[kCoilActionCount] = {0x00, 0x20, 0x40, 0x60, 0x80};
    for (int a = 0; a < kCoilActionCount; ++a) {
        EXPECT_EQ(CoilActionOf(a), A(a));
        // The low five bits are set to show that the function code below the action does not
        // disturb the reading.
        EXPECT_EQ(ButtonCoilAction(std::uint8_t(codes[a] | 0x1F)), A(a));
        EXPECT_EQ(WithButtonCoilAction(0xFF, A(a)), codes[a] | 0x1F);
    }
    // Indexes 5, 6 and 7 fit the three bits but name no action.
    for (std::uint8_t flags : {0xA0, 0xC0, 0xE0})
        EXPECT_EQ(ButtonCoilAction(flags), std::nullopt) << int(flags);
    EXPECT_EQ(CoilActionOf(5), std::nullopt);
    EXPECT_EQ(CoilActionOf(-1), std::nullopt);

    // A key keeps the number it was read with; only the actions name one.
    CFuncKeyElement key;
    key.SetAction(A::MomentaryOff);
    EXPECT_EQ(key.GetCoilAction(), 4);
    key.SetCoilAction(7);
    EXPECT_EQ(key.GetAction(), std::nullopt);

    // Toggle after OFF is 0x40, not OFF's bit added to toggle's.
    GlobalButton b;
    b.SetFunction(F::SetCoil);
    b.SetAction(A::Off);
    // Off gives 0x20 and SetCoil 0x04; setting the action must keep the function.
    EXPECT_EQ(b.flags, 0x24);
    b.SetAction(A::Toggle);
    // With the old action bit left in, the flags would be 0x64, and the action would read as index
    // 3 instead of toggle.
    EXPECT_EQ(b.flags, 0x44);
    EXPECT_EQ(b.Action(), A::Toggle);
}

TEST(KeyFunctionModel, StationZeroOnlyForWritesWithoutARead)
{
    // Toggle is the one coil action refused, since the new state depends on the current one; an
    // unset action passes. SetRegister is paired with Toggle to show that the action matters for
    // coils only.
    const struct {
        std::optional<F> function;
        std::optional<A> action;
        bool allowed;
    } rows[] = {
        {F::SetCoil, A::On, true},          {F::SetCoil, A::Off, true},         {F::SetCoil, A::MomentaryOn, true},
        {F::SetCoil, A::MomentaryOff, true}, {F::SetCoil, A::Toggle, false},    {F::SetCoil, std::nullopt, true},
        {F::SetRegister, A::Toggle, true},  {F::ScreenJump, A::On, false},     {F::Increment, A::On, false},
        {F::Decrement, A::On, false},       {std::nullopt, A::On, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(AllowsStationZero(r.function, r.action), r.allowed)
            << (r.function ? RadioOf(*r.function) : -1) << " " << (r.action ? RadioOf(*r.action) : -1);
}

TEST(KeyFunctionModel, ControlsAndTitleOfEachFunction)
{
    // The values bind to the fields of KeyFunctionControls by position. Swapping two bool fields
    // there would still compile and silently change what the rows mean.
    const struct {
        F function;
        KeyFunctionControls shown;
    } rows[] = {
        //                station binding coils  target param  format count  step   title
        {F::ScreenJump, {false, false, false, true, false, false, false, false, 61341}},
        {F::SetCoil, {true, true, true, false, false, false, false, false, 61342}},
        {F::SetRegister, {true, true, false, false, true, true, true, false, 61343}},
        {F::Increment, {true, true, false, false, false, true, true, true, 61344}},
        {F::Decrement, {true, true, false, false, false, true, true, true, 61345}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(RadioOf(r.function));
        const KeyFunctionControls& c = ControlsOf(r.function);
        EXPECT_EQ(c.station, r.shown.station);
        EXPECT_EQ(c.binding, r.shown.binding);
        EXPECT_EQ(c.coilActions, r.shown.coilActions);
        EXPECT_EQ(c.target, r.shown.target);
        EXPECT_EQ(c.parameter, r.shown.parameter);
        EXPECT_EQ(c.format, r.shown.format);
        EXPECT_EQ(c.registerCount, r.shown.registerCount);
        EXPECT_EQ(c.stepAndLimit, r.shown.stepAndLimit);
        EXPECT_EQ(c.title, r.shown.title);
        // The format column doubles as the expected answer here: the three functions that show a
        // format are the ones that write a register, and they get a binding width of 16 instead of
        // 0.
        EXPECT_EQ(WritesRegister(r.function), r.shown.format);
        EXPECT_EQ(BindingWidthOf(r.function), r.shown.format ? 16 : 0);
    }
    EXPECT_FALSE(IsWideValue(16, 1));
    EXPECT_TRUE(IsWideValue(16, 2));
    EXPECT_TRUE(IsWideValue(32, 1));
    // A width of 0 counts as wide too, so the rule cannot be written as "more than 16 bits in
    // total".
    EXPECT_TRUE(IsWideValue(0, 1));
    EXPECT_TRUE(LimitIsUpper(F::Increment));
    // An unset function is treated like Decrement: its limit is a lower one.
    for (std::optional<F> lower : {std::optional<F>(F::Decrement), std::optional<F>(F::SetRegister), std::optional<F>()})
        EXPECT_FALSE(LimitIsUpper(lower));
}

TEST(KeyFunctionModel, CommandClassesOfTheKeyRecord)
{
    // With the coil group, On and Off give class 0, Toggle 1 and the momentary actions 3; without
    // it they give 4, 5 and 6. A missing coil action goes with On and Off. The plain flag wins
    // over all of this and gives 7, even for a screen jump, which is otherwise 2.
    const struct {
        std::optional<F> function;
        std::optional<A> action;
        bool coilGroup;
        bool plain;
        int cls;
        int sub;
    } rows[] = {
        {F::SetCoil, A::On, true, false, 0, 0},           {F::SetCoil, A::Off, true, false, 0, 0},
        {F::SetCoil, A::Toggle, true, false, 1, 2},       {F::SetCoil, A::MomentaryOn, true, false, 3, 0},
        {F::SetCoil, A::MomentaryOff, true, false, 3, 0}, {F::SetCoil, A::On, false, false, 4, 0},
        {F::SetCoil, A::Off, false, false, 4, 0},         {F::SetCoil, A::Toggle, false, false, 5, 2},
        {F::SetCoil, A::MomentaryOn, false, false, 6, 0}, {F::SetCoil, A::MomentaryOff, false, false, 6, 0},
        {F::SetCoil, std::nullopt, true, false, 0, 0},    {F::SetCoil, std::nullopt, false, false, 4, 0},
        {F::SetRegister, A::Toggle, true, false, 0, 1},   {F::ScreenJump, A::On, false, false, 2, 0},
        {F::Increment, A::On, false, false, 8, 0},        {F::Decrement, A::On, true, false, 8, 0},
        {std::nullopt, A::On, false, false, 8, 0},        {F::ScreenJump, A::On, true, true, 7, 0},
        {F::SetCoil, A::Toggle, false, true, 7, 2},       {F::SetRegister, A::On, true, true, 7, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.function ? RadioOf(*r.function) : -1) << " "
                                        << (r.action ? RadioOf(*r.action) : -1) << " " << r.coilGroup << r.plain);
        EXPECT_EQ(CommandClassOf(r.function, r.action, r.coilGroup, r.plain), r.cls);
        // The sub-command takes neither the group nor the plain flag, so it is checked in rows of
        // other classes too. SetRegister gives 1 even when paired with Toggle, which gives 2 only
        // for a coil.
        EXPECT_EQ(PlainSubCommandOf(r.function, r.action), r.sub);
    }
    // The head keeps the element kind's bit 2: set for decrement alone.
    for (int f = 0; f < kKeyFunctionCount; ++f)
        EXPECT_EQ(HeadFunctionBits(F(f)), KindOf(F(f)) & ~3) << f;
    // An unset function yields the same bits as Decrement, whose kind 4 & ~3 is 4.
    EXPECT_EQ(HeadFunctionBits(std::nullopt), 4);
}

}  // namespace

namespace {

TEST(BindingRules, StationAndRegisterCount)
{
    // The flag admits station 0 and nothing else: 256 and -1 are refused even with it set.
    const struct {
        int station;
        bool zeroAllowed;
        bool accepted;
    } stations[] = {{0, true, true}, {0, false, false}, {1, false, true}, {255, false, true},
                    {256, true, false}, {-1, true, false}};
    for (const auto& s : stations)
        EXPECT_EQ(StationAccepted(s.station, s.zeroAllowed), s.accepted) << s.station << " " << s.zeroAllowed;

    // One register passes without the next flag. Two pass only at width 16 with the flag set, so
    // {2, 32, true} is refused.
    const struct {
        int count, width;
        bool next, accepted;
    } counts[] = {{1, 32, false, true}, {1, 16, false, true}, {2, 16, true, true}, {2, 16, false, false},
                  {2, 32, true, false}, {0, 16, true, false}, {3, 16, true, false}};
    for (const auto& c : counts)
        EXPECT_EQ(RegisterCountAccepted(c.count, c.width, c.next), c.accepted) << c.count << " " << c.width << c.next;
}

}  // namespace
