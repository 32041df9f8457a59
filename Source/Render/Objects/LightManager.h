// The manager that owns the scene lights (Light.h): the background's ambient and directional lights,
// the lights of mesh files, navigation and effect lights. For each object drawn the renderer asks
// for the lights that matter at the object's position (LightManager_select.cpp).
//
// Draw pass, game thread only: the active list is shared scratch.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/Objects/Light.h"

class IFF;
class IFFChunk;

class LightManager {
public:
    static constexpr uint32_t InvalidHandle = 0;
    // Slot flags of getLights.
    enum : uint32_t { Slot_Second = 1, Slot_Third = 2, Slot_First = 4, Slot_Rest = 8, Slot_All = 15 };

    // False when it exists / is absent.
    static bool startup();
    static bool shutdown();
    static LightManager* i() { return s_instance; }

    // Owner keys: lights made by name, lights read from mesh files.
    static constexpr int32_t OwnerNamed = 0;
    static constexpr int32_t OwnerMesh = 1;

    // The reader of a mesh file's LITE chunk: each light appended with a new handle and owner key
    // 1. 0, or the result that ends the parse (reported, naming the file) for a chunk that is cut
    // short or a name longer than the chunk; the lights read before stay.
    static int handleLITE(IFF* iff, IFFChunk* chunk, void*, void*);
    // How many lights have the owner key; the first `max` of their handles (list order) into
    // `handles` (may be null when `max` is 0).
    uint32_t queryLITEs(uint32_t* handles, uint32_t max, int32_t key) const;
    // Removes every light read from mesh files.
    void removeLITEs();

    // A point light (owner key 0, no owner, not attenuated); its handle id.
    uint32_t createPointLight(const char* name);
    // Takes ownership and issues the light's handle when it has none.
    void addLight(Light* light);
    // False when no light has the handle; the last light fills its place in the list.
    bool removeLight(uint32_t handle);
    void resetLights();
    void setMaxActiveLights(uint32_t count) { m_maxActiveLights = count; }
    bool findIndexedLight(uint32_t index, LightHandle& handle) const;
    // The first light whose name equals the first characters of `name`.
    bool findNamedLight(const char* name, LightHandle& handle) const;
    // The lights that reach the sphere, best first: ambient lights always, unattenuated lights
    // always, attenuated lights within range + radius; never those owned by `owner`.
    const std::vector<LightHandle>& findActiveLights(const vector3& position, float radius, const void* owner);
    // Fills at most `count` handles by the slot flags (second, third, first active light, then
    // from the fourth on); the number written.
    uint32_t getLights(uint32_t flags, LightHandle* handles, uint32_t count, const vector3& position, float radius,
                       const void* owner);
    uint32_t lightCount() const { return static_cast<uint32_t>(m_lights.size()); }

private:
    LightManager();
    ~LightManager();

    std::vector<Light*> m_lights;
    uint32_t m_maxActiveLights = 32;
    std::vector<LightHandle> m_active;
    static LightManager* s_instance;
};
