// The research manager's saved state (with the ships upgraded) and its rebuilding after a load.
#include "Source/Engine/ResearchManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// m_displayList has no row, as postRestore rebuilds it from m_ResearchQueue. Save and restore both
// use this table, so a row added here takes effect in both.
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

// Writes the manager's own members; the items in the lists go out as references, and their
// contents are written by ResearchData::save.
bool ResearchManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kManagerRows>(data, "ResearchManager", this, type);
}

// Leaves the interface's pause and the display list untouched; they are right only after
// postRestore.
bool ResearchManager::restore(SaveGameData* data) { return data->readChunks("ResearchManager", this, kManagerRows); }

void ResearchManager::postRestore()
{
    // Marks the research as changed, since every list may differ from what was there before the
    // load.
    m_changed = true;
    m_uiPaused = m_paused;
    // Copies the queue's pointers in order, so a queue of A, B gives a display list ending in A,
    // B. It appends and does not replace, so it counts on the display list being empty and on
    // running once per load, after the queue is restored.
    m_displayList.insert(m_displayList.end(), m_ResearchQueue.begin(), m_ResearchQueue.end());
}
