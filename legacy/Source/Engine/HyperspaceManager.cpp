#include "Source/Engine/HyperspaceManager.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_weapons_prevel
void HyperspaceManager::update(float) { StandIn::record("HyperspaceManager::update"); }
