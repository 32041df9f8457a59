// The legacy light manager: Light.h's lights with their pool, creation, naming and LITE chunk (the
// shared LightManager.cpp), and the count of lights the last set-up turned on, which the renderer's
// program managers select by. Choosing lights per object comes with the legacy scene lights.
#pragma once

#include <cstdint>
#include <vector>
#include "Source/Render/Objects/Light.h"

class IFF;
class IFFChunk;
class LightManager {
public:
    static constexpr uint32_t InvalidHandle = 0;
    static constexpr int32_t OwnerNamed = 0, OwnerMesh = 1;
    static bool startup();
    static bool shutdown();
    static LightManager* i() { return s_instance; }
    static int handleLITE(IFF* iff, IFFChunk* chunk, void*, void*);
    uint32_t queryLITEs(uint32_t* handles, uint32_t max, int32_t key) const;
    void removeLITEs();
    uint32_t createPointLight(const char* name);
    void addLight(Light* light);
    bool removeLight(uint32_t handle);
    void resetLights();
    bool findIndexedLight(uint32_t index, LightHandle& handle) const;
    bool findNamedLight(const char* name, LightHandle& handle) const;
    // The lights the last light set-up turned on; every light held:
    uint32_t lightCount() const { return m_lightCount; }
    void setLightCount(uint32_t count) { m_lightCount = count; }
    uint32_t numLights() const { return static_cast<uint32_t>(m_lights.size()); }
private:
    LightManager();
    ~LightManager();
    std::vector<Light*> m_lights;
    std::vector<LightHandle> m_active;
    uint32_t m_lightCount = 0;
    static LightManager* s_instance;
};
