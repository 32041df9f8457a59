// What groups dust clouds and nebulae alike in both editions: the cloud events, the squadrons a
// group holds inside, the dust-cloud groups and their manager, and the named-group table both
// managers keep.
#include "Source/Engine/Ent/DustCloud/DustCloud.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Collision/BVH/Proxy.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Debug/Debug.h"

// ---- The cloud events ----

namespace CloudEvents {

// Publishes cloud events, records which squadrons touched a group of clouds, and keeps those
// groups by name. Contacts refresh a one-second entry per squadron id, the group's update runs the
// entries down, and the queries read what is left. The manager is a single instance holding a
// NamedGroups table, which owns the groups, while groups and clouds refer to each other by plain
// pointers. For that reason a group has to release its clouds before it is deleted. Save and load
// functions come in pairs that must read and write the same sequence.
Ship* localAttacker(Ship* ship)
{
    const Selection& attackers = ship->getShipsAttacking();
    for (uint32_t i = 0; i < attackers.count(); ++i) {
        Ship* attacker = attackers[i] != nullptr ? attackers[i]->getShipPtr() : nullptr;
        if (attacker != nullptr && ownedByLocalPlayer(attacker))
            return attacker;
    }
    return nullptr;
}

void publish(Ship* ship, int32_t code)
{
    GameEventSys* events = GameEventSys::Instance();
    if (events == nullptr || ship == nullptr)
        return;
    events->PublishEvent(GameEvent_CloudEvent(ship->getPlayerOwner(), code, ship));
}

}  // namespace CloudEvents

// ---- The squadrons inside a group ----

constexpr SaveData NebulaGroupBase::s_rows[1] = {
    SaveRow::Custom("m_squadronsInside", QV_SAVE_OFFSET(NebulaGroupBase, m_squadronsInside), &NebulaGroupBase::SaveInside,
                    &NebulaGroupBase::LoadInside, SDF_Determ),
};

void NebulaGroupBase::addCollidingSquadron(Squadron* squadron)
{
    // Sets the time instead of adding to it, so repeated contact never stores more than one
    // second.
    if (squadron != nullptr)
        m_squadronsInside[squadron->m_id] = 1.0f;
}

bool NebulaGroupBase::update(float dt)
{
    for (auto it = m_squadronsInside.begin(); it != m_squadronsInside.end();) {
        it->second -= dt;
        // With steps of 0.25 an entry of 1.0 is erased by the fourth update after the last
        // contact. erase() hands back the next iterator, as the erased one may not be advanced.
        if (it->second <= 0.0f)
            it = m_squadronsInside.erase(it);
        else
            ++it;
    }
    // NamedGroups::update deletes a group that answers true, so false keeps the group even when
    // nobody is inside.
    return false;
}

void NebulaGroupBase::getSquadronsInside(ENTGroup& group, uint32_t playerIndex) const
{
    if (universe == nullptr)
        return;
    for (const auto& entry : m_squadronsInside) {
        // The record holds ids, not pointers, so a squadron that vanished within the last second
        // is simply not found and is passed over.
        Squadron* squadron = universe->findSquadron(entry.first);
        const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr;
        if (owner != nullptr && static_cast<uint32_t>(owner->m_playerIndex) == playerIndex)
            group.addSquadronToENTGroup(squadron);
    }
}

bool NebulaGroupBase::areAnySquadronsInside(const ENTGroup& group) const
{
    for (const Squadron* squadron : group.getSquadrons()) {
        // A sleeping squadron does not count here even while its entry is still running down.
        if (squadron != nullptr && !squadron->m_sleeping && m_squadronsInside.count(squadron->m_id) != 0)
            return true;
    }
    return false;
}

void NebulaGroupBase::removeSquadronsInside(SquadronList& list) const
{
    for (auto it = list.begin(); it != list.end();) {
        Squadron* squadron = *it;
        // The null test must come first, since the other tests dereference the squadron. Despite
        // the name, the flag is also true for null, launching and sleeping squadrons, so none of
        // these can pass as outside.
        const bool inside = squadron == nullptr || squadron->tryToGetCommand(COMMAND_Launch) != nullptr ||
                            squadron->m_sleeping || m_squadronsInside.count(squadron->m_id) != 0;
        if (inside)
            it = list.erase(it);
        else
            ++it;
    }
}

bool NebulaGroupBase::SaveInside(void* member, SaveGameData* data, SaveType)
{
    const auto& inside = *static_cast<const std::map<uint32_t, float>*>(member);
    SaveStream* s = data->getStream();
    // The layout is the count, then id and seconds for each entry; LoadInside reads exactly this
    // sequence, so both must change together.
    s->Write(static_cast<uint32_t>(inside.size()));
    for (const auto& entry : inside) {
        s->Write(entry.first);
        s->Write(entry.second);
    }
    return true;
}

bool NebulaGroupBase::LoadInside(void* member, SaveGameData* data)
{
    auto& inside = *static_cast<std::map<uint32_t, float>*>(member);
    SaveStream* s = data->getStream();
    // Emptied before reading, so entries from before the load do not mix with the saved ones, even
    // if the read then fails.
    inside.clear();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // The overrun test ends the loop early when the count promises more entries than the stream
    // holds.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        float seconds = 0.0f;
        if (!s->Read(id) || !s->Read(seconds))
            return false;
        inside[id] = seconds;
    }
    return !s->overran();
}

bool NebulaGroupBase::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<NebulaGroupBase::s_rows>(data, "NebulaGroupBase", this, type);
}

bool NebulaGroupBase::restore(SaveGameData* data) { return data->readChunks("NebulaGroupBase", this, s_rows); }

// A friend of DustCloudGroup, so that the table can take the offsets of its private fields.
struct DustCloudGroupSaveAccess {
    static const SaveData rows[4];
};

constexpr SaveData DustCloudGroupSaveAccess::rows[4] = {
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(DustCloudGroup, m_name), SDT_String, 1, 0, SDF_Determ),
    SaveRow::Embedded<Selection>("m_DustClouds", QV_SAVE_OFFSET(DustCloudGroup, m_DustClouds), 1, SDF_Determ),
    SaveRow::Plain("m_position", QV_SAVE_OFFSET(DustCloudGroup, m_position), 4, 3, SDF_Determ),
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(DustCloudGroup, m_radius), 4, 1, SDF_Determ),
};

// ---- Groups ----

bool DustCloudGroup::save(SaveGameData* data, SaveType type)
{
    // The group's own chunk goes first and the base's second, and restore asks for them in the
    // same order. If the first fails, the base is not attempted.
    return SaveTable::save<DustCloudGroupSaveAccess::rows>(data, "DustCloudGroup", this, type) &&
           NebulaGroupBase::save(data, type);
}

bool DustCloudGroup::restore(SaveGameData* data)
{
    return data->readChunks("DustCloudGroup", this, DustCloudGroupSaveAccess::rows) && NebulaGroupBase::restore(data);
}

// ---- Groups by name ----

template <class Group>
Group* NamedGroups<Group>::findOrCreate(const char* name)
{
    // A null name and an empty one give the same key, so clouds registered with either share one
    // group.
    const std::string key = name != nullptr ? name : "";
    auto it = m_groups.find(key);
    if (it == m_groups.end())
        it = m_groups.emplace(key, new Group(key)).first;
    return it->second;
}

template <class Group>
Group* NamedGroups<Group>::find(const char* name) const
{
    // Unlike findOrCreate, an unknown name gives null and adds nothing to the table.
    const auto it = m_groups.find(name != nullptr ? name : "");
    return it != m_groups.end() ? it->second : nullptr;
}

template <class Group>
void NamedGroups<Group>::update(float dt)
{
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (it->second->update(dt)) {
            // Clouds keep a plain pointer to their group, so they must drop it before the delete
            // or it would dangle.
            it->second->releaseMembers();
            delete it->second;
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
}

template <class Group>
void NamedGroups<Group>::clear()
{
    for (auto& entry : m_groups) {
        // The same order as in update: members first, then the group. The map is emptied last, as
        // its pointers are stale by then.
        entry.second->releaseMembers();
        delete entry.second;
    }
    m_groups.clear();
}

template <class Group>
bool NamedGroups<Group>::Save(void* member, SaveGameData* data, SaveType)
{
    const auto& groups = static_cast<const NamedGroups*>(member)->m_groups;
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(groups.size()));
    // The map iterates in name order, so the order of the entries does not depend on when the
    // groups were made.
    for (const auto& entry : groups) {
        s->Write(entry.first.c_str());
        if (!data->writeSaveObjPtr(Group::kKind, entry.second))
            return false;
    }
    return true;
}

template <class Group>
bool NamedGroups<Group>::Load(void* member, SaveGameData* data)
{
    auto* self = static_cast<NamedGroups*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // Cleared only once the count has been read: a failure there leaves the present groups alone,
    // while a later one leaves just those loaded so far. Clearing deletes the old groups.
    self->clear();
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        std::string name;
        SaveObject* object = nullptr;
        if (!s->Read(&name) || !data->readSaveObjPtr(Group::kKind, object))
            return false;
        // Null for a null pointer as well as for an object of another kind; neither gets an entry,
        // and reading goes on with the next name.
        auto* group = dynamic_cast<Group*>(object);
        if (group == nullptr) {
            dbFatalfAux("The saved %s group (%s) is not one", Group::kKind, name.c_str());
            continue;
        }
        // emplace does not overwrite, so when a name occurs twice the first group keeps the entry.
        if (!self->m_groups.emplace(name, group).second)
            dbFatalfAux("The %s group (%s) is saved twice", Group::kKind, name.c_str());
    }
    return !s->overran();
}

// The template's bodies are in this source file, so each kind of group used elsewhere needs its
// instantiation here. Such a kind must offer kKind, update, releaseMembers and a constructor
// taking the name.
template class NamedGroups<DustCloudGroup>;
template class NamedGroups<NebulaGroup>;

// Adds without testing for null or for a cloud already listed; findOrCreateGroup filters out null
// before calling.
void DustCloudGroup::addDustCloud(DustCloud* cloud) { m_DustClouds.push_back(cloud); }

void DustCloudGroup::releaseMembers()
{
    for (uint32_t i = 0; i < m_DustClouds.count(); ++i) {
        // The type is checked before the static_cast, so null entries and other objects are
        // skipped. Only the back pointer is cleared; the clouds live on and the selection keeps
        // its entries.
        if (Ent* cloud = m_DustClouds[i]; cloud != nullptr && cloud->getEntType() == EntType::DustCloud)
            static_cast<DustCloud*>(cloud)->forgetGroup();
    }
}

DustCloudGroupManager* DustCloudGroupManager::s_instance = nullptr;

DustCloudGroupManager* DustCloudGroupManager::instance()
{
    // Any call after shutdown makes a new, empty manager. Creation takes no lock, which relies on
    // the game-thread rule.
    if (s_instance == nullptr)
        s_instance = new DustCloudGroupManager();
    return s_instance;
}

// stand-in: none
bool DustCloudGroupManager::startup()
{
    StandIn::record("DustCloudGroupManager::startup");
    // A game starts with no group of an earlier one.
    delete s_instance;
    s_instance = new DustCloudGroupManager();
    return true;
}

// stand-in: none
bool DustCloudGroupManager::shutdown()
{
    StandIn::record("DustCloudGroupManager::shutdown");
    // Destroys the group table with the manager; its destructor calls clear(), which makes the
    // clouds forget their groups first.
    delete s_instance;
    // Needed because instance() tests this pointer and startup() deletes it; left as it was, it
    // would be used or deleted again.
    s_instance = nullptr;
    return true;
}

DustCloudGroup* DustCloudGroupManager::findOrCreateGroup(const char* name, DustCloud* cloud)
{
    // The group is made even when no cloud is given. The cloud's own pointer to the group is not
    // set here, so the caller has to keep the returned one.
    DustCloudGroup* group = m_DustCloudGroup.findOrCreate(name);
    if (cloud != nullptr)
        group->addDustCloud(cloud);
    return group;
}

// stand-in: none
void DustCloudGroupManager::update(float dt)
{
    StandIn::record("DustCloudGroupManager::update");
    // DustCloudGroup inherits the base's update, which answers false, so this pass runs down the
    // seconds and deletes no dust-cloud group.
    m_DustCloudGroup.update(dt);
}

// stand-in: none
bool DustCloudGroupManager::recomputeDustCloudGroups()
{
    StandIn::record("DustCloudGroupManager::recomputeDustCloudGroups");
    // The results are stored in the groups, so clouds moved after this call do not change them
    // until it runs again.
    for (const auto& entry : instance()->m_DustCloudGroup.map())
        entry.second->recomputePositionRadius();
    return true;
}

// stand-in: none
bool DustCloudGroupManager::saveStatics(SaveGameData* data, SaveType type)
{
    StandIn::record("DustCloudGroupManager::saveStatics");
    // Offset 0 because the object passed below is the NamedGroups table itself, not the manager;
    // Save and Load cast the member pointer straight to it.
    const SaveData rows[1] = {SaveRow::Custom("m_DustCloudGroup", 0, &NamedGroups<DustCloudGroup>::Save,
                                              &NamedGroups<DustCloudGroup>::Load, SDF_Determ)};
    return data->saveChunks("DustCloudGroupManager", &instance()->m_DustCloudGroup, rows, type);
}

// stand-in: none
bool DustCloudGroupManager::restoreStatics(SaveGameData* data)
{
    StandIn::record("DustCloudGroupManager::restoreStatics");
    // Must match the row in saveStatics in name and functions, or the saved groups would not be
    // read back.
    const SaveData rows[1] = {SaveRow::Custom("m_DustCloudGroup", 0, &NamedGroups<DustCloudGroup>::Save,
                                              &NamedGroups<DustCloudGroup>::Load, SDF_Determ)};
    return data->readChunks("DustCloudGroupManager", &instance()->m_DustCloudGroup, rows);
}
