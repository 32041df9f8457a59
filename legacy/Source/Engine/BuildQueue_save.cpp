// The legacy build queue's saved record: its jobs' rows (no pause flags) and its own under
// "BuildJob" and "BuildQueue"; after a load the interface's pause flags and entries are made again
// from the saved ones.
#include "Source/Engine/BuildQueue.h"

#include "Source/Engine/BuildQueueLists.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {

// In the plain rows the numbers after the offset are the element size in bytes and the element
// count, so a field that changes type needs its row changed with it.
constexpr SaveData kJobRows[] = {
    SaveRow::Plain("m_costLeft", QV_SAVE_OFFSET(BuildJob, m_costLeft), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildJobType>("m_jobTypeOwner", QV_SAVE_OFFSET(BuildJob, m_jobTypeOwner), 1, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(BuildJob, m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_unitCapsReached", QV_SAVE_OFFSET(BuildJob, m_unitCapsReached), 1, 1, SDF_Determ),
};

// m_QueuePaused and m_couldBuildSomethingInLastFrame are saved as two one-byte flags, one per
// kind. The interface's lists and flags have no rows, which is why postRestore has to rebuild
// them.
constexpr SaveData kQueueRows[] = {
    SaveRow::Pointer<Ship>("m_shipOwner", QV_SAVE_OFFSET(BuildQueue, m_shipOwner), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<BuildJobType*>>("m_jobTypes", QV_SAVE_OFFSET(BuildQueue, m_jobTypes), SDT_VectorPtrs,
                                                  SDF_Determ),
    SaveRow::Pointers<std::list<BuildJob*>>("m_jobsMasterList", QV_SAVE_OFFSET(BuildQueue, m_jobsMasterList),
                                            SDT_ListPtrs, SDF_Determ),
    SaveRow::Plain("m_QueuePaused", QV_SAVE_OFFSET(BuildQueue, m_QueuePaused), 1, 2, SDF_Determ),
    SaveRow::Plain("m_totalJobs", QV_SAVE_OFFSET(BuildQueue, m_totalJobs), 4, 1, SDF_Determ),
    SaveRow::Custom("m_restrictedList", QV_SAVE_OFFSET(BuildQueue, m_restrictedList), &BuildQueueLists::SaveIds, &BuildQueueLists::LoadIds,
                    SDF_Determ),
    SaveRow::Plain("m_couldBuildSomethingInLastFrame", QV_SAVE_OFFSET(BuildQueue, m_couldBuildSomethingInLastFrame), 1,
                   2, SDF_Determ),
};

// The registry's factory for a class: it makes the object through its SaveGameData constructor.
template <class T>
SaveObject* Restored(SaveGameData* data)
{
    return new T(data);
}

// The constant exists only so that static initialization runs the registrations without a caller.
// BuildJobType is registered here along with BuildJob because the queue's and the jobs' rows point
// to both.
const bool kJobClassesRegistered = [] {
    SaveGameObjectRegistry::registerClass("BuildJob", &Restored<BuildJob>);
    SaveGameObjectRegistry::registerClass("BuildJobType", &Restored<BuildJobType>);
    return true;
}();

}  // namespace

// Save and restore share one chunk name and one row table, so a change to either reaches both
// directions.
bool BuildJob::save(SaveGameData* data, SaveType type) { return SaveTable::save<kJobRows>(data, "BuildJob", this, type); }

bool BuildJob::restore(SaveGameData* data) { return data->readChunks("BuildJob", this, kJobRows); }

// Jobs and job types are written here as pointer rows; a job's own fields are in kJobRows.
bool BuildQueue::save(SaveGameData* data, SaveType type) { return SaveTable::save<kQueueRows>(data, "BuildQueue", this, type); }

bool BuildQueue::restore(SaveGameData* data) { return data->readChunks("BuildQueue", this, kQueueRows); }

// Needs m_jobsMasterList and m_QueuePaused already restored, since everything here is derived from
// them.
void BuildQueue::postRestore()
{
    m_uiQueuePaused[0] = m_QueuePaused[0];
    m_uiQueuePaused[1] = m_QueuePaused[1];
    for (UIBuildJob* ui : m_uiJobs)
        delete ui;
    // Cleared after the deletes so that no freed entry stays in the list before the new ones are
    // added.
    m_uiJobs.clear();
    for (BuildJob* job : m_jobsMasterList)
        m_uiJobs.push_back(new UIBuildJob(job));
    m_jobTypesChanged = true;
}
