// The legacy proxy's three counting queries: squadrons queued (its orders in flight over what the
// statistics hold queued), subsystems queued (its orders in flight over the builders' queues) and
// the unit caps left for a ship type by the type's own cap family and ship-type index.
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include <cstdint>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"

namespace {

// The entries of the player's builder queues whose item is of `type`, in the list's order.
uint32_t QueueEntriesOfType(const Player& player, uint32_t type)
{
    uint32_t count = 0;
    for (const Squadron* squadron : player.m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        for (const BuildJob* job : queue->getJobs())
            count += job->m_jobTypeOwner != nullptr && job->m_jobTypeOwner->typeIdToBuild == type ? 1 : 0;
    }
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
    return player != nullptr ? QueueEntriesOfType(*player, shipType) : 0;
}

uint32_t SimProxy::NumSquadronsQ(uint32_t type) const
{
    if (m_player == nullptr)
        return 0;
    const uint32_t inFlight = NumSquadronsProxy(type);
    // Without statistics of a game (a world the tests build) the builders' queues stand for them.
    const StatLogging* stats = StatLogging::Instance();
    if (stats == nullptr || stats->internal() == nullptr)
        return inFlight + CpuSquadronsQueued(m_player->m_playerIndex, type);
    const int32_t queued = stats->SquadronsQueued(static_cast<unsigned int>(m_player->m_playerIndex), type);
    return inFlight + (queued > 0 ? static_cast<uint32_t>(queued) : 0u);
}

uint32_t SimProxy::NumSubSystemsQ(uint32_t type) const
{
    const uint32_t count = NumSquadronsProxy(type);
    return m_player != nullptr ? count + QueueEntriesOfType(*m_player, type) : count;
}

uint32_t SimProxy::GetUCLeftForShip(uint32_t type) const
{
    // An id no loaded type has leaves nothing to build (looked up without a fatal report: the AI
    // script may ask about any name).
    const EntStatic* data = CpuTypes::StaticOf(type);
    if (m_player == nullptr || data == nullptr)
        return 0;
    return m_player->getUnitCapsLeftForShip(data->GetUCFamilyIndex(), data->GetUCShipTypeIndex());
}
