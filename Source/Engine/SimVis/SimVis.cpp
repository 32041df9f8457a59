/*
 * Owns the single visuals service and passes each frame's camera and times to the visuals of the
 * listed objects. The universe overload gathers the lists from the global viewer and forwards them
 * to the list overload, which does the work.
 */
#include "Source/Engine/SimVis/SimVis.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Viewer.h"

SimVis* SimVis::s_instance = nullptr;

bool SimVis::startup()
{
    // Starting again replaces the old service; deleting null on the first start does nothing.
    delete s_instance;
    s_instance = new SimVis;
    return true;
}

bool SimVis::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

namespace {

void UpdateOne(Ent* ent, const Camera& camera, float renderTime, float frameTime, int player)
{
    if (ent == nullptr)
        return;
    if (EntVis* visual = ent->getEntVis())
        visual->update(camera, renderTime, frameTime, player);
}

}  // namespace

// The sleepers are walked in place, so a visual's update must not add to or remove from that
// vector.
void SimVis::update(const Selection* drawn, const Selection* left, const std::vector<Ent*>& sleepers,
                    const Player* viewer, const Camera& camera, float renderTime, float frameTime)
{
    const int player = viewer != nullptr ? viewer->m_playerIndex : -1;
    if (drawn != nullptr)
        for (Ent* ent : *drawn)
            UpdateOne(ent, camera, renderTime, frameTime, player);
    if (left != nullptr)
        for (Ent* ent : *left)
            UpdateOne(ent, camera, renderTime, frameTime, player);
    for (Ent* ent : sleepers)
        UpdateOne(ent, camera, renderTime, frameTime, player);
}

void SimVis::update(const Universe& universe, const Player* viewer, const Camera& camera, float renderTime,
                    float frameTime)
{
    // Without a global viewer both selections are null and just the new sleepers are updated.
    update(g_pViewer != nullptr ? &g_pViewer->renderlist : nullptr,
           g_pViewer != nullptr ? &g_pViewer->m_removedFromRenderList : nullptr, universe.getNewSleepers(), viewer,
           camera, renderTime, frameTime);
}
