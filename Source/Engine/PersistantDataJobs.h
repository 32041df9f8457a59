// The build jobs a fleet file carries, read and waiting to be queued once the fleet has arrived
// (after its research), and the few calls where the two editions' build queues and sound differ.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/EntID.h"

class BuildJob;
class BuildQueue;
class Universe;

// One build job read from a fleet file and not yet committed: the ship whose build queue receives
// it, the resources already spent on it (units) and the ship type id of the job.
struct PersistantBuildData {
    EntID ship;
    float rusSpent = 0.0f;
    uint32_t typeId = 0;
};

namespace PersistantJobs {
// The jobs read and not yet committed, in reading order.
std::vector<PersistantBuildData>& Pending();
// What the queue can build is worked out again (research just granted may open items).
void Refresh(BuildQueue& queue);
// The queues refreshed before the pending jobs are queued: each edition's choice of queues.
void RefreshQueues(Universe* universe);
// One job of the type on the queue, as a script adds it; null when the queue refuses it.
BuildJob* Add(BuildQueue& queue, uint32_t typeId);
// The arriving fleet's ships say nothing.
void Silence();
}  // namespace PersistantJobs
