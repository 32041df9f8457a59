// The value types shared by the state-block language, its command blocks and the per-object value
// tables: parameter types with their byte sizes, the call forms of recorded commands, and the
// 32-bit texture references that the 4-byte texture slots of argument areas and value rows hold.
#pragma once

#include <cstddef>
#include <cstdint>

class Texture;

// The type of a block parameter.
enum StateVarType : uint32_t {
    StateVarBool = 0,
    StateVarFloat = 1,
    StateVarInt = 2,
    StateVarVector = 3,
    StateVarColour = 4,
    StateVarTexture = 5,
    StateVarMatrix = 6,
    StateVarTypeCount = 7
};

// Bytes copied for a value of each type (a bool byte, a float, an int, four floats twice, a texture
// reference, sixteen floats).
extern const uint32_t stateVarSize[StateVarTypeCount];

// How a recorded command stores its operands and makes its call (0 to 28).
enum StateFuncID : uint32_t { kStateFuncIDCount = 29 };

// A renderer operation or program-manager function kept as a plain code address: the command's
// typed call thunk casts it back to the operation's own type before calling it, and the inverse
// builder compares it with the slots of the renderer table.
typedef void (*StateFunc)();

// Texture slots are four bytes wide (as in the 32-bit original), too narrow for a pointer here, so
// they hold a reference number: 0 for no texture, else a number handed out once per texture for
// the life of the texture. Equal textures give equal numbers, which the texture checksum relies on.
// A destroyed texture's number finds nothing (null) and is not given to the next texture.
uint32_t stateTextureRef(const Texture* texture);
const Texture* stateTextureFromRef(uint32_t ref);
// The textures that have a number now.
size_t stateTextureRefCount();
