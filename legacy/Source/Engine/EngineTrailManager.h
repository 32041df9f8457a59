// Creates engine trails and keeps the trails of stopped or dead ships alive as orphans, drawn with
// their former owner's team colour and fading over OrphanFadeTime from their end, until fewer
// than two frames remain. Holds the scratch vertices the ribbons are built in. Game thread only.
#pragma once

#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/Objects/FatVertex.h"

class Camera;
class EngineTrail;
class EngineTrailStatic;
class TeamColour;

class EngineTrailManager {
public:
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
    // Expires every orphan, deleting those left with fewer than two frames.
    void updateAllOrphans(float now);
    // Draws every orphan with a team colour, at 1 - age / OrphanFadeTime (clamped).
    void renderAllOrphans(const Camera* camera, float now);
    // Room for at least n vertices; the first.
    FatVertex* getFats(unsigned long n);
    // The frames of every trail of the process, and 0.
    static void getPoolStats(unsigned& frames, unsigned& other);

    const std::vector<Orphan>& orphans() const { return m_orphans; }

    EngineTrailManager(const EngineTrailManager&) = delete;
    EngineTrailManager& operator=(const EngineTrailManager&) = delete;

private:
    EngineTrailManager() = default;
    ~EngineTrailManager();

    std::vector<EngineTrail*> m_trails;
    std::vector<Orphan> m_orphans;
    std::vector<FatVertex> m_fats;
    static EngineTrailManager* s_instance;
};
