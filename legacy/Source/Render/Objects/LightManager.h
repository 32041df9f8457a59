// The legacy light manager: Light.h's lights with their pool, creation, naming and LITE chunk (the
// shared LightManager.cpp), and the selection of the lights that reach a point, their order and
// their set-up on the renderer's eight hardware lights (LightManager_select.cpp). The count of
// lights the last set-up turned on is what the renderer's program managers select by.
//
// The active list is ordered so that position 0 is the ambient light, 1 and 2 the two directional
// key lights and 3 on the point lights (the scene's fixed lights come first by their kinds).
// Draw pass, game thread only: the active list and the lights last set are shared scratch.
#pragma once

#include <cstdint>
#include <vector>
#include "Source/Render/Objects/Light.h"

class IFF;
class IFFChunk;
struct rndTable;

// True when light a goes before light b in the active list: the higher kind priority first (kind 3
// 1000, ambient 100, directional 10, point 1); among point lights the unattenuated ones, brighter
// diffuse first, then the attenuated ones in the sort's order.
bool lightOrderFunc(const LightHandle& a, const LightHandle& b);

class LightManager {
public:
    static constexpr uint32_t InvalidHandle = 0;
    static constexpr int32_t OwnerNamed = 0, OwnerMesh = 1;
    // Selection flags of executeLights and getLights.
    enum : uint32_t { Key1 = 1, Key2 = 2, AmbientLight = 4, PointLights = 8 };
    static constexpr uint32_t kHardwareLights = 8;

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

    // Rebuilds the active list for the point: ambient lights, unattenuated lights and attenuated
    // lights of non-zero range whose range holds the point (the float is not used), then sorts it
    // by lightOrderFunc with the engine's sort.
    const std::vector<LightHandle>& findActiveLights(const vector3& point, float) const;
    // Turns every hardware light off and the scene ambient to (0, 0, 0, 1), then sets the lights the
    // flags choose for the point: the key lights on hardware lights 0 and 1, then up to
    // maxPointLights point lights, then the ambient light's colour as the scene ambient, at most
    // maxLights and 8 in all. With fewer than three active lights the key and ambient flags have
    // nothing to take. The number set, which lightCount answers until the next set-up.
    uint32_t executeLights(rndTable& table, uint32_t flags, uint32_t maxLights, uint32_t maxPointLights,
                           const vector3& point) const;
    // The handles the flags choose for the point, in executeLights' order but the ambient before the
    // point lights, at most count and 8; the rest of out cleared. The number written.
    uint32_t getLights(uint32_t flags, LightHandle* out, uint32_t count, const vector3& point);
    // The lights the last set-up turned on (the ambient counted), and their handles.
    uint32_t lightCount() const { return m_lightCount; }
    void setLightCount(uint32_t count) { m_lightCount = count; }
    const LightHandle* lastSetLights() const { return m_setLights; }
    // Every light held.
    uint32_t numLights() const { return static_cast<uint32_t>(m_lights.size()); }
    // The largest number of lights used at once, as the game's options set it; stored only, since
    // every set-up above is given its own maximum.
    void setMaxActiveLights(unsigned long count) { m_maxActiveLights = static_cast<uint32_t>(count); }
    uint32_t maxActiveLights() const { return m_maxActiveLights; }

private:
    LightManager();
    ~LightManager();
    std::vector<Light*> m_lights;
    mutable std::vector<LightHandle> m_active;
    mutable LightHandle m_setLights[kHardwareLights];
    mutable uint32_t m_lightCount = 0;
    uint32_t m_maxActiveLights = 8;
    static LightManager* s_instance;
};
