// Inside class FogManager (each edition's FogManager.h), in its public part: what both editions'
// managers declare alike and FogManager.cpp defines for both.

    // The singleton, created when missing.
    static FogManager* i();
    // Creates it; true.
    static bool startup();
    static void shutdown();
    // Deletes it; false when there is none.
    static bool release();

    void setFogStart(float start) { m_start = start; }
    void setFogEnd(float end) { m_end = end; }
    void setFogDensity(float density) { m_density = density; }
    void setFogColour(const vector4& colour) { m_colour = colour; }
    // Whether fog may be switched on; the previous setting.
    bool setFogCanActivate(bool can);
    // Switching on while fog may not be: false, nothing changes. Otherwise the previous state.
    bool setFogActive(bool active);
    // Appends an interpolator with rate (target - current) / duration. A duration of 0 or less
    // sets the target at once (no interpolator).
    void addInterpolator(FogInterpParam param, float duration, float target);
    // Advances every interpolator, first added first; finished ones are removed.
    void updateFog(float dt);

    bool isActive() const { return m_active; }
    bool canActivate() const { return m_canActivate; }
    float start() const { return m_start; }
    float end() const { return m_end; }
    float density() const { return m_density; }
    const vector4& colour() const { return m_colour; }
    size_t interpolatorCount() const { return m_interpolators.size(); }

    // The frame's updates, for tests.
    uint32_t m_updates = 0;
