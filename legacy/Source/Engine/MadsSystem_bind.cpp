// The legacy animation script state: made at the start-up entry "MadState" with 19 names bound
// for the types' animation scripts (the object id and an animation, joint or effect name first) to
// both editions' natives (MadsSystem.cpp; "isEffectRunning" is not bound here), and the
// related-state tables of data:Scripts\MeshAnimation.lua over the 27 states read; the names unbound
// last first and the state deleted at its end.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MadState.h"
#include "Source/Engine/MadsSystemNatives.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::vector<std::string> s_exported;
std::unique_ptr<LuaConfig> s_madsLuaState;
uint32_t s_generation = 0;
uint32_t s_lastGeneration = 0;

struct Binding {
    const char* name;
    lua_CFunction function;
};

// In the order they are bound.
const Binding kBindings[] = {
    {"setState", MadsLua_SetState},           {"getState", MadsLua_GetState},
    {"startAnim", MadsLua_StartAnim},         {"startParamAnim", MadsLua_StartParamAnim},
    {"stopAnim", MadsLua_StopAnim},           {"pauseAnim", MadsLua_PauseAnim},
    {"unpauseAnim", MadsLua_UnpauseAnim},     {"setPauseTime", MadsLua_SetPauseTime},
    {"getPauseTime", MadsLua_GetPauseTime},   {"setTime", MadsLua_SetTime},
    {"getTime", MadsLua_GetTime},             {"setLoopCount", MadsLua_SetLoopCount},
    {"getLoopCount", MadsLua_GetLoopCount},   {"trackGunJoint", MadsLua_TrackGunJoint},
    {"startEffect", MadsLua_StartEffect},     {"endEffect", MadsLua_EndEffect},
    {"getAnimLength", MadsLua_GetAnimLength}, {"isAnimRunning", MadsLua_IsAnimRunning},
    {"setJointVisible", MadsLua_SetJointVisible},
};
static_assert(sizeof(kBindings) / sizeof(kBindings[0]) == 19, "the legacy animation scripts call 19 names");

// The pairs of the global table `name`: entries "1" and "2", "3" and "4" ... until an odd entry is
// missing; the second state joins the list of the first. A pair naming no state is ignored.
void ParsePairTable(LuaConfig& config, bool inclusive, const char* name)
{
    if (config.GetType(name) != LuaConfig::LT_Table)
        return;
    config.PushTable(name);
    for (int index = 1;; index += 2) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", index);
        const char* first = config.GetStringInternal(key);
        if (first == nullptr)
            break;
        const MADSTATE from = madsGetStateFromString(first);
        std::snprintf(key, sizeof key, "%d", index + 1);
        const MADSTATE to = madsGetStateFromString(config.GetStringInternal(key));
        if (from < MADSTATE_Count && to < MADSTATE_Count)
            MadsSystem::AddPair(inclusive, from, to);
    }
    config.PopTable();
}

}  // namespace

namespace MadsSystem {

bool Startup()
{
    s_madsLuaState = std::make_unique<LuaConfig>("");
    s_generation = ++s_lastGeneration;
    return BindToLua(*s_madsLuaState);
}

bool Shutdown()
{
    if (s_madsLuaState != nullptr) {
        for (auto it = s_exported.rbegin(); it != s_exported.rend(); ++it)
            s_madsLuaState->ClearFunction(it->c_str());
    }
    s_exported.clear();
    s_madsLuaState.reset();
    s_generation = 0;
    ClearPairTables();
    madsCalledState = MADSTATE_None;
    return true;
}

LuaConfig* GetLuaState() { return s_madsLuaState.get(); }

uint32_t GetLuaStateGeneration() { return s_generation; }

const std::vector<std::string>& Exported() { return s_exported; }

bool BindToLua(LuaConfig& config)
{
    s_exported.clear();
    for (const Binding& binding : kBindings) {
        config.RegisterCFunc(binding.name, binding.function);
        s_exported.emplace_back(binding.name);
    }
    ClearPairTables();
    LuaConfig tables("");
    if (!tables.LoadFile("data:Scripts\\MeshAnimation.lua")) {
        dbFatalfAux("Unable to load file: Scripts\\MeshAnimation.lua");
        return false;
    }
    ParsePairTable(tables, true, "inclusive");
    ParsePairTable(tables, false, "exclusive");
    return true;
}

}  // namespace MadsSystem
