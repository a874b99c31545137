#pragma once
// One key's function over the record that holds it: a screen's function key or a global button.
// `KeyBinding` is what the key does, read once (the simulator runs it); `KeyBindingFields` are the
// record's own fields of it, which the key-function editor changes.
#include "model/CElement.h"
#include "model/KeyFunction.h"

#include <cstdint>
#include <optional>
#include <string>

class CFuncKeyElement;
struct GlobalButton;

struct KeyBinding {
    std::optional<KeyFunction> function;
    std::optional<CoilAction> coilAction;
    int registerCount = 1;
    int width = 0;  // of the bound element
    int station = 0;
    std::string group;
    std::string element;
    BoundAddress boundAt;  // which of the elements of that name
    int target = 0;
    std::int32_t value = 0;
    bool noJump = false;  // a global button always jumps
};

KeyBinding KeyBindingOf(const CFuncKeyElement& key);
KeyBinding KeyBindingOf(const GlobalButton& button);

struct KeyBindingFields {
    std::int32_t* values[3] = {};  // parameter, step, limit, in KeyValue order
    int* target = nullptr;
    int* station = nullptr;
    int* registerCount = nullptr;

    static KeyBindingFields Of(CFuncKeyElement& key);
    static KeyBindingFields Of(GlobalButton& button);
};
