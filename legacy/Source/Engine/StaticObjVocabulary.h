// The global functions a legacy definition file may call, registered by solInit in this order.
// Each is a Lua C function taking its arguments by position and returning no results (the start
// functions return the record under construction as a script object). The ship and subsystem
// types' multipliers and abilities are both programs' (StaticObjModifierFunctions.h).
#pragma once

#include "src/Foreign/Lua/lua.h"

int solStartShipConfig(lua_State* L);
int solStartMissileConfig(lua_State* L);
int solStartWeaponConfig(lua_State* L);
int solStartShipWeaponConfig(lua_State* L);
int solStartSubSystemWeaponConfig(lua_State* L);
int solStartShipHardPointConfig(lua_State* L);
int solStartAsteroidConfig(lua_State* L);
int solStartSalvageConfig(lua_State* L);
int solStartDustCloudConfig(lua_State* L);
int solStartCloudConfig(lua_State* L);
int solStartPebbleConfig(lua_State* L);
int solStartNebulaConfig(lua_State* L);
int solSpawnSalvageOnDeath(lua_State* L);
int solSpawnDustCloudOnDeath(lua_State* L);
int solStartSubSystemConfig(lua_State* L);
int solAddWeaponResult(lua_State* L);
int solAddNebulaMultiplier(lua_State* L);
int solAddNebulaAbility(lua_State* L);
int solLoadPMXFile(lua_State* L);
int solLoadModel(lua_State* L);
int solLoadSharedModel(lua_State* L);
int solAddAbility(lua_State* L);
int solSetAccuracy(lua_State* L);
int solSetPenetration(lua_State* L);
int solSetAngles(lua_State* L);
int solSetMiscValues(lua_State* L);
int solAddShield(lua_State* L);
int solLoadShipPatchList(lua_State* L);
int solAddAnimTurretSound(lua_State* L);

// The functions in registration order, with their script names.
struct SolFunction {
    const char* name;
    lua_CFunction function;
};
extern const SolFunction kSolFunctions[33];
