// The game-world renderer's per-game modules: the sensors view and its blobs,
// background light animation and the fog. Stand-ins of their game start-up entries, which report
// their calls; their issues complete them. The lens flares' services that the in-game renderer's
// entry installs: the world's collision service (a segment test against the objects' boxes,
// reading the universe only) and the game camera's views. (The automatic detail level and the
// background effects have files of their own: AutoLOD.h, BackgroundFX.h.)
#pragma once

#include <cstdint>

// Gives the lens-flare manager the world's segment test and the game camera's views.
void gameRenderFlareServicesInstall();

bool smStartup();
bool smShutdown();
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();

// stand-in: qv_gamerender
class BgLightAnim {
public:
    static bool Startup();
    static bool Shutdown();
    // The background lights' animation, once per drawn frame (least form: counts its calls).
    static void Update(float dt);
    static uint32_t s_updates;
};

// The fog manager, least form of what the world frame asks: its start and end (succeed), the
// frame's update and the fog made active and applied (counted).
// stand-in: qv_gamerender
class FogManager {
public:
    static bool startup();
    static void shutdown();
    static FogManager* i();
    void updateFog(float dt);
    void setFogActive(bool active);
    void applyFog();
    uint32_t m_updates = 0;
    uint32_t m_applies = 0;
    bool m_active = false;
};
