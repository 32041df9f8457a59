// The navigation lights' manager: the settings of "data:scripts/navlights.lua", the blink styles,
// the objects whose lights drive point lights (updated on the effect worker), the speed of every
// light clock and the batch that draws every visible light as a coloured halo and a white core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"

class LuaConfig;
class NavLightStyleManager;
class NavLights;
class EntWithMesh;
class Texture;

class NavLightManager {
public:
    static constexpr int kVertexFloats = 14;
    static constexpr int kMaxVertices = 4096;
    static constexpr int kMaxIndices = 6150;
    // Corner position and colour (four floats each), uv (two), the sprite's centre (four).
    static constexpr int kVertexLayout = 1105;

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
    const Selection& pointLightList() const { return m_pointLightList; }

    // Effect worker, once a frame: the point lights of every listed object.
    static void updateNavLights(float dt);
    // The worker's calls of updateNavLights and the step of the last one (the frame's bookkeeping).
    static uint32_t updateCalls() { return s_updateCalls; }
    static float lastUpdateStep() { return s_lastUpdateStep; }
    // Game thread, once a frame per render list, after the worker: the sprites of the list's
    // objects drawn this frame.
    static void drawAll(const Selection& list, float dt);
    void renderNavLights(const matrix4& view, const NavLights* lights, float unused, float alpha);
    // Adds the sprites of the listed objects drawn in `frame` to the batch (ships unable to show
    // lights give none).
    void batchListed(const matrix4& camera, const Selection& list, uint32_t frame);
    void batchLight(const vector4& centre, const vector4& colour, float size);

    // The batch as it stands (for the draw and for tests).
    int vertexCount() const { return m_vertexCount; }
    int indexCount() const { return m_indexCount; }
    const float* vertices() const { return m_vertices.data(); }
    const uint16_t* indices() const { return m_indices.data(); }
    void flushBatch();
    void clearBatch() { m_vertexCount = m_indexCount = 0; }
    uint32_t batchDraws() const { return m_batchDraws; }

private:
    NavLightManager();
    ~NavLightManager();
    void scriptLoad();
    // The edition's batch and drawing resources, made and freed with the manager.
    void makeBatch();
    void freeBatch();
    void draw(const Selection& list);

    std::unique_ptr<LuaConfig> m_config;
    std::unique_ptr<NavLightStyleManager> m_styles;
    Settings m_settings;
    Selection m_pointLightList;
    std::vector<float> m_vertices;
    std::vector<uint16_t> m_indices;
    int m_vertexCount = 0;
    int m_indexCount = 0;
    dynHandle m_surfInstance;
    uint32_t m_batchDraws = 0;
    static NavLightManager* s_instance;
    static uint32_t s_updateCalls;
    static float s_lastUpdateStep;
};
