// The game-world renderer's per-game modules: the in-game renderer, engine trails, the sensors
// view and its blobs and background light animation. Stand-ins of their game start-up entries,
// which report their calls; the game-world rendering issue completes them. The in-game renderer's
// entry already starts the lens flares, with the world's collision service (a segment test
// against the objects' boxes, reading the universe only) and the game camera's views. (The automatic detail
// level and the background effects have files of their own: AutoLOD.h, BackgroundFX.h.)
#pragma once

bool gameRenderStartupGame();
bool gameRenderShutdownGame();
bool engineTrailStartup();
bool engineTrailShutdown();
bool smStartup();
bool smShutdown();
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();

// stand-in: qv_gamerender
class BgLightAnim {
public:
    static bool Startup();
    static bool Shutdown();
};
