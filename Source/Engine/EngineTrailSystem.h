// The engine trails of object types and objects. EngineTrailStatic, one per type with a mesh: the
// nozzles (joints "EngineNozzle1" onwards) with their trail tuning and cross-section shape.
// EngineTrailSystem, one per object: its running trails and its smoothed engine thrust.
// Presentation only; game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Mathlib/vector3.h"

class EntWithMesh;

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
        EngineTrailShape shape;
    };

    EngineTrailStatic() = default;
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

    // Seconds between two trail steps.
    float m_frameInterval = 0.1f;

private:
    std::vector<Tweaks*> m_nozzles;
    unsigned long m_numNozzles = 0;
};

// Sizes the type's nozzle records by its hierarchy: "EngineNozzle1", "EngineNozzle2", ... up to
// "EngineNozzle10", stopping at the first name the hierarchy lacks. Called once the type's model
// is read.
void engineTrailShapePrep(EntWithMeshStatic::Model* meshModel, EntStatic::Model* model);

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
    EngineTrail* getTrail(unsigned int index) const { return index < m_trails.size() ? m_trails[index] : nullptr; }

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
