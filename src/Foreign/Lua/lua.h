// Lua 4.0: the application program interface.
//
// Every call takes the state first; values travel through the state's stack, addressed by
// positive indices (1 is the bottom of the current frame) or negative ones (-1 is the top).
// Errors raised inside the library unwind with C++ exceptions up to the nearest protected
// call (lua_call, lua_dofile, lua_dostring, lua_dobuffer); C functions called from Lua must
// therefore be compiled as C++ (or with unwind tables) so that their frames can be unwound, and
// must let those exceptions pass (a catch-all that swallows them leaves the state broken). An
// error outside any protected call ends the program, after the host's lua_exit hook.
#pragma once

#include <stddef.h>

#define LUA_VERSION "Lua 4.0"

// The name of the error handler global.
#define LUA_ERRORMESSAGE "_ERRORMESSAGE"

// Pre-defined references.
#define LUA_NOREF (-2)
#define LUA_REFNIL (-1)
#define LUA_REFREGISTRY 0

// Pre-defined tags.
#define LUA_ANYTAG (-1)
#define LUA_NOTAG (-2)

// "All results" for lua_call and lua_rawcall.
#define LUA_MULTRET (-1)

// Free stack positions guaranteed to a C function when it is called.
#define LUA_MINSTACK 20

// Status codes of lua_call, lua_dofile, lua_dostring and lua_dobuffer.
#define LUA_ERRRUN 1
#define LUA_ERRFILE 2
#define LUA_ERRSYNTAX 3
#define LUA_ERRMEM 4
#define LUA_ERRERR 5

// Basic types; they are also the tags of values that carry no tag of their own.
#define LUA_TUSERDATA 0
#define LUA_TNIL 1
#define LUA_TNUMBER 2
#define LUA_TSTRING 3
#define LUA_TTABLE 4
#define LUA_TFUNCTION 5
#define LUA_TNONE (-1)

#ifdef __cplusplus
extern "C" {
#endif

typedef struct lua_State lua_State;
typedef int (*lua_CFunction)(lua_State* L);

// States.
lua_State* lua_open(int stacksize);
void lua_close(lua_State* L);

// Basic stack manipulation.
int lua_gettop(lua_State* L);
void lua_settop(lua_State* L, int index);
void lua_pushvalue(lua_State* L, int index);
void lua_remove(lua_State* L, int index);
void lua_insert(lua_State* L, int index);
int lua_stackspace(lua_State* L);

// Access functions (stack -> C).
int lua_type(lua_State* L, int index);
const char* lua_typename(lua_State* L, int t);
int lua_isnumber(lua_State* L, int index);
int lua_isstring(lua_State* L, int index);
int lua_iscfunction(lua_State* L, int index);
int lua_tag(lua_State* L, int index);

int lua_equal(lua_State* L, int index1, int index2);
int lua_lessthan(lua_State* L, int index1, int index2);

double lua_tonumber(lua_State* L, int index);
const char* lua_tostring(lua_State* L, int index);
size_t lua_strlen(lua_State* L, int index);
lua_CFunction lua_tocfunction(lua_State* L, int index);
void* lua_touserdata(lua_State* L, int index);
const void* lua_topointer(lua_State* L, int index);

// Push functions (C -> stack).
void lua_pushnil(lua_State* L);
void lua_pushnumber(lua_State* L, double n);
void lua_pushlstring(lua_State* L, const char* s, size_t len);
void lua_pushstring(lua_State* L, const char* s);
void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n);
void lua_pushusertag(lua_State* L, void* u, int tag);

// Get functions (Lua -> stack).
void lua_getglobal(lua_State* L, const char* name);
void lua_gettable(lua_State* L, int index);
void lua_rawget(lua_State* L, int index);
void lua_rawgeti(lua_State* L, int index, int n);
void lua_getglobals(lua_State* L);
void lua_gettagmethod(lua_State* L, int tag, const char* event);
int lua_getref(lua_State* L, int ref);
void lua_newtable(lua_State* L);

// Set functions (stack -> Lua).
void lua_setglobal(lua_State* L, const char* name);
void lua_settable(lua_State* L, int index);
void lua_rawset(lua_State* L, int index);
void lua_rawseti(lua_State* L, int index, int n);
void lua_setglobals(lua_State* L);
void lua_settagmethod(lua_State* L, int tag, const char* event);
int lua_ref(lua_State* L, int lock);

// "Do" functions (run Lua code).
int lua_call(lua_State* L, int nargs, int nresults);
void lua_rawcall(lua_State* L, int nargs, int nresults);
int lua_dofile(lua_State* L, const char* filename);
int lua_dostring(lua_State* L, const char* str);
int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name);

// Garbage collection (sizes in Kbytes).
int lua_getgcthreshold(lua_State* L);
int lua_getgccount(lua_State* L);
// Bytes the state may hold at most (0: no limit); an allocation beyond fails as out of memory.
// Returns the previous limit.
size_t lua_setmemlimit(lua_State* L, size_t bytes);
void lua_setgcthreshold(lua_State* L, int newthreshold);

// Miscellaneous.
int lua_newtag(lua_State* L);
int lua_copytagmethods(lua_State* L, int tagto, int tagfrom);
void lua_settag(lua_State* L, int tag);
void lua_error(lua_State* L, const char* s);
void lua_unref(lua_State* L, int ref);
int lua_next(lua_State* L, int index);
int lua_getn(lua_State* L, int index);
void lua_concat(lua_State* L, int n);
void* lua_newuserdata(lua_State* L, size_t size);

#ifdef __cplusplus
}
#endif

// Convenience macros; each uses its arguments exactly once.
#define lua_pop(L, n) lua_settop(L, -(n)-1)
#define lua_register(L, n, f) (lua_pushcfunction(L, f), lua_setglobal(L, n))
#define lua_pushuserdata(L, u) lua_pushusertag(L, u, 0)
#define lua_pushcfunction(L, f) lua_pushcclosure(L, f, 0)
#define lua_clonetag(L, t) lua_copytagmethods(L, lua_newtag(L), (t))

#define lua_isfunction(L, n) (lua_type(L, n) == LUA_TFUNCTION)
#define lua_istable(L, n) (lua_type(L, n) == LUA_TTABLE)
#define lua_isuserdata(L, n) (lua_type(L, n) == LUA_TUSERDATA)
#define lua_isnil(L, n) (lua_type(L, n) == LUA_TNIL)
#define lua_isnull(L, n) (lua_type(L, n) == LUA_TNONE)

#define lua_getregistry(L) lua_getref(L, LUA_REFREGISTRY)
