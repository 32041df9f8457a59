// This edition's trail manager: its trail surface, the orphans' decay and their recording into
// the frame's instance cache, and the start-up of the trail, burn and glow managers.
#include "Source/Engine/EngineTrailManager.h"

#include <algorithm>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineBurn.h"
#include "Source/Engine/EngineGlow.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/ITweak.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"

// Keeps stopped trails on screen as fading orphans and brings the three effect managers up and
// down. endTrail fills m_orphans, and the manager owns those trails until updateAllOrphans or the
// destructor deletes them. In a frame updateAllOrphans goes first, then prepOrphanTrails resets
// the cache that live trails share and records the visible orphans. finalizeEngineTrails has to
// wait until the live trails are recorded too, and displayEngineTrails comes last.
bool engineTrailStartup()
{
    return EngineTrailManager::startup() && EngineBurnManager::startup() && EngineGlowManager::startup();
}

bool engineTrailShutdown()
{
    return EngineTrailManager::shutdown() && EngineBurnManager::shutdown() && EngineGlowManager::shutdown();
}

EngineTrailManager::EngineTrailManager() : m_surface(GFX_surfInstanceCreate(GFX_surfLoad("fx_eng_trailbasic", false))) {}

void EngineTrailManager::getSurf(void* out, int) const { *static_cast<dynHandle*>(out) = m_surface; }

void EngineTrailManager::prepOrphanTrails(float now)
{
    EngineTrail::cacheReset();
    const int subviews = Camera::m_primaryCam.globalIndex;
    const float fadeTime = ITweak::i() != nullptr ? ITweak::i()->EngineTrailInfo.OrphanFadeTime : 1.0f;
    for (const Orphan& orphan : m_orphans) {
        if (orphan.trail == nullptr || orphan.teamColour == nullptr || subviews <= 0)
            continue;
        // One bit per subview whose frustum meets the orphan's box: seen in subviews 0 and 2, the
        // mask is 1 + 4 = 5.
        int mask = 0;
        for (int v = 0; v < subviews && v < Camera::kMaxSubviews; ++v)
            if (Camera::m_subviewInfos[v].frustum.AABBIntersection(orphan.boundsMin, orphan.boundsMax) != 0)
                mask |= 1 << v;
        if (mask == 0)
            continue;
        const float f = std::clamp(now - orphan.endTime, 0.0f, fadeTime);
        // With a fade time of 2 and an end at 10, now = 10.5 gives f = 0.5 and alpha 0.75. A fade
        // time of 0 gives alpha 0 instead of a division by zero.
        const float alpha = fadeTime > 0.0f ? 1.0f - f / fadeTime : 0.0f;
        orphan.trail->render(nullptr, nullptr, 0, 0.0f, alpha, orphan.teamColour->getTrailColourTexture(), mask);
    }
}

void EngineTrailManager::finalizeEngineTrails() { EngineTrail::cacheFinalize(); }

void EngineTrailManager::displayEngineTrails() { EngineTrail::cacheDisplay(); }

EngineTrailManager::~EngineTrailManager()
{
    if (m_surface.isValid())
        GFX_surfInstanceDestroy(&m_surface);
    for (Orphan& orphan : m_orphans)
        delete orphan.trail;
}

int EngineTrailManager::updateAllOrphans(float now, float dt)
{
    // Compacts the list in place: survivors move down in their old order, and the resize cuts off
    // the rest, so no pointer to a deleted trail is left for the destructor to delete again.
    size_t kept = 0;
    for (size_t i = 0; i < m_orphans.size(); ++i) {
        Orphan orphan = m_orphans[i];
        if (orphan.trail != nullptr) {
            if (orphan.trail->expireFrames(now) < 2) {
                delete orphan.trail;
                continue;
            }
            orphan.trail->decayFrames(now, dt);
        }
        m_orphans[kept++] = orphan;
    }
    m_orphans.resize(kept);
    return static_cast<int>(m_orphans.size());
}
