// What the cinematic script commands of both editions read their arguments with: the command's
// script (its one upvalue, pushed after the arguments), numbers, texts and flags.
#pragma once

#include "Source/Engine/NIS/NISScript.h"
#include "src/Foreign/Lua/lua.h"

class NIS;

namespace nis_script {

// A command's script is its one upvalue, pushed after the arguments.
inline NISScript& Self(lua_State* L) { return *static_cast<NISScript*>(lua_touserdata(L, lua_gettop(L))); }
inline int Args(lua_State* L) { return lua_gettop(L) - 1; }
inline float Num(lua_State* L, int i) { return i <= Args(L) && lua_isnumber(L, i) ? static_cast<float>(lua_tonumber(L, i)) : 0.0f; }
inline const char* Text(lua_State* L, int i) { return i <= Args(L) && lua_isstring(L, i) ? lua_tostring(L, i) : ""; }
// A flag: nil and 0 are false.
inline bool Flag(lua_State* L, int i)
{
    if (i > Args(L) || lua_isnil(L, i))
        return false;
    return !lua_isnumber(L, i) || lua_tonumber(L, i) != 0.0;
}
inline NIS* Cinematic(lua_State* L) { return Self(L).cinematic(); }

}  // namespace nis_script
