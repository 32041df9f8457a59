// The game-world renderer's per-game modules: the in-game renderer, engine trails, team colours,
// the sensors view and its blobs, background light animation, automatic detail levels and the
// background effects. Stand-ins of their game start-up entries, which report their calls; the
// game-world rendering issue completes them.
#pragma once

#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/SaveGameData.h"

class CameraCommandExtUpdate;

bool gameRenderStartupGame();
bool gameRenderShutdownGame();
bool engineTrailStartup();
bool engineTrailShutdown();
bool smStartup();
bool smShutdown();
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();

class BgLightAnim {
public:
    static bool Startup();
    static bool Shutdown();
};

class EntWithMesh;

class AutoLOD {
public:
    static bool Startup();
    static bool Shutdown();
    // The level of detail to draw the object with at that camera distance. Stand-in: the type's
    // own choice by its detail distances (0 without a type).
    static uint32_t GetLOD(const EntWithMesh* object, float distance, uint32_t current);
};

class BackgroundFX {
public:
    // False when the background effects cannot start.
    static bool Startup();
    static bool Shutdown();
    static BackgroundFX* Instance();
    // The camera hook through which the effects follow the camera.
    CameraCommandExtUpdate* GetUpdater();
};
