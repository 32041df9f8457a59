// Closing a legacy script state: its tolua binding goes first, so that the collection handlers
// that run while the interpreter closes meet none; then the interpreter.
#include "Source/Engine/ScriptCore_steps.h"

#include "src/Foreign/tolua/tolua.h"

void sctCloseInterpreter(lua_State* L)
{
    tolua_close(L);
    lua_close(L);
}
