// The research manager's saved state and its rebuilding after a load.
#include "Source/Engine/ResearchManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

using Items = std::list<ResearchData*>;

// The display list, the interface's paused flag and the change flag have no row, so a load does
// not bring them back from the saved data. A new member that the simulation depends on needs its
// own row here.
constexpr SaveData kSaveData[] = {
    SaveRow::Pointer<Player>("m_pPlayer", QV_SAVE_OFFSET(ResearchManager, m_pPlayer), 1, SDF_Determ),
    SaveRow::Pointers<Items>("m_RestrictedResearch", QV_SAVE_OFFSET(ResearchManager, m_RestrictedResearch), SDT_ListPtrs,
                             SDF_Determ),
    SaveRow::Pointers<Items>("m_DoneResearch", QV_SAVE_OFFSET(ResearchManager, m_DoneResearch), SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointers<Items>("m_ResearchQueue", QV_SAVE_OFFSET(ResearchManager, m_ResearchQueue), SDT_ListPtrs,
                             SDF_Determ),
    SaveRow::Pointers<Items>("m_PendingResearch", QV_SAVE_OFFSET(ResearchManager, m_PendingResearch), SDT_ListPtrs,
                             SDF_Determ),
    SaveRow::Pointers<Items>("m_LockedResearch", QV_SAVE_OFFSET(ResearchManager, m_LockedResearch), SDT_ListPtrs,
                             SDF_Determ),
    SaveRow::Pointers<Items>("m_MasterList", QV_SAVE_OFFSET(ResearchManager, m_MasterList), SDT_ListPtrs, SDF_Determ),
    SaveRow::Plain("m_paused", QV_SAVE_OFFSET(ResearchManager, m_paused), 1, 1, SDF_Determ),
};

}  // namespace

bool ResearchManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<kSaveData>(data, "ResearchManager", this, type);
}

bool ResearchManager::restore(SaveGameData* data) { return data->readChunks("ResearchManager", this, kSaveData); }

// Runs after the saved lists are back, since it copies the queue.
void ResearchManager::postRestore(SaveGameData*)
{
    // The interface then shows the queued items in queue order, and an order that was shown but
    // had not executed is dropped. Raising m_changed makes the interface's next poll redraw.
    m_displayList = m_ResearchQueue;
    m_changed = true;
}
