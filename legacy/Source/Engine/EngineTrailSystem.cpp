// The legacy engine trails' least form: their making and deletion reported.
#include "Source/Engine/EngineTrailSystem.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_gamerender_prevel
EngineTrailSystem::EngineTrailSystem(EntWithMesh* owner) : m_owner(owner)
{
    StandIn::record("EngineTrailSystem::EngineTrailSystem");
}

// stand-in: qv_gamerender_prevel
EngineTrailSystem::~EngineTrailSystem() { StandIn::record("EngineTrailSystem::~EngineTrailSystem"); }
