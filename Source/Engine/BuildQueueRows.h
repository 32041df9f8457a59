// The saved rows of this edition's build jobs (with their pause flags) and build queues.
// No include guard: read once, inside the save file's namespace.
constexpr SaveData kQueuedJobRows[] = {
    SaveRow::Plain("m_costLeft", QV_SAVE_OFFSET(BuildJob, m_costLeft), 4, 1, SDF_Determ),
    SaveRow::Pointer<BuildJobType>("m_jobTypeOwner", QV_SAVE_OFFSET(BuildJob, m_jobTypeOwner), 1, SDF_Determ),
    SaveRow::Plain("m_id", QV_SAVE_OFFSET(BuildJob, m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_unitCapsReached", QV_SAVE_OFFSET(BuildJob, m_unitCapsReached), 1, 1, SDF_Determ),
    SaveRow::Plain("m_paused", QV_SAVE_OFFSET(BuildJob, m_paused), 1, 1, SDF_Determ),
    SaveRow::Plain("m_uipaused", QV_SAVE_OFFSET(BuildJob, m_uipaused), 1, 1, SDF_Determ),
};

constexpr SaveData kBuildQueueRows[] = {
    SaveRow::Custom("m_restrictedList", QV_SAVE_OFFSET(BuildQueue, m_restrictedList), &BuildQueueLists::SaveIds, &BuildQueueLists::LoadIds,
                    SDF_Determ),
    SaveRow::Pointers<std::vector<BuildJobType*>>("m_jobTypes", QV_SAVE_OFFSET(BuildQueue, m_jobTypes), SDT_VectorPtrs,
                                                  SDF_Determ),
    SaveRow::Pointers<std::list<BuildJob*>>("m_jobsMasterList", QV_SAVE_OFFSET(BuildQueue, m_jobsMasterList),
                                            SDT_ListPtrs, SDF_Determ),
    SaveRow::Pointer<Ship>("m_shipOwner", QV_SAVE_OFFSET(BuildQueue, m_shipOwner), 1, SDF_Determ),
    SaveRow::Plain("m_QueuePaused", QV_SAVE_OFFSET(BuildQueue, m_QueuePaused), 1, 2, SDF_Determ),
    // Every peer numbers jobs alike, so the counter is part of the shared state.
    SaveRow::Plain("m_totalJobs", QV_SAVE_OFFSET(BuildQueue, m_totalJobs), 4, 1, SDF_Determ),
    SaveRow::Plain("m_couldBuildSomethingInLastFrame", QV_SAVE_OFFSET(BuildQueue, m_couldBuildSomethingInLastFrame), 1,
                   2, SDF_None),
};
