// Lua 4.0: the standard libraries, with the engine's additions.
#pragma once

#include "src/Foreign/Lua/lua.h"

#define LUA_ALERT "_ALERT"

#ifdef __cplusplus
extern "C" {
#endif

void lua_baselibopen(lua_State* L);
void lua_iolibopen(lua_State* L);
void lua_strlibopen(lua_State* L);
void lua_mathlibopen(lua_State* L);
void lua_dblibopen(lua_State* L);

// Only `_ALERT`, `print`, `tonumber` and `tostring` of the base library, and `_VERSION`.
void lua_minbaselibopen(lua_State* L);
// Only the io library's error handler `_ERRORMESSAGE` (message and stack traceback to `_ALERT`).
void lua_miniolibopen(lua_State* L);

// Process-wide text sinks: `print` writes through the output callback, `_ALERT` through the
// alert callback. Without a callback the text is dropped. Null removes a callback.
void setOutputCallback(void (*callback)(const char* text));
void setAlertCallback(void (*callback)(const char* text));
// Passes `text` to the output callback: 1 when there is one, 0 when the text was dropped.
int lua_print(const char* text);

// The folder inside which the io library may touch files ("" or null: none, so no file opens).
void lua_setbaseffileiopath(const char* folder);
// The mod folder's name inside that folder, used for file names that begin with '$'.
void lua_setbasemodiopath(const char* name);

#ifdef __cplusplus
}
#endif
