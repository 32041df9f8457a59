// Lua 4.0: the debug interface (stack levels, function information, locals and hooks).
#pragma once

#include "src/Foreign/Lua/lua.h"

typedef struct lua_Debug lua_Debug;
typedef void (*lua_Hook)(lua_State* L, lua_Debug* ar);

#define LUA_IDSIZE 60

struct lua_Debug {
    const char* event;      // "call", "return" or "line"
    int currentline;        // (l)
    const char* name;       // (n)
    const char* namewhat;   // (n) "global", "tag-method" or ""
    int nups;               // (u) number of upvalues
    int linedefined;        // (S)
    const char* what;       // (S) "Lua", "C" or "main"
    const char* source;     // (S)
    char short_src[LUA_IDSIZE];  // (S)

    // Private: the activation record this structure describes (its call depth).
    int _ci;
};

#ifdef __cplusplus
extern "C" {
#endif

int lua_getstack(lua_State* L, int level, lua_Debug* ar);
int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar);
const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n);
const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n);

lua_Hook lua_setcallhook(lua_State* L, lua_Hook func);
lua_Hook lua_setlinehook(lua_State* L, lua_Hook func);

#ifdef __cplusplus
}
#endif
