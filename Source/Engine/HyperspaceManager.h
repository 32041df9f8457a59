// Hyperspace jumps in progress. Stand-in of the tick hook; the abilities issue completes it.
#pragma once

#include "Source/Engine/SaveableStandIn.h"

class HyperspaceManager : public SaveableStandIn {
public:
    HyperspaceManager() : SaveableStandIn("HyperspaceManager", true) {}
    void update(float dt);
    void interpolateHyperspacingShips();
};
