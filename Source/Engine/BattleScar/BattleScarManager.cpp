/*
 * Decides whether a weapon hit leaves a scar and keeps the scar objects that result. A hit looks
 * up its type by name, loading the Lua definition on first use; the type then runs its refusal
 * checks and, if none applies, passes the hit to each target. Objects live in reusable nodes and
 * are reached through handles whose serial must match the node's. The running totals come from the
 * caller's stats, while two static switches lift the health and triangle caps for all types.
 */
#include "Source/Engine/BattleScar/BattleScarManager.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include <boost/pool/pool.hpp>

#include "Source/Engine/BattleScar/BattleScarStats.h"
#include "Source/Engine/BattleScar/BattleScarUtil.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace BattleScarInternal {

// A fixed block for one scar object of any type; reused through the manager's free list.
struct Node {
    // Must follow the object whenever its handle moves within the list, since objectDestroy uses
    // it to find the slot to remove.
    int32_t index = 0;    // of the object's handle in the objects list
    int32_t serial = -1;  // -1 while no object lives here
    Node* next = nullptr;
    // createObject builds the object in place here, so every object type has to fit this size and
    // alignment.
    alignas(16) unsigned char storage[kScarObjectStorage];
};

// A handle resolves only while its serial equals the node's. If a handle holds serial 7 and the
// node is freed and reused with serial 12, the old handle gives null. The node is written out even
// for a stale handle, so callers must test the returned pointer first.
BattleScarManager::Object* handleToObjPtr(const BattleScarManager::Handle& handle, Node** node)
{
    if (node != nullptr)
        *node = handle.node;
    if (handle.node == nullptr || handle.serial < 0 || handle.node->serial != handle.serial)
        return nullptr;
    return reinterpret_cast<BattleScarManager::Object*>(handle.node->storage);
}

}  // namespace BattleScarInternal

using BattleScarInternal::Node;

BattleScarManager* BattleScarManager::s_instance = nullptr;
bool BattleScarManagerBase::s_noHealthCap = false;
bool BattleScarManagerBase::s_noTriCap = false;

// Objects and decals ------------------------------------------------------------------------------

namespace {

boost::pool<boost::default_user_allocator_new_delete>& ScarDecalPool()
{
    // The pool hands out raw memory for one Decal at a time, which is why construct uses placement
    // new and destroy calls the destructor by hand.
    static boost::pool<boost::default_user_allocator_new_delete> pool(sizeof(BattleScarManager::Object::Decal), 32);
    return pool;
}

}  // namespace

BattleScarManager::Object::Decal* BattleScarManager::Object::Decal::construct()
{
    void* block = ScarDecalPool().malloc();
    // The pool reports exhaustion with null, turned into an exception here so that callers never
    // receive a null decal.
    if (block == nullptr)
        throw std::bad_alloc();
    return new (block) Decal();
}

void BattleScarManager::Object::Decal::destroy(Decal* decal)
{
    if (decal == nullptr)
        return;
    // The engine decal and the effects are held by other managers, so they are given back before
    // the destructor discards the pointer and handles.
    if (decal->decal != nullptr)
        decal->decal->getManager()->DecalDestroy(decal->decal);
    for (const Effect& effect : decal->effects)
        FXManager::Instance()->ObjectDestroy(effect.handle);
    decal->~Decal();
    ScarDecalPool().free(decal);
}

// The result is squared: a point 3 units from the nearest sample centre gives 9. With no samples
// it is FLT_MAX, farther than any real distance.
float BattleScarManager::Object::Decal::distanceSqr(const vector3& point) const
{
    float best = FLT_MAX;
    for (const Sample& sample : samples) {
        const vector3 d = point - sample.centre;
        best = std::min(best, dot(d, d));
    }
    return best;
}

BattleScarManager::Object::~Object()
{
    for (Decal* decal : m_decals)
        Decal::destroy(decal);
}

BattleScarManager::Object::Decal* BattleScarManager::Object::createDecal()
{
    m_decals.push_back(Decal::construct());
    return m_decals.back();
}

void BattleScarManager::Object::deleteLastDecal()
{
    if (m_decals.empty())
        return;
    Decal::destroy(m_decals.back());
    m_decals.pop_back();
}

// Recounts from zero. Adding or deleting a decal does not touch the total, so this has to run
// afterwards for objectGetNumTriangles to be current.
void BattleScarManager::Object::countDecalTriangles()
{
    triangles = 0;
    for (const Decal* decal : m_decals) {
        if (decal->decal != nullptr)
            triangles += decal->decal->GetNumTriangles();
    }
}

// Types: the common rules ----------------------------------------------------------------------------

void BattleScarManager::Type::onWeaponHit(const DamageInfo& info, float time, long source, int triangleBudget,
                                          float maxHealth, float currentHealth, BattleScarStats& stats,
                                          std::vector<DamageTarget>& targets, DamageResult& result)
{
    if (isScaringDamage(info, time, triangleBudget, maxHealth, currentHealth, stats, targets, result))
        onNewScar(info, time, triangleBudget, source, stats, targets);
}

// The checks run in order and the first refusal sets the result, so a hit dropped by chance never
// reaches the caps.
bool BattleScarManager::Type::isScaringDamage(const DamageInfo& info, float time, int triangleBudget,
                                              float maxHealth, float currentHealth, const BattleScarStats& stats,
                                              std::vector<DamageTarget>& targets, DamageResult& result) const
{
    if (randIgnore()) {
        result = Result_IgnoredByChance;
        return false;
    }
    // Only triangles already present are counted: with a budget of 500, a count of 499 passes and
    // 500 is refused. The new scar itself may therefore go past the budget.
    if (!s_noTriCap && stats.getTriCount() >= triangleBudget) {
        result = Result_TriangleBudget;
        return false;
    }
    if (!s_noHealthCap && healthLimitDamage(time, stats)) {
        // Scars never stand for more damage than the object has taken.
        const float lost = maxHealth - currentHealth;
        // Either measure can refuse the hit. With 100 maximum and 70 current health, 30 is lost;
        // if scars stand for 25, a hit of 10 makes 35 and is refused, while a hit of 5 is
        // accepted.
        if (lost < stats.getDamage() + info.damage || lost < stats.getTriEquivDamage() + info.damage) {
            result = Result_HealthCap;
            return false;
        }
    }
    const std::vector<Handle>* previous = nullptr;
    for (const DamageTarget& target : targets) {
        // Neighbouring targets that share a scar list are tested once, so lists A, A, B need two
        // tests but A, B, A needs three. Targets with a null list are each tested.
        if (target.jointScars == previous && previous != nullptr)
            continue;
        previous = target.jointScars;
        if (ignoreDamage(info, time, target.jointScars, target.jointTransform)) {
            // One refusing target rejects the whole hit, for the other targets too.
            result = Result_Ignored;
            return false;
        }
    }
    result = Result_Scarred;
    return true;
}

void BattleScarManager::Type::onNewScar(const DamageInfo& info, float time, int triangleBudget, long source,
                                        BattleScarStats& stats, std::vector<DamageTarget>& targets)
{
    // The values common to the hit are passed once here, since onDamage receives only its target;
    // damageEnd closes the sequence after the last one.
    damageBegin(info, time, triangleBudget, source, stats);
    for (DamageTarget& target : targets)
        onDamage(target);
    damageEnd();
}

// The manager ------------------------------------------------------------------------------------------

bool BattleScarManagerBase::CaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Names differing only in case are the same type, so "Burn" finds an entry stored as "burn".
    return _stricmp(a.c_str(), b.c_str()) < 0;
}

// The loop relies on every listed handle being live: each call then removes one entry, whereas a
// stale one would return early and leave the list unchanged.
BattleScarManagerBase::~BattleScarManagerBase()
{
    // Objects first: their decals reach into the decal manager and their types.
    while (!m_objects.empty())
        objectDestroy(m_objects.back());
    m_types.clear();
}

bool BattleScarManager::startup()
{
    if (s_instance == nullptr)
        s_instance = new BattleScarManager();
    // The switches are static and only ever turned on here; shutdown does not reset them.
    if (CmdLine::Exist("battleScar_noHealthCap"))
        s_noHealthCap = true;
    if (CmdLine::Exist("battleScar_noTriCap"))
        s_noTriCap = true;
    return true;
}

bool BattleScarManager::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// A failed load is not remembered, so asking again for a missing definition looks for its file
// again.
BattleScarManager::Type* BattleScarManagerBase::typeGet(const char* name)
{
    if (Type* type = typeFind(name))
        return type;
    return typeLoad(name);
}

BattleScarManager::Type* BattleScarManagerBase::typeFind(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_types.find(name);
    return found != m_types.end() ? found->second.get() : nullptr;
}

BattleScarManager::Type* BattleScarManagerBase::typeLoad(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    // A loaded type is never replaced, because callers may still hold the pointer from an earlier
    // lookup.
    if (typeFind(name) != nullptr) {
        dbFatalfAux("Reloading damage FX (%s).  May cause existing damage FX type to go stale.", name);
        return nullptr;
    }
    Type* type = BattleScarLoad::load(m_folder.c_str(), name);
    if (type == nullptr)
        return nullptr;
    m_types.emplace(name, std::unique_ptr<Type>(type));
    return type;
}

// The type must not be null. Freed nodes are reused, the latest first, before a new one is
// allocated.
BattleScarManager::Handle BattleScarManagerBase::objectCreate(Type* type)
{
    Node* node = m_free;
    if (node != nullptr) {
        m_free = node->next;
    } else {
        m_nodes.push_back(std::make_unique<Node>());
        node = m_nodes.back().get();
    }
    // Read before the push below, so it equals the slot the handle is about to take.
    node->index = static_cast<int32_t>(m_objects.size());
    node->serial = m_serial++;
    node->next = nullptr;
    const Handle handle{node, node->serial};
    type->createObject(node->storage, handle);
    m_objects.push_back(handle);
    return handle;
}

void BattleScarManagerBase::objectDestroy(const Handle& handle)
{
    Node* node = nullptr;
    Object* object = BattleScarInternal::handleToObjPtr(handle, &node);
    if (object == nullptr)
        return;
    // The destructor runs while the serial still matches, so the handle resolves until it has
    // finished.
    object->~Object();
    node->serial = -1;
    const int32_t index = node->index;
    if (index >= 0 && static_cast<size_t>(index) < m_objects.size()) {
        // The last handle fills the gap, so list order is not kept. Destroying B in A, B, C, D
        // gives A, D, C, and D's node takes index 1. The handle argument may itself refer into
        // this list, so it is not read after this point.
        m_objects[index] = m_objects.back();
        m_objects.pop_back();
        // False when the removed object was the last one, as no other handle has moved.
        if (static_cast<size_t>(index) < m_objects.size())
            m_objects[index].node->index = index;
    }
    node->next = m_free;
    m_free = node;
}

BattleScarManager::Object* BattleScarManagerBase::objectGet(const Handle& handle)
{
    return BattleScarInternal::handleToObjPtr(handle, nullptr);
}

float BattleScarManagerBase::objectGetDamage(const Handle& handle) const
{
    const Object* object = objectGet(handle);
    return object != nullptr ? object->damage : 0.0f;
}

int BattleScarManagerBase::objectGetNumTriangles(const Handle& handle) const
{
    const Object* object = objectGet(handle);
    return object != nullptr ? object->triangles : 0;
}

float BattleScarManagerBase::objectGetBirthTime(const Handle& handle) const
{
    const Object* object = objectGet(handle);
    return object != nullptr ? object->birthTime : 0.0f;
}

// When the type cannot be found or loaded, the result is left as the caller set it.
void BattleScarManagerBase::onWeaponHit(const char* typeName, const DamageInfo& info, float time, long source,
                                    int triangleBudget, float maxHealth, float currentHealth, BattleScarStats& stats,
                                    std::vector<DamageTarget>& targets, DamageResult& result)
{
    if (Type* type = typeGet(typeName))
        type->onWeaponHit(info, time, source, triangleBudget, maxHealth, currentHealth, stats, targets, result);
}

bool BattleScarManagerBase::needRepair(float missingHealth, const BattleScarStats& stats) const
{
    if (s_noHealthCap)
        return false;
    float minimum = 0.0f;
    if (!stats.getMinDamage(minimum))
        return true;
    // With scars standing for 50 and 30 health missing, the excess is 20: a minimum of 15 calls
    // for repair, a minimum of 20 does not.
    return stats.getTriEquivDamage() - missingHealth > minimum;
}

void BattleScarManagerBase::onRepair(float missingHealth, float time, BattleScarStats& stats,
                                 std::vector<std::vector<Handle>>& jointScars) const
{
    float excess = stats.getTriEquivDamage() - missingHealth;
    if (excess <= 0.0f)
        return;
    for (std::vector<Handle>& list : jointScars) {
        if (list.empty())
            continue;
        // Lists are repaired in order until the excess is used up. If the first list accounts for
        // 12 of 20, the next is asked for 8.
        excess -= BattleScarUtil::repairScars(excess, time, list, stats);
        if (excess <= 0.0f)
            break;
    }
}

// objectDestroy does not reach handle lists kept outside the manager, so their owners drop dead
// handles here; the rest keep their order.
void BattleScarManagerBase::validate(std::vector<Handle>& handles) const
{
    handles.erase(std::remove_if(handles.begin(), handles.end(), [](const Handle& h) { return !isValid(h); }),
                  handles.end());
}

void BattleScarManagerBase::reloadTextures()
{
    for (auto& entry : m_types)
        entry.second->reloadTextures();
}

// Definition files -------------------------------------------------------------------------------------

BattleScarManager::Type* BattleScarLoad::load(const char* folder, const char* name)
{
    const std::string path = std::string(folder) + "/" + name + ".lua";
    // A missing file gives null without a message, unlike a definition with no type or an unknown
    // one.
    if (!FilePath::FileExists(path.c_str()))
        return nullptr;
    LuaConfig config(path.c_str());
    if (!config.LoadFile(path.c_str()))
        return nullptr;
    if (config.GetType("type") != LuaConfig::LT_String) {
        dbFatalfAux("Battle scar definition (%s) has no string \"type\".", path.c_str());
        return nullptr;
    }
    std::string typeName;
    config.GetString("type", typeName);
    if (BattleScarManager::Type* type = create(typeName.c_str(), name)) {
        if (!type->load(config)) {
            // The new type belongs to this function until it is returned, so a failed load has to
            // delete it.
            delete type;
            return nullptr;
        }
        return type;
    }
    dbFatalfAux("Battle scar definition (%s) names the unknown type (%s).", path.c_str(), typeName.c_str());
    return nullptr;
}
