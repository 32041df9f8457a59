#include "Source/Engine/FogOfWar.h"

#include "Source/Engine/StandIn.h"

bool FogOfWar::m_forceUpdate = false;

void FogOfWar::calculateFog(bool force)
{
    StandIn::record(force ? "FogOfWar::calculateFog(true)" : "FogOfWar::calculateFog(false)");
    m_forceUpdate = false;
}
