// Navigation lights: the small blinking lights on a hull. A type lists its lights in its model file
// (chunk NAVL inside DTRM: joint, size, blink phase and rate, style, colour and, in the versioned
// layout, a point-light strength and the visible and extra-light flags); each ship with lights owns
// a NavLights with its light clock (started at a random point of the display stream), its power and
// the point lights of the lights with a strength. The blink is the style's pattern on the clock,
// times the power. Display state only: nothing here feeds the simulation. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/NavLightStatic.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/Light.h"

class IFF;
class IFFChunk;
class EntWithMesh;
class HierarchyJoint;
class matrix4;
class vector3;
struct NavLightStyle;

// The readers of the NAVL chunk; `lights` is the NavLightStatic being filled. The plain chunk has
// the old layout (no point lights, every light visible); the versioned one knows versions 1 to 3
// and leaves any other unread (reported). A count or string that runs past the chunk is reported
// with the model's name and adds no light. Always 0: the rest of the model still reads.
int handle_NavLight_Chunk_Old(IFF* iff, IFFChunk* chunk, void* lights, void* unused);
int handle_NavLight_Chunk_New(IFF* iff, IFFChunk* chunk, void* lights, void* unused);
// Registers both readers for the level of a model's DTRM form.
void addNavLightChunkHandlers(IFF* iff, NavLightStatic* lights);
// The application's start-up row: the manager made, the model readers handed to the static data's
// loading; and its shut-down.
bool navLightsStartup();
bool navLightsShutdown();

class NavLights {
public:
    // The lights of the owner's model (none without); the lights with a strength get a point light
    // while the point-light switch is on, and then the manager keeps the owner in its list.
    explicit NavLights(EntWithMesh* owner);
    NavLights(EntWithMesh* owner, const std::shared_ptr<const NavLightStatic>& type);
    ~NavLights();
    NavLights(const NavLights&) = delete;
    NavLights& operator=(const NavLights&) = delete;

    // Clamped to 0..1; a ship dims its lights through a hyperspace window.
    void setPower(float power);
    float getPower() const { return m_power; }
    float getClock() const { return m_clock; }
    void setClock(float clock) { m_clock = clock; }
    // True when none of the lights got a point light: the ship's own drawing updates the lights
    // (update(dt, true)); otherwise the manager does (update(dt, false)).
    bool isWorkerFree() const { return m_workerFree; }

    // Advances the clock and moves the point lights (while the switch is on); nothing unless
    // `noPointLights` equals isWorkerFree() or when the type has no lights.
    void update(float dt, bool noPointLights);

    // The blink of a light of this style: 0 with power 0, else power x the style's pattern at
    // (phase + clock) x frequency.
    float getLightStatus(const NavLightStyle* style, float phase, float frequency) const;

    EntWithMesh* getOwner() const { return m_owner; }
    const NavLightStatic* getStatic() const { return m_static.get(); }
    // Per light, the joint it follows (null when the model has no joint of its name).
    const std::vector<const HierarchyJoint*>& getJoints() const { return m_joints; }
    const std::vector<LightHandle>& getPointLights() const { return m_pointLights; }
    // The joint's position in the model's frame; false without a joint or a tree.
    bool jointPosition(size_t light, vector3& out) const;
    // The owner's orientation and position, scaled by 1 + its near-plane-of-interest scale.
    void getTransform(matrix4& out) const;

    // Whether lights made from now on cast point lights and whether update moves them (the
    // lighting detail's top level; on at first).
    static void EnablePointLight(bool on) { s_pointLights = on; }
    static bool PointLightEnabled() { return s_pointLights; }

private:
    EntWithMesh* m_owner;
    std::shared_ptr<const NavLightStatic> m_static;
    std::vector<const HierarchyJoint*> m_joints;
    std::vector<LightHandle> m_pointLights;
    float m_power = 1.0f;
    float m_clock = 0.0f;
    bool m_workerFree = true;
    static inline bool s_pointLights = true;
};
