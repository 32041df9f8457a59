// Fog-of-war drawing: what the local player cannot see is not drawn. Stand-in of its game start-up
// entry, which reports its calls; the switch that the render lists read is kept.
#pragma once

// stand-in: qv_rendermodels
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
