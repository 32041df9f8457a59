// The per-game modules of the simulation's visuals: the visual companions and battle scars.
// Stand-ins of their game start-up entries, which report their calls; the render-models issue
// completes them. (Fog-of-war drawing: FogOfWarVis.h; the registry of static models is real:
// Source/Engine/StaticModelRegistry.h.)
#pragma once

// stand-in: qv_rendermodels
class BattleScarManager {
public:
    static bool startup();
    static bool shutdown();
};
