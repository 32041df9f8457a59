/*
 * Keeps a player's build items in two lists, allowed and restricted, and finds them by type id
 * with a linear search that takes the first match. Loading passes the tables of the build file one
 * by one to the item factory. Restricting and unrestricting move an item's pointer between the
 * lists without copying or deleting the item. Changes set one flag, which the next check reads and
 * clears.
 */
#include "Source/Engine/BuildManager.h"

#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::list<BuildData*>::iterator FindType(std::list<BuildData*>& items, uint32_t typeId)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if ((*it)->m_typeid == typeId)
            return it;
    }
    return items.end();
}

BuildData* FirstOf(const std::list<BuildData*>& items, uint32_t typeId)
{
    for (BuildData* item : items) {
        if (item->m_typeid == typeId)
            return item;
    }
    return nullptr;
}

constexpr SaveData kManagerRows[] = {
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

bool BuildManager::LoadScripts(const char* path)
{
    // Stored before the load is tried so that the failure report can name it; a null path becomes
    // empty text, as a std::string cannot be assigned from null.
    m_path = path != nullptr ? path : "";
    LuaConfig config("");
    if (path == nullptr || !config.LoadFile(path)) {
        dbFatalfAux("Error: loading build file (%s)", m_path.c_str());
        return false;
    }
    // A file that loads but has no table "build" still counts as a success, with no items made.
    if (config.GetType("build") != LuaConfig::LT_Table)
        return true;
    config.PushTable("build");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        // An entry that is not a table has no keys to read: it makes no item.
        if (entry.type != LuaConfig::LT_Table) {
            dbTracefAux("Entry %s of the build file (%s) is not a table, skipped", entry.name.c_str(), m_path.c_str());
            continue;
        }
        // The matching PopTable must come before the next NextEntry, so that "build" is the
        // current table again.
        config.PushTable(entry.name.c_str());
        BuildData::CreateBuildData(config, m_pPlayer);
        config.PopTable();
    }
    config.PopTable();
    return true;
}

void BuildManager::AddBuildItem(BuildData* item)
{
    if (item == nullptr)
        return;
    m_BuildData.push_back(item);
    m_changed = true;
}

bool BuildManager::canBuild(const BuildData* item) const
{
    // Compared by type id and not by pointer: a restricted item still passes while another allowed
    // item shares its id.
    return item != nullptr && FirstOf(m_BuildData, item->m_typeid) != nullptr;
}

bool BuildManager::IsRestricted(uint32_t typeId) const { return FirstOf(m_RestrictedData, typeId) != nullptr; }

bool BuildManager::Restrict(uint32_t typeId)
{
    const auto it = FindType(m_BuildData, typeId);
    if (it == m_BuildData.end())
        return false;
    // The pointer is copied before its node is erased; push_back on a std::list leaves the
    // iterator valid. With two allowed items of one id, only the first moves.
    m_RestrictedData.push_back(*it);
    m_BuildData.erase(it);
    m_changed = true;
    return true;
}

bool BuildManager::Unrestrict(uint32_t typeId)
{
    const auto it = FindType(m_RestrictedData, typeId);
    if (it == m_RestrictedData.end())
        return false;
    m_BuildData.push_back(*it);
    m_RestrictedData.erase(it);
    m_changed = true;
    return true;
}

BuildData* BuildManager::GetBuildData(uint32_t typeId) const { return FirstOf(m_BuildData, typeId); }

bool BuildManager::ChangedSinceLastCheck()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

bool BuildManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kManagerRows>(data, "BuildManager", this, type);
}

bool BuildManager::restore(SaveGameData* data) { return data->readChunks("BuildManager", this, kManagerRows); }
