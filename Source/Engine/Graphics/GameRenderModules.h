// The game-world renderer's per-game modules: the sensors view and its blobs, the sky's light
// animation. Stand-ins of the sensors' game start-up entries, which report their calls; their issue
// completes them. The lens flares' services that the in-game renderer's entry installs: the
// occlusion test against the ships and asteroids drawn this frame and the game camera's views. (The
// fog manager, the automatic detail level, the background effects and the engine trails' manager
// have files of their own: FogManager.h, AutoLOD.h, BackgroundFX.h, EngineTrailManager.h.)
#pragma once

#include <cstdint>

#include "Source/Engine/GameEventSys.h"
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

// The sky's light animation: one effect whose colour, while it runs, tints the sky (its added
// light "bgAddLight"). Started by name from scripts ("playBgLightAnim") and by render-model
// events whose text is "playBgLightAnim,<name>"; one plays at a time. Game start-up module
// "BgLightAnim"; game thread only.
class BgLightAnim : public GameEventSys::Listener {
public:
    static bool Startup();
    static bool Shutdown();
    static BgLightAnim* Instance();
    // Destroys a playing effect and starts the named one (invisible, forced to update once).
    void Play(const char* effectName);
    // Once per drawn frame after the camera step (the time is not used).
    static void Update(float dt);
    void OnEvent(const GameEventSys::Event& event) override;
    const FXManager::Handle& handle() const { return m_handle; }
    static uint32_t s_updates;

private:
    void update();
    Background* m_sky = nullptr;
    FXManager::Handle m_handle;
};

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
