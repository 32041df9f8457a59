// This edition's build queue and speech, as an arriving fleet uses them.
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/PersistantDataJobs.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Universe.h"
#include "Source/SoundManager/SoundManager.h"

void PersistantJobs::Refresh(BuildQueue& queue) { queue.ForceUpdateOfWhatJobsCanBeDone(); }

void PersistantJobs::RefreshQueues(Universe* universe)
{
    // What each receiving queue can do is refreshed first (the research just granted may open
    // items); queues of ships that receive nothing are left alone.
    for (const PersistantBuildData& job : PersistantJobs::Pending()) {
        Ship* ship = universe != nullptr ? dynamic_cast<Ship*>(job.ship.getEntPtr()) : nullptr;
        if (ship != nullptr && ship->getBuildQueue() != nullptr)
            PersistantJobs::Refresh(*ship->getBuildQueue());
    }
}

BuildJob* PersistantJobs::Add(BuildQueue& queue, uint32_t typeId)
{
    UIBuildJob* added = nullptr;
    if (!queue.addJobToBuildQueue(typeId, false, false, &added, true) || added == nullptr)
        return nullptr;
    return added->m_job;
}

void PersistantJobs::Silence()
{
    if (SoundManager* sound = SoundManager::i())
        sound->EnableSpeech(false);
}
