// What the computer player counts of its own player in a legacy game: squadrons in play and queued
// counted from the universe and the builders' queues (the legacy statistics keep no squadron
// counts), subsystems queued by their type (those fitted: SimProxy_subsystems.cpp), and the unit
// caps left by the family and ship type a builder offers the type under.
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include <cstdint>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

namespace {

// Every builder queue of the player, in its list's order.
template <class Visit>
void ForEachQueue(const Player* player, Visit visit)
{
    for (const Squadron* squadron : player->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        if (const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr)
            visit(*queue);
    }
}

uint32_t QueuedOfType(const Player* player, uint32_t type)
{
    uint32_t count = 0;
    ForEachQueue(player, [&count, type](const BuildQueue& queue) {
        for (const BuildJob* job : queue.getJobs())
            count += job->m_jobTypeOwner != nullptr && job->m_jobTypeOwner->typeIdToBuild == type ? 1 : 0;
    });
    return count;
}

}  // namespace

uint32_t CpuSquadronsActive(int32_t playerIndex, uint32_t shipType)
{
    const Player* player = CpuCountedPlayer(playerIndex);
    return player != nullptr ? CpuSquadronsInPlay(*player, shipType) : 0;
}

uint32_t CpuSquadronsQueued(int32_t playerIndex, uint32_t shipType)
{
    const Player* player = CpuCountedPlayer(playerIndex);
    return player != nullptr ? QueuedOfType(player, shipType) : 0;
}

uint32_t SimProxy::NumSubSystemsQ(uint32_t type) const
{
    const uint32_t count = NumSquadronsProxy(type);
    return m_player != nullptr ? count + QueuedOfType(m_player, type) : count;
}

uint32_t SimProxy::GetUCLeftForShip(uint32_t type) const
{
    if (m_player == nullptr)
        return 0;
    // The caps a type counts against come with the builders' job types; a type no builder offers
    // cannot be built at all.
    const BuildJobType* offered = nullptr;
    ForEachQueue(m_player, [&offered, type](const BuildQueue& queue) {
        for (const BuildJobType* job : queue.getJobTypes())
            if (offered == nullptr && job != nullptr && job->typeIdToBuild == type)
                offered = job;
    });
    if (offered == nullptr)
        return 0;
    if (!offered->m_useUnitCaps)
        return UINT32_MAX;
    return m_player->getUnitCapsLeftForShip(offered->m_UCFamilyIndex, offered->m_UCShipTypeIndex);
}
