// Shared pieces of the standard libraries (private to the library).
#pragma once

#include <cstddef>

#include "src/Foreign/Lua/lua.h"

namespace lua4 {

// Passes text to the alert callback, if one is set.
void Alert(const char* text);

// The io library's confinement: the path that a script's file name stands for, or false (with a
// reason in `error`) when the name may not be used.
bool ConfinedPath(const char* name, char* out, size_t size, const char** error);

// The io library's error handler: the message with a stack traceback, to `_ALERT`.
int ErrorMessageWithTraceback(lua_State* L);

// The text `tostring` gives for the value at `index`, pushed on the stack.
void PushToString(lua_State* L, int index);

}  // namespace lua4
