// The subsystems the computer player counts fitted on its builders, both editions': the lead ships
// of the player's builder squadrons, each counted as its edition's ship counts them
// (CpuEditionAccess.h).
#include "Source/Engine/CPUPlayer/SimProxy.h"

#include <cstdint>

#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

uint32_t SimProxy::NumSubSystems(uint32_t genericType) const
{
    if (m_player == nullptr)
        return 0;
    uint32_t count = 0;
    for (const Squadron* squadron : m_player->m_buildQueueSquadrons) {
        if (const Ship* ship = squadron->getLeadShip())
            count += CpuSubSystemsFitted(*ship, genericType);
    }
    return count;
}
