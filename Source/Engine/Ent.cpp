/*
 * Runs what entities share: creation, saving and restoring, health and death, blast damage, and
 * the volumes the collision and avoidance phases test. Type data comes from staticInit, and a
 * moved entity passes through changedPosition, which works out its volumes and then its proxies
 * from them. A restored entity is built in three steps, the loading constructor, restore and
 * postRestore, and is complete only after the last. Damage lowers health and may lead to makeDead,
 * which marks the entity and queues it on the universe's zombie list rather than deleting it.
 * Visuals and death effects are reached through SimHooks.
 */
#include "Source/Engine/Ent.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Source/Collision/BVH/Span.h"
#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The 8-byte flag chunklets hold two neighbouring fields; each field is written explicitly, in
// the bytes the single 8-byte entry would have had.
void PackPair(uint8_t* bytes, uint32_t first, uint32_t second)
{
    // The two little-endian words as one 64-bit store: eight byte stores read back as one 8-byte
    // entry cannot be forwarded to that load, which waits until all of them are written (a save
    // writes three such pairs an entity).
    const uint64_t word = static_cast<uint64_t>(first) | static_cast<uint64_t>(second) << 32;
    // Both branches give the same bytes, low byte first: the pair 1 and 2 becomes 01 00 00 00 02
    // 00 00 00.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &word, sizeof word);
    } else {
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// Builds the words by shifting, so the result does not depend on the machine's byte order.
void UnpackPair(const uint8_t* bytes, uint32_t& first, uint32_t& second)
{
    first = 0;
    second = 0;
    for (int i = 0; i < 4; ++i) {
        first |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        second |= static_cast<uint32_t>(bytes[4 + i]) << (8 * i);
    }
}

// The candidate lists of the radius-damage functions, reused from pass to pass.
std::vector<void*> gFalloffQuery;
// Used by the outermost pass only; a nested pass would otherwise clear the list its caller is
// still walking.
std::vector<Ent*> gFalloffTargets;
// How many applyFalloffRadiusDamage calls are running, one inside another.
int gFalloffDepth = 0;

}  // namespace

// The savers of the custom rows every entity writes are inlined where the code made for the table
// calls them: a call each cost more than the few words they write.
struct EntSaveAccess {
    // An 8-byte flag chunklet: two neighbouring members as one little-endian 8-byte entry.
    template <auto First, auto Second>
    [[gnu::always_inline]] static bool SavePair(void* member, SaveGameData* data, SaveType)
    {
        // Custom rows have offset 0, so member is the entity itself and not one of its fields.
        const Ent* ent = static_cast<const Ent*>(member);
        uint8_t bytes[8];
        PackPair(bytes, static_cast<uint32_t>(ent->*First), static_cast<uint32_t>(ent->*Second));
        return data->getStream()->writeEntry(bytes, 8);
    }
    template <auto First, auto Second>
    static bool LoadPair(void* member, SaveGameData* data)
    {
        Ent* ent = static_cast<Ent*>(member);
        // Zeroed first: a read that delivers nothing leaves both members 0 rather than holding
        // stray stack bytes.
        uint8_t bytes[8] = {};
        data->getStream()->readEntry(bytes, 8);
        uint32_t first = 0;
        uint32_t second = 0;
        UnpackPair(bytes, first, second);
        // Each word is cast back to the member's own type, which may be an enum, as with
        // m_entType.
        ent->*First = static_cast<std::remove_reference_t<decltype(ent->*First)>>(first);
        ent->*Second = static_cast<std::remove_reference_t<decltype(ent->*Second)>>(second);
        return true;
    }

    // The visual's state, inside the object's chunk: the view writes and reads it (its bytes are
    // those of a visual in its first state when there is no view).
    static bool SaveVisual(void* member, SaveGameData* data, SaveType type)
    {
        return SimHooks::visuals().save(static_cast<const Ent*>(member), data, type);
    }
    static bool RestoreVisual(void* member, SaveGameData* data)
    {
        return SimHooks::visuals().restore(static_cast<Ent*>(member), data);
    }

    // The box the broad phase holds for the object: it may still be swept from the object's last
    // move (one that stopped since keeps it), so it is kept rather than worked out again. Read
    // into `box`, which `postRestore` hands to the proxy; an object without a proxy writes the
    // inverted unit box, and is restored without one.
    [[gnu::always_inline]] static bool SaveProxyBox(void* member, SaveGameData* data, SaveType)
    {
        const Ent* ent = static_cast<const Ent*>(member);
        const Collision::AABB held = ent->collisionProxy != nullptr
                                         ? ent->collisionProxy->box
                                         : Collision::AABB(vector3(1.0f, 1.0f, 1.0f), vector3(-1.0f, -1.0f, -1.0f));
        const float values[6] = {held.Min.x, held.Min.y, held.Min.z, held.Max.x, held.Max.y, held.Max.z};
        uint8_t bytes[24];
        std::memcpy(bytes, values, sizeof bytes);
        return data->getStream()->writeEntry(bytes, sizeof bytes);
    }
    static bool LoadProxyBox(void* member, SaveGameData* data)
    {
        Ent* ent = static_cast<Ent*>(member);
        uint8_t bytes[24] = {};
        data->getStream()->readEntry(bytes, sizeof bytes);
        float values[6];
        std::memcpy(values, bytes, sizeof values);
        // The box is parked in the entity, since its proxy is not made until postRestore.
        ent->box = Collision::AABB(vector3(values[0], values[1], values[2]), vector3(values[3], values[4], values[5]));
        return true;
    }

    // The avoidance phase's box and group for the object and the capsule its pairs are tested
    // with, as the last update left them: an object that stopped moving, or has not moved since
    // it was placed, keeps older ones than its state would give now, and an object without a
    // proxy (asleep in a hold) keeps its last capsule for when it wakes. A restored game must
    // sweep, test and save the same. A word 0 for an object without an avoidance proxy (its box
    // and group then zeros), else 1, then the box, the capsule's segment and radius, and the group.
    [[gnu::always_inline]] static bool SaveAvoidance(void* member, SaveGameData* data, SaveType)
    {
        const Ent* ent = static_cast<const Ent*>(member);
        const Collision::Proxy* proxy = ent->avoidanceProxy;
        const Collision::AABB box = proxy != nullptr ? proxy->box : Collision::AABB(vector3::zero, vector3::zero);
        const Collision::Capsule& c = ent->avoidanceCapsule;
        const float values[13] = {box.Min.x,         box.Min.y,         box.Min.z,         box.Max.x,      box.Max.y,
                                  box.Max.z,         c.Seg.Origin.x,    c.Seg.Origin.y,    c.Seg.Origin.z, c.Seg.Direction.x,
                                  c.Seg.Direction.y, c.Seg.Direction.z, c.Radius};
        // One word for the mark, thirteen for the floats and one for the group: 60 bytes, the size
        // LoadAvoidance reads.
        uint32_t words[15] = {};
        words[0] = proxy != nullptr ? 1 : 0;
        std::memcpy(&words[1], values, sizeof values);
        const int32_t group = proxy != nullptr ? proxy->Group() : 0;
        std::memcpy(&words[14], &group, sizeof group);
        uint8_t bytes[sizeof words];
        std::memcpy(bytes, words, sizeof bytes);
        return data->getStream()->writeEntry(bytes, sizeof bytes);
    }
    static bool LoadAvoidance(void* member, SaveGameData* data)
    {
        Ent* ent = static_cast<Ent*>(member);
        uint8_t bytes[60] = {};
        data->getStream()->readEntry(bytes, sizeof bytes);
        uint32_t words[15];
        std::memcpy(words, bytes, sizeof words);
        float values[13];
        std::memcpy(values, &words[1], sizeof values);
        // Held aside until postRestore has made the proxies. read says the save had this chunk at
        // all, saved that the object had an avoidance proxy when it was written.
        Ent::HeldAvoidance& held = ent->m_heldAvoidance;
        held.read = true;
        held.saved = words[0] == 1;
        held.box = Collision::AABB(vector3(values[0], values[1], values[2]), vector3(values[3], values[4], values[5]));
        held.capsule = Collision::Capsule(
            Collision::Segment(vector3(values[6], values[7], values[8]), vector3(values[9], values[10], values[11])),
            values[12]);
        std::memcpy(&held.group, &words[14], sizeof held.group);
        return true;
    }

    static const SaveData rows[18];
};

// Determined state comes first, then what is marked SDF_None. The pairs overlap: m_scriptingFlags
// is in two of them and m_entType has a row of its own besides, so a load writes these more than
// once, with the same value. A new row also needs both array bounds raised.
constexpr SaveData EntSaveAccess::rows[18] = {
    SaveRow::Kind("m_entID", QV_SAVE_OFFSET(Ent, m_entID), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_entType", QV_SAVE_OFFSET(Ent, m_entType), 4, 1, SDF_Determ),
    SaveRow::Kind("m_entName", QV_SAVE_OFFSET(Ent, m_entName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Custom("m_deterministicFlags", 0,
                    &EntSaveAccess::SavePair<&Ent::m_deterministicFlags, &Ent::m_scriptingFlags>,
                    &EntSaveAccess::LoadPair<&Ent::m_deterministicFlags, &Ent::m_scriptingFlags>, SDF_Determ),
    SaveRow::Custom("m_scriptingFlags", 0, &EntSaveAccess::SavePair<&Ent::m_scriptingFlags, &Ent::m_entType>,
                    &EntSaveAccess::LoadPair<&Ent::m_scriptingFlags, &Ent::m_entType>, SDF_Determ),
    SaveRow::Plain("m_currentHealth", QV_SAVE_OFFSET(Ent, m_currentHealth), 4, 1, SDF_Determ),
    SaveRow::Embedded<Visibility>("m_visibility", QV_SAVE_OFFSET(Ent, m_visibility), 1, SDF_Determ),
    SaveRow::Custom("m_collisionProxyBox", 0, &EntSaveAccess::SaveProxyBox, &EntSaveAccess::LoadProxyBox, SDF_Determ),
    SaveRow::Custom("m_avoidanceProxy", 0, &EntSaveAccess::SaveAvoidance, &EntSaveAccess::LoadAvoidance, SDF_Determ),
    SaveRow::Custom("m_localFlags", 0, &EntSaveAccess::SavePair<&Ent::m_localFlags, &Ent::viewMask>,
                    &EntSaveAccess::LoadPair<&Ent::m_localFlags, &Ent::viewMask>, SDF_None),
    SaveRow::Plain("m_distanceToCamera", QV_SAVE_OFFSET(Ent, m_distanceToCamera), 4, 1, SDF_None),
    SaveRow::Plain("m_currentDscl", QV_SAVE_OFFSET(Ent, m_currentDscl), 4, 1, SDF_None),
    SaveRow::Plain("m_bIsInRenderList", QV_SAVE_OFFSET(Ent, m_bIsInRenderList), 1, 1, SDF_None),
    SaveRow::Embedded<InterpolEntData>("m_interpolData", QV_SAVE_OFFSET(Ent, m_interpolData), 1, SDF_None),
    SaveRow::Plain("m_bAlwaysInRenderList", QV_SAVE_OFFSET(Ent, m_bAlwaysInRenderList), 1, 1, SDF_None),
    SaveRow::Plain("m_existTime", QV_SAVE_OFFSET(Ent, m_existTime), 4, 1, SDF_None),
    SaveRow::Plain("m_lastSpeed", QV_SAVE_OFFSET(Ent, m_lastSpeed), 4, 1, SDF_None),
    SaveRow::Custom("m_entVis", 0, &EntSaveAccess::SaveVisual, &EntSaveAccess::RestoreVisual, SDF_None),
};

// Builds a new entity. The type data comes first because the radius, the health and the visual's
// mesh depend on it, and the ID is assigned before the visibility is told of it.
Ent::Ent(EntType type, const char* name, bool saveable)
    : SaveObject(saveable), m_interpolData(nullptr), m_entName(name != nullptr ? name : ""), m_entType(type)
{
    staticInit();
    m_interpolData.setParent(this);
    if (m_static != nullptr) {
        boundingSphere.Radius = m_static->boundingSphere.Radius;
        m_bAlwaysInRenderList = m_static->alwaysInRenderList;
    }
    if (universe != nullptr)
        universe->addToNewbornList(this);
    m_entID.AssignID(this);
    m_visibility.setManagedEntID(m_entID);
    m_entVis = SimHooks::visuals().create(this, nullptr);
    const float maxHealth = getMaxHealth();
    m_currentHealth = maxHealth;
    enforceHealthBounds();
    // The view is told the difference from 100: a type with a maximum of 250 reports 150.
    onHealthChange(maxHealth - 100.0f);
    CreateCollisionProxies();
    // A type with a selection priority of exactly 0 cannot be selected.
    if (m_static != nullptr && m_static->selectionPriority == 0.0f)
        m_localFlags |= LF_NotSelectable;
}

// Builds an entity that is about to be loaded. It gets no type data, ID, health or proxies here;
// restore reads the fields and postRestore makes the rest.
Ent::Ent(EntType type, SaveGameData* data) : SaveObject(true), m_interpolData(nullptr), m_entType(type)
{
    m_interpolData.setParent(this);
    m_entVis = SimHooks::visuals().create(this, data);
}

Ent::~Ent()
{
    RemoveAllSimData();
    m_entID.IDEntDied();
    // The mesh goes back to the view before the visual itself is destroyed.
    if (meshInstance != nullptr) {
        SimHooks::visuals().releaseMesh(meshInstance);
        meshInstance = nullptr;
    }
    RemoveAllSimData();
    SimHooks::visuals().destroy(m_entVis);
    m_entVis = nullptr;
}

// Looks up the type data from the entity's type and name, so after a load it has to wait until
// both are read.
void Ent::staticInit()
{
    m_static = staticGet(m_entType, m_entName, false);
    // This may run on an entity that already has a mesh, so the old instance is released before
    // another is attached.
    if (meshInstance != nullptr) {
        SimHooks::visuals().releaseMesh(meshInstance);
        meshInstance = nullptr;
    }
    // A type without a model or mesh leaves meshInstance null.
    if (m_static != nullptr && m_static->model != nullptr && m_static->model->mesh != nullptr)
        meshInstance = SimHooks::visuals().attachMesh(m_static->model->mesh);
}

// Only a hint to the processor: it fetches the proxies ahead of a save and changes no result.
void Ent::prefetchSaveParts() const
{
    // The broad phase's and the avoidance phase's entries, whose boxes and group the chunk holds:
    // the first and the last byte of an entry cover the lines it lies on.
    for (const Collision::Proxy* proxy : {collisionProxy, avoidanceProxy}) {
        if (proxy != nullptr) {
            __builtin_prefetch(proxy);
            __builtin_prefetch(reinterpret_cast<const char*>(proxy) + sizeof(Collision::Proxy) - 1);
        }
    }
}

bool Ent::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<EntSaveAccess::rows>(data, *this, "Ent", this, type);
}

// Reads the chunks by the same table save writes from. The entity is not usable until postRestore
// has run.
bool Ent::restore(SaveGameData* data)
{
    // Marks a save without the broad phase's box (see postRestore).
    box = Collision::AABB(vector3(FLT_MAX, FLT_MAX, FLT_MAX), vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    // Cleared first, so a save without the avoidance chunk leaves read and saved false.
    m_heldAvoidance = HeldAvoidance{};
    return data->readChunksOf(*this, "Ent", this, EntSaveAccess::rows);
}

// Finishes a load once the fields are in. Everything that can be worked out from them is made
// first, and the saved boxes are laid over it last.
void Ent::postRestore(SaveGameData* data)
{
    staticInit();
    SimHooks::visuals().postRestore(this, data);
    // Ties the ID number read from the save to this object.
    m_entID.explicitlySetID(m_entID.getID(), this);
    // The broad phase's saved box: the restore's mark from a save without it, the inverted unit
    // box for an object that had no proxy.
    const Collision::AABB held = box;
    // Tells three cases apart by Min.x: FLT_MAX means no box in the save, 1 above a Max.x of -1
    // means there was no proxy, and an ordered box is a real one. The missing box is inverted as
    // well, so it must be tested first.
    const bool heldAbsent = held.Min.x == FLT_MAX;
    const bool heldNone = !heldAbsent && held.Min.x > held.Max.x;
    const bool heldSaved = !heldAbsent && !heldNone;
    // A sleeping entity gets no proxies, just as setSleepingFlag takes them away.
    if (!isSleeping())
        CreateCollisionProxies();
    UpdateBoundingVolumes();
    if (m_static != nullptr)
        boundingSphere.Radius = m_static->boundingSphere.Radius;
    UpdateCollisionProxies();
    // Comes after UpdateCollisionProxies, which has just put in a box swept from the restored
    // motion; the other way round the saved one would be lost.
    if (heldSaved && collisionProxy != nullptr)
        collisionProxy->Update(held);
    // The entity had no proxy when saved, so the one made above is taken away again.
    if (heldNone) {
        delete collisionProxy;
        collisionProxy = nullptr;
    }
    // A save without the avoidance proxy's state keeps the one worked out from the restored state.
    if (m_heldAvoidance.read)
        avoidanceCapsule = m_heldAvoidance.capsule;
    // The capsule is taken over even without a proxy, but the group and box need one to go into.
    if (m_heldAvoidance.saved && avoidanceProxy != nullptr) {
        avoidanceProxy->SetGroup(m_heldAvoidance.group);
        avoidanceProxy->Update(m_heldAvoidance.box);
    }
    // The held values are used up; clearing them keeps them from being applied again.
    m_heldAvoidance = HeldAvoidance{};
    // The colour is not among the saved rows, so it is drawn afresh.
    uniquePixelColour(0.5f, 1.2f);
}

void Ent::clearCloaking() { getVisibility().clearCloaking(); }

void Ent::entVisInit() { SimHooks::visuals().init(this); }

// Takes over the given visual and destroys the old one. Passing the current one does nothing, as
// it would otherwise be destroyed and then kept.
void Ent::setEntVis(EntVis* vis)
{
    if (vis == m_entVis)
        return;
    SimHooks::visuals().destroy(m_entVis);
    m_entVis = vis;
}

bool Ent::kindHasVisual(EntType kind)
{
    return kind == EntType::Ship || kind == EntType::WeaponFire || EntStatic::HasMeshKind(kind);
}

// An entity in hyperspace has no proxies, so it neither collides nor is avoided. Entering also
// clears the hyperspace effect flag; leaving does not touch it.
void Ent::setInHyperspace(bool inHyperspace)
{
    SetBits(m_deterministicFlags, DF_InHyperspace, inHyperspace);
    if (inHyperspace)
        m_localFlags &= ~LF_HyperspaceFX;
    setCollisions(!inHyperspace);
}

bool Ent::update(float dt)
{
    regenerateHealth(dt);
    m_existTime += dt;
    // Read after the health step and kept for the save, where m_lastSpeed has a row.
    m_lastSpeed = getVelocity().length();
    return false;
}

// Replaces the type data only. The mesh instance, the sphere's radius and the current health stay
// as they were set from the old data.
void Ent::reloadStats() { m_static = staticGet(m_entType, m_entName, true); }

namespace {

// The velocity of a body point moving with `velocity` and turning at `spin` in the orientation `m`.
[[gnu::always_inline]] inline vector3 PointVelocity(const matrix3& m, const vector3& velocity, const vector3& spin,
                                                    const vector3& p)
{
    // The body point is turned into the world first, since the spin is crossed with a world
    // offset: velocity plus spin times arm.
    const vector3 offset = p.x * m.GetRow(0) + p.y * m.GetRow(1) + p.z * m.GetRow(2);
    return velocity + cross(spin, offset);
}

}  // namespace

vector3 Ent::getVelocityOfBSPosition(const vector3& p) const
{
    return PointVelocity(getCoordSys(), getVelocity(), getAngularVelocity(), p);
}

// The argument is a point in the entity's own axes; the result is in the world.
vector3 Ent::getPositionOfBSPosition(const vector3& p) const
{
    const matrix3 m = getCoordSys();
    return getPosition() + p.x * m.GetRow(0) + p.y * m.GetRow(1) + p.z * m.GetRow(2);
}

// Gives the new place to the interpolation data as well as to the simulation, so both start from
// the same transform.
void Ent::resetTransform(const vector3& position, const matrix3& orientation)
{
    setTransform(position, orientation);
    m_interpolData.resetTransform(position, orientation);
}

// The order matters: the proxies are swept from box, which UpdateBoundingVolumes has just written.
void Ent::changedPosition()
{
    UpdateBoundingVolumes();
    UpdateCollisionProxies();
}

void Ent::setSleepingFlag(bool sleeping)
{
    SetBits(m_deterministicFlags, DF_Sleeping, sleeping);
    setCollisions(!sleeping);
}

// Collision is switched by making or destroying the proxies, not by a flag on them. Both
// setInHyperspace and setSleepingFlag end here.
void Ent::setCollisions(bool on)
{
    if (on)
        CreateCollisionProxies();
    else
        DestroyCollisionProxies();
}

// Health --------------------------------------------------------------------------------------

float Ent::increaseHealth(float amount, bool overflow)
{
    const float old = m_currentHealth;
    // At full health or above nothing is added and the view is not told.
    if (old < getMaxHealth()) {
        m_currentHealth += amount;
        enforceHealthBounds();
        // The view gets the amount asked for, not the change left after the bounds were enforced:
        // 20 points given at 95 of 100 are reported as 20.
        onHealthChange(amount);
    }
    if (overflow && m_entType == EntType::SubSystem) {
        const float change = m_currentHealth - old;
        const float passedOn = amount - (change < 0.0f ? change : 0.0f);
        if (passedOn > 0.0f)
            overflowHealth(-passedOn);
    }
    return m_currentHealth;
}

void Ent::regenerateHealth(float dt)
{
    // An entity at zero health does not heal itself back, and a regentime of 0 or less turns
    // regeneration off, which also keeps it out of the division below.
    if (m_currentHealth <= 0.0f || m_static == nullptr || m_static->regentime <= 0.0f)
        return;
    const float maxHealth = m_static->maxhealth;
    // The multiplier may speed healing up only as far as minRegenTime allows. With 100 maximum
    // health, a minRegenTime of 10, a regentime of 50 and a dt of 0.1, the cap is 1 point; a
    // multiplier of 2 gives 0.4, and one of 8 would give 1.6 and is held at 1.
    const float fastest = dt * maxHealth / m_static->minRegenTime;
    const float scaled = dt * maxHealth / m_static->regentime * getHealthRegenMultiplier();
    increaseHealth(fastest < scaled ? fastest : scaled, false);
}

void Ent::onHealthChange(float delta) { SimHooks::visuals().healthChanged(this, delta); }

// Damage and death ----------------------------------------------------------------------------

float Ent::takeDamage(float amount, const char* effectName, uint32_t attackerPlayer, ReasonDied reason, bool useDamageLog)
{
    const float oldHealth = m_currentHealth;
    float dealt = 0.0f;
    // FLT_MAX means destroy outright: it passes over invincibility and the damage log, and the
    // call returns 0 because no amount was dealt.
    if (amount == FLT_MAX) {
        m_currentHealth = 0.0f;
    } else {
        if (isInvincible())
            return 0.0f;
        if (useDamageLog) {
            // Only what exceeds the damage already logged for this entity counts: with 30 logged,
            // a hit of 50 deals 20 and a hit of 25 deals nothing.
            const float logged = WeaponFire::findDamageLog(this);
            if (logged > 0.0f) {
                amount -= logged;
                if (amount <= 0.0f)
                    return 0.0f;
            }
        }
        // Ordinary damage is logged even when this call did not consult the log, so a later call
        // that does will see it.
        WeaponFire::addDamageLog(this, amount);
        m_currentHealth -= amount;
        dealt = amount;
    }
    // Subsystems at zero health are not made dead here. The isDead test keeps further hits on a
    // dead entity from repeating the effects.
    if (m_currentHealth <= 0.0f && !isDead() && m_entType != EntType::SubSystem) {
        doDeathEffects(effectName);
        makeDead(reason, attackerPlayer, effectName);
    }
    // Health may lie below zero, but the view is told only the drop to zero: a hit of 50 on 30
    // health reports -30, while the call returns 50.
    onHealthChange((m_currentHealth > 0.0f ? m_currentHealth : 0.0f) - oldHealth);
    return dealt;
}

// Damage without a shot behind it counts as nobody's: attacker 0, no effect name and reason
// RD_None.
float Ent::takeDamage(float amount, WeaponFire* fire)
{
    if (fire == nullptr)
        return takeDamage(amount, nullptr, 0, RD_None, false);
    // Only shots of type 1 are reduced by the damage log.
    return takeDamage(amount, fire->getDeathType(), static_cast<uint32_t>(fire->m_playerIndex), RD_Damage,
                      fire->m_type == 1);
}

float Ent::takeDamage(float amount, Missile* missile)
{
    if (missile == nullptr)
        return takeDamage(amount, nullptr, 0, RD_None, false);
    return takeDamage(amount, nullptr, static_cast<uint32_t>(missile->getPlayerIndex()), RD_Damage, false);
}

// Credits the damage to the player who owns the other entity, or to 0 when it has no mesh or no
// owner.
float Ent::takeCollisionDamage(float amount, Ent* other)
{
    if (other == nullptr)
        return takeDamage(amount, nullptr, 0, RD_None, false);
    uint32_t attacker = 0;
    if (const EntWithMesh* mesh = other->getEntMeshPtr()) {
        if (const Player* owner = mesh->getPlayerOwner())
            attacker = static_cast<uint32_t>(owner->m_playerIndex);
    }
    const char* effectName = nullptr;
    if (const EntStatic* otherStatic = other->getStatic()) {
        // The other entity's collision damage family supplies the effect name; an unknown family
        // leaves it null.
        const Family* family =
            FamilyListMgr::instance()->getList(FamilyListMgr::CollisionDamage).GetFamily(otherStatic->CollisionDamageFamily);
        if (family != nullptr)
            effectName = family->name.c_str();
    }
    return takeDamage(amount, effectName, attacker, RD_Damage, false);
}

// Marks and queues, and deletes nothing. The flag is set before queuing and tested on entry, so an
// entity is put on the zombie list from here only once, however often this is called.
void Ent::makeDead(ReasonDied, uint32_t, const char*)
{
    if (isDead())
        return;
    m_deterministicFlags |= DF_Dead;
    if (universe != nullptr)
        universe->addToZombieList(this);
}

// Kills regardless of invincibility and, unlike takeDamage, includes subsystems. It does not
// report a health change, and returns false if the entity was dead already.
bool Ent::kill()
{
    if (isDead())
        return false;
    m_currentHealth = 0.0f;
    doDeathEffects(nullptr);
    makeDead(RD_None, 0, nullptr);
    return true;
}

void Ent::makeZombie()
{
    // The interpolation data is brought up to date while the entity is still in the simulation;
    // the next line takes it out.
    m_interpolData.update(isMoving() || isRotating(), 10.0f);
    RemoveFromSimulation();
    m_deterministicFlags |= DF_Zombie;
    m_entID.IDEntDied();
}

float Ent::getEntDieTime(const char* name) const { return m_static != nullptr ? m_static->getEntDieTime(name) : 0.0f; }

void Ent::doDeathEffects(const char* name) { SimHooks::effects().death(this, name); }

// The plain answer is the entity's own centre, with an upward normal.
void Ent::getTargetOnEnt(const vector3&, vector3& offset, vector3& normal, float, float) const
{
    offset = vector3::zero;
    normal = vector3(0.0f, 1.0f, 0.0f);
}

// Appends to out without clearing it, so the caller empties the list. The source itself may be
// among the results; applyFalloffRadiusDamage leaves it out on its own.
void Ent::findFalloffRadiusDamageTargets(Ent* source, Ent* ignored, float maxDist, bool skipSamePlayer,
                                         std::vector<Ent*>& out)
{
    if (universe == nullptr || source == nullptr)
        return;
    const Collision::Sphere sphere(source->getPosition(), maxDist);
    std::vector<void*> local;
    // Inside a nested blast the query gets a list of its own instead of the shared one.
    std::vector<void*>& found = gFalloffDepth > 1 ? local : gFalloffQuery;
    found.clear();
    universe->getCollisionSpan()->Query(sphere, 11, found);
    const EntWithMesh* sourceMesh = source->getEntMeshPtr();
    for (void* user : found) {
        Ent* ent = static_cast<Ent*>(user);
        if (ent == nullptr || ent == ignored)
            continue;
        // The broad phase holds boxes swept over the last step, larger than the entity, so each
        // hit is tested again against the turned box.
        if (!Collision::Intersect(ent->getOrientedBox(), sphere))
            continue;
        if (skipSamePlayer) {
            const EntWithMesh* mesh = ent->getEntMeshPtr();
            // Two meshes without an owner compare equal here and count as the same player. When
            // the source or target has no mesh, nobody is left out.
            if (mesh != nullptr && sourceMesh != nullptr && mesh->getPlayerOwner() == sourceMesh->getPlayerOwner())
                continue;
        }
        out.push_back(ent);
    }
}

// Deals full damage up to minDist and then less with the square of the remaining distance, down to
// nothing at maxDist. The push follows the same curve, divided by the target's mass factor.
void Ent::applyFalloffRadiusDamage(Ent* source, float minDist, float maxDist, float damage, float force,
                                   bool skipSamePlayer, bool creditOwner)
{
    // Returns before the depth is raised, so the counter stays balanced. A blast without damage
    // does not push either.
    if (damage <= 0.0f || source == nullptr)
        return;
    // A damage callback that starts another radius damage gets lists of its own.
    ++gFalloffDepth;
    std::vector<Ent*> local;
    // The targets are gathered in full before any is hit, so a callback's own blast cannot disturb
    // this loop.
    std::vector<Ent*>& targets = gFalloffDepth > 1 ? local : gFalloffTargets;
    targets.clear();
    findFalloffRadiusDamageTargets(source, nullptr, maxDist, skipSamePlayer, targets);
    const float span = maxDist - minDist;
    if (!targets.empty() && span <= 0.0f)
        dbWarningfAux(0, "Attempt to apply falloff damage with a minFalloffDist less than or equal to maxFalloffDist");
    uint32_t sourceOwner = 0;
    const EntWithMesh* sourceMesh = source->getEntMeshPtr();
    if (sourceMesh != nullptr && sourceMesh->getPlayerOwner() != nullptr)
        sourceOwner = static_cast<uint32_t>(sourceMesh->getPlayerOwner()->m_playerIndex);
    // Read once, so all targets are measured from the same point even if a damage callback moves
    // the source.
    const vector3 sourcePosition = source->getPosition();
    for (size_t i = 0; i < targets.size(); ++i) {
        Ent* target = targets[i];
        if (target == source)
            continue;
        vector3 direction = target->getPosition() - sourcePosition;
        const float d = direction.length();
        // A target exactly at the source has no direction to normalise, so it is pushed along z.
        if (d == 0.0f)
            direction = vector3(0.0f, 0.0f, 1.0f);
        else
            direction.normalize();
        float massFactor = 1.0f;
        // A tenth of the mass: a body of mass 50 has a factor of 5, and a force of 100 pushes it
        // by 20. Entities without a mesh count as 1.
        if (target->getEntMeshPtr() != nullptr) {
            const auto* rigidStatic = dynamic_cast<const EntRigidBodyStatic*>(target->getStatic());
            massFactor = (rigidStatic != nullptr ? rigidStatic->mass : 0.0f) * 0.1f;
        }
        float dealt;
        float push;
        if (d <= minDist) {
            dealt = damage;
            push = force / massFactor;
        } else if (span <= 0.0f || d > maxDist) {
            // Beyond the reach of the blast (its box touched the sphere, its centre did not):
            // the falloff formula would grow again past maxDist, or divide by nothing.
            continue;
        } else {
            // With a minDist of 10 and a maxDist of 30, a target at 20 has t = 0.5 and f = 0.25,
            // so 80 damage becomes 20.
            const float t = 1.0f - (d - minDist) / span;
            const float f = t * t;
            dealt = f * damage;
            push = f * force / massFactor;
        }
        // The uncredited call goes through the overload for a null shot, which names no attacker;
        // the cast picks that overload over the missile one.
        if (creditOwner && sourceMesh != nullptr)
            target->takeDamage(dealt, nullptr, sourceOwner, RD_Damage, false);
        else
            target->takeDamage(dealt, static_cast<WeaponFire*>(nullptr));
        if (force > 0.0f) {
            if (EntRigidBody* body = target->getEntRigidBodyPtr()) {
                // Ships are disabled for half a second as they are pushed.
                if (Ship* ship = target->getShipPtr())
                    ship->setDisabledTime(0.5f);
                body->invalidateOrientationCache();
                body->addForce(direction * push);
            }
        }
    }
    // Nothing between the increment and here returns; an early return added there would leave
    // later blasts on their local lists for good.
    --gFalloffDepth;
}

void Ent::doFalloffRadiusDamage(bool skipSamePlayer, bool creditOwner, float scale)
{
    if (m_static == nullptr)
        return;
    // scale multiplies the damage alone; the distances and the force stay those of the type.
    applyFalloffRadiusDamage(this, m_static->minFalloffDamageDist, m_static->maxFalloffDamageDist,
                             m_static->explosiveDamageOnDeath * scale, m_static->maxFalloffForce, skipSamePlayer,
                             creditOwner);
}

// Kind casts ----------------------------------------------------------------------------------

Ship* Ent::getShipPtr() { return m_entType == EntType::Ship ? static_cast<Ship*>(this) : nullptr; }

// The kind casts are not checked at run time: m_entType must name the object's real class, and a
// mismatch would hand out a pointer of the wrong type.
WeaponFire* Ent::getWeaponFirePtr()
{
    return m_entType == EntType::WeaponFire ? static_cast<WeaponFire*>(this) : nullptr;
}

Missile* Ent::getMissilePtr() { return m_entType == EntType::Missile ? static_cast<Missile*>(this) : nullptr; }

SubSystem* Ent::getSubSystemPtr()
{
    return m_entType == EntType::SubSystem ? static_cast<SubSystem*>(this) : nullptr;
}

// Geometry and proxies ------------------------------------------------------------------------

void Ent::UpdateBoundingVolumes()
{
    const vector3 position = getPosition();
    const matrix3 orientation = getCoordSys();
    const vector3 modelCentre = m_static != nullptr ? m_static->boundingSphere.Center : vector3::zero;
    // The model's centre is turned by the orientation before the position is added. Only the
    // centre is set here; the radius comes from the type data when the entity is made.
    boundingSphere.Center = position + modelCentre * orientation;
    // These types keep just the sphere; their boxes are left as they are.
    switch (m_entType) {
    case EntType::WeaponFire:
    case EntType::Volume:
    case EntType::Formation:
    case EntType::DefenseField:
    case EntType::Waypoint:
        return;
    default:
        break;
    }
    if (m_static == nullptr)
        return;
    if (m_static->model == nullptr) {
        // A type whose mesh is missing still takes hits, collides and is avoided where it is: the
        // cube around its bounding sphere, turned with it, stands for the model's box.
        const float r = boundingSphere.Radius;
        orientedBox.Center = boundingSphere.Center;
        orientedBox.Axes = orientation;
        orientedBox.Extents = vector3(r, r, r);
        orientedBox.ComputeAABB(box);
        return;
    }
    // Turning the model's box moves its centre and axes but not its extents. The upright box is
    // then taken around the turned one.
    const Collision::OBB local = m_static->model->GetLocalOBB();
    orientedBox.Center = position + local.Center * orientation;
    orientedBox.Axes = local.Axes * orientation;
    orientedBox.Extents = local.Extents;
    orientedBox.ComputeAABB(box);
}

void Ent::UpdateCollisionProxies()
{
    if (collisionProxy != nullptr) {
        // Stretches the box back over the last step, so something the entity passed through during
        // that step is still found. A box from 10 to 12 that moved by +3 becomes 7 to 12; moved by
        // -3 it becomes 10 to 15.
        Collision::AABB swept = box;
        const vector3 motion = getLastStepMotion();
        for (int axis = 0; axis < 3; ++axis) {
            if (motion[axis] < 0.0f)
                swept.Max[axis] -= motion[axis];
            else if (motion[axis] > 0.0f)
                swept.Min[axis] -= motion[axis];
        }
        collisionProxy->Update(swept);
    }
    if (avoidanceProxy != nullptr) {
        if (Ship* ship = getShipPtr()) {
            // The squadron's ID is the avoidance group. A ship without a squadron keeps the group
            // its proxy has.
            if (const Squadron* squadron = ship->getSquadron())
                avoidanceProxy->SetGroup(static_cast<int32_t>(squadron->m_id));
        }
        UpdateAvoidanceCapsule();
    }
}

// Seconds of motion the avoidance capsule covers.
float Ent::capsuleLookAheadTime() { return 2.0f; }

// Wraps the hull and the next two seconds of its motion in one capsule, and gives the avoidance
// proxy the box around it. Without a proxy the old capsule is kept.
void Ent::UpdateAvoidanceCapsule()
{
    if (avoidanceProxy == nullptr)
        return;
    Collision::OBB local;
    if (m_static != nullptr && m_static->model != nullptr)
        local = m_static->model->GetLocalOBB();
    const vector3& c = local.Center;
    const vector3& e = local.Extents;
    // The longest half-extent gives the axis; the other two its width.
    int axis = 0;
    if (e.y > e.x && e.y > e.z)
        axis = 1;
    else if (e.x < e.z && e.y < e.z)
        axis = 2;
    const float ea = e[axis];
    const float e1 = e[(axis + 1) % 3];
    const float e2 = e[(axis + 2) % 3];
    // Comes to 0.8 of the larger side half-extent.
    const float r = 2.0f * (e1 > e2 ? e1 : e2) * 0.4f;
    vector3 a = c;
    vector3 b = c;
    // The two points lie on the long axis, drawn in from the tips by r: a half-length of 10 and
    // sides of 4 and 3 give r = 3.2 and points 6.8 either side of the centre.
    a[axis] += ea - r;
    b[axis] -= ea - r;
    // Every ship, every tick: the orientation and the two velocities are read once for both ends.
    const matrix3 orientation = getCoordSys();
    const vector3 velocity = getVelocity();
    const vector3 spin = getAngularVelocity();
    const float k = capsuleLookAheadTime();
    const vector3 dA = k * (PointVelocity(orientation, velocity, spin, a) * orientation);
    const vector3 dB = k * (PointVelocity(orientation, velocity, spin, b) * orientation);
    vector3 from;
    vector3 to;
    float length;
    // Compares the travel of both ends with the hull's half-length. For a half-length of 10 the
    // limit is 200: two ends that travel 12 each give 288 and take the first branch, while 5 each
    // give 50 and take the second.
    if (2.0f * ea * ea <= dA.lengthSquared() + dB.lengthSquared()) {
        // Fast: the segment follows the motion of the hull's middle, and the half-length goes into
        // the radius to cover the ends.
        from = (a + b) * 0.5f;
        to = ((a + dA) + (b + dB)) * 0.5f;
        length = ea;
    } else {
        // Slow: the segment lies along the hull, each end moved by half its travel, and the longer
        // travel goes into the radius.
        from = a + dA * 0.5f;
        to = b + dB * 0.5f;
        const float la = dA.length();
        const float lb = dB.length();
        length = la > lb ? la : lb;
    }
    const vector3 position = getPosition();
    const vector3 worldFrom = position + from * orientation;
    const vector3 worldTo = position + to * orientation;
    // A segment is an origin and a direction, hence the difference and not the end point. With r =
    // 3.2, sides of 4 and 3 and a length of 10, the radius is 1.25 * (5.94 + 10), about 19.9.
    avoidanceCapsule = Collision::Capsule(Collision::Segment(worldFrom, worldTo - worldFrom),
                                          1.25f * (std::sqrt(r * r + e1 * e1 + e2 * e2) + length));
    Collision::AABB capsuleBox;
    avoidanceCapsule.ComputeAABB(capsuleBox);
    avoidanceProxy->Update(capsuleBox);
}

// Gives the entity its type's pixel colour at a random brightness between low and high. Without
// random streams the brightness is low.
void Ent::uniquePixelColour(float low, float high)
{
    float u = 0.0f;
    // The number is drawn before the colour is looked up, so types without one advance the stream
    // too.
    if (randomStreams != nullptr)
        u = randomUnit(randomStreams->m_diceyRender.hashRandom());
    const float b = low + u * (high - low);
    const float* pixel = m_static != nullptr ? m_static->pixelColour : nullptr;
    if (pixel == nullptr)
        return;
    const float r = pixel[0] * b;
    const float g = pixel[1] * b;
    const float bl = pixel[2] * b;
    // Channels are capped at 1, so 0.9 at brightness 1.2 gives 1 and not 1.08. The fourth value is
    // passed on without scaling.
    m_uniquePixelColour = vector4(r < 1.0f ? r : 1.0f, g < 1.0f ? g : 1.0f, bl < 1.0f ? bl : 1.0f, pixel[3]);
}
