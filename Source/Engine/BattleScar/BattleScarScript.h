// The scripts' battle-scar functions: the game scripts' ReloadBattleScarTextures and the mission
// scripts' EntGroup_FillBattleScar and EntGroup_FillBattleScar_Debug, as calls and as Lua C
// functions. Game thread only; scars are display state, nothing reaches the simulation.
#pragma once

#include <cstdint>

struct lua_State;
class LuaConfig;

namespace BattleScarScript {

// Every type's textures again, except in games of rules format 2.
void ReloadBattleScarTextures();
// Fills every object of the group that has a visual with `count` scars of the type; an unknown
// group gives the script trace "EntGroup_FillBattleScar: could not find entgroup (%s)". False then.
bool FillBattleScar(const char* group, const char* scarType, unsigned long count);

// The Lua forms: ReloadBattleScarTextures(), EntGroup_FillBattleScar(group, scarType) (count 100)
// and EntGroup_FillBattleScar_Debug(group, scarType, count).
int LuaReloadBattleScarTextures(lua_State* L);
int LuaEntGroupFillBattleScar(lua_State* L);
int LuaEntGroupFillBattleScarDebug(lua_State* L);
// Registers the three in a script state.
void Register(LuaConfig& config);

}  // namespace BattleScarScript
