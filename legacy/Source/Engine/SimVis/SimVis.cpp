#include "Source/Engine/SimVis/SimVis.h"

#include <map>
#include <memory>
#include <utility>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/WeaponFireVis.h"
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
template <class T>
std::map<uint32_t, T>& StoreOf()
{
    static std::map<uint32_t, T> store;
    return store;
}

std::map<uint32_t, Kept>& VisualStore() { return StoreOf<Kept>(); }

// The weapon fire's visuals by object id, made when the weapon-fire pass first asks.
struct KeptFire {
    EntID owner;
    std::unique_ptr<WeaponFireVis> visual;
};

std::map<uint32_t, KeptFire>& FireStore() { return StoreOf<KeptFire>(); }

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
    for (auto it = FireStore().begin(); it != FireStore().end();) {
        if (it->second.owner.getEntPtr() == nullptr)
            it = FireStore().erase(it);
        else
            ++it;
    }
}

// The player the visuals fade for: the universe's current player when the last update had one.
int32_t gViewingPlayer = -1;

int32_t ViewingPlayer(const Player* player)
{
    if (player == nullptr && universe != nullptr)
        player = universe->getCurrentPlayer();
    return player != nullptr ? player->getPlayerIndex() : -1;
}

// A new visual takes what the viewing player sees of its object at once (its fade heads there from
// unseen), so an object never seen stays out of the render lists.
RenderModelVis* MakeVisual(Kept& kept, Ent* ent, EntWithMesh* mesh)
{
    kept.owner = ent->getEntID();
    kept.visual = std::make_unique<RenderModelVis>(ent);
    kept.visual->setHierarchy(mesh->getHierarchy());
    kept.visual->updateAlpha(0.0f, gViewingPlayer);
    return kept.visual.get();
}

// While the service runs an object draws with its visual's alpha (made on first ask).
float VisualAlpha(const EntWithMesh* mesh, float)
{
    RenderModelVis* visual = SimVis::visualFor(const_cast<EntWithMesh*>(mesh));
    return visual != nullptr ? visual->getAlpha() : 1.0f;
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
    hooks.meshAlpha = &VisualAlpha;
    gViewingPlayer = ViewingPlayer(nullptr);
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
    if (hooks.meshAlpha == &VisualAlpha)
        hooks.meshAlpha = neutral.meshAlpha;
    gStarted = false;
    clear();
    return true;
}

bool SimVis::isStarted() { return gStarted; }

void SimVis::update(Universe*, Player* player, const Camera* camera, float time, float dt)
{
    gLastStep = dt;
    gViewingPlayer = ViewingPlayer(player);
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
    if (gViewingPlayer < 0)
        gViewingPlayer = ViewingPlayer(nullptr);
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
        visual.updateAlpha(dt, gViewingPlayer);
        visual.getRenderModelScars()->setAlpha(visual.getAlpha());
        visual.getRenderModelScars()->updateBattleScars(camera, time);
        visual.renderUpdate(time, dt);
    }
}

WeaponFireVis* SimVis::fireVisualFor(Ent* fire)
{
    if (fire == nullptr || fire->getEntType() != EntType::WeaponFire)
        return nullptr;
    KeptFire& kept = FireStore()[fire->getID()];
    // A visual left by a fire of the same id that has gone is not this one's.
    if (kept.visual == nullptr || kept.owner.getEntPtr() != fire) {
        kept.owner = fire->getEntID();
        kept.visual = std::make_unique<WeaponFireVis>(fire);
    }
    return kept.visual.get();
}

bool SimVis::fireShows(Ent* fire)
{
    if (!gStarted)
        return true;
    WeaponFireVis* visual = fireVisualFor(fire);
    return visual == nullptr || visual->isVisible(gViewingPlayer);
}

size_t SimVis::fireVisualCount() { return FireStore().size(); }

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
    gRestorePending = !VisualStore().empty() || !FireStore().empty();
    return true;
}

void SimVis::settleRestored()
{
    if (!gRestorePending)
        return;
    gRestorePending = false;
    // Fire visuals are not saved: those of fire still in the game start again as made, the
    // others go (an id may name another object now).
    for (auto it = FireStore().begin(); it != FireStore().end();) {
        Ent* fire = EntID(it->first).getEntPtr();
        if (fire == nullptr || fire->getEntType() != EntType::WeaponFire || it->second.visual == nullptr) {
            it = FireStore().erase(it);
            continue;
        }
        it->second.owner = fire->getEntID();
        it->second.visual->bind(fire);
        it->second.visual->postRestore();
        ++it;
    }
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
    FireStore().clear();
    gRestorePending = false;
    gViewingPlayer = -1;
}
