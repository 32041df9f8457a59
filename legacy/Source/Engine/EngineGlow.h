// The engine glows of this edition: a ship type's glow meshes drawn at their nozzle joints,
// textured with an eye-space cube map, pulled back and stretched by the thrust, flickering at full
// thrust and blurred into four offset copies near the camera. The glow data of ship types is both
// editions' (EngineGlowStatic.h); the manager is made by the trails' start-up. Presentation only:
// the flicker follows the accumulated glow time alone. Game thread only.
#pragma once

#include "Source/Engine/EngineGlowStatic.h"
#include "Source/Mathlib/vector3.h"

class Camera;
class EntWithMesh;
class Selection;
class Texture;

class EngineGlowManager {
public:
    // Creates the manager and its cube map once; false when it exists.
    static bool startup();
    static bool shutdown();
    static EngineGlowManager* i();

#include "Source/Engine/EngineGlowManager_common.inl"

    // Adds dt to the glow time; then the glows of the ships the player sees, under the additive
    // cube-mapped state, every setting put back after.
    void drawEngineGlows(const Camera* camera, float dt, Selection& objects, int playerIndex);
    // One ship's glows at this level of detail: none below thrust 0.005.
    void doDrawEngineGlows(const vector3& right, const vector3& up, const vector3& eye, float unused,
                           const EntWithMesh* ship, unsigned long lod, float thrust);

    float glowTime() const { return m_glowTime; }
    const Texture* cubeMap() const { return m_cubeMap; }

private:
    EngineGlowManager();
    ~EngineGlowManager();

    Texture* m_cubeMap = nullptr;
    float m_glowTime = 0.0f;
};
