/*
 * Connects the simulation's visual hooks to the battle-scar manager and to the per-object visuals
 * held by SimVis. install puts the handlers into the shared hook table, and uninstall takes them
 * out and clears the visuals. A hit travels from scarHit through the object's visual to its scar
 * list, where the manager's objects are made. Health changes and ship removals reach the same
 * visuals by object id, then go on to whichever handler was installed before. The lookup, request
 * and save functions call SimVis::settleRestored before they touch visuals, so that scars from a
 * load are in place first.
 */
#include "Source/Engine/BattleScar/BattleScarHooks.h"

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace BattleScarHooks {

namespace {

// Handlers found in the table by install. ShipRemoved and HealthChanged call them after their own
// work, and uninstall puts them back.
void (*g_previousShipRemoved)(Ship*) = nullptr;
void (*g_previousHealthChanged)(Ent*, float) = nullptr;

// The scar objects hits made since the hooks went in, for the log.
uint32_t g_made = 0;

// Walks siblings in the loop and children by recursion, so the call depth follows the depth of the
// tree and not the number of siblings. A null joint adds nothing, which also ends the recursion at
// a leaf.
void CollectMeshes(const HierarchyJoint* joint, std::vector<const DecalRefMesh*>& out)
{
    for (; joint != nullptr; joint = joint->nextSibling) {
        for (const DecalRefMesh* mesh : joint->getDecalRefMeshes())
            out.push_back(mesh);
        CollectMeshes(joint->firstChild, out);
    }
}

// The result is empty for a null object, one that is not an EntWithMesh, or one lacking a
// hierarchy or static tree. Callers read empty as "cannot be scarred". The pointers still belong
// to the joints.
std::vector<const DecalRefMesh*> MeshesOf(const Ent* ent)
{
    std::vector<const DecalRefMesh*> meshes;
    const EntWithMesh* mesh = dynamic_cast<const EntWithMesh*>(ent);
    const HierarchyDynamic* hierarchy = mesh != nullptr ? mesh->getHierarchy() : nullptr;
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    if (tree != nullptr)
        CollectMeshes(tree->getRoot(), meshes);
    return meshes;
}

// The base budget plus the extra scaled by the detail setting, with the fraction cut off: base
// 100, extra 50 and detail 0.75 give 100 + 37 = 137. A missing type or manager gives 0, which
// callers treat as a refusal. The object itself must not be null.
int TriangleBudget(const Ent* ent)
{
    const EntStatic* type = ent->getStatic();
    const BattleScarManager* manager = BattleScarManager::instance();
    if (type == nullptr || manager == nullptr)
        return 0;
    return type->battleScarMaxTriBase + static_cast<int>(manager->getDetail() * static_cast<float>(type->battleScarMaxTriInc));
}

void ShipRemoved(Ship* ship)
{
    if (ship != nullptr)
        removeObject(static_cast<Ent*>(ship)->getID());
    if (g_previousShipRemoved != nullptr)
        g_previousShipRemoved(ship);
}

// The object's visual follows its health: scars heal when it rises.
void HealthChanged(Ent* ent, float delta)
{
    // The visual is looked up by id, so the owner is compared too: a different object carrying the
    // same id must not change these scars.
    if (ent != nullptr)
        if (RenderModelVis* visual = SimVis::visualOf(ent->getID()); visual != nullptr && SimVis::ownerOf(ent->getID()) == ent)
            visual->onHealthChange();
    if (g_previousHealthChanged != nullptr)
        g_previousHealthChanged(ent, delta);
}

}  // namespace

void install()
{
    SimHooks::Visuals& hooks = SimHooks::visuals();
    hooks.canScar = &canScar;
    hooks.loadScarType = &loadScarType;
    hooks.scarHit = &scarHit;
    // Saved only when the entry is not already ours. On a second install the saved pointer would
    // otherwise be ShipRemoved itself, which would then call itself without end.
    if (hooks.shipRemoved != &ShipRemoved) {
        g_previousShipRemoved = hooks.shipRemoved;
        hooks.shipRemoved = &ShipRemoved;
    }
    if (hooks.healthChanged != &HealthChanged) {
        g_previousHealthChanged = hooks.healthChanged;
        hooks.healthChanged = &HealthChanged;
    }
}

void uninstall()
{
    if (g_made != 0)
        dbTracefAux("BattleScar: %u scar objects made", g_made);
    g_made = 0;
    SimHooks::Visuals& hooks = SimHooks::visuals();
    // A default-constructed table supplies the neutral entries to put back.
    const SimHooks::Visuals neutral;
    hooks.canScar = neutral.canScar;
    hooks.loadScarType = neutral.loadScarType;
    hooks.scarHit = neutral.scarHit;
    // Put back only while the entry is still ours, so a handler installed later by someone else is
    // not overwritten.
    if (hooks.shipRemoved == &ShipRemoved)
        hooks.shipRemoved = g_previousShipRemoved != nullptr ? g_previousShipRemoved : neutral.shipRemoved;
    g_previousShipRemoved = nullptr;
    if (hooks.healthChanged == &HealthChanged)
        hooks.healthChanged = g_previousHealthChanged != nullptr ? g_previousHealthChanged : neutral.healthChanged;
    g_previousHealthChanged = nullptr;
    clear();
}

bool canScar(const Ent* ent)
{
    const BattleScarManager* manager = BattleScarManager::instance();
    // The order matters: the manager is tested before it is used, and the object before
    // TriangleBudget dereferences it. The mesh walk comes last because it builds a list.
    return manager != nullptr && manager->isNewScarEnabled() && ent != nullptr && TriangleBudget(ent) > 0 &&
           !MeshesOf(ent).empty();
}

void loadScarType(const char* name)
{
    if (BattleScarManager* manager = BattleScarManager::instance())
        manager->typeGet(name);
}

void scarHit(Ent* ent, const char* scarType, const vector3& position, const vector3& direction,
             const vector3& normal, float damage, float time, long source)
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr || !manager->isNewScarEnabled() || ent == nullptr)
        return;
    // Tested before visualFor, so an object that cannot be scarred does not get a visual made for
    // it.
    if (MeshesOf(ent).empty() || TriangleBudget(ent) <= 0)
        return;
    // The hit scars the object's visual, made now for an object not drawn yet.
    RenderModelVis* visual = SimVis::visualFor(ent);
    if (visual == nullptr)
        return;
    BattleScarManager::DamageInfo info;
    info.position = position;
    info.direction = direction;
    info.normal = normal;
    info.damage = damage;
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    // Whether the hit made anything is judged by the manager's count, not by the result value.
    // Going from 4 to 6 objects adds 2 to g_made; an unchanged or lower count adds nothing, which
    // also keeps the unsigned subtraction from wrapping.
    const size_t before = manager->objectCount();
    visual->getRenderModelScars()->onWeaponHit(scarType, info, time, source, result);
    if (manager->objectCount() > before) {
        // Logged once per installation, since uninstall sets g_made back to 0.
        if (g_made == 0)
            dbTracefAux("BattleScar: the first scar (%s) on %s", scarType != nullptr ? scarType : "",
                        ent->getStatic() != nullptr ? ent->getStatic()->getName().c_str() : "an object");
        g_made += static_cast<uint32_t>(manager->objectCount() - before);
    }
}

const RenderModelScars* find(uint32_t id)
{
    SimVis::settleRestored();
    RenderModelVis* visual = SimVis::visualOf(id);
    return visual != nullptr ? visual->getRenderModelScars() : nullptr;
}

size_t objectCount()
{
    SimVis::settleRestored();
    return SimVis::visualCount();
}

void removeObject(uint32_t id) { SimVis::remove(id); }

void clear() { SimVis::clear(); }

bool saveGame(SaveGameData* data, SaveType type)
{
    // A game saved again right after its load keeps the scars it was loaded with.
    SimVis::settleRestored();
    if (!BattleScarManager::saveSingleton(data, type))
        return false;
    // Other save types, or a game without a manager, end successfully after the manager's chunk,
    // with no scar record written.
    if (type != SaveType_Full || BattleScarManager::instance() == nullptr)
        return true;
    return SimVis::saveScars(data);
}

bool restoreGame(SaveGameData* data)
{
    // The previous game's visuals hold the previous manager's objects: they go with it.
    clear();
    // The manager comes back before the scar records, matching the order in which saveGame wrote
    // them.
    if (!BattleScarManager::restoreSingleton(data))
        return false;
    // Here the restore succeeds without trying to read scar records.
    if (data->isDeterministic() || BattleScarManager::instance() == nullptr)
        return true;
    return SimVis::restoreScars(data);
}

namespace {

// The object's scars asked for at its joints, at its visual's alpha.
void RequestEntry(RenderModelVis& visual, const Ent* ent)
{
    visual.getRenderModelScars()->updateTransformAndVis(const_cast<Ent*>(ent)->getEntMeshPtr());
}

}  // namespace

void request(const Ent* ent)
{
    if (BattleScarManager::instance() == nullptr || ent == nullptr)
        return;
    SimVis::settleRestored();
    RenderModelVis* visual = SimVis::visualOf(ent->getID());
    if (visual != nullptr && SimVis::ownerOf(ent->getID()) == ent)
        RequestEntry(*visual, ent);
}

// The pointer belongs to the visual, so it should not be kept past removeObject or clear.
RenderModelScars* scarsOf(const Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    SimVis::settleRestored();
    RenderModelVis* visual = SimVis::visualOf(ent->getID());
    return visual != nullptr && SimVis::ownerOf(ent->getID()) == ent ? visual->getRenderModelScars() : nullptr;
}

void requestOthers()
{
    if (BattleScarManager::instance() == nullptr)
        return;
    SimVis::settleRestored();
    for (uint32_t id : SimVis::visualIds()) {
        const Ent* ent = SimVis::ownerOf(id);
        RenderModelVis* visual = SimVis::visualOf(id);
        // Ships are left to request, which is called for each one separately. An id whose owner or
        // visual is gone is skipped without stopping the loop.
        if (ent == nullptr || visual == nullptr || ent->getEntType() == EntType::Ship)
            continue;
        RequestEntry(*visual, ent);
    }
}

}  // namespace BattleScarHooks
