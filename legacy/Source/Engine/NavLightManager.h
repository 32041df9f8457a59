// The legacy navigation lights' manager: the settings of "data:scripts/navlights.lua", the blink
// styles, the ships whose lights drive point lights, the speed of every light clock, and the pass
// that draws the lights of the ships drawn this frame after the ships: near lights as camera-facing
// quads (a coloured halo and a white core) batched in camera space through the renderer's table,
// far ones as points through the dot batch. Game thread only; display state, never read by the
// simulation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class LuaConfig;
class NavLightStyleManager;
class NavLights;
class EntWithMesh;
class Texture;
struct FatVertex;

class NavLightManager {
public:
    // The batch holds 768 vertices; a light is added only below 763, so one quad always fits.
    static constexpr int kBatchVertices = 768;
    static constexpr int kFlushAt = 763;

    struct Settings {
        bool enabled = true;
        std::string lightTextureName;
        Texture* lightTexture = nullptr;
        float lightPointSize = 1.0f;
        float lightUFOSnapSize = 1.0f;
        float lightNormalSnapSize = 2.0f;
        float speedMultiplier = 1.0f;
    };

    // Entries of the application start-up list.
    static bool navLightStartup();
    static bool navLightShutdown();
    // The manager, made on first use when start-up has not run yet.
    static NavLightManager* i();
    static NavLightManager* instance() { return s_instance; }
    static void release();

    NavLightStyleManager* getStyleManager() { return m_styles.get(); }
    const Settings& settings() const { return m_settings; }
    // The previous value.
    bool enable(bool on);
    void setSpeedMultiplier(float multiplier) { m_settings.speedMultiplier = multiplier; }
    float getSpeedMultiplier() const { return m_settings.speedMultiplier; }
    void addEntWithMesh(EntWithMesh* ent);
    void removeEntWithMesh(EntWithMesh* ent);
    const Selection& pointLightList() const { return m_pointLightList; }
    // The light texture in use (tests and tools may give one; the manager releases it).
    void setLightTexture(Texture* texture);

    // Once a frame: the point lights of every listed ship.
    static void updateNavLights(float dt);
    static uint32_t updateCalls() { return s_updateCalls; }
    static float lastUpdateStep() { return s_lastUpdateStep; }

    // The pass over a render list (ships, then subsystems): nothing when disabled, for an empty
    // list or without a light texture; every renderer setting it changes is put back.
    void drawAll(const Camera* camera, float dt, const Selection& list);
    // One ship's lights into the quad batch or the dot batch.
    void renderNavLights(const Camera* camera, const NavLights* lights, float dt);
    // One quad of `size` around the camera-space point; a batch at 763 vertices or more is drawn
    // first.
    void batchLight(const vector4& position, const vector4& colour, float size);
    // Draws the quad batch through the renderer's table and empties it (nothing when empty).
    void flushBatch();

    // The batch as it stands (tests).
    int vertexCount() const { return m_batchCount; }
    const FatVertex* vertices() const { return m_batch; }
    void clearBatch() { m_batchCount = 0; }
    uint32_t batchDraws() const { return m_batchDraws; }

private:
    NavLightManager();
    ~NavLightManager();
    void scriptLoad();
    void makeBatch();
    void freeBatch();

    std::unique_ptr<LuaConfig> m_config;
    std::unique_ptr<NavLightStyleManager> m_styles;
    Settings m_settings;
    Selection m_pointLightList;
    FatVertex* m_batch = nullptr;
    int m_batchCount = 0;
    uint32_t m_batchDraws = 0;
    static NavLightManager* s_instance;
    static uint32_t s_updateCalls;
    static float s_lastUpdateStep;
};
