// Reads and writes of Lua values from native code that are safe against scripts.
//
// Native code calls the Lua API outside any protected call, where a Lua error would end the
// program. A script can install tag methods ("index", "gettable", "getglobal", "setglobal") that
// raise errors, and a walk can be handed a key that is not in its table. These helpers do what
// the ordinary Lua operation does, but run every script method, and every step that can fail,
// inside a protected call: a failure is reported through the state's error handler (_ERRORMESSAGE,
// then _ALERT) and the operation yields nil or ends the walk.
#pragma once

#include <cstdint>

#include "src/Foreign/Lua/lua.h"

namespace LuaAccess {

// Replaces the key on top of the stack by the value of that key in the table at absolute index
// `table` (Lua's ordinary read, tag methods included).
void GetTable(lua_State* L, int table);
// Pushes the global `name` (Lua's ordinary global read, "getglobal" method included).
void GetGlobal(lua_State* L, const char* name);
// Pops a value and assigns it to the global `name` (Lua's ordinary global assignment,
// "setglobal" method included).
void SetGlobal(lua_State* L, const char* name);
// lua_next on the table at absolute index `table`, with a key that may be missing from it: then
// the walk ends (0) after the error is reported.
int Next(lua_State* L, int table);
// Calls the function below `nargs` arguments on top of the stack, protected, keeping one result
// (nil when the call fails).
void CallForOne(lua_State* L, int nargs);

// Number conversions of the original 32-bit build: truncation toward zero, 0x80000000 for anything
// out of range; the unsigned form truncates through a 64-bit signed integer and keeps the low 32
// bits (-1 gives 4294967295; out of range gives 0).
int32_t ToInt32(double value);
uint32_t ToUInt32(double value);

}  // namespace LuaAccess
