#include "Source/Engine/BattleScar/BattleScarHooks.h"

#include <algorithm>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/savestream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace BattleScarHooks {

namespace {

// Keyed by object id: looked up, and walked only to request drawing, whose order reaches nothing.
std::map<uint32_t, ObjectScars>& Store()
{
    static std::map<uint32_t, ObjectScars> store;
    return store;
}

void (*g_previousShipRemoved)(Ship*) = nullptr;

// Lists read from a save wait for the models' meshes.
bool g_restorePending = false;

// The scar objects hits made since the hooks went in, for the log.
uint32_t g_made = 0;

constexpr const char* kModelsToken = "scarModels";
// The least bytes a saved object's record takes (id, statistics, list count), for the count check.
constexpr uint32_t kLeastModel = 4 + 21 + 4;

// Restored lists checked once the models are there: what cannot be rebuilt goes.
void SettleRestored()
{
    if (!g_restorePending)
        return;
    g_restorePending = false;
    BattleScarManager* manager = BattleScarManager::instance();
    for (auto it = Store().begin(); it != Store().end();) {
        ObjectScars& scars = it->second;
        if (!scars.restored) {
            ++it;
            continue;
        }
        scars.restored = false;
        scars.owner = EntID(it->first);
        const bool present = scars.owner.getEntPtr() != nullptr;
        for (std::vector<BattleScarManager::Handle>& list : scars.lists) {
            if (manager == nullptr) {
                list.clear();
                continue;
            }
            const std::vector<BattleScarManager::Handle> saved = list;
            if (present)
                manager->postRestore(list);
            else
                list.clear();
            for (const BattleScarManager::Handle& handle : saved)
                if (std::find(list.begin(), list.end(), handle) == list.end())
                    manager->objectDestroy(handle);
        }
        if (present) {
            ++it;
        } else {
            it = Store().erase(it);
        }
    }
}

void CollectMeshes(const HierarchyJoint* joint, std::vector<const DecalRefMesh*>& out)
{
    for (; joint != nullptr; joint = joint->nextSibling) {
        for (const DecalRefMesh* mesh : joint->getDecalRefMeshes())
            out.push_back(mesh);
        CollectMeshes(joint->firstChild, out);
    }
}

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

// The object's world transform (a static joint tree draws every joint with it).
matrix4 TransformOf(const Ent* ent)
{
    const matrix3 orientation = ent->getCoordSys();
    matrix4 m = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        m.PutVector3InRow(row, orientation.GetRow(row));
    m.PutVector3InRow(3, ent->getPosition());
    return m;
}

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

}  // namespace

void install()
{
    SimHooks::Visuals& hooks = SimHooks::visuals();
    hooks.canScar = &canScar;
    hooks.loadScarType = &loadScarType;
    hooks.scarHit = &scarHit;
    if (hooks.shipRemoved != &ShipRemoved) {
        g_previousShipRemoved = hooks.shipRemoved;
        hooks.shipRemoved = &ShipRemoved;
    }
}

void uninstall()
{
    if (g_made != 0)
        dbTracefAux("BattleScar: %u scar objects made", g_made);
    g_made = 0;
    SimHooks::Visuals& hooks = SimHooks::visuals();
    const SimHooks::Visuals neutral;
    hooks.canScar = neutral.canScar;
    hooks.loadScarType = neutral.loadScarType;
    hooks.scarHit = neutral.scarHit;
    if (hooks.shipRemoved == &ShipRemoved)
        hooks.shipRemoved = g_previousShipRemoved != nullptr ? g_previousShipRemoved : neutral.shipRemoved;
    g_previousShipRemoved = nullptr;
    clear();
}

bool canScar(const Ent* ent)
{
    const BattleScarManager* manager = BattleScarManager::instance();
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
    SettleRestored();
    const std::vector<const DecalRefMesh*> meshes = MeshesOf(ent);
    const int budget = TriangleBudget(ent);
    if (meshes.empty() || budget <= 0)
        return;
    ObjectScars& scars = Store()[ent->getID()];
    scars.owner = ent->getEntID();
    if (scars.lists.size() != meshes.size()) {
        scars.lists.resize(meshes.size());
        scars.stats.setup(ent->getMaxHealth(), budget);
    }
    const matrix4 transform = TransformOf(ent);
    std::vector<BattleScarManager::DamageTarget> targets;
    targets.reserve(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i)
        targets.push_back({meshes[i], &scars.lists[i], transform});
    BattleScarManager::DamageInfo info;
    info.position = position;
    info.direction = direction;
    info.normal = normal;
    info.damage = damage;
    BattleScarManager::DamageResult result = BattleScarManager::Result_Ignored;
    const size_t before = manager->objectCount();
    manager->onWeaponHit(scarType, info, time, source, budget, ent->getMaxHealth(), ent->getCurrentHealth(),
                         scars.stats, targets, result);
    if (manager->objectCount() > before) {
        if (g_made == 0)
            dbTracefAux("BattleScar: the first scar (%s) on %s", scarType != nullptr ? scarType : "",
                        ent->getStatic() != nullptr ? ent->getStatic()->getName().c_str() : "an object");
        g_made += static_cast<uint32_t>(manager->objectCount() - before);
    }
}

ObjectScars* find(uint32_t id)
{
    SettleRestored();
    const auto found = Store().find(id);
    return found != Store().end() ? &found->second : nullptr;
}

size_t objectCount()
{
    SettleRestored();
    return Store().size();
}

void removeObject(uint32_t id)
{
    const auto found = Store().find(id);
    if (found == Store().end())
        return;
    if (BattleScarManager* manager = BattleScarManager::instance()) {
        for (const std::vector<BattleScarManager::Handle>& list : found->second.lists)
            for (const BattleScarManager::Handle& handle : list)
                manager->objectDestroy(handle);
    }
    Store().erase(found);
}

void clear()
{
    Store().clear();
    g_restorePending = false;
}

bool saveGame(SaveGameData* data, SaveType type)
{
    // A game saved again right after its load keeps the scars it was loaded with.
    SettleRestored();
    if (!BattleScarManager::saveSingleton(data, type))
        return false;
    const BattleScarManager* manager = BattleScarManager::instance();
    if (type != SaveType_Full || manager == nullptr)
        return true;
    SaveStream& s = *data->getStream();
    s.writeToken(kModelsToken);
    s.Write(static_cast<uint32_t>(Store().size()));
    for (const auto& entry : Store()) {
        s.Write(entry.first);
        if (!entry.second.stats.save(data))
            return false;
        s.Write(static_cast<uint32_t>(entry.second.lists.size()));
        for (const std::vector<BattleScarManager::Handle>& list : entry.second.lists)
            if (!manager->save(data, list))
                return false;
    }
    return true;
}

bool restoreGame(SaveGameData* data)
{
    // The previous game's lists name the previous manager's objects.
    clear();
    if (!BattleScarManager::restoreSingleton(data))
        return false;
    const BattleScarManager* manager = BattleScarManager::instance();
    if (data->isDeterministic() || manager == nullptr)
        return true;
    const auto read = [data, manager] {
        if (!data->seekToToken(kModelsToken))
            return false;
        SaveStream& s = *data->getStream();
        uint32_t count = 0;
        if (!s.Read(count) || !data->countFits("battle-scarred objects", count, kLeastModel))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            uint32_t lists = 0;
            BattleScarStats stats;
            if (!s.Read(id) || !stats.restore(data) || !s.Read(lists) ||
                !data->countFits("battle scar lists", lists, 4 + 4))
                return false;
            ObjectScars& scars = Store()[id];
            scars.stats = stats;
            scars.restored = true;
            scars.lists.assign(lists, {});
            for (std::vector<BattleScarManager::Handle>& list : scars.lists)
                if (!manager->restore(data, list))
                    return false;
        }
        return true;
    };
    // A refused load keeps no list of it.
    if (!read()) {
        clear();
        return false;
    }
    g_restorePending = !Store().empty();
    return true;
}

namespace {

void RequestEntry(BattleScarManager& manager, ObjectScars& scars, const Ent* ent)
{
    const matrix4 transform = TransformOf(ent);
    for (std::vector<BattleScarManager::Handle>& list : scars.lists) {
        manager.setTransform(list, transform);
        manager.addToRender(list, 1.0f);
    }
}

}  // namespace

void request(const Ent* ent)
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr || ent == nullptr)
        return;
    SettleRestored();
    auto found = Store().find(ent->getID());
    if (found != Store().end() && found->second.owner.getEntPtr() == ent)
        RequestEntry(*manager, found->second, ent);
}

void requestOthers()
{
    BattleScarManager* manager = BattleScarManager::instance();
    if (manager == nullptr)
        return;
    SettleRestored();
    for (auto& entry : Store()) {
        const Ent* ent = entry.second.owner.getEntPtr();
        if (ent == nullptr || ent->getEntType() == EntType::Ship)
            continue;
        RequestEntry(*manager, entry.second, ent);
    }
}

}  // namespace BattleScarHooks
