// What the nebulae of both editions share: a ship touching a nebula, the groups (their inside
// timers, fade and multipliers, saving) and their manager. Which ships of a squadron inside take
// the multipliers and abilities is each edition's NebulaGroup_modifiers.cpp.
#include "Source/Engine/Ent/Nebula/Nebula.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/Ent/Nebula/NebulaSquadronModifiers.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// One pair for the whole process: SetAmbientOverride writes both values and ambientOverride reads
// both. The colour stays stored when the override is switched off.
bool s_nebulaAmbientOverride = false;
vector4 s_nebulaAmbientColour(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

struct NebulaGroupSaveAccess {
    static const SaveData rows[5];
};

// Both save and restore go through this one table, so a field added here is written and read back
// alike.
constexpr SaveData NebulaGroupSaveAccess::rows[5] = {
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(NebulaGroup, m_name), SDT_String, 1, 0, SDF_Determ),
    SaveRow::Embedded<Selection>("m_nebulas", QV_SAVE_OFFSET(NebulaGroup, m_nebulas), 1, SDF_Determ),
    SaveRow::Plain("m_fading", QV_SAVE_OFFSET(NebulaGroup, m_fading), 1, 1, SDF_Determ),
    SaveRow::Plain("m_currentTime", QV_SAVE_OFFSET(NebulaGroup, m_currentTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_deathTime", QV_SAVE_OFFSET(NebulaGroup, m_deathTime), 4, 1, SDF_Determ),
};


// stand-in: none
void Nebula::SetAmbientOverride(bool on, const vector4& colour)
{
    StandIn::record("Nebula::SetAmbientOverride", on ? 1 : 0);
    s_nebulaAmbientOverride = on;
    s_nebulaAmbientColour = colour;
}

bool Nebula::ambientOverride(vector4* colour)
{
    // The colour is filled in even while the override is off, so callers must go by the returned
    // flag. Null is fine for a caller that wants the flag alone.
    if (colour != nullptr)
        *colour = s_nebulaAmbientColour;
    return s_nebulaAmbientOverride;
}

// ---- Ships inside ----

// stand-in: none
void Nebula::doCollision(Ent* other)
{
    StandIn::record("Nebula::doCollision", other != nullptr ? other->getID() : 0);
    Ship* ship = other != nullptr ? other->getShipPtr() : nullptr;
    if (ship == nullptr)
        return;
    // The test is for exactly zero: a multiplier of 1.0 or 0.5 still marks the ship as in
    // radiation and publishes event 1.
    if (damageMultiplier() != 0.0f) {
        ship->setInRadiation();
        CloudEvents::publish(ship, 1);
    }
    // Must come before setSensorsHidden below: the flag still tells here whether the ship was
    // hidden already, which keeps event 5 from being repeated on further contacts while it stays
    // hidden.
    if (!CloudEvents::ownedByLocalPlayer(ship) && !ship->isSensorsHidden()) {
        if (Ship* attacker = CloudEvents::localAttacker(ship))
            CloudEvents::publish(attacker, 5);
    }
    ship->setSensorsHidden();
    // The squadron is reported rather than the ship, so the group's effects are worked out per
    // squadron however many of its ships touch the cloud.
    if (m_nebulaGroup != nullptr)
        m_nebulaGroup->addCollidingSquadron(ship->getSquadron());
}

// ---- Groups ----

Nebula* NebulaGroup::first() const
{
    // Slot 0 alone is looked at. If it is null or holds another kind of ent, the group has no lead
    // even when later slots hold nebulas.
    if (m_nebulas.count() == 0 || m_nebulas[0] == nullptr || m_nebulas[0]->getEntType() != EntType::Nebula)
        return nullptr;
    return static_cast<Nebula*>(m_nebulas[0]);
}
// True means the group holds no nebula any more. The count is read last, so a group emptied by
// this tick's damage or fading says so at once.
bool NebulaGroup::update(float dt)
{
    NebulaGroupBase::update(dt);
    updateDamaging(dt);
    updateFading(dt);
    return m_nebulas.count() == 0;
}

// Sets the state only; the fading itself runs from update() through updateFading(). A second call
// replaces the earlier time.
void NebulaGroup::fadeNebula(float seconds)
{
    m_fading = true;
    m_deathTime = seconds;
}

// The lead nebula stands for the whole group, so a squadron touching three of its clouds gets the
// effects applied once per call. Squadrons are kept by id and looked up afresh, which skips one
// that no longer exists.
void NebulaGroup::applyMultipliersAndAbilities()
{
    Nebula* lead = first();
    if (lead == nullptr || universe == nullptr)
        return;
    for (const auto& entry : m_squadronsInside) {
        if (Squadron* squadron = universe->findSquadron(entry.first))
            nebulaModifiersReachSquadron(*lead, *squadron);
    }
}

// Distances are squared and run to the nebulas' positions, not their edges: clouds 3 and 4 units
// away compare as 9 and 16, and 9 is handed back. On a tie the earlier slot wins. With no nebula
// the answer is null and the distance FLT_MAX.
Nebula* NebulaGroup::findNearest(const vector3& point, float* outSquaredDistance) const
{
    Nebula* nearest = nullptr;
    float best = FLT_MAX;
    for (uint32_t i = 0; i < m_nebulas.count(); ++i) {
        Ent* ent = m_nebulas[i];
        if (ent == nullptr || ent->getEntType() != EntType::Nebula)
            continue;
        const float d = (ent->getPosition() - point).lengthSquared();
        if (d < best) {
            best = d;
            nearest = static_cast<Nebula*>(ent);
        }
    }
    if (outSquaredDistance != nullptr)
        *outSquaredDistance = best;
    return nearest;
}

// The group's own chunk goes first and the base's after it; restore() reads in the same order. A
// failure in the first skips the second.
bool NebulaGroup::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<NebulaGroupSaveAccess::rows>(data, "NebulaGroup", this, type) && NebulaGroupBase::save(data, type);
}

bool NebulaGroup::restore(SaveGameData* data)
{
    return data->readChunks("NebulaGroup", this, NebulaGroupSaveAccess::rows) && NebulaGroupBase::restore(data);
}

// Appends, so the first nebula added takes slot 0, the one first() answers.
void NebulaGroup::addNebula(Nebula* nebula) { m_nebulas.push_back(nebula); }

// doCollision follows a nebula's m_nebulaGroup whenever it is not null, so the members have to
// drop their pointer before the group goes away.
void NebulaGroup::releaseMembers()
{
    for (uint32_t i = 0; i < m_nebulas.count(); ++i) {
        if (m_nebulas[i] != nullptr && m_nebulas[i]->getEntType() == EntType::Nebula)
            static_cast<Nebula*>(m_nebulas[i])->forgetGroup(this);
    }
}

// Made on demand by instance(), replaced by startup() and deleted by shutdown(); a pointer kept
// across either of the last two dangles.
NebulaGroupManager* NebulaGroupManager::s_instance = nullptr;

// Called after shutdown(), this makes a new, empty manager rather than answering null.
NebulaGroupManager* NebulaGroupManager::instance()
{
    if (s_instance == nullptr)
        s_instance = new NebulaGroupManager();
    return s_instance;
}

// stand-in: none
bool NebulaGroupManager::startup()
{
    StandIn::record("NebulaGroupManager::startup");
    // A game starts with no group of an earlier one.
    delete s_instance;
    s_instance = new NebulaGroupManager();
    return true;
}

// stand-in: none
bool NebulaGroupManager::shutdown()
{
    StandIn::record("NebulaGroupManager::shutdown");
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// Nebulas given the same name end up in the same group. A null nebula just fetches or makes the
// group.
NebulaGroup* NebulaGroupManager::findOrCreateGroup(const char* name, Nebula* nebula)
{
    NebulaGroup* group = m_nebulaGroup.findOrCreate(name);
    if (nebula != nullptr)
        group->addNebula(nebula);
    return group;
}

// stand-in: none
void NebulaGroupManager::update(float dt)
{
    StandIn::record("NebulaGroupManager::update");
    m_nebulaGroup.update(dt);
}

// stand-in: none
void NebulaGroupManager::applyMultipliersAndAbilities()
{
    StandIn::record("NebulaGroupManager::applyMultipliersAndAbilities");
    for (const auto& entry : m_nebulaGroup.map())
        entry.second->applyMultipliersAndAbilities();
}

// Compares each group's own nearest and keeps the smallest. The distance is written in any case,
// FLT_MAX going with a null answer, so test the pointer first.
Nebula* NebulaGroupManager::findNearest(const vector3& point, float& outSquaredDistance) const
{
    Nebula* nearest = nullptr;
    outSquaredDistance = FLT_MAX;
    for (const auto& entry : m_nebulaGroup.map()) {
        float d = FLT_MAX;
        Nebula* candidate = entry.second->findNearest(point, &d);
        if (candidate != nullptr && d < outSquaredDistance) {
            outSquaredDistance = d;
            nearest = candidate;
        }
    }
    return nearest;
}

// stand-in: none
bool NebulaGroupManager::saveStatics(SaveGameData* data, SaveType type)
{
    StandIn::record("NebulaGroupManager::saveStatics");
    // The offset is 0 because the object handed to saveChunks is the m_nebulaGroup member itself,
    // not the manager. restoreStatics must keep the same row and base.
    const SaveData rows[1] = {SaveRow::Custom("m_nebulaGroup", 0, &NamedGroups<NebulaGroup>::Save,
                                              &NamedGroups<NebulaGroup>::Load, SDF_Determ)};
    return data->saveChunks("NebulaGroupManager", &instance()->m_nebulaGroup, rows, type);
}

// stand-in: none
bool NebulaGroupManager::restoreStatics(SaveGameData* data)
{
    StandIn::record("NebulaGroupManager::restoreStatics");
    const SaveData rows[1] = {SaveRow::Custom("m_nebulaGroup", 0, &NamedGroups<NebulaGroup>::Save,
                                              &NamedGroups<NebulaGroup>::Load, SDF_Determ)};
    // instance() makes the manager when there is none yet, so loading has somewhere to put the
    // groups.
    return data->readChunks("NebulaGroupManager", &instance()->m_nebulaGroup, rows);
}
