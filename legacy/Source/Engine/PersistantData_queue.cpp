// This edition's build queue, as an arriving fleet uses it: a queue refreshes what it can build
// itself, and an added job is the last of its list. Its speech has no switch to turn off. Before a
// fleet's jobs are queued every build queue of the player who receives the fleet works out again
// what it can build, not only the queues that receive jobs.
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/PersistantDataJobs.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {
// The player whose fleet's jobs are being committed; null outside CommitBuildJobs(player).
Player* gCommitting = nullptr;
}  // namespace

void PersistantJobs::Refresh(BuildQueue& queue) { queue.UpdateWhatJobsCanBeDone(); }

void PersistantJobs::RefreshQueues(Universe*)
{
    if (gCommitting == nullptr)
        return;
    // Awake or asleep (a builder in a hold has its queue too).
    for (const SquadronList* list : {&gCommitting->m_ownedSquadrons, &gCommitting->m_sleepingSquadrons}) {
        for (Squadron* squadron : *list) {
            if (squadron == nullptr)
                continue;
            for (Ship* ship : squadron->getShips())
                if (ship != nullptr && ship->getBuildQueue() != nullptr)
                    Refresh(*ship->getBuildQueue());
        }
    }
}

void PersistantData::CommitBuildJobs(Player* player)
{
    gCommitting = player;
    CommitBuildJobs(universe);
    gCommitting = nullptr;
}

BuildJob* PersistantJobs::Add(BuildQueue& queue, uint32_t typeId)
{
    if (!queue.addJobToBuildQueue(typeId, false, false, false) || queue.getJobs().empty())
        return nullptr;
    return queue.getJobs().back();
}

void PersistantJobs::Silence() {}
