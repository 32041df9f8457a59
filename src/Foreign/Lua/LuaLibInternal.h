// Shared pieces of the standard libraries (private to the library).
#pragma once

#include <cstddef>

#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/lua.h"

namespace lua4 {

// Passes text to the alert callback, if one is set.
void Alert(const char* text);

// The io library's confinement: the path that a script's file name stands for, or false (with a
// reason in `error`) when the name may not be used.
bool ConfinedPath(const char* name, char* out, size_t size, const char** error);

// The io library's error handlers: the message with a stack traceback, to `_ALERT`. The minimal
// library's (lua_miniolibopen) starts with "parameter: ", the whole library's with "error: ".
int ErrorMessageWithTraceback(lua_State* L);
int ErrorMessageStandard(lua_State* L);

// The text `tostring` gives for the value at `index`, pushed on the stack.
void PushToString(lua_State* L, int index);

// Whether n truncates toward zero to a signed 32-bit integer (false for NaN).
inline bool FitsInt32(double n) { return n > -2147483649.0 && n < 2147483648.0; }

// "bad argument #narg to `f' (out of range)".
[[noreturn]] void OutOfRange(lua_State* L, int narg);

// A number argument used as a position, a count or a size: truncated toward zero, it must lie
// in the signed 32-bit range (else "out of range"), so that no arithmetic on it can overflow
// and no huge value wraps round to a small one.
inline int CheckInt32(lua_State* L, int narg)
{
    const double n = luaL_check_number(L, narg);
    if (!FitsInt32(n)) OutOfRange(L, narg);
    return static_cast<int>(n);
}

inline int OptInt32(lua_State* L, int narg, int def)
{
    const double n = luaL_opt_number(L, narg, def);
    if (!FitsInt32(n)) OutOfRange(L, narg);
    return static_cast<int>(n);
}

// The size (getn) of the table at stack index `index`, truncated toward zero but not narrowed.
double GetN(lua_State* L, int index);
// The size of the table argument `narg` as a count: "table size out of range" when it does not
// fit in a signed 32-bit integer.
int CheckedGetN(lua_State* L, int narg);

}  // namespace lua4
