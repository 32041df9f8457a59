// The engine trails of object types and objects. EngineTrailStatic, one per type with a mesh: the
// nozzles (joints "EngineNozzle1" onwards) with their trail tuning and cross-section shape.
// EngineTrailSystem, one per object: its running trails and its smoothed engine thrust.
// Presentation only; game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The engine trails of one object. Stand-in: keeps its state and reports its simulation steps.
// stand-in: qv_gamerender
class EngineTrailSystem {
public:
    explicit EngineTrailSystem(EntWithMesh* owner) : m_owner(owner) {}
    void setTrailState(int state) { m_state = state; }
    int getTrailState() const { return m_state; }
    void simUpdate();
    // How brightly the engines glow (the ship's shader gets it when it changes).
    float getGlow() const { return m_glow; }
    void setGlow(float glow) { m_glow = glow; }

    EntWithMesh* m_owner;
    int m_state = 0;
    float m_glow = 0.0f;
    uint32_t m_simUpdates = 0;
};
