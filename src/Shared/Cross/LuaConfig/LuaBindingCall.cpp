/*
 * Non-template half of the Lua calls: finds the state, puts a function on its stack and runs it,
 * leaving the stack cleanup to Execute.
 */
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"

#include "src/Shared/Cross/LuaConfig/LuaAccess.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace LuaBinding::CallDetail {

lua_State* StateOf(LuaConfig* state) { return state != nullptr ? state->GetState() : nullptr; }

bool PushGlobalFunction(lua_State* L, const char* name)
{
    if (name == nullptr)
        return false;
    LuaAccess::GetGlobal(L, name);
    return lua_isfunction(L, -1);
}

bool PushRefFunction(lua_State* L, int ref)
{
    // lua_getref pushes nothing and gives 0 once the referenced value was collected.
    if (ref == LUA_NOREF || lua_getref(L, ref) == 0)
        return false;
    return lua_isfunction(L, -1);
}

bool Run(lua_State* L, int nargs, int nresults) { return lua_call(L, nargs, nresults) == 0; }

}  // namespace LuaBinding::CallDetail
