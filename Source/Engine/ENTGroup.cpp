/*
 * Keeps named groups of squadrons, each working through one list pointer that leads to the group's
 * own list or to a list someone else holds. The manager finds, makes and deletes groups by name in
 * its map and passes owner changes on to them. A player index of -1 marks a group with its own
 * list; saving, owner changes and the forgetting of a borrowed list branch on that mark, so index
 * and pointer must agree. Loading merges the saved groups into whatever the map already holds.
 */
#include "Source/Engine/ENTGroup.h"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"
#include "src/Shared/Cross/Debug/Debug.h"

struct ENTGroupSaveAccess {
    static const SaveData rows[4];
};

// The list pointer has no row, because an address means nothing in another run; restore points it
// at the own list again.
constexpr SaveData ENTGroupSaveAccess::rows[4] = {
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(ENTGroup, m_name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Embedded<SquadronList>("m_squadronsOwned", QV_SAVE_OFFSET(ENTGroup, m_squadronsOwned), 1, SDF_Determ, true),
    SaveRow::Plain("m_playerSaveIndex", QV_SAVE_OFFSET(ENTGroup, m_playerSaveIndex), 4, 1, SDF_Determ),
    SaveRow::Plain("m_removeSwitchOwnerSquadron", QV_SAVE_OFFSET(ENTGroup, m_removeSwitchOwnerSquadron), 1, 1,
                   SDF_Determ),
};

struct ENTGroupManagerSaveAccess {
    static const SaveData rows[2];
};

constexpr SaveData ENTGroupManagerSaveAccess::rows[2] = {
    SaveRow::Custom("m_ENTGroups", QV_SAVE_OFFSET(ENTGroupManager, m_ENTGroups), &ENTGroupManager::SaveGroups,
                    &ENTGroupManager::LoadGroups, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(ENTGroupManager, m_id), 4, 1, SDF_Determ),
};

// ---- ENTGroup ---------------------------------------------------------------------------------

ENTGroup::ENTGroup(const std::string& name) : SaveObject(true), m_name(name), m_pSquadrons(&m_squadronsOwned) {}

// The index doubles as the mark of a wrapping group: 0xFFFFFFFF would become -1 and the group
// would count as having its own list. The group keeps the address of the list, so the list must
// outlive it.
ENTGroup::ENTGroup(const std::string& name, SquadronList& list, uint32_t playerIndex)
    : SaveObject(false), m_name(name), m_pSquadrons(&list), m_playerSaveIndex(static_cast<int32_t>(playerIndex))
{
}

ENTGroup::ENTGroup(SaveGameData*) : SaveObject(true), m_pSquadrons(&m_squadronsOwned) {}

ENTGroup::~ENTGroup()
{
    // A wrapped list is its owner's; only the group's own list is emptied.
    m_squadronsOwned.clear();
}

Squadron* ENTGroup::FindSquadronByName(const char* name)
{
    if (universe == nullptr || name == nullptr)
        return nullptr;
    // A scan over all squadrons; where several share a name, the first in the map's order wins.
    for (const auto& entry : universe->getSquadronIDMap()) {
        if (entry.second != nullptr && strcasecmp(entry.second->m_name.c_str(), name) == 0)
            return entry.second;
    }
    return nullptr;
}

void ENTGroup::addSquadronToENTGroup(const char* name)
{
    Squadron* squadron = FindSquadronByName(name);
    if (squadron == nullptr) {
        // A null name also ends here, and is replaced because %s must not be given a null pointer.
        dbTracefAux("Warning: addSquadronToENTGroup could not find squadron (%s)", name != nullptr ? name : "");
        return;
    }
    addSquadronToENTGroup(squadron);
}

void ENTGroup::addSquadronToENTGroup(Squadron* squadron)
{
    if (squadron != nullptr)
        m_pSquadrons->push_back(squadron, true);
}

void ENTGroup::removeSquadronFromENTGroup(Squadron* squadron)
{
    if (squadron != nullptr)
        m_pSquadrons->remove(squadron, true);
}

void ENTGroup::removeSwitchOwnerSquadron(Squadron* squadron)
{
    // Wrapping groups are passed over, since their list belongs to its owner to update.
    if (m_playerSaveIndex == -1 && m_removeSwitchOwnerSquadron)
        removeSquadronFromENTGroup(squadron);
}

bool ENTGroup::findSquadron(Squadron* squadron) const { return m_pSquadrons->has(squadron); }

// Reads the own list, not the one the group works on, so a wrapping group yields no squadrons
// here.
Squadron* ENTGroup::getSquadronFromENTGroup(int32_t index) const { return m_squadronsOwned.getSquadronAtIndex(index); }

int32_t ENTGroup::getPlayerIndex() const
{
    // The answer comes from the squadrons, not from the stored index: a wrapping group made for
    // player 2 still gives -1 while its list is empty.
    for (const Squadron* squadron : *m_pSquadrons) {
        if (const Player* owner = squadron != nullptr ? squadron->getPlayerOwner() : nullptr)
            return owner->m_playerIndex;
    }
    return -1;
}

vector3 ENTGroup::getPosition() const
{
    vector3 mean;
    m_pSquadrons->getAveragePositionDtrm(mean);
    return mean;
}

void ENTGroup::getOrientation(matrix3& out) const
{
    // The size is tested first, so element 0 is not touched in an empty list.
    if (m_pSquadrons->size() == 1 && (*m_pSquadrons)[0] != nullptr)
        out = (*m_pSquadrons)[0]->getOrientationDtrm();
    else
        out = matrix3::ident;
}

void ENTGroup::push_back(const ENTGroup* other)
{
    if (other == nullptr || other == this)
        return;
    // Two different groups can work on the same list, which the test against this does not catch.
    // Walking a copy keeps the loop valid while the list grows.
    const std::vector<Squadron*> squadrons(other->getSquadrons().begin(), other->getSquadrons().end());
    for (Squadron* squadron : squadrons)
        m_pSquadrons->push_back(squadron, false);
}

void ENTGroup::push_back_no_find(const ENTGroup* other)
{
    if (other == nullptr)
        return;
    // Appending a group to itself is allowed here and doubles it: A, B becomes A, B, A, B. Without
    // the copy the loop would chase its own additions.
    const std::vector<Squadron*> squadrons(other->getSquadrons().begin(), other->getSquadrons().end());
    for (Squadron* squadron : squadrons)
        m_pSquadrons->push_back_no_find(squadron);
}

bool ENTGroup::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ENTGroupSaveAccess::rows>(data, "ENTGroup", this, type);
}

bool ENTGroup::restore(SaveGameData* data)
{
    const bool ok = data->readChunks("ENTGroup", this, ENTGroupSaveAccess::rows);
    // Only groups with their own lists are saved: whatever the stream says, this one works on its
    // own list.
    m_playerSaveIndex = -1;
    m_pSquadrons = &m_squadronsOwned;
    return ok;
}

// ---- ENTGroupManager --------------------------------------------------------------------------

ENTGroupManager::~ENTGroupManager() { clear(); }

void ENTGroupManager::clear()
{
    // The map's keys are its own strings, so deleting the groups leaves them intact until the map
    // is emptied.
    for (auto& entry : m_ENTGroups)
        delete entry.second;
    m_ENTGroups.clear();
}

ENTGroup* ENTGroupManager::getENTGroup(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The result is used without comparing keys, which relies on this hash map answering end() for
    // an absent name. An ordered map would give the next greater name instead.
    const auto it = m_ENTGroups.lower_bound(name);
    return it != m_ENTGroups.end() ? it->second : nullptr;
}

ENTGroup* ENTGroupManager::addENTGroup(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (ENTGroup* group = getENTGroup(name))
        return group;
    auto* group = new ENTGroup(name);
    m_ENTGroups.insert(std::make_pair(std::string(name), group));
    return group;
}

ENTGroup* ENTGroupManager::addENTGroup(const char* name, SquadronList& list, uint32_t playerIndex)
{
    if (name == nullptr)
        return nullptr;
    // An existing group is returned as it is, and the list and index passed in are ignored. To
    // wrap another list under the same name, the old group has to be taken out first.
    if (ENTGroup* group = getENTGroup(name))
        return group;
    auto* group = new ENTGroup(name, list, playerIndex);
    m_ENTGroups.insert(std::make_pair(std::string(name), group));
    return group;
}

const char* ENTGroupManager::getENTGroup(const Squadron* squadron) const
{
    for (const auto& entry : m_ENTGroups) {
        // The returned text is the map's key, so it lasts only as long as that entry.
        if (entry.second->getSquadrons().has(squadron))
            return entry.first.c_str();
    }
    return nullptr;
}

ENTGroup* ENTGroupManager::createRunTimeENTGroup()
{
    char name[32];
    std::snprintf(name, sizeof name, "rtent%u", m_id);
    // Counted up before the name is tested, so a taken name is used up: if "rtent0" exists, the
    // first call gives null and the next one tries "rtent1".
    ++m_id;
    if (getENTGroup(name) != nullptr)
        return nullptr;
    return addENTGroup(name);
}

void ENTGroupManager::removeSwitchOwnerSquadron(Squadron* squadron)
{
    for (auto& entry : m_ENTGroups)
        entry.second->removeSwitchOwnerSquadron(squadron);
}

void ENTGroupManager::forgetWrappedList(const SquadronList& list)
{
    for (auto it = m_ENTGroups.begin(); it != m_ENTGroups.end();) {
        // Lists are matched by address, not by content. The erase hands back the next entry, so
        // the iterator is advanced only in the other branch.
        if (it->second->isWrapping() && &it->second->getSquadrons() == &list) {
            delete it->second;
            it = m_ENTGroups.erase(it);
        } else {
            ++it;
        }
    }
}

bool ENTGroupManager::SaveGroups(void* member, SaveGameData* data, SaveType type)
{
    const auto& groups = *static_cast<const GroupMap*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    // The count must use the same test as the writing loop below, because the loader reads exactly
    // that many pairs. With five groups, two of them wrapping, it writes 3.
    for (const auto& entry : groups) {
        if (!entry.second->isWrapping())
            ++count;
    }
    s->Write(count);
    for (const auto& entry : groups) {
        if (entry.second->isWrapping())
            continue;
        s->Write(entry.first.c_str());
        if (!data->writeSaveObjPtr("ENTGroupManager:m_ENTGroups", entry.second))
            return false;
    }
    (void)type;
    return true;
}

bool ENTGroupManager::LoadGroups(void* member, SaveGameData* data)
{
    auto& groups = *static_cast<GroupMap*>(member);
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    // The map is not emptied first, so groups entered before the load under names the save lacks
    // remain. An overrun ends the loop early, whatever count a damaged save claims.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        std::string name;
        SaveObject* object = nullptr;
        if (!s->Read(&name) || !data->readSaveObjPtr("ENTGroupManager:m_ENTGroups", object))
            return false;
        auto* group = dynamic_cast<ENTGroup*>(object);
        // A null object fails the cast as well. Name and object have both been read by now, so
        // skipping the entry leaves the stream at the next pair.
        if (group == nullptr) {
            dbFatalfAux("ENTGroupManager: the saved group (%s) is not a group", name.c_str());
            continue;
        }
        // One group under two names would be deleted twice: a damaged save's second entry is dropped.
        bool entered = false;
        for (const auto& entry : groups)
            entered = entered || entry.second == group;
        if (entered) {
            dbFatalfAux("ENTGroupManager: the group (%s) is saved twice", name.c_str());
            continue;
        }
        // A group entered under that name before the load is not the saved game's: the saved one
        // takes its place.
        const auto it = groups.lower_bound(name);
        // The entry keeps its key and place in the map; only the group behind it changes. Pointers
        // to the former group held elsewhere are invalid from here on.
        if (it != groups.end()) {
            if (it->second != group) {
                delete it->second;
                it->second = group;
            }
            continue;
        }
        groups.insert(std::make_pair(name, group));
    }
    // A failed load keeps the groups entered so far in the map, which still owns them.
    return !s->overran();
}

bool ENTGroupManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<ENTGroupManagerSaveAccess::rows>(data, "ENTGroupManager", this, type);
}

bool ENTGroupManager::restore(SaveGameData* data)
{
    return data->readChunks("ENTGroupManager", this, ENTGroupManagerSaveAccess::rows);
}
