// The legacy fog of war: a player's update clears what it saw, casts the cloaks, gives what every
// player sees of itself and then spots (both editions' pass, FogOfWar_spotting.cpp, over one level
// per player, with this edition's lookers, FogOfWar_spotters.cpp). The per-frame staggering of the
// players with the levels' finishing, the cloaks and the rules of what every player sees come with
// the legacy fog of war.
#include "Source/Engine/FogOfWar.h"

#include "Source/Engine/FogOfWarSenses.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

bool FogOfWar::m_forceUpdate = false;
std::vector<Ent*> FogOfWar::s_candidates;

float FogOfWarSenses::activePingRadius(const Ship& ship) { return ship.getActivePingRadius(); }

// stand-in: qv_sim_prevel
void FogOfWar::calculateFog(bool) { StandIn::record("FogOfWar::calculateFog"); }

void FogOfWar::calculateFogForPlayer(uint32_t player)
{
    clearVisibilityForPlayer(player);
    calculateCloakingForPlayer(player);
    doAutoSpottingForPlayer(player);
    doSpottingForPlayer(player);
}

void FogOfWar::clearVisibilityForPlayer(uint32_t player)
{
    for (Ent* ent : universe->getAwakeEnts())
        ent->getVisibility().clearVisibilityAndDetectionBy(static_cast<int32_t>(player));
}

// stand-in: qv_sim_prevel
void FogOfWar::calculateCloakingForPlayer(uint32_t player) { StandIn::record("FogOfWar::calculateCloakingForPlayer", player); }

// stand-in: qv_sim_prevel
void FogOfWar::doAutoSpottingForPlayer(uint32_t player) { StandIn::record("FogOfWar::doAutoSpottingForPlayer", player); }
