// How the events join a state: they are read, then the script functions that play them are bound.
#include "Source/Saga/SagaEventSystem.h"

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

void SagaEventSystem::Initialize(LuaConfig* state)
{
    m_state = state;
    Load(state);
    m_bindings = {
        LuaBinding::Bind(state, "Event_Start", "Event_Start(name)", this, &SagaEventSystem::Event_Start),
        LuaBinding::Bind(state, "Event_Stop", "Event_Stop(name)", this, &SagaEventSystem::Event_Stop),
        LuaBinding::Bind(state, "Event_IsDone", "Event_IsDone(name)", this, &SagaEventSystem::Event_IsDone),
        LuaBinding::Bind(state, "Event_IsRunning", "Event_IsRunning(name)", this, &SagaEventSystem::Event_IsRunning),
    };
}
