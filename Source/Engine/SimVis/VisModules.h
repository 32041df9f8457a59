// The per-game modules of the simulation's visuals: fog-of-war drawing, the visual companions,
// battle scars and the registry of static models. Stand-ins of their game start-up entries, which
// report their calls; the render-models issue completes them.
#pragma once

class FogOfWarVis {
public:
    static bool Startup();
    static bool Shutdown();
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

class StaticModelRegistry {
public:
    static bool Startup();
    static bool Shutdown();
};
