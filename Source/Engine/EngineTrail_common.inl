// Inside class EngineTrail (EngineTrail.h, either edition's), in its public part: what both
// editions' trails keep alike (EngineTrail.cpp) and how their frames are reached.

    EngineTrail(unsigned int nozzleIndex, const EngineTrailStatic* trailStatic);
    ~EngineTrail();
    EngineTrail(const EngineTrail&) = delete;
    EngineTrail& operator=(const EngineTrail&) = delete;

    // Drops frames older than the linger time and slides the oldest one; the frames left.
    unsigned int expireFrames(float now);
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

public:
