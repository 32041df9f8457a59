#include "Source/Engine/SimVis/SimVis.h"

#include <map>
#include <memory>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Viewer.h"

namespace {

struct Kept {
    EntID owner;
    std::unique_ptr<RenderModelVis> visual;
};

// By object id: looked up, and walked only to drop the visuals of objects that are gone.
std::map<uint32_t, Kept>& VisualStore()
{
    static std::map<uint32_t, Kept> store;
    return store;
}

float gLastStep = 0.0f;

}  // namespace

void SimVis::update(Universe*, Player*, const Camera* camera, float time, float dt)
{
    gLastStep = dt;
    if (camera == nullptr || g_pViewer == nullptr)
        return;
    std::vector<Ent*> drawn;
    for (EntType type : {EntType::Ship, EntType::SubSystem, EntType::Missile}) {
        const Selection& list = g_pViewer->getRenderListType(type);
        drawn.insert(drawn.end(), list.begin(), list.end());
    }
    update(drawn, *camera, time, dt);
}

void SimVis::update(const std::vector<Ent*>& drawn, const Camera& camera, float time, float dt)
{
    gLastStep = dt;
    for (auto it = VisualStore().begin(); it != VisualStore().end();) {
        if (it->second.owner.getEntPtr() == nullptr)
            it = VisualStore().erase(it);
        else
            ++it;
    }
    for (Ent* ent : drawn) {
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (mesh == nullptr)
            continue;
        Kept& kept = VisualStore()[ent->getID()];
        if (kept.visual == nullptr) {
            kept.owner = ent->getEntID();
            kept.visual = std::make_unique<RenderModelVis>(ent);
            kept.visual->setHierarchy(mesh->getHierarchy());
        }
        RenderModelVis& visual = *kept.visual;
        visual.visibilityFade().Update(dt);
        visual.existenceFade().Update(dt);
        visual.getRenderModelScars()->setAlpha(visual.getAlpha());
        visual.getRenderModelScars()->updateBattleScars(camera, time);
    }
}

RenderModelVis* SimVis::visualOf(uint32_t id)
{
    const auto found = VisualStore().find(id);
    return found != VisualStore().end() ? found->second.visual.get() : nullptr;
}

size_t SimVis::visualCount() { return VisualStore().size(); }

float SimVis::lastUpdateStep() { return gLastStep; }

void SimVis::clear() { VisualStore().clear(); }
