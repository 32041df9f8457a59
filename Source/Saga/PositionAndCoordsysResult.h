// The answer of the script libraries' position queries: whether the thing was found, where it is
// and how it is oriented. Bound functions return it to Lua as a 13-element table.
#pragma once

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

struct PositionAndCoordsysResult {
    bool found = false;
    vector3 position;
    matrix3 coordsys;
};

namespace LuaBinding {

// The native binding's result rule for it, which stands below the scripts: {found (1 or 0), x, y,
// z, m1 .. m9}.
template <>
struct Result<PositionAndCoordsysResult> {
    static int Push(lua_State* L, const PositionAndCoordsysResult& result)
    {
        lua_newtable(L);
        lua_pushnumber(L, result.found ? 1 : 0);
        lua_rawseti(L, -2, 1);
        const float position[3] = {result.position.x, result.position.y, result.position.z};
        for (int i = 0; i < 3; ++i) {
            lua_pushnumber(L, position[i]);
            lua_rawseti(L, -2, 2 + i);
        }
        for (int i = 0; i < 9; ++i) {
            lua_pushnumber(L, result.coordsys.m[i]);
            lua_rawseti(L, -2, 5 + i);
        }
        return 1;
    }
};

}  // namespace LuaBinding
