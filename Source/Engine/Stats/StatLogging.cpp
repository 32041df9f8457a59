#include "Source/Engine/Stats/StatLogging.h"

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

namespace {

const Player* PlayerAt(int32_t index)
{
    if (universe == nullptr || index < 0 || static_cast<uint32_t>(index) >= universe->getPlayerCount())
        return nullptr;
    return universe->getPlayer(index);
}

}  // namespace

StatLogging* StatLogging::Instance()
{
    static StatLogging logging;
    return &logging;
}

void StatLogging::RecordFrame(Universe*) { StandIn::record("StatLogging::RecordFrame"); }

void StatLogging::RecordStart(Universe*) { StandIn::record("StatLogging::RecordStart"); }

void StatLogging::RecordStop(Universe*) { StandIn::record("StatLogging::RecordStop"); }

void StatLogging::DumpToGorvath() { StandIn::record("StatLogging::DumpToGorvath"); }

bool StatLogging::Save(SaveGameData*, SaveType) { return StandIn::succeeds("StatLogging::Save"); }

bool StatLogging::Restore(SaveGameData*) { return StandIn::succeeds("StatLogging::Restore"); }

int32_t StatLogging::GatheredRUs(int32_t) const { return 0; }

uint32_t StatLogging::SquadronsActive(int32_t playerIndex, uint32_t shipType) const
{
    const Player* player = PlayerAt(playerIndex);
    if (player == nullptr)
        return 0;
    uint32_t count = 0;
    for (const SquadronList* list : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons}) {
        for (const Squadron* squadron : *list)
            count += squadron->getShipTypeId() == shipType ? 1 : 0;
    }
    return count;
}

uint32_t StatLogging::SquadronsQueued(int32_t playerIndex, uint32_t shipType) const
{
    const Player* player = PlayerAt(playerIndex);
    if (player == nullptr)
        return 0;
    uint32_t count = 0;
    for (const Squadron* squadron : player->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        for (const BuildJob* job : queue->getJobs()) {
            const BuildJobType* type = job->m_jobTypeOwner;
            count += type != nullptr && type->buildData != nullptr && type->buildData->m_thingId == shipType ? 1 : 0;
        }
    }
    return count;
}

uint32_t StatLogging::NumShipTypes(uint32_t player) const
{
    const auto found = m_shipsLost.find(player);
    return found != m_shipsLost.end() ? static_cast<uint32_t>(found->second.size()) : 0;
}

uint32_t StatLogging::GetShipType(uint32_t player, uint32_t index) const
{
    return index < NumShipTypes(player) ? m_shipsLost.at(player)[index].first : 0;
}

int32_t StatLogging::ShipsLost(uint32_t player, uint32_t index) const
{
    return index < NumShipTypes(player) ? m_shipsLost.at(player)[index].second : 0;
}
