// The game-world renderer's per-game modules: the sensors view and its blobs, the sky's light
// animation (BgLightAnim.h). Stand-ins of the sensors' game start-up entries, which report their calls; their issue
// completes them. The lens flares' services that the in-game renderer's entry installs: the
// occlusion test against the ships and asteroids drawn this frame and the game camera's views. (The
// fog manager, the automatic detail level, the background effects and the engine trails' manager
// have files of their own: FogManager.h, AutoLOD.h, BackgroundFX.h, EngineTrailManager.h.)
#pragma once

#include <cstdint>

#include "Source/Engine/Graphics/BgLightAnim.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/Objects/LensFlare.h"

class Background;
class Ent;

// Gives the lens-flare manager the world's segment test and the game camera's views.
void gameRenderFlareServicesInstall();

bool smStartup();
bool smShutdown();
bool sensorsBlobsStartup();
bool sensorsBlobsShutdown();

// The lens flares' occlusion test: whether the segment meets a ship or asteroid drawn this frame
// (sphere, then box, then the model's meshes).
class LensFlareCollision : public LensFlareManager::CollisionInterface {
public:
    bool CheckOcclusion(const vector3& origin, const vector3& direction, float length) const;
    bool segmentBlocked(const vector3& start, const vector3& direction, float length) override
    {
        return CheckOcclusion(start, direction, length);
    }
    // One candidate's test (used for each drawn ship and asteroid).
    static bool Occludes(const Ent* ent, bool turn, const vector3& origin, const vector3& direction, float length);
};
