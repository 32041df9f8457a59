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
class Selection;

// The navigation lights' manager, least form of the two frame calls: the worker's update of the
// lights that drive point lights and the game thread's drawing of a render list's lights. Both
// count their calls (and the step they were given) and draw nothing.
// stand-in: qv_gamerender
class NavLightManager {
public:
    static void updateNavLights(float dt);
    static void drawAll(Selection& list, float dt);
    static uint32_t s_updates;
    static uint32_t s_draws;
    static float s_lastUpdateStep;
};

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
