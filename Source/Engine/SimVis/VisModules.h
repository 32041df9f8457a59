// The per-game modules of the simulation's visuals: the visual companions and battle scars.
// The visual companions' game start-up entry is a stand-in that reports its calls; the
// render-models issue completes it. (Fog-of-war drawing: FogOfWarVis.h; the registry of static models is real:
// Source/Engine/StaticModelRegistry.h.)
#pragma once

// The battle scars' entry "BattleScar" is the manager's own startup and shutdown.
#include "Source/Engine/BattleScar/BattleScarManager.h"

// stand-in: qv_rendermodels
class SimVis {
public:
    static bool startup();
    static bool shutdown();
};
