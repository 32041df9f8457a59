// What the computer player counts of its own player: squadrons in play and queued, subsystems
// queued, and the unit caps left, read from this edition's statistics, build queues and caps (the
// subsystems fitted in SimProxy_subsystems.cpp).
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/CpuTypes.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"

namespace {

const StatLogging* RecordingStatistics(int32_t player)
{
    const StatLogging* stats = StatLogging::Instance();
    const StatLoggingInternal* store = stats != nullptr ? stats->internal() : nullptr;
    return store != nullptr && player >= 0 && store->HasPlayer(static_cast<uint32_t>(player)) ? stats : nullptr;
}

// The jobs in the player's build queues whose build data `matches`.
template <class Matches>
uint32_t CountQueuedJobs(const Player* player, Matches matches)
{
    uint32_t count = 0;
    for (const Squadron* squadron : player->m_buildQueueSquadrons) {
        const Ship* ship = squadron->getLeadShip();
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        for (const BuildJob* job : queue->getJobs()) {
            const BuildJobType* type = job->m_jobTypeOwner;
            count += type != nullptr && type->buildData != nullptr && matches(*type->buildData) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

uint32_t CpuSquadronsActive(int32_t playerIndex, uint32_t shipType)
{
    if (const StatLogging* stats = RecordingStatistics(playerIndex)) {
        const int32_t active = stats->SquadronsActive(static_cast<uint32_t>(playerIndex), shipType);
        return active > 0 ? static_cast<uint32_t>(active) : 0;
    }
    const Player* player = CpuCountedPlayer(playerIndex);
    return player != nullptr ? CpuSquadronsInPlay(*player, shipType) : 0;
}

uint32_t CpuSquadronsQueued(int32_t playerIndex, uint32_t shipType)
{
    if (const StatLogging* stats = RecordingStatistics(playerIndex))
        return static_cast<uint32_t>(stats->SquadronsQueued(static_cast<uint32_t>(playerIndex), shipType));
    const Player* player = CpuCountedPlayer(playerIndex);
    if (player == nullptr)
        return 0;
    return CountQueuedJobs(player, [shipType](const BuildData& data) { return data.m_thingId == shipType; });
}

uint32_t SimProxy::NumSquadronsQ(uint32_t type) const
{
    if (m_player == nullptr)
        return 0;
    return NumSquadronsProxy(type) + CpuSquadronsQueued(m_player->m_playerIndex, type);
}

uint32_t SimProxy::NumSubSystemsQ(uint32_t genericType) const
{
    const uint32_t count = NumSquadronsProxy(genericType);
    if (m_player == nullptr)
        return count;
    return count + CountQueuedJobs(m_player, [genericType](const BuildData& data) {
               return data.m_genericSubSystemType == genericType;
           });
}

uint32_t SimProxy::GetUCLeftForShip(uint32_t type) const
{
    const EntStatic* data = CpuTypes::ShipStaticOf(type);
    if (m_player == nullptr || data == nullptr)
        return 0;
    const float left = m_player->getUnitCapsLeftForShip(data);
    if (!(left > 0.0f))
        return 0;
    // A type that counts against no cap has FLT_MAX left: converting that is undefined (on x86 it
    // gave 0, and the type could never be built), so large values saturate.
    if (left >= 4294967295.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(left);
}
