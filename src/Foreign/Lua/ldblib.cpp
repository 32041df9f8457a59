// The debug library: the debug interface for scripts.
#include <cstring>

#include "src/Foreign/Lua/lauxlib.h"
#include "src/Foreign/Lua/luadebug.h"
#include "src/Foreign/Lua/lualib.h"

namespace {

// Scripts get call-stack inspection, access to local variables, and call and line hooks through
// this code. Queries copy what lua_getinfo puts in a lua_Debug into a fresh table, using small
// setters that expect that table on the top of the stack. Hooks take two steps: the script's
// function is stored in the registry, and a C trampoline given to the interpreter fetches it again
// at each event.
void SetString(lua_State* L, const char* key, const char* value)
{
    lua_pushstring(L, key);
    lua_pushstring(L, value);
    lua_settable(L, -3);
}

void SetNumber(lua_State* L, const char* key, int value)
{
    lua_pushstring(L, key);
    lua_pushnumber(L, value);
    lua_settable(L, -3);
}

// Argument 1 is tested as a number first, so a numeric string also counts as a level. The result
// is nil for a level that is not active.
int DbGetInfo(lua_State* L)
{
    lua_Debug ar;
    const char* options = luaL_opt_string(L, 2, "flnSu");
    char buff[20];
    if (lua_isnumber(L, 1)) {
        if (!lua_getstack(L, luaL_check_int(L, 1), &ar)) {
            lua_pushnil(L);
            return 1;
        }
    } else if (lua_isfunction(L, 1)) {
        lua_pushvalue(L, 1);
        // A leading '>' tells lua_getinfo to take the function from the stack instead of an active
        // level. At most 18 option letters are copied after it, and the last byte is set by hand
        // because strncpy may leave no terminator.
        buff[0] = '>';
        std::strncpy(buff + 1, options, sizeof(buff) - 2);
        buff[sizeof(buff) - 1] = '\0';
        options = buff;
    } else {
        luaL_argerror(L, 1, "function or level expected");
    }
    if (!lua_getinfo(L, options, &ar)) luaL_argerror(L, 2, "invalid option");
    lua_newtable(L);
    for (; *options; options++) {
        switch (*options) {
            case 'S':
                SetString(L, "source", ar.source);
                SetNumber(L, "linedefined", ar.linedefined);
                SetString(L, "what", ar.what);
                SetString(L, "short_src", ar.short_src);
                break;
            case 'l': SetNumber(L, "currentline", ar.currentline); break;
            case 'u': SetNumber(L, "nups", ar.nups); break;
            case 'n':
                SetString(L, "name", ar.name);
                SetString(L, "namewhat", ar.namewhat);
                break;
            case 'f':
                lua_pushstring(L, "func");
                // The stack here is function, table, "func", so -3 is the function.
                lua_pushvalue(L, -3);  // the function pushed by lua_getinfo
                lua_settable(L, -3);
                break;
            default: break;
        }
    }
    return 1;
}

int DbGetLocal(lua_State* L)
{
    lua_Debug ar{};
    if (!lua_getstack(L, luaL_check_int(L, 1), &ar)) luaL_argerror(L, 1, "level out of range");
    const char* name = lua_getlocal(L, &ar, luaL_check_int(L, 2));
    if (!name) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushstring(L, name);
    // lua_getlocal left the value on the stack; moving the name below it returns name, then value.
    lua_insert(L, -2);
    return 2;
}

int DbSetLocal(lua_State* L)
{
    lua_Debug ar{};
    if (!lua_getstack(L, luaL_check_int(L, 1), &ar)) luaL_argerror(L, 1, "level out of range");
    luaL_checkany(L, 3);
    lua_pushstring(L, lua_setlocal(L, &ar, luaL_check_int(L, 2)));
    return 1;
}

// The Lua hook functions live in the registry.
constexpr const char* kCallHookKey = "callhook";
constexpr const char* kLineHookKey = "linehook";

void CallHookTrampoline(lua_State* L, lua_Debug* ar)
{
    lua_getregistry(L);
    lua_pushstring(L, kCallHookKey);
    lua_rawget(L, -2);
    // Dropping the registry leaves just the looked-up value, so both branches end with the stack
    // as it was.
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, ar->event);
        lua_rawcall(L, 1, 0);
    } else {
        lua_pop(L, 1);
    }
}

void LineHookTrampoline(lua_State* L, lua_Debug* ar)
{
    lua_getregistry(L);
    lua_pushstring(L, kLineHookKey);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) {
        lua_pushnumber(L, ar->currentline);
        lua_rawcall(L, 1, 0);
    } else {
        lua_pop(L, 1);
    }
}

// A missing argument becomes nil, which clears the registry entry and passes a null hook, so the
// interpreter stops calling the trampoline.
int SetHook(lua_State* L, const char* key, lua_Hook trampoline, lua_Hook (*setter)(lua_State*, lua_Hook))
{
    lua_settop(L, 1);
    lua_getregistry(L);
    lua_pushstring(L, key);
    lua_rawget(L, -2);  // the old hook, returned
    // The stack goes from new, registry, old to new, old, registry. Once the registry is popped,
    // the old hook is on top as the single result.
    lua_insert(L, -2);
    lua_pushstring(L, key);
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    setter(L, lua_isnil(L, 1) ? nullptr : trampoline);
    return 1;
}

int DbSetCallHook(lua_State* L) { return SetHook(L, kCallHookKey, CallHookTrampoline, lua_setcallhook); }

int DbSetLineHook(lua_State* L) { return SetHook(L, kLineHookKey, LineHookTrampoline, lua_setlinehook); }

const luaL_reg kDebugFunctions[] = {
    {"getinfo", DbGetInfo},          {"getlocal", DbGetLocal},         {"setlocal", DbSetLocal},
    {"setcallhook", DbSetCallHook},  {"setlinehook", DbSetLineHook},
};

}  // namespace

extern "C" void lua_dblibopen(lua_State* L) { luaL_openl(L, kDebugFunctions); }
