// The small answers the interface engine's mouse-over shares between its editions: the ship an
// object stands for, the local player's objects, the resource kinds, the gate's price, and the walk
// of the mode order that picks a command mode from counts.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"

namespace MainUIOver {

constexpr uint32_t kOverUnwatched = 1u << SF_Unwatched;

// The ship an object stands for: itself, or the ship a subsystem is mounted on.
inline Ship* OverShipOf(Ent* ent)
{
    if (ent == nullptr)
        return nullptr;
    if (ent->getEntType() == EntType::Ship)
        return static_cast<Ship*>(ent);
    if (ent->getEntType() == EntType::SubSystem)
        return static_cast<SubSystem*>(ent)->getShip();
    return nullptr;
}

inline const Player* OverLocalPlayer()
{
    return universe != nullptr ? universe->getPlayer(static_cast<int32_t>(MainUIImpl::localPlayer())) : nullptr;
}

inline bool OverIsLocalPlayers(const Ent* ent)
{
    const Ship* ship = OverShipOf(const_cast<Ent*>(ent));
    const Player* local = OverLocalPlayer();
    return ship != nullptr && local != nullptr && ship->getPlayerOwner() == local;
}

inline bool OverIsLocalPlayersPredicate(const Ent* ent) { return OverIsLocalPlayers(ent); }

inline bool OverIsResourceKind(const Ent* ent)
{
    const EntType type = ent->getEntType();
    return type == EntType::Asteroid || type == EntType::Salvage || type == EntType::DustCloud ||
           type == EntType::Nebula;
}

// Whether the player has the resources to set up a gate for the object's squadron.
inline bool OverCanPayForGate(const Player* player, const Ent* ent)
{
    const Ship* ship = OverShipOf(const_cast<Ent*>(ent));
    if (player == nullptr || ship == nullptr)
        return false;
    const int64_t cost = FormHyperspaceGateCommand::costOfSettingUpGate(ship->getSquadron());
    return static_cast<int64_t>(player->getNumResourceUnitsFixedPoint().Raw()) >= cost * 1024;
}

// The mode of the order, walking the mode order: the last mode with the highest non-zero count.
inline int32_t OverWalkModeOrder(const std::vector<int32_t>& order, const int32_t* counts, int32_t none)
{
    int32_t choice = none;
    int32_t best = 0;
    for (int32_t mode : order) {
        if (mode < 0 || mode >= MainUIImpl::kCommandModes)
            continue;
        if (counts[mode] != 0 && counts[mode] >= best) {
            best = counts[mode];
            choice = mode;
        }
    }
    return choice;
}

}  // namespace MainUIOver
