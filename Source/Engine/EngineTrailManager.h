// Creates engine trails and keeps the trails of stopped or dead objects alive as orphans, fading
// with their former owner's team colour, until fewer than two frames remain. Game thread only.
#pragma once

#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/GL/gfxHeap.h"

class EngineTrail;
class EngineTrailStatic;
class TeamColour;

// The start-up entry of the engine trails: the trail, burn and glow managers, in that order, stopping
// at the first that fails. The shut-down deletes them in the same order.
bool engineTrailStartup();
bool engineTrailShutdown();

class EngineTrailManager {
public:
#include "Source/Engine/EngineTrailManager_common.inl"

    // Expires and decays every orphan, deleting those with fewer than two frames; the number left.
    int updateAllOrphans(float now, float dt);

    // Copies the trail surface's instance handle to `out` (a dynHandle).
    void getSurf(void* out, int unused) const;
    // Starts the frame's instance cache and records every orphan some subview sees, fading over
    // OrphanFadeTime from its end.
    void prepOrphanTrails(float now);
    void finalizeEngineTrails();
    void displayEngineTrails();

private:
    EngineTrailManager();
    ~EngineTrailManager();

    dynHandle m_surface;
    std::vector<Orphan> m_orphans;
    static EngineTrailManager* s_instance;
};
