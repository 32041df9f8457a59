// This edition's build queue, as an arriving fleet uses it: a queue refreshes what it can build
// itself, and an added job is the last of its list. Its speech has no switch to turn off.
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/PersistantDataJobs.h"

void PersistantJobs::Refresh(BuildQueue& queue) { queue.UpdateWhatJobsCanBeDone(); }

BuildJob* PersistantJobs::Add(BuildQueue& queue, uint32_t typeId)
{
    if (!queue.addJobToBuildQueue(typeId, false, false, false) || queue.getJobs().empty())
        return nullptr;
    return queue.getJobs().back();
}

void PersistantJobs::Silence() {}
