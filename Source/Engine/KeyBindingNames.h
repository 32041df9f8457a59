// The names a key-binding script is written with: key codes and command event ids, defined as
// global numbers in every state that reads or runs bindings. Each edition keeps its own tables
// (KeyBinding_names.cpp).
#pragma once

#include <cstdint>

struct KeyBindingName {
    const char* name;
    int32_t value;
};

// The key names, in the order they are defined; some codes have two names.
const KeyBindingName* KeyBindingKeyNames(uint32_t& count);
// The command event names, in the order they are defined.
const KeyBindingName* KeyBindingEventNames(uint32_t& count);
// The largest command event id a binding entry may give.
int32_t KeyBindingLastCommandId();
