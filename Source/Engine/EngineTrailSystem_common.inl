// Inside class EngineTrailSystem (EngineTrailSystem.h, either edition's), in its public part: the
// states and what both editions' systems do alike (EngineTrailSystem.cpp).

    enum TrailState { TS_None = 0, TS_On = 1, TS_Off = 2, TS_Auto = 3 };

    EngineTrailSystem(const EngineTrailSystem&) = delete;
    EngineTrailSystem& operator=(const EngineTrailSystem&) = delete;

    // TS_None and the current state are ignored.
    void setTrailState(int state);
    int getTrailState() const { return m_state; }
    // Sets the thrust as a sampling would (callers clamp to 0..1): a change of 0.01 or more at
    // once, a smaller one ramped over the updates.
    void setThrustStrength(float thrust);
    void setVelocity(const vector3& velocity);
    void enableThrustUpdate(bool on) { m_thrustUpdate = on; }
    // Every trail restarts from the owner's next position.
    void setZero();

    // The displayed thrust: how brightly the engines glow.
    float getGlow() const { return m_displayedThrust; }
    unsigned int getNumNozzles() const { return static_cast<unsigned int>(m_nozzles.size()); }
    const EngineTrailStatic* getTrailStatic() const { return m_trailStatic; }
    EntWithMesh* getOwner() const { return m_owner; }
    EngineTrail* getTrail(unsigned int index) const { return index < m_trails.size() ? m_trails[index] : nullptr; }

private:
    // The displayed thrust ramped to the target; in TS_Auto the trails start with thrust and stop
    // `stopDelay` seconds after it drops below 0.001, unless it comes back meanwhile.
    void thrustStep(float time, float dt, float stopDelay);
    void startTrail();
    void setTrail(unsigned int index, EngineTrail* trail);

    std::vector<const JointAnimStack*> m_nozzles;
    std::vector<EngineTrail*> m_trails;
    vector3 m_velocity;
    float m_lastUpdateTime = 0.0f;
    float m_displayedThrust = 0.0f;
    // The thrust the displayed one ramps to, and the ramp's rate (0: not ramping).
    float m_thrustStrength = 0.0f;
    float m_thrustRate = 0.0f;
    float m_stopTime = FLT_MAX;
    bool m_thrustUpdate = true;
    bool m_started = false;
    int m_state = TS_Off;
    const EngineTrailStatic* m_trailStatic = nullptr;
    EntWithMesh* m_owner;

public:
