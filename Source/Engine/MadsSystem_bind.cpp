// The animation script state and its binding: the state made at Startup with the library of the
// natives (MadsSystem.cpp, 20 names) registered into it, the related-state tables read from
// data:Scripts\MeshAnimation.lua, and the library deregistered and the state deleted at Shutdown.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MadState.h"
#include "Source/Engine/MadsSystemNatives.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

std::unique_ptr<LuaConfig> s_madsLuaState;
uint32_t s_generation = 0;
uint32_t s_lastGeneration = 0;

struct LibraryFunction {
    const char* name;
    lua_CFunction function;
};

const LibraryFunction kLibrary[] = {
    {"setState", MadsLua_SetState},           {"getState", MadsLua_GetState},
    {"startAnim", MadsLua_StartAnim},         {"startParamAnim", MadsLua_StartParamAnim},
    {"stopAnim", MadsLua_StopAnim},           {"pauseAnim", MadsLua_PauseAnim},
    {"unpauseAnim", MadsLua_UnpauseAnim},     {"setPauseTime", MadsLua_SetPauseTime},
    {"getPauseTime", MadsLua_GetPauseTime},   {"setTime", MadsLua_SetTime},
    {"getTime", MadsLua_GetTime},             {"setLoopCount", MadsLua_SetLoopCount},
    {"getLoopCount", MadsLua_GetLoopCount},   {"trackGunJoint", MadsLua_TrackGunJoint},
    {"startEffect", MadsLua_StartEffect},
    {"isEffectRunning", MadsLua_IsEffectRunning}, {"endEffect", MadsLua_EndEffect},
    {"getAnimLength", MadsLua_GetAnimLength}, {"isAnimRunning", MadsLua_IsAnimRunning},
    {"setJointVisible", MadsLua_SetJointVisible},
};

class MadStateLibrary : public LuaLibrary {
public:
    MadStateLibrary() { LuaLibMan::AddLibrary("MadState", this); }
    ~MadStateLibrary() override
    {
        // At the process's end this library goes before the state above it (made first, gone
        // last), and the state's end deregisters every library it holds: a state still here when
        // no Shutdown came (tools, drivers) goes now, while its library is whole.
        if (s_madsLuaState != nullptr) {
            s_madsLuaState->DeRegisterLibrary("MadState");
            s_madsLuaState.reset();
        }
        LuaLibMan::RemLibrary("MadState", this);
    }
    bool Register(LuaConfig& state) override
    {
        for (const LibraryFunction& entry : kLibrary)
            state.RegisterCFunc(entry.name, entry.function);
        return true;
    }
    void DeRegister(LuaConfig& state) override
    {
        for (const LibraryFunction& entry : kLibrary)
            state.ClearFunction(entry.name);
    }
};

MadStateLibrary s_library;

// Names read from the tables keep at most this many characters.
constexpr size_t kMaxStateName = 255;

// Pairs of names from the global table `name`: the second of each pair joins the list of the first.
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
        const std::string from(first);
        std::snprintf(key, sizeof key, "%d", index + 1);
        const char* second = config.GetStringInternal(key);
        const std::string to(second != nullptr ? second : "");
        if (from.size() > kMaxStateName || to.size() > kMaxStateName)
            continue;
        // A name that is no state is skipped.
        int32_t a = -1;
        int32_t b = -1;
        for (int32_t i = 0; i < MADSTATE_Count; ++i) {
            if (from == madsStoredName(i) + 1)
                a = i;
            if (to == madsStoredName(i) + 1)
                b = i;
        }
        if (a >= 0 && b >= 0)
            MadsSystem::AddPair(inclusive, a, b);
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
    if (s_madsLuaState != nullptr)
        s_madsLuaState->DeRegisterLibrary("MadState");
    s_madsLuaState.reset();
    s_generation = 0;
    ClearPairTables();
    madsCalledState = MADSTATE_None;
    return true;
}

LuaConfig* GetLuaState() { return s_madsLuaState.get(); }

uint32_t GetLuaStateGeneration() { return s_generation; }

bool BindToLua(LuaConfig& config)
{
    config.RegisterLibrary("MadState");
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
