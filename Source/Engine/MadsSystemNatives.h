// The natives behind the names the types' animation scripts call (MadsSystem.cpp): the first
// argument is the object's id, the second an animation, joint or effect name. Each edition's
// MadsSystem_bind.cpp binds them under their script names.
#pragma once

#include "src/Foreign/Lua/lua.h"

class LuaConfig;

int MadsLua_SetState(lua_State* L);
int MadsLua_GetState(lua_State* L);
int MadsLua_StartAnim(lua_State* L);
int MadsLua_StartParamAnim(lua_State* L);
int MadsLua_StopAnim(lua_State* L);
int MadsLua_PauseAnim(lua_State* L);
int MadsLua_UnpauseAnim(lua_State* L);
int MadsLua_SetPauseTime(lua_State* L);
int MadsLua_GetPauseTime(lua_State* L);
int MadsLua_SetTime(lua_State* L);
int MadsLua_GetTime(lua_State* L);
int MadsLua_SetLoopCount(lua_State* L);
int MadsLua_GetLoopCount(lua_State* L);
int MadsLua_GetAnimLength(lua_State* L);
int MadsLua_IsAnimRunning(lua_State* L);
int MadsLua_StartEffect(lua_State* L);
int MadsLua_IsEffectRunning(lua_State* L);
int MadsLua_EndEffect(lua_State* L);
int MadsLua_SetJointVisible(lua_State* L);
int MadsLua_TrackGunJoint(lua_State* L);

// A native under its script name.
struct MadsNative {
    const char* name;
    lua_CFunction function;
};
// The 19 names both editions bind, in the order the legacy edition binds them ("isEffectRunning",
// the current edition's own, comes after "startEffect" there).
extern const MadsNative kMadsNatives[19];

namespace MadsSystem {
// The animation script state's end (MadsSystem_state.cpp): the state deleted once the edition has
// unbound its natives, its generation 0.
void EndLuaState();
}  // namespace MadsSystem

