// What both editions' fleets do alike once read: the build jobs waiting for the fleet's arrival,
// queued after its research, and a squadron brought in by hyperspace.
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/PersistantData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"

namespace {
// Fixed-point resource units: 1024 to the unit.
constexpr double kJobFixedOne = 1024.0;
}  // namespace

std::vector<PersistantBuildData>& PersistantJobs::Pending()
{
    static std::vector<PersistantBuildData> jobs;
    return jobs;
}

void PersistantData::CommitBuildJobs(Universe* universe)
{
    // What the queues can do is refreshed first (the research just granted may open items).
    PersistantJobs::RefreshQueues(universe);
    for (const PersistantBuildData& job : PersistantJobs::Pending()) {
        Ship* ship = universe != nullptr ? dynamic_cast<Ship*>(job.ship.getEntPtr()) : nullptr;
        BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        BuildJob* added = queue != nullptr ? PersistantJobs::Add(*queue, job.typeId) : nullptr;
        if (added == nullptr)
            continue;
        added->m_costLeft -= QV2_Fixed<10>::FromRaw(static_cast<int32_t>(job.rusSpent * kJobFixedOne));
    }
    PersistantJobs::Pending().clear();
}

const std::vector<PersistantBuildData>& PersistantData::PendingBuildJobs() { return PersistantJobs::Pending(); }

void PersistantData::makeSquadHyperspaceIn(const vector3& position, Squadron* squadron, unsigned long playerIndex)
{
    squadron->orderDespawnCommand(static_cast<int32_t>(playerIndex), Command::CO_Internal);
    if (auto* despawn = dynamic_cast<DeSpawnCommand*>(squadron->tryToGetCommand(COMMAND_Despawn))) {
        // It comes out facing the way it was placed.
        if (const Ship* lead = squadron->getLeadShip())
            despawn->setOrientation(lead->getCoordSys().GetRow(2), lead->getCoordSys().GetRow(1));
        despawn->update(UniverseUpdatePeriod);
        despawn->spawn(position, true, false);
        despawn->update(UniverseUpdatePeriod);
    }
    PersistantJobs::Silence();
}

