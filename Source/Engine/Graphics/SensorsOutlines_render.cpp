// The outlines' watching of the universe's awake clouds and their drawing as one line batch into
// the active sub-views.
#include "Source/Engine/Graphics/SensorsOutlines.h"

#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"

// Keeps line sets for the nebulae and dust clouds of the current universe and draws them together
// in one batch. The constructor registers one observer for both entity types, and Render rebuilds
// a set only when its dirty flag is raised. SensorsManager::drawOutlines is the entry point, and
// it draws only when the outlines, an enabled manager and a universe are all present.
SensorsOutlines::SensorsOutlines()
{
    m_observer = new Observer(this);
    m_watched = universe;
    if (m_watched != nullptr) {
        m_watched->registerObserverOfEntsOfType(EntType::Nebula, m_observer);
        m_watched->registerObserverOfEntsOfType(EntType::DustCloud, m_observer);
    }
}

SensorsOutlines::~SensorsOutlines()
{
    // Only the universe watched is told, and only while it is still the current one.
    if (m_watched != nullptr && m_watched == universe) {
        m_watched->removeObserverOfEntsOfType(EntType::Nebula, m_observer);
        m_watched->removeObserverOfEntsOfType(EntType::DustCloud, m_observer);
    }
    // Deleted only after the removals above, which still pass the pointer.
    delete m_observer;
    if (gG3WS.initialised && GFX_surfInstanceGet(m_surface) != nullptr)
        GFX_surfInstanceDestroy(&m_surface);
}

void SensorsOutlines::Render(Universe& world)
{
    if (m_dirty[Nebulae])
        Update(Nebulae, world.getAwakeEntsOfType(EntType::Nebula));
    if (m_dirty[DustClouds])
        Update(DustClouds, world.getAwakeEntsOfType(EntType::DustCloud));
    // The sets are brought up to date even when GL is not initialised; only the drawing needs it.
    if (!gG3WS.initialised)
        return;
    if (GFX_surfInstanceGet(m_surface) == nullptr)
        m_surface = GFX_surfInstanceCreate(GFX_surfLoad("ovr_sensorarcs", false));
    GFX_batchGeoStart(BATCH_Lines, m_surface);
    GFX_batchGeoAutoSubviews(BATCH_Lines, true, 3);
    for (const ArcArraySet& set : m_sets)
        set.render();
    GFX_batchGeoEnd(BATCH_Lines);
}

void SensorsManager::drawOutlines(float)
{
    if (s_outlines != nullptr && isEnabled() && universe != nullptr)
        s_outlines->Render(*universe);
}
