// Inside class EngineTrailManager (EngineTrailManager.h, either edition's), in its public part:
// the orphans' record, the singleton and the hand-over of trails, alike in both editions.

    struct Orphan {
        const TeamColour* teamColour;  // not owned
        EngineTrail* trail;            // owned
        float endTime;
        vector3 boundsMin;
        vector3 boundsMax;
    };

    // Creates the singleton; false when it exists (the existing one stays).
    static bool startup();
    // Deletes it with every orphan; true.
    static bool shutdown();
    static EngineTrailManager* i() { return s_instance; }

    // A new empty trail, owned by the caller until handed back with endTrail.
    EngineTrail* startTrail(unsigned int nozzleIndex, const EngineTrailStatic* trailStatic);
    // Takes a trail over: deleted at once without frames, else kept as an orphan ended at time.
    void endTrail(const TeamColour* teamColour, EngineTrail* trail, float time);

    const std::vector<Orphan>& orphans() const { return m_orphans; }

    EngineTrailManager(const EngineTrailManager&) = delete;
    EngineTrailManager& operator=(const EngineTrailManager&) = delete;
