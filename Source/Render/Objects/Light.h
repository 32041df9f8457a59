// Scene lights and the handles callers hold them through: integer ids that stay valid until the
// light is removed (a removed light's handle resolves to null). Lights come from a pool of their
// own (class operator new): blocks of 32, the most recently freed slot handed out first, the blocks
// kept until the program ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Light;
struct rndTable;

class LightHandle {
public:
    LightHandle() = default;
    explicit LightHandle(uint32_t id) : m_id(id) {}
    // The light, or null for 0 and for a removed light.
    const Light* getLightPtr() const;
    Light* getLightPtrForModification() const;
    LightHandle& operator=(Light* light);
    // Issues a new id for the light and registers it.
    void assignNewHandle(Light* light);
    uint32_t id() const { return m_id; }

private:
    uint32_t m_id = 0;
};

class Light {
public:
    enum Type : int32_t { Ambient = 0, Point = 1, Directional = 2, Other = 3 };

    // Attenuated with range `range`: coefficients 1, 0 and 100 / range².
    void setAttenConst(float range);
    // Sets the light on the fixed-function renderer's light `index` (the legacy renderer's table):
    // an ambient light only as the scene ambient. The current edition lights through its own
    // programs and never calls it.
    void execute(rndTable* table, int index) const;
    // A kind's weight in the order of the lights that reach a point, the heaviest first: kind 3,
    // then the ambient, the directional and the point lights.
    static int orderPriority(int32_t kind)
    {
        switch (kind) {
        case Other:
            return 1000;
        case Ambient:
            return 100;
        case Directional:
            return 10;
        default:
            return 1;
        }
    }

    // From the light pool.
    static void* operator new(size_t size);
    static void operator delete(void* light);
    // Slots the pool holds (used and free), for tests.
    static size_t poolCapacity();

    uint32_t handle = 0;
    std::string name;
    int32_t ownerKey = 0;
    int32_t type = Point;
    vector3 position;
    vector4 ambient = vector4(0.0f, 0.0f, 0.0f, 1.0f);
    vector4 diffuse = vector4(0.5f, 0.5f, 0.5f, 1.0f);
    vector4 specular = vector4(0.0f, 0.0f, 0.0f, 1.0f);
    bool attenuated = false;
    float range = 0.0f;
    float atten[3] = {0.0f, 0.0f, 0.0f};
    // Left out when lights are chosen for this object (not owned).
    const void* owner = nullptr;
};
