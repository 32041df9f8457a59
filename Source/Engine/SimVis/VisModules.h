// The per-game modules of the simulation's visuals: fog-of-war drawing, the visual companions and
// battle scars. Stand-ins of their game start-up entries, which report their calls; the
// render-models issue completes them. (The registry of static models is real:
// Source/Engine/StaticModelRegistry.h.)
#pragma once

class FogOfWarVis {
public:
    // Startup makes the one instance (reporting the call), Shutdown deletes it.
    static bool Startup();
    static bool Shutdown();
    static FogOfWarVis* Instance() { return s_instance; }

    // Fog-of-war visuals apply to objects: what the local player cannot see is not drawn.
    bool m_enabled = false;

private:
    static FogOfWarVis* s_instance;
};

class SimVis {
public:
    static bool startup();
    static bool shutdown();
};

class BattleScarManager {
public:
    static bool startup();
    static bool shutdown();
};
