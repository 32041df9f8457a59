#include "src/Shared/Cross/LuaConfig/LuaAccess.h"

#include <cmath>

#include "src/Foreign/Lua/lauxlib.h"

namespace LuaAccess {

namespace {

// Runs the tag method on top of the stack with (the table, the key below it).
void CallMethodWithTableAndKey(lua_State* L, int table)
{
    lua_insert(L, -2);        // method key
    lua_pushvalue(L, table);  // method key table
    lua_insert(L, -2);        // method table key
    CallForOne(L, 2);
}

int NextStep(lua_State* L)
{
    // Arguments: the table, the key.
    return lua_next(L, 1) != 0 ? 2 : 0;
}

}  // namespace

void CallForOne(lua_State* L, int nargs)
{
    if (lua_call(L, nargs, 1) != 0)
        lua_pushnil(L);
}

void GetTable(lua_State* L, int table)
{
    const int tag = lua_tag(L, table);
    lua_gettagmethod(L, tag, "gettable");
    if (lua_isfunction(L, -1)) {
        CallMethodWithTableAndKey(L, table);
        return;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_rawget(L, table);  // key value
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_gettagmethod(L, tag, "index");
    if (lua_isfunction(L, -1)) {
        CallMethodWithTableAndKey(L, table);
        return;
    }
    lua_pop(L, 2);
    lua_pushnil(L);
}

void GetGlobal(lua_State* L, const char* name)
{
    lua_getglobals(L);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);  // value
    lua_gettagmethod(L, lua_tag(L, -1), "getglobal");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_insert(L, -2);  // method value
    lua_pushstring(L, name);
    lua_insert(L, -2);  // method name value
    CallForOne(L, 2);
}

void SetGlobal(lua_State* L, const char* name)
{
    lua_getglobals(L);  // value globals
    lua_pushstring(L, name);
    lua_rawget(L, -2);  // value globals old
    lua_gettagmethod(L, lua_tag(L, -1), "setglobal");
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, name);
        lua_pushvalue(L, -3);  // the old value
        lua_pushvalue(L, -6);  // the new value
        lua_call(L, 3, 0);     // a failure is reported by the error handler
        lua_pop(L, 3);
        return;
    }
    lua_pop(L, 2);  // value globals
    lua_pushstring(L, name);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

int Next(lua_State* L, int table)
{
    if (!lua_isnil(L, -1)) {
        lua_pushvalue(L, -1);
        lua_rawget(L, table);
        const bool present = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!present) {
            // Missing, or a key whose value was set to nil: only the walk itself can tell.
            const int base = lua_gettop(L) - 1;
            lua_pushcfunction(L, NextStep);
            lua_insert(L, -2);
            lua_pushvalue(L, table);
            lua_insert(L, -2);  // step table key
            if (lua_call(L, 2, LUA_MULTRET) != 0)
                return 0;
            return lua_gettop(L) > base ? 1 : 0;
        }
    }
    return lua_next(L, table);
}

int32_t ToInt32(double value) { return luaL_toint32(value); }

uint32_t ToUInt32(double value)
{
    // The x86 conversion yields 0x8000000000000000 for NaN and out-of-range values.
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

}  // namespace LuaAccess
