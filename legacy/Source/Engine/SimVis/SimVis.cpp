#include "Source/Engine/SimVis/SimVis.h"

#include <map>
#include <memory>
#include <utility>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/savestream.h"

namespace {

struct Kept {
    EntID owner;
    std::unique_ptr<RenderModelVis> visual;
    // Read from a save and not yet bound to its object (objects load after the scars).
    bool restored = false;
};

// By object id: looked up, and walked only to drop the visuals of objects that are gone.
std::map<uint32_t, Kept>& VisualStore()
{
    static std::map<uint32_t, Kept> store;
    return store;
}

float gLastStep = 0.0f;

// Restored visuals wait for their objects.
bool gRestorePending = false;

constexpr const char* kScarsToken = "scarModels";
// The least bytes a saved visual takes (id, list count, last health, statistics), for the count
// check.
constexpr uint32_t kLeastVisual = 4 + 4 + 4 + 21;

// The visuals (and scars) of objects that are gone go too.
void DropGone()
{
    for (auto it = VisualStore().begin(); it != VisualStore().end();) {
        if (!it->second.restored && it->second.owner.getEntPtr() == nullptr)
            it = VisualStore().erase(it);
        else
            ++it;
    }
}

RenderModelVis* MakeVisual(Kept& kept, Ent* ent, EntWithMesh* mesh)
{
    kept.owner = ent->getEntID();
    kept.visual = std::make_unique<RenderModelVis>(ent);
    kept.visual->setHierarchy(mesh->getHierarchy());
    return kept.visual.get();
}

// An object's effect event, started by its states or scripts, plays on its visual.
void EventStarted(EntWithMesh* ent, const char* name, float time)
{
    if (RenderModelVis* visual = SimVis::visualFor(ent))
        visual->startEffectEvent(name, time);
}

void EventStopped(EntWithMesh* ent, const char* name)
{
    if (ent == nullptr)
        return;
    if (RenderModelVis* visual = SimVis::visualOf(ent->getID()); visual != nullptr && SimVis::ownerOf(ent->getID()) == ent)
        visual->stopEffectEvent(name);
}

bool gStarted = false;

}  // namespace

bool SimVis::startup()
{
    SimHooks::Effects& hooks = SimHooks::effects();
    hooks.eventStarted = &EventStarted;
    hooks.eventStopped = &EventStopped;
    gStarted = true;
    return true;
}

bool SimVis::shutdown()
{
    SimHooks::Effects& hooks = SimHooks::effects();
    const SimHooks::Effects neutral;
    if (hooks.eventStarted == &EventStarted)
        hooks.eventStarted = neutral.eventStarted;
    if (hooks.eventStopped == &EventStopped)
        hooks.eventStopped = neutral.eventStopped;
    gStarted = false;
    clear();
    return true;
}

bool SimVis::isStarted() { return gStarted; }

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
    settleRestored();
    DropGone();
    for (Ent* ent : drawn) {
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (mesh == nullptr)
            continue;
        Kept& kept = VisualStore()[ent->getID()];
        if (kept.visual == nullptr)
            MakeVisual(kept, ent, mesh);
        RenderModelVis& visual = *kept.visual;
        visual.visibilityFade().Update(dt);
        visual.existenceFade().Update(dt);
        visual.getRenderModelScars()->setAlpha(visual.getAlpha());
        visual.getRenderModelScars()->updateBattleScars(camera, time);
        visual.renderUpdate(time, dt);
    }
}

RenderModelVis* SimVis::visualOf(uint32_t id)
{
    const auto found = VisualStore().find(id);
    return found != VisualStore().end() ? found->second.visual.get() : nullptr;
}

RenderModelVis* SimVis::visualFor(Ent* ent)
{
    settleRestored();
    EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
    if (mesh == nullptr)
        return nullptr;
    Kept& kept = VisualStore()[ent->getID()];
    // A visual left by an object of the same id that has gone is not this object's.
    if (kept.visual != nullptr && kept.owner.getEntPtr() != ent)
        kept.visual.reset();
    return kept.visual != nullptr ? kept.visual.get() : MakeVisual(kept, ent, mesh);
}

void SimVis::remove(uint32_t id) { VisualStore().erase(id); }

std::vector<uint32_t> SimVis::visualIds()
{
    std::vector<uint32_t> ids;
    ids.reserve(VisualStore().size());
    for (const auto& entry : VisualStore())
        ids.push_back(entry.first);
    return ids;
}

Ent* SimVis::ownerOf(uint32_t id)
{
    const auto found = VisualStore().find(id);
    return found != VisualStore().end() && !found->second.restored ? found->second.owner.getEntPtr() : nullptr;
}

bool SimVis::saveScars(SaveGameData* data)
{
    settleRestored();
    // A frame may not have run since an object went (a game without a view): its scars are not
    // saved, as a load could bind them to nothing.
    DropGone();
    std::vector<std::pair<uint32_t, const RenderModelVis*>> scarred;
    for (const auto& entry : VisualStore())
        if (entry.second.visual != nullptr && entry.second.visual->getRenderModelScars()->scarCount() != 0)
            scarred.emplace_back(entry.first, entry.second.visual.get());
    SaveStream& s = *data->getStream();
    s.writeToken(kScarsToken);
    s.Write(static_cast<uint32_t>(scarred.size()));
    for (const auto& entry : scarred) {
        s.Write(entry.first);
        if (!entry.second->save(data))
            return false;
    }
    return true;
}

bool SimVis::restoreScars(SaveGameData* data)
{
    const auto read = [data] {
        if (!data->seekToToken(kScarsToken))
            return false;
        SaveStream& s = *data->getStream();
        uint32_t count = 0;
        if (!s.Read(count) || !data->countFits("battle-scarred objects", count, kLeastVisual))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            if (!s.Read(id))
                return false;
            Kept& kept = VisualStore()[id];
            kept.owner = EntID(id);
            kept.restored = true;
            kept.visual = std::make_unique<RenderModelVis>(nullptr, data);
            if (!kept.visual->restore(data))
                return false;
        }
        return true;
    };
    // A refused load keeps no visual of it.
    if (!read()) {
        clear();
        return false;
    }
    gRestorePending = !VisualStore().empty();
    return true;
}

void SimVis::settleRestored()
{
    if (!gRestorePending)
        return;
    gRestorePending = false;
    for (auto it = VisualStore().begin(); it != VisualStore().end();) {
        Kept& kept = it->second;
        if (!kept.restored) {
            ++it;
            continue;
        }
        kept.restored = false;
        // An id names its object only once the object is loaded: looked up now, not at the restore.
        kept.owner = EntID(it->first);
        Ent* ent = kept.owner.getEntPtr();
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (mesh == nullptr || kept.visual == nullptr) {
            it = VisualStore().erase(it);
            continue;
        }
        kept.owner = ent->getEntID();
        kept.visual->bind(ent);
        kept.visual->setHierarchy(mesh->getHierarchy());
        kept.visual->postRestore();
        ++it;
    }
}

size_t SimVis::visualCount() { return VisualStore().size(); }

float SimVis::lastUpdateStep() { return gLastStep; }

void SimVis::clear()
{
    VisualStore().clear();
    gRestorePending = false;
}
