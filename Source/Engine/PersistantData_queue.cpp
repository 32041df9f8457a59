// This edition's build queue and speech, as an arriving fleet uses them.
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/PersistantDataJobs.h"
#include "Source/SoundManager/SoundManager.h"

void PersistantJobs::Refresh(BuildQueue& queue) { queue.ForceUpdateOfWhatJobsCanBeDone(); }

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
