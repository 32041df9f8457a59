// Fog of war. Stand-in of the per-tick entry; the fog-of-war issue computes the visibility
// records (Visibility is complete).
#pragma once

class FogOfWar {
public:
    static void calculateFog(bool force);
    static bool m_forceUpdate;
};
