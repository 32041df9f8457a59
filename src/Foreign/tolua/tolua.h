// tolua on Lua 4.0: the binding layer that shows C++ types to the scripts of a Lua state, as far as
// the legacy edition's script states use it: opening the binding on a state and closing it again
// before the state itself is closed.
//
// A state carries at most one binding. It is the table kept in the state's registry under "tolua"
// and also set as the global `tolua`, holding the binding's script function `tolua.type(value)`
// (the name of the value's Lua type). Closing takes both away, so that the collection handlers
// that run while the state closes meet no binding. The calls keep the stack as they found it; a
// state is used by one thread at a time, as every Lua call.
#pragma once

#include "src/Foreign/Lua/lua.h"

#ifdef __cplusplus
extern "C" {
#endif

// Opens the binding on `L`: 1 when it was made now, 0 when the state has one already (which stays
// as it is). A null state is 0.
int tolua_open(lua_State* L);
// Closes the binding of `L`: the registry's entry goes, and the global `tolua` too while it still
// holds the binding (a script's own value there stays). Nothing on a state never opened, closed
// already, or null.
void tolua_close(lua_State* L);

#ifdef __cplusplus
}
#endif
