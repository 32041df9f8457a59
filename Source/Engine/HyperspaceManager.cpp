#include "Source/Engine/HyperspaceManager.h"

#include "Source/Engine/StandIn.h"

void HyperspaceManager::update(float) { StandIn::record("HyperspaceManager::update"); }

void HyperspaceManager::interpolateHyperspacingShips() { StandIn::record("HyperspaceManager::interpolateHyperspacingShips"); }
