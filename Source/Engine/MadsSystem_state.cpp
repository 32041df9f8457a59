// The animation script state itself, from Startup to its end: made fresh, numbered by a
// generation that changes with every Startup, and bound by the edition (BindToLua).
#include "Source/Engine/MadState.h"
#include "Source/Engine/MadsSystemNatives.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// A plain pointer, which no end of the process destroys: whichever file's objects go first, the
// edition's binding ends a state still here when no Shutdown came (tools, drivers).
LuaConfig* s_madsLuaState = nullptr;
uint32_t s_generation = 0;
uint32_t s_lastGeneration = 0;

}  // namespace

namespace MadsSystem {

bool Startup()
{
    LuaConfig* fresh = new LuaConfig("");
    delete s_madsLuaState;
    s_madsLuaState = fresh;
    s_generation = ++s_lastGeneration;
    return BindToLua(*s_madsLuaState);
}

void EndLuaState()
{
    delete s_madsLuaState;
    s_madsLuaState = nullptr;
    s_generation = 0;
}

LuaConfig* GetLuaState() { return s_madsLuaState; }

uint32_t GetLuaStateGeneration() { return s_generation; }

}  // namespace MadsSystem
