// Navigation lights: the small blinking lights on a hull. A type lists its lights in its mesh file
// (chunk NAVL: joint, colour, size, blink phase and rate, blink style, optional point-light radius);
// each object with a mesh owns a NavLights with its light clock, its power and the point lights of
// the lights that have a radius. The blink is the style's pattern on the object's clock, times the
// power.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/NavLightStatic.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/LightManager.h"

class IFF;
class IFFChunk;
class EntWithMesh;
class JointAnimStack;
class matrix4;
struct NavLightStyle;

// The reader of the NAVL chunk. user1: the EntWithMeshStatic::Model under construction; user2: the
// loading environment of the type (its kind decides whether version 3 lights keep their radius).
// Always 0: a chunk of a layout it does not know, or one cut short (reported), adds no light.
int handle_NavLight_Chunk_New(IFF* iff, IFFChunk* chunk, void* model, void* env);

class NavLights {
public:
    explicit NavLights(EntWithMesh* owner);
    ~NavLights();
    NavLights(const NavLights&) = delete;
    NavLights& operator=(const NavLights&) = delete;

    // Clamped to 0..1; a ship dims its lights through a hyperspace window.
    void setPower(float power);
    float getPower() const { return m_power; }
    float getClock() const { return m_clock; }
    void setClock(float clock) { m_clock = clock; }
    // Whether no point light was made for the owner: then the ship's render update drives the
    // lights (fromRenderUpdate true), otherwise the effect worker does (false).
    bool isWorkerFree() const { return m_workerFree; }

    // Advances the clock and drives the point lights; nothing unless `fromRenderUpdate` equals
    // isWorkerFree() or when the type has no lights.
    void update(float dt, bool fromRenderUpdate);
    // How many updates this object's driver (worker or render update) has made.
    uint32_t updateCount() const { return m_updateCount; }

    // The blink of a light of this style: 0 with power 0, else power × the style's pattern at
    // (phase + clock) × frequency.
    float getLightStatus(const NavLightStyle* style, float phase, float frequency) const;
    // The brightness jitter of the style on the clock (triangle and sine waves), 0 with power 0.
    float getLightJitter(const NavLightStyle* style) const;

    EntWithMesh* getOwner() const { return m_owner; }
    const NavLightStatic* getStatic() const;
    const std::vector<const JointAnimStack*>& getStacks() const { return m_stacks; }
    const std::vector<LightHandle>& getPointLights() const { return m_pointLights; }
    // The owner's interpolated pose scaled by 1 + its near-plane-of-interest scale.
    void getTransform(matrix4& out) const;

private:
    EntWithMesh* m_owner;
    std::vector<const JointAnimStack*> m_stacks;
    std::vector<LightHandle> m_pointLights;
    float m_power = 1.0f;
    float m_clock = 0.0f;
    bool m_workerFree = true;
    uint32_t m_updateCount = 0;
};
