// The definition functions of the ship, subsystem and nebula types' multipliers and abilities
// (AddShipMultiplier, AddShipAbility and the others): Lua C functions reading their arguments by
// position from 2 on and returning no results. Each adds its effect to the type being defined.
#pragma once

#include "src/Foreign/Lua/lua.h"

namespace TypeModifierFunctions {

int shipMultiplier(lua_State* L);
int subSystemMultiplier(lua_State* L);
int nebulaMultiplier(lua_State* L);
int shipAbility(lua_State* L);
int subSystemAbility(lua_State* L);
int nebulaAbility(lua_State* L);

}  // namespace TypeModifierFunctions
