// Where each call form keeps its operands in a command's argument area, in source order.
#pragma once

#include <cstdint>

#include "legacy/Source/Render/Objects/StateBlock/StateBlockTypes.h"

enum class StateOperandKind : uint8_t { Int, Float, Bool, Colour, Vector, Texture, Matrix };

struct StateOperandSlot {
    StateOperandKind kind;
    uint8_t offset;
};

struct StateOperandLayout {
    uint32_t count;
    StateOperandSlot slots[10];
};

// The layout of form `id` (0 to 28); an empty layout for any other value.
const StateOperandLayout& stateOperandLayout(StateFuncID id);
