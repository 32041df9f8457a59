// How the events join a state: they are read, then "Event_Start", "Event_IsDone" and "Event_Stop"
// are bound, in that order (this edition has no "Event_IsRunning").
#include "Source/Saga/SagaEventSystem.h"

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"

void SagaEventSystem::Initialize(LuaConfig* state)
{
    m_state = state;
    Load(state);
    m_bindings = {
        LuaBinding::Bind(state, "Event_Start", "Event_Start(name)", this, &SagaEventSystem::Event_Start),
        LuaBinding::Bind(state, "Event_IsDone", "Event_IsDone(name)", this, &SagaEventSystem::Event_IsDone),
        LuaBinding::Bind(state, "Event_Stop", "Event_Stop(name)", this, &SagaEventSystem::Event_Stop),
    };
}
