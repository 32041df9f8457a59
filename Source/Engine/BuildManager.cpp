/*
 * Keeps a player's build items in two lists and moves pointers between them as things are
 * restricted or released. Lookups walk a list from the front comparing thing identifiers, so among
 * duplicates the first answers. Adding and moving raise one changed flag, which the next check
 * hands out and clears.
 */
#include "Source/Engine/BuildManager.h"

#include <string>

#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// Gives the position rather than the item, because the moves between the lists need it for their
// erase.
std::list<BuildData*>::iterator FindThing(std::list<BuildData*>& items, uint32_t thingId)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if ((*it)->thingId() == thingId)
            return it;
    }
    return items.end();
}

BuildData* FirstOf(const std::list<BuildData*>& items, uint32_t thingId)
{
    for (BuildData* item : items) {
        if (item->thingId() == thingId)
            return item;
    }
    return nullptr;
}

// The changed flag has no row; postRestore raises it, so the first check after a load reports a
// change.
constexpr SaveData kSaveData[] = {
    SaveRow::Pointers<std::list<BuildData*>>("m_BuildData", QV_SAVE_OFFSET(BuildManager, m_BuildData), SDT_ListPtrs,
                                            SDF_Determ),
    SaveRow::Pointers<std::list<BuildData*>>("m_RestrictedData", QV_SAVE_OFFSET(BuildManager, m_RestrictedData),
                                            SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointer<Player>("m_pPlayer", QV_SAVE_OFFSET(BuildManager, m_pPlayer), 1, SDF_Determ),
};

}  // namespace

BuildManager::~BuildManager()
{
    for (BuildData* item : m_BuildData)
        delete item;
    for (BuildData* item : m_RestrictedData)
        delete item;
}

void BuildManager::AddBuildItem(BuildData* item)
{
    if (item == nullptr)
        return;
    // The same pointer must not be added twice: nothing checks for it here, and the destructor
    // deletes every entry.
    m_BuildData.push_back(item);
    m_changed = true;
}

bool BuildManager::canBuild(const BuildData* item) const
{
    return item != nullptr && FirstOf(m_BuildData, item->thingId()) != nullptr;
}

bool BuildManager::IsRestricted(uint32_t thingId) const { return FirstOf(m_RestrictedData, thingId) != nullptr; }

bool BuildManager::Restrict(uint32_t thingId)
{
    const auto it = FindThing(m_BuildData, thingId);
    if (it == m_BuildData.end())
        return false;
    // Copied before the erase, which invalidates the iterator. One call moves one item: if two
    // allowed items build thing 7, the second stays and canBuild still finds it.
    m_RestrictedData.push_back(*it);
    m_BuildData.erase(it);
    m_changed = true;
    return true;
}

bool BuildManager::Unrestrict(uint32_t thingId)
{
    const auto it = FindThing(m_RestrictedData, thingId);
    if (it == m_RestrictedData.end())
        return false;
    m_BuildData.push_back(*it);
    m_RestrictedData.erase(it);
    m_changed = true;
    return true;
}

BuildData* BuildManager::GetBuildData(uint32_t thingId) const { return FirstOf(m_BuildData, thingId); }

BuildData* BuildManager::GetRestrictedBuildData(uint32_t thingId) const { return FirstOf(m_RestrictedData, thingId); }

bool BuildManager::ChangedSinceLastCheck()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

bool BuildManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kSaveData>(data, "BuildManager", this, type);
}

bool BuildManager::restore(SaveGameData* data) { return data->readChunks("BuildManager", this, kSaveData); }
