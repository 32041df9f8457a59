// Lua 4.0: the auxiliary library, helpers for writing C functions and libraries.
#pragma once

#include <stdio.h>

#include "src/Foreign/Lua/lua.h"

struct luaL_reg {
    const char* name;
    lua_CFunction func;
};

#ifdef __cplusplus
extern "C" {
#endif

// Registers each function of `l` (n entries) as a global of its name.
void luaL_openlib(lua_State* L, const struct luaL_reg* l, int n);

// Raises "bad argument #narg to `f' (extramsg)".
void luaL_argerror(lua_State* L, int narg, const char* extramsg);
const char* luaL_check_lstr(lua_State* L, int narg, size_t* len);
const char* luaL_opt_lstr(lua_State* L, int narg, const char* def, size_t* len);
double luaL_check_number(lua_State* L, int narg);
double luaL_opt_number(lua_State* L, int narg, double def);

void luaL_checkstack(lua_State* L, int space, const char* msg);
void luaL_checktype(lua_State* L, int narg, int t);
void luaL_checkany(lua_State* L, int narg);

// Raises an error with a printf-style message (at most 500 characters).
void luaL_verror(lua_State* L, const char* fmt, ...);
// Index of `name` in the null-terminated `list`, or -1.
int luaL_findstring(const char* name, const char* const list[]);
// A printable form of a chunk's source, at most `len` characters with the terminator.
void luaL_chunkid(char* out, const char* source, int len);
void luaL_filesource(char* out, const char* filename, int len);

#ifdef __cplusplus
}
#endif

#define luaL_arg_check(L, cond, numarg, extramsg) \
    if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_check_string(L, n) (luaL_check_lstr(L, (n), NULL))
#define luaL_opt_string(L, n, d) (luaL_opt_lstr(L, (n), (d), NULL))
#define luaL_check_int(L, n) (luaL_toint32(luaL_check_number(L, n)))
#define luaL_check_long(L, n) ((long)luaL_toint32(luaL_check_number(L, n)))
#define luaL_opt_int(L, n, d) (luaL_toint32(luaL_opt_number(L, n, d)))
#define luaL_opt_long(L, n, d) ((long)luaL_toint32(luaL_opt_number(L, n, d)))
#define luaL_openl(L, a) luaL_openlib(L, (a), (int)(sizeof(a) / sizeof(a[0])))

// Number to int as the original 32-bit x86 build converts it: truncation toward zero,
// and 0x80000000 for anything out of range (or NaN).
#ifdef __cplusplus
extern "C" {
#endif
int luaL_toint32(double n);
#ifdef __cplusplus
}
#endif

// String buffers: build a string piece by piece on the stack.
#ifndef LUAL_BUFFERSIZE
#define LUAL_BUFFERSIZE BUFSIZ
#endif

typedef struct luaL_Buffer {
    char* p;   // current position in buffer
    int level;  // number of pieces pushed on the stack
    lua_State* L;
    char buffer[LUAL_BUFFERSIZE];
} luaL_Buffer;

#define luaL_putchar(B, c) \
    ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = (char)(c)))
#define luaL_addsize(B, n) ((B)->p += (n))

#ifdef __cplusplus
extern "C" {
#endif
void luaL_buffinit(lua_State* L, luaL_Buffer* B);
char* luaL_prepbuffer(luaL_Buffer* B);
void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l);
void luaL_addstring(luaL_Buffer* B, const char* s);
void luaL_addvalue(luaL_Buffer* B);
void luaL_pushresult(luaL_Buffer* B);
#ifdef __cplusplus
}
#endif
