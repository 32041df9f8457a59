// The engine trails of object types and objects. EngineTrailStatic, one per type with a mesh: the
// nozzles (joints "EngineNozzle1" onwards) with their trail tuning and cross-section shape.
// EngineTrailSystem, one per object: its running trails and its smoothed engine thrust.
// Presentation only; game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;
class EngineGlowStatic;
class IFF;
class IFFChunk;
class Texture;
struct lua_State;

// The cross-section of one nozzle's trail. A shape without points is never drawn.
struct EngineTrailShape {
    std::string name = "noname";
    int pointCount = 0;
    std::vector<float> points;  // (x, y) pairs
    float diameter = 0.0f;      // largest plus smallest point radius
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    float maxAbsX = 0.0f;
    float maxAbsY = 0.0f;
};

class EngineTrailStatic {
public:
    // One nozzle's record.
    struct Tweaks {
        float lingerTime = 1.0f;       // seconds a trail frame stays
        float bulgeFrequency = 0.95f;  // probability that a new frame is a bulge frame
        float uscrollFactor = 0.5f;
        float ufactor = 0.025f;
        float diameterFactor = 2.0f;
        Texture* texture = nullptr;  // referenced while held
        EngineTrailShape shape;
    };

    // With an empty glow and burn description.
    EngineTrailStatic();
    ~EngineTrailStatic();
    EngineTrailStatic(const EngineTrailStatic&) = delete;
    EngineTrailStatic& operator=(const EngineTrailStatic&) = delete;

    // Nothing when n is the count; 0 drops every record; otherwise n fresh records are appended.
    void setNumNozzles(unsigned long n);
    unsigned long getNumNozzles() const { return m_numNozzles; }
    // The record of a nozzle, or null with the warning naming the index.
    Tweaks* getTweaks(unsigned long index);
    const Tweaks* getTweaks(unsigned long index) const;
    // The record's linger time; 0 with the warning when the index has no record.
    float getLingerTime(unsigned long index) const;
    // The shape of a nozzle, or null when the index has no record.
    EngineTrailShape* getShape(unsigned long index);
    // Holds a reference on the nozzle's texture (the one it replaces is released); nothing when the
    // index has no record.
    void setTexture(unsigned long index, Texture* texture);
    // Reads the cross-section points of one ETSH record into the nozzle's shape: radii, diameter and
    // largest |x| and |y|.
    void setShape(unsigned long index, const std::vector<float>& xy);

    EngineGlowStatic* getGlowStatic() const { return m_glowStatic; }
    EngineBurnStatic* getBurnStatic() const { return m_burnStatic; }

    // Seconds between two trail steps.
    float m_frameInterval = 0.1f;

private:
    std::vector<Tweaks*> m_nozzles;
    unsigned long m_numNozzles = 0;
    EngineGlowStatic* m_glowStatic;
    EngineBurnStatic* m_burnStatic;
};

// Sizes the type's nozzle records by its hierarchy: "EngineNozzle1", "EngineNozzle2", ... up to
// "EngineNozzle10", stopping at the first name the hierarchy lacks. Called once the type's model
// is read and before each ETSH chunk. True.
bool engineTrailShapePrep(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model);

// The ETSH chunk of a mesh file (user1: the EntWithMeshStatic::Model being read, user2: the loading
// environment): one nozzle's cross-section. The nozzle is the last character of its name ("1" to
// "9"; other numbers are read and dropped). Counts or names running past the chunk leave the shape
// as it was (an error naming the mesh file). 0.
int handle_EngineTrailShape_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);

// Registers setEngineTrail, setEngineBurn and setEngineGlow in the ship-script state (and the
// engine trails' Lua tag under script tag 20).
void engineTrailScriptingInit();
// The script function setEngineTrail(shipType, index, lingerTime, textureName, bulgeFrequency,
// uscrollFactor, ufactor, diameterFactor).
int etSetEngineTrail(lua_State* L);
// What setEngineTrail stores for a nozzle once its arguments are read: the texture
// "data:effect/trails/<name>" (or "badtrail.tga" when missing, traced) and the tuning; a missing
// record is traced.
void engineTrailSetTweaks(EngineTrailStatic& type, unsigned long index, float lingerTime, const char* textureName,
                          float bulgeFrequency, float uscrollFactor, float ufactor, float diameterFactor);

// Once per drawn frame: ages the orphans, animates and records the glows, burns and trails of the
// rendered ships and missiles and draws them. dt is the frame step scaled by the game speed (0 while
// paused: the trails' visual stream then repeats the last running frame's draws).
int drawAllEngineTrails(float dt);
// How many times drawAllEngineTrails ran.
uint32_t engineTrailsDrawCount();

class EngineTrail;
class JointAnimStack;

// The engine trails of one object: one trail per nozzle while trails run, the sampled engine
// thrust smoothed into the displayed thrust (the engines' glow), and the automatic start and stop.
class EngineTrailSystem {
public:
    enum TrailState { TS_None = 0, TS_On = 1, TS_Off = 2, TS_Auto = 3 };

    // Finds the owner's nozzles (null owner: none). Starts in TS_Off.
    explicit EngineTrailSystem(EntWithMesh* owner);
    // Stops the trails: they become orphans, or vanish when the owner is not visible.
    ~EngineTrailSystem();
    EngineTrailSystem(const EngineTrailSystem&) = delete;
    EngineTrailSystem& operator=(const EngineTrailSystem&) = delete;

    // TS_None and the current state are ignored.
    void setTrailState(int state);
    int getTrailState() const { return m_state; }
    // Once per simulation frame: samples the owner's thrust and velocity.
    void simUpdate();
    // Sets the thrust as a sampling would (callers clamp to 0..1).
    void setThrustStrength(float thrust);
    void setVelocity(const vector3& velocity);
    void enableThrustUpdate(bool on) { m_thrustUpdate = on; }
    // Once per rendered frame for a non-newborn object: thrust smoothing, automatic start and
    // stop, and a trail step at most every frame interval.
    void update(float time, float dt);
    // Every trail restarts from the owner's next position.
    void setZero();

    // The displayed thrust: how brightly the engines glow.
    float getGlow() const { return m_displayedThrust; }
    float getDisplayedThrust() const { return m_displayedThrust; }
    bool isStarted() const { return m_started; }
    unsigned int getNumNozzles() const { return static_cast<unsigned int>(m_nozzles.size()); }
    const EngineTrailStatic* getTrailStatic() const { return m_trailStatic; }
    const vector3& getVelocity() const { return m_velocity; }
    EntWithMesh* getOwner() const { return m_owner; }
    // The burn of a burn description, or null past the type's descriptions.
    EngineBurn* getBurn(unsigned int index);
    const EngineBurn* getBurn(unsigned int index) const;
    EngineTrail* getTrail(unsigned int index) const { return index < m_trails.size() ? m_trails[index] : nullptr; }

    // The box around every trail and current nozzle; each trail's current nozzle position goes to
    // nozzlePositions at its nozzle index (room for every nozzle). False without a trail.
    bool getBoundingAABB(vector3& min, vector3& max, vector3* nozzlePositions) const;
    // Records every trail of the object for drawing. True.
    bool draw(Texture* texture, int mask, vector3* nozzlePositions);

    // Whether the owner shows: on the render lists, local flag bit 24 clear, not newborn, not a
    // latched ship. A null owner is not visible.
    static bool IsTrailVisible(const EntWithMesh* owner);

private:
    void startTrail();
    void stopTrail();
    void setTrail(unsigned int index, EngineTrail* trail);
    float renderTime() const;
    bool nozzleWorldPosition(unsigned int index, vector3& out) const;

    std::vector<const JointAnimStack*> m_nozzles;
    std::vector<EngineTrail*> m_trails;
    std::vector<EngineBurn> m_burns;
    vector3 m_velocity;
    float m_lastUpdateTime = 0.0f;
    float m_displayedThrust = 0.0f;
    float m_thrustStrength = 0.0f;
    float m_thrustRate = 0.0f;
    float m_weightScale = 1.0f;
    float m_stopTime;
    bool m_thrustUpdate = true;
    bool m_started = false;
    int m_state = TS_Off;
    const EngineTrailStatic* m_trailStatic = nullptr;
    EntWithMesh* m_owner;
};
