// What the resource manager's state machines share when they give orders: the player they give
// them for, a squadron as a one-squadron order list, the kind of its active command and its speed.
#pragma once

#include <cstdint>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/CpuEditionAccess.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"

namespace CpuMachines {

inline uint32_t PlayerOf(const CpuCommon* common) { return static_cast<uint32_t>(common->playerIndex()); }

inline SquadronList One(Squadron& squadron)
{
    SquadronList list = CpuTransientSquadrons();
    list.push_back(&squadron);
    return list;
}

// kCpuNoCommand when the squadron has no active command.
inline CommandType ActiveKind(const Squadron& squadron)
{
    const Command* command = squadron.getActiveCommand();
    return command != nullptr ? command->getCommandType() : kCpuNoCommand;
}

// The formation speed of the squadron's first ship; `none` when it has no ship.
inline float FirstShipSpeed(const Squadron* squadron, float none)
{
    const Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    return ship != nullptr ? ship->getMaxSpeedWithFormation() : none;
}

}  // namespace CpuMachines
