/*
 * Turns a race's research file into a player's research items and keeps them sorted by whether
 * their prerequisites are met. LoadScripts pushes each table of the file,
 * ResearchData::CreateResearchData builds an item from it and hands it back through
 * AddResearchItem, which puts it in the master list and in the pending or locked list.
 * CheckLockedResearch and CheckPendingResearch later move items between those two as prerequisites
 * are met or lost. The lists share the same pointers, and only the master list owns them.
 * Starting, cancelling and reordering research change no list here: those calls are only recorded.
 */
#include "Source/Engine/ResearchManager.h"

#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// A linear search that returns the first match, or null when there is none; if two items had the
// same id, the later one would never be found. The signed m_researchId is compared as unsigned, so
// -1 matches 4294967295.
ResearchData* FirstOf(const std::list<ResearchData*>& items, uint32_t id)
{
    for (ResearchData* item : items) {
        if (static_cast<uint32_t>(item->m_researchId) == id)
            return item;
    }
    return nullptr;
}

// The lists are saved as object references, so an item that stands in both the master and the
// pending list is still one object after a load. The path, the interface's pause and m_changed
// have no rows.
constexpr SaveData kManagerRows[] = {
    SaveRow::Pointer<Player>("m_pPlayer", QV_SAVE_OFFSET(ResearchManager, m_pPlayer), 1, SDF_Determ),
    SaveRow::Pointers<std::list<ResearchData*>>("m_DoneResearch", QV_SAVE_OFFSET(ResearchManager, m_DoneResearch),
                                               SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<ResearchData*>>("m_ResearchQueue", QV_SAVE_OFFSET(ResearchManager, m_ResearchQueue),
                                               SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<ResearchData*>>("m_MasterList", QV_SAVE_OFFSET(ResearchManager, m_MasterList),
                                               SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<ResearchData*>>("m_PendingResearch", QV_SAVE_OFFSET(ResearchManager, m_PendingResearch),
                                               SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<ResearchData*>>("m_LockedResearch", QV_SAVE_OFFSET(ResearchManager, m_LockedResearch),
                                               SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<std::list<ResearchData*>>("m_RestrictedResearch",
                                               QV_SAVE_OFFSET(ResearchManager, m_RestrictedResearch), SDT_ListPtrs,
                                               SDF_Determ),
    SaveRow::Plain("m_paused", QV_SAVE_OFFSET(ResearchManager, m_paused), 1, 1, SDF_Determ),
    SaveRow::Plain("m_shipsUpgraded", QV_SAVE_OFFSET(ResearchManager, m_shipsUpgraded), 4, 1, SDF_Determ),
};

}  // namespace

// Only the master list is walked: the other lists hold the same pointers, and deleting through
// them too would free an item twice. An item put in another list but not in the master list would
// never be deleted.
ResearchManager::~ResearchManager()
{
    for (ResearchData* item : m_MasterList)
        delete item;
}

// Nothing is cleared first, so a second call adds its items to those already there.
bool ResearchManager::LoadScripts(const char* path)
{
    // Kept before the load is tried, so the report below and getLoadedPath name the file even when
    // it fails.
    m_path = path != nullptr ? path : "";
    LuaConfig config("");
    if (path == nullptr || !config.LoadFile(path)) {
        dbFatalfAux("Error: loading research file (%s)", m_path.c_str());
        return false;
    }
    // A file that runs but has no "research" table is not an error: the player simply gets no
    // items.
    if (config.GetType("research") != LuaConfig::LT_Table)
        return true;
    config.PushTable("research");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        // An entry that is not a table has no keys to read: it makes no item.
        if (entry.type != LuaConfig::LT_Table) {
            dbTracefAux("Entry %s of the research file (%s) is not a table, skipped", entry.name.c_str(), m_path.c_str());
            // Skips before the push below, so every PushTable is still matched by one PopTable.
            continue;
        }
        // CreateResearchData reads its keys from the table on top, and NextEntry needs the
        // "research" table there again, hence the push and pop around each entry.
        config.PushTable(entry.name.c_str());
        // The result can be dropped because CreateResearchData has already filed the item with the
        // player.
        ResearchData::CreateResearchData(config, m_pPlayer);
        config.PopTable();
    }
    config.PopTable();
    return true;
}

// The prerequisites must be set before this call, since they choose the list. An item filed as
// locked stays there until CheckLockedResearch runs, even if what it needs is met sooner.
void ResearchManager::AddResearchItem(ResearchData* item)
{
    if (item == nullptr)
        return;
    m_MasterList.push_back(item);
    if (item->allDependenciesMet(nullptr))
        m_PendingResearch.push_back(item);
    else
        m_LockedResearch.push_back(item);
    m_changed = true;
}

ResearchData* ResearchManager::GetResearchData(uint32_t id) const { return FirstOf(m_MasterList, id); }

// Looks in the done list only, so an id that is unknown and one that is not yet researched both
// give false.
bool ResearchManager::ResearchItemIsDone(uint32_t id) const { return FirstOf(m_DoneResearch, id) != nullptr; }

// stand-in: qv_players_prevel
void ResearchManager::update(float) { StandIn::record("ResearchManager::update"); }

// stand-in: qv_players_prevel
void ResearchManager::CancelAllResearch() { StandIn::record("ResearchManager::CancelAllResearch"); }

// stand-in: none
void ResearchManager::CheckResearchTree()
{
    StandIn::record("ResearchManager::CheckResearchTree");
    // Items unlocked by the first pass are tested again by the second, so whatever ends up pending
    // has passed the test. Queued, done and restricted items are touched by neither.
    CheckLockedResearch();
    CheckPendingResearch();
}

void ResearchManager::CheckLockedResearch()
{
    for (auto it = m_LockedResearch.begin(); it != m_LockedResearch.end();) {
        if ((*it)->allDependenciesMet(nullptr)) {
            // The pointer is copied to the other list before erase destroys the node it is read
            // from; erase then gives the next node, so the loop must not advance as well.
            m_PendingResearch.push_back(*it);
            it = m_LockedResearch.erase(it);
            m_changed = true;
        } else {
            ++it;
        }
    }
}

// The reverse of CheckLockedResearch: an item that lost a prerequisite goes to the end of the
// locked list, so the order within a list is the order of arrival and not that of the file.
void ResearchManager::CheckPendingResearch()
{
    for (auto it = m_PendingResearch.begin(); it != m_PendingResearch.end();) {
        if (!(*it)->allDependenciesMet(nullptr)) {
            m_LockedResearch.push_back(*it);
            it = m_PendingResearch.erase(it);
            m_changed = true;
        } else {
            ++it;
        }
    }
}

bool ResearchManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kManagerRows>(data, "ResearchManager", this, type);
}

bool ResearchManager::restore(SaveGameData* data) { return data->readChunks("ResearchManager", this, kManagerRows); }

void ResearchManager::postRestore()
{
    m_changed = true;
    // The interface's pause is not saved, so it starts again from the saved flag; otherwise the
    // two could disagree after loading a paused game.
    m_uiPaused = m_paused;
}

// stand-in: qv_players_prevel
void ResearchManager::StartResearch(uint32_t item, float, bool preview)
{
    StandIn::record(preview ? "ResearchManager::StartResearch preview" : "ResearchManager::StartResearch", item);
}

// stand-in: qv_players_prevel
void ResearchManager::CancelResearch(uint32_t item, bool preview)
{
    StandIn::record(preview ? "ResearchManager::CancelResearch preview" : "ResearchManager::CancelResearch", item);
}

// stand-in: qv_players_prevel
void ResearchManager::MoveResearchToTop(uint32_t item, bool preview)
{
    StandIn::record(preview ? "ResearchManager::MoveResearchToTop preview" : "ResearchManager::MoveResearchToTop", item);
}
