// The legacy fog of war as far as the tick reaches it: its pass once a tick. The players' spotting
// and visibility levels come with the legacy fog of war.
#include "Source/Engine/FogOfWar.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_sim_prevel
void FogOfWar::calculateFog(bool) { StandIn::record("FogOfWar::calculateFog"); }
