// The trail one engine nozzle leaves behind: frames laid at the head while the ship moves, dropped
// at the tail once older than the nozzle's linger time, the oldest sliding along its segment so the
// tail shortens smoothly. Times are seconds of render time; positions world units. Presentation
// only (its random draws come from the trails' visual stream); game thread only.
#pragma once

#include <cfloat>

#include "Source/Engine/EngineTrailFrameList.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class EngineTrailStatic;

class EngineTrail {
public:
    EngineTrail(unsigned int nozzleIndex, const EngineTrailStatic* trailStatic);
    ~EngineTrail();
    EngineTrail(const EngineTrail&) = delete;
    EngineTrail& operator=(const EngineTrail&) = delete;

    // Lays a new head frame with the trail's strength; nothing when no frame block can be had.
    void add(float time, float weight, const vector3& direction, float segmentLength, const vector3& position);
    // One trail step. orientation is row-major; its third row is the ship's forward axis.
    void update(float time, float dt, const matrix3& orientation, const vector3& shipPosition, const vector3& velocity,
                const vector3& nozzleLocal, float weightScale);
    // Drops frames older than the linger time and slides the oldest one; the frames left.
    unsigned int expireFrames(float now);
    // Fades an orphan's frames by their age at its end; never below 0.
    void decayFrames(float unused, float dt);
    // Drops every frame: the trail restarts from the ship's next position.
    void setZero();
    void computeBoundingBox(const vector3& position, float time);

    EngineTrailFrame* getHead() { return m_frames.getHead(); }
    const EngineTrailFrame* getHead() const { return m_frames.getHead(); }
    EngineTrailFrameList& frames() { return m_frames; }
    const EngineTrailFrameList& frames() const { return m_frames; }

    float m_strength = 0.0f;
    float m_endTime = -FLT_MAX;
    vector3 m_boundsMin;
    vector3 m_boundsMax;
    float m_boundsTime = -FLT_MAX;
    unsigned int m_nozzleIndex;
    const EngineTrailStatic* m_trailStatic;

private:
    EngineTrailFrameList m_frames;
};
