// The navigation lights' manager: the settings of "data:scripts/navlights.lua", the blink styles,
// the objects whose lights drive point lights, the speed of every light clock and the batch that
// draws every visible light as a coloured halo and a white core. The batch and the pass are each
// edition's: their members are in NavLightManagerDraw.h, read inside the class, and their bodies in
// NavLightManager_draw.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"

// What an edition's drawing members may take.
class Camera;
struct FatVertex;
class LuaConfig;
class NavLightStyleManager;
class NavLights;
class EntWithMesh;
class Texture;

class NavLightManager {
public:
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
private:
    NavLightManager();
    ~NavLightManager();
    void scriptLoad();
    // The edition's batch and drawing resources, made and freed with the manager.
    void makeBatch();
    void freeBatch();

    std::unique_ptr<LuaConfig> m_config;
    std::unique_ptr<NavLightStyleManager> m_styles;
    Settings m_settings;
    Selection m_pointLightList;
    static NavLightManager* s_instance;
    static uint32_t s_updateCalls;
    static float s_lastUpdateStep;

    // The edition's batch and pass.
#include "Source/Engine/NavLightManagerDraw.h"
};
