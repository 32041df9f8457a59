#include "src/Foreign/tolua/tolua.h"

namespace {

const char kBindingKey[] = "tolua";

// tolua.type(value): the name of the value's Lua type ("nil" when none is given).
int BindingType(lua_State* L)
{
    lua_pushstring(L, lua_typename(L, lua_type(L, 1) == LUA_TNONE ? LUA_TNIL : lua_type(L, 1)));
    return 1;
}

// Pushes registry["tolua"] (nil when the state has no binding).
void PushBinding(lua_State* L)
{
    lua_getregistry(L);
    lua_pushstring(L, kBindingKey);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

}  // namespace

extern "C" int tolua_open(lua_State* L)
{
    if (L == nullptr)
        return 0;
    const int top = lua_gettop(L);
    PushBinding(L);
    const bool open = lua_istable(L, -1);
    lua_settop(L, top);
    if (open)
        return 0;
    lua_newtable(L);
    const int binding = lua_gettop(L);
    lua_pushstring(L, "type");
    lua_pushcfunction(L, BindingType);
    lua_rawset(L, binding);
    lua_getregistry(L);
    lua_pushstring(L, kBindingKey);
    lua_pushvalue(L, binding);
    lua_rawset(L, -3);
    // The global is set raw: no "setglobal" method of a value a script left there runs.
    lua_getglobals(L);
    lua_pushstring(L, kBindingKey);
    lua_pushvalue(L, binding);
    lua_rawset(L, -3);
    lua_settop(L, top);
    return 1;
}

extern "C" void tolua_close(lua_State* L)
{
    if (L == nullptr)
        return;
    const int top = lua_gettop(L);
    PushBinding(L);
    const int binding = lua_gettop(L);
    if (lua_istable(L, binding)) {
        lua_getglobals(L);
        const int globals = lua_gettop(L);
        lua_pushstring(L, kBindingKey);
        lua_rawget(L, globals);
        if (lua_equal(L, -1, binding)) {
            lua_pushstring(L, kBindingKey);
            lua_pushnil(L);
            lua_rawset(L, globals);
        }
        lua_settop(L, binding);
        lua_getregistry(L);
        lua_pushstring(L, kBindingKey);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_settop(L, top);
}
