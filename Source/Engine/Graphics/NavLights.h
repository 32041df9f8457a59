// Navigation lights of a model type (chunk NAVL of its model file). Stand-in: the chunk is passed
// over and the call reported; the game-world rendering issue completes it.
#pragma once

#include <cstdint>

class IFF;
class IFFChunk;

// stand-in: qv_gamerender
class NavLightStatic {
public:
    virtual ~NavLightStatic() = default;
};

// user1: the EntWithMeshStatic::Model under construction.
int handle_NavLight_Chunk_New(IFF* iff, IFFChunk* chunk, void* model, void* env);

class EntWithMesh;

// The navigation lights of one object. Stand-in: made and deleted with the object, headless.
// stand-in: qv_gamerender
class NavLights {
public:
    explicit NavLights(EntWithMesh* owner) : m_owner(owner) {}
    void update(float, int) { ++m_updates; }
    void setPower(float power) { m_power = power; }
    float getPower() const { return m_power; }

    EntWithMesh* m_owner;
    float m_power = 1.0f;
    uint32_t m_updates = 0;
};
