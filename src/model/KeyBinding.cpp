/*
 * Reads a key's function out of either kind of record into one KeyBinding, or hands out pointers
 * to the record's own numbers. A KeyBinding is a snapshot, so later edits of the record don't
 * change it. Writes through KeyBindingFields land in the record itself, so its pointers must not
 * outlive it.
 */
#include "model/KeyBinding.h"

#include "model/CFuncKeyElement.h"
#include "model/Records.h"

KeyBinding KeyBindingOf(const CFuncKeyElement& key)
{
    KeyBinding k;
    k.function = key.GetFunction();
    k.coilAction = key.GetAction();
    k.registerCount = key.m_nRegCount;
    k.width = key.m_nWidth;
    k.station = key.GetStation();
    k.group = key.m_strGroup;
    k.element = key.m_strName;
    k.boundAt = key.m_boundAt;
    k.target = key.m_nTargetScreen;
    k.value = key.m_nValue;
    k.noJump = key.GetNoJump() != 0;
    return k;
}

KeyBinding KeyBindingOf(const GlobalButton& button)
{
    KeyBinding k;
    k.function = button.Function();
    k.coilAction = button.Action();
    k.registerCount = button.registerCount;
    k.width = button.width;
    k.station = button.station;
    k.group = button.groupName;
    k.element = button.elementName;
    k.boundAt = button.boundAt;
    k.target = button.targetScreen;
    k.value = button.parameter;
    k.noJump = false;
    return k;
}

KeyBindingFields KeyBindingFields::Of(CFuncKeyElement& key)
{
    // The values go in parameter, step, limit order. The last three are all int*, so a swapped
    // pair would still compile.
    return {{&key.m_nValue, &key.m_nStep, &key.m_nLimit}, &key.m_nTargetScreen, &key.m_nStation, &key.m_nRegCount};
}

KeyBindingFields KeyBindingFields::Of(GlobalButton& button)
{
    return {{&button.parameter, &button.step, &button.limit}, &button.targetScreen, &button.station, &button.registerCount};
}
