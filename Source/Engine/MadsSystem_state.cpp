// The animation script state itself, from Startup to its end: made fresh, numbered by a
// generation that changes with every Startup, and bound by the edition (BindToLua).
#include <memory>

#include "Source/Engine/MadState.h"
#include "Source/Engine/MadsSystemNatives.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Constant-initialised: it goes after every object with a start-up of its own (the current
// edition's library, which ends a state still here when no Shutdown came).
std::unique_ptr<LuaConfig> s_madsLuaState;
uint32_t s_generation = 0;
uint32_t s_lastGeneration = 0;

}  // namespace

namespace MadsSystem {

bool Startup()
{
    s_madsLuaState = std::make_unique<LuaConfig>("");
    s_generation = ++s_lastGeneration;
    return BindToLua(*s_madsLuaState);
}

void EndLuaState()
{
    s_madsLuaState.reset();
    s_generation = 0;
}

LuaConfig* GetLuaState() { return s_madsLuaState.get(); }

uint32_t GetLuaStateGeneration() { return s_generation; }

}  // namespace MadsSystem
