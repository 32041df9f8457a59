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
#include "Source/Engine/EngineTrailManager_common.inl"

    // Expires every orphan, deleting those left with fewer than two frames.
    void updateAllOrphans(float now);
    // Draws every orphan with a team colour, at 1 - age / OrphanFadeTime (clamped).
    void renderAllOrphans(const Camera* camera, float now);
    // Room for at least n vertices; the first.
    FatVertex* getFats(unsigned long n);
    // The frames of every trail of the process, and 0.
    static void getPoolStats(unsigned& frames, unsigned& other);

private:
    EngineTrailManager() = default;
    ~EngineTrailManager();

    std::vector<EngineTrail*> m_trails;
    std::vector<Orphan> m_orphans;
    std::vector<FatVertex> m_fats;
    static EngineTrailManager* s_instance;
};
