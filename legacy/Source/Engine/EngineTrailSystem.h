// The engine trails of ship types and ships in this edition. EngineTrailStatic, one per ship type
// with trails: its nozzles' tuning (set by the ship script's "setEngineTrail") and cross-section
// shapes, and the sampling interval. EngineTrailSystem, one per ship: a trail per nozzle while
// trails run, the thrust ramp and the automatic start and stop, sampled in the per-object update
// and drawn with the camera once a frame (drawAllEngineTrails). Presentation only; game thread
// only.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"

class Camera;
class EngineTrail;
class EntWithMesh;
class Selection;
class Texture;
struct JointAnimStack;
struct lua_State;

// The cross-section of one nozzle's trail. A shape without points is never drawn.
struct EngineTrailShape {
    int pointCount = 0;
    float diameter = 0.0f;  // smallest plus largest point radius
    float minRadius = 0.0f;
};

class EngineTrailStatic {
public:
    // One nozzle's record.
    struct Tweaks {
        float lingerTime = 1.0f;
        float bulgeFrequency = 0.95f;  // probability that a new frame is a bulge frame
        float uscrollFactor = 0.5f;
        float ufactor = 0.025f;
        float diameterFactor = 2.0f;
        Texture* texture = nullptr;  // referenced while held
        EngineTrailShape shape;
    };

    EngineTrailStatic() = default;
    ~EngineTrailStatic();
    EngineTrailStatic(const EngineTrailStatic&) = delete;
    EngineTrailStatic& operator=(const EngineTrailStatic&) = delete;

    // Fresh records for n nozzles (textures held before are released).
    void setNumNozzles(unsigned long n);
    unsigned long getNumNozzles() const { return static_cast<unsigned long>(m_nozzles.size()); }
    // The record of a nozzle, or null with the warning naming the index.
    Tweaks* getTweaks(unsigned long index);
    const Tweaks* getTweaks(unsigned long index) const;
    // The record's linger time; 0 with the warning when the index has no record.
    float getLingerTime(unsigned long index) const;
    EngineTrailShape* getShape(unsigned long index);
    // Holds a reference on the nozzle's texture (the one it replaces is released); nothing when the
    // index has no record.
    void setTexture(unsigned long index, Texture* texture);
    // The shape from its cross-section points (x, y pairs).
    void setShape(unsigned long index, const std::vector<float>& xy);

    // Seconds between two sampling steps.
    float m_frameInterval = 0.1f;

private:
    std::vector<Tweaks> m_nozzles;
};

// The records "setEngineTrail" fills, one per ship type (the type's record address), made on first
// use with no nozzles; the mesh sizes them.
EngineTrailStatic* engineTrailStaticOf(const void* shipType);
// Drops every type's record (textures released).
void engineTrailStaticsClear();

// Registers "setEngineTrail" in the ship-script state.
void engineTrailScriptingInit();
// setEngineTrail(shipType, index, lingerTime, textureName, bulgeFrequency, uscrollFactor, ufactor,
// diameterFactor): wrong argument types are fatal.
int etSetEngineTrail(lua_State* L);
// What setEngineTrail stores once its arguments are read: the texture "data:effect/trails/<name>"
// with repeat wrapping (a missing one is traced and "badtrail.tga" taken; an empty name leaves
// none) and the tuning; an index without a record is warned about and changes nothing.
void engineTrailSetTweaks(EngineTrailStatic& type, unsigned long index, float lingerTime, const char* textureName,
                          float bulgeFrequency, float uscrollFactor, float ufactor, float diameterFactor);

// The frame's trail pass: the trails of the rendered ships, then missiles, the orphans, then the
// engine glows and burns. Nothing at all (no state changed) when both lists are empty.
void drawAllEngineTrails(const Camera* camera, float t);
// How many times drawAllEngineTrails ran.
uint32_t engineTrailsDrawCount();
// The trails of one list: culled by their box, the owner's trail colour texture bound on unit 0
// when it changes (`bound`); counts the systems drawn.
void drawEngineTrails(const Camera* camera, float t, Selection& list, unsigned long& count, unsigned long& bound);

class EngineTrailSystem {
public:
    enum TrailState { TS_None = 0, TS_On = 1, TS_Off = 2, TS_Auto = 3 };

    // An owner whose type has no trail record: no nozzles.
    explicit EngineTrailSystem(EntWithMesh* owner);
    // The type's record and the owner's nozzle joints (nulls allowed), one per nozzle.
    EngineTrailSystem(EntWithMesh* owner, const EngineTrailStatic* trailStatic,
                      const std::vector<const JointAnimStack*>& nozzles);
    // Stops the trails: they become orphans, or vanish when the owner is not visible.
    ~EngineTrailSystem();
    EngineTrailSystem(const EngineTrailSystem&) = delete;
    EngineTrailSystem& operator=(const EngineTrailSystem&) = delete;

    // TS_None and the current state are ignored.
    void setTrailState(int state);
    int getTrailState() const { return m_state; }
    // The target thrust; the thrust ramps to it over the following updates.
    void setThrustStrength(float thrust);
    void setVelocity(const vector3& velocity);
    void enableThrustUpdate(bool on) { m_thrustUpdate = on; }
    // Thrust ramp, automatic start and stop, and a sampling step at most every interval.
    void update(float now, float dt);
    // Ends every trail (handed to the manager as an orphan).
    void stopTrail();
    // Every trail restarts from the owner's next position.
    void setZero();
    // False without a trail; else the first trail's box grown by its nozzle.
    bool getBoundingAABB(vector3& min, vector3& max) const;
    // Draws the trails; a ship tiny on screen draws one ribbon as many times as it has nozzles.
    void draw(const Camera* camera, float t);

    float getGlow() const { return m_displayedThrust; }
    float getThrust() const { return m_displayedThrust; }
    float getStopTime() const { return m_stopTime; }
    bool isRunning() const { return m_started; }
    unsigned int getNumNozzles() const { return static_cast<unsigned int>(m_nozzles.size()); }
    EngineTrail* getTrail(unsigned int index) const { return index < m_trails.size() ? m_trails[index] : nullptr; }
    EntWithMesh* getOwner() const { return m_owner; }
    const EngineTrailStatic* getTrailStatic() const { return m_trailStatic; }

    // Whether the owner shows: on the render lists, local flag bit 24 clear, not newborn.
    static bool IsTrailVisible(const EntWithMesh* owner);
    // The nozzle's position in the owner's model space; false without a joint.
    bool nozzlePosition(unsigned int index, vector3& out) const;

private:
    void startTrail();
    void setTrail(unsigned int index, EngineTrail* trail);

    std::vector<const JointAnimStack*> m_nozzles;
    std::vector<EngineTrail*> m_trails;
    vector3 m_velocity;
    float m_lastUpdateTime = 0.0f;
    // The displayed thrust, the target it ramps to and the ramp's rate (0: not ramping).
    float m_displayedThrust = 0.0f;
    float m_thrustStrength = 0.0f;
    float m_thrustRate = 0.0f;
    float m_stopTime = FLT_MAX;
    int m_state = TS_Off;
    bool m_started = false;
    bool m_thrustUpdate = true;
    const EngineTrailStatic* m_trailStatic = nullptr;
    EntWithMesh* m_owner;
};
