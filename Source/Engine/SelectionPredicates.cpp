/*
 * Answers yes-or-no questions about one object from the shared SelPred helpers and from state read
 * off the ship, its commands and its managers. A null object is answered before it is read, and
 * the object's kind is tested before it is cast, so a mixed selection can be passed through any of
 * these. Enemy and ally answers rest on the owner, which only ships and subsystems have, and the
 * guard, repair, capture and gate questions build on them. Nothing is cached: an answer holds only
 * for the moment of the call.
 */
#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/SelectionPredicates_helpers.h"
#include "Source/Engine/SelectionPredicates_seams.h"
#include "Source/Engine/Squadron.h"

namespace {

bool IsHyperspaceFamily(CommandType type)
{
    return type == COMMAND_Hyperspace || type == COMMAND_HyperspaceViaGate || type == COMMAND_FormHyperspaceGate;
}

// The cast is unchecked, so the caller must already know the object is a resource;
// selIsEntHarvestable tests the kind first in its && chain. An amount of exactly 0 answers false.
bool ResourceAmountAbove0(const Ent* ent)
{
    return static_cast<const Resource*>(ent)->getResourceValue() > QV2_Fixed<10>(0);
}

}  // namespace

bool selIsEntControllableShip(const Ent* ent)
{
    return ent != nullptr && !SelPred::Unselectable(ent) && SelPred::IsKind(ent, EntType::Ship) && SelPred::OwnedByCurrent(ent);
}

bool selIsEntControllableSubSystem(const Ent* ent)
{
    return ent != nullptr && !SelPred::Unselectable(ent) && SelPred::IsKind(ent, EntType::SubSystem) && SelPred::OwnedByCurrent(ent);
}

bool selIsEntAWaypoint(const Ent* ent) { return ent != nullptr && SelPred::IsKind(ent, EntType::Waypoint); }

bool selIsEntEnemy(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Player* owner = SelPred::OwnerOf(ent);
    // Neutral owners have to leave here, because the last line calls every remaining owner that is
    // not allied an enemy. An object without an owner is no enemy either.
    if (owner == nullptr || owner == SelPred::NeutralPlayer())
        return false;
    return !Alliance::isAllied(owner->m_playerIndex);
}

bool selIsEntAlly(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Player* owner = SelPred::OwnerOf(ent);
    // The player's own objects are sorted out before the alliance is asked, so they never count as
    // allies. Callers that want both, such as selIsLatchRepairable, test ownership separately.
    if (owner == nullptr || owner == SelPred::CurrentPlayer())
        return false;
    return Alliance::isAllied(owner->m_playerIndex);
}

bool selIsEntSelectable(const Ent* ent)
{
    if (ent == nullptr || SelPred::Unselectable(ent))
        return false;
    // The recursion goes one step: MountOf gives a ship or null, and null answers false. Both the
    // subsystem's own flag and its ship's flag can therefore refuse.
    if (const SubSystem* sub = SelPred::AsSubSystem(ent))
        return selIsEntSelectable(SelPred::MountOf(sub));
    if (SelPred::IsKind(ent, EntType::Waypoint))
        return true;
    const Ship* ship = SelPred::AsShip(ent);
    if (ship == nullptr || ship->isZombie() || ship->isInHyperspace())
        return false;
    // Only the active command counts here, and it refuses only when it is of the hyperspace family
    // and bars passive actions. The parade command below is looked up by its type instead.
    const Command* active = ship->getActiveCommand();
    if (active != nullptr && IsHyperspaceFamily(active->getCommandType()) && !active->allowPassiveActions())
        return false;
    const Command* parade = ship->tryToGetCommand(COMMAND_Parade);
    return parade == nullptr || parade->allowPassiveActions();
}

bool selIsLatchRepairable(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    return ship != nullptr && ship->getRepairManager() != nullptr && (SelPred::OwnedByCurrent(ship) || selIsEntAlly(ship));
}

bool selIsShipMilitary(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    const ShipStatic* type = SelPred::ShipTypeOf(ship);
    // ShipTypeOf passes null through, so a type proves there is a ship. OwnedByCurrent reads the
    // ship and must stay after that test.
    return type != nullptr && SelPred::OwnedByCurrent(ship) && type->militaryUnit;
}

bool selIsEntLatched(const Ent* ent)
{
    if (ent == nullptr || SelPred::Unselectable(ent))
        return false;
    if (SelPred::IsKind(ent, EntType::Waypoint))
        return true;
    const Ship* ship = SelPred::AsShip(ent);
    return ship != nullptr && ship->isLatched();
}

bool selIsEntSelected(const Ent* ent) { return ent != nullptr && ent->isSelected(); }

bool selIsEntDamaged(const Ent* ent) { return ent != nullptr && ent->getCurrentHealth() < ent->getMaxHealth(); }

bool selIsEntGuardable(const Ent* ent)
{
    // The test is "not an enemy" rather than "an ally", so own, allied, neutral and ownerless
    // ships all pass.
    return ent != nullptr && !SelPred::Unselectable(ent) && SelPred::IsKind(ent, EntType::Ship) && !selIsEntEnemy(ent);
}

bool selIsEntCapturable(const Ent* ent)
{
    if (ent == nullptr || SelPred::Unselectable(ent))
        return false;
    // A subsystem borrows the manager of the ship it is mounted on. A ship's own manager counts
    // only when its type has capture data.
    const CaptureManager* manager = nullptr;
    if (const SubSystem* sub = SelPred::AsSubSystem(ent)) {
        const Ship* ship = SelPred::MountOf(sub);
        manager = ship != nullptr ? ship->getCaptureManager() : nullptr;
    } else if (const Ship* ship = SelPred::AsShip(ent)) {
        const ShipStatic* type = SelPred::ShipTypeOf(ship);
        if (type != nullptr && type->captureData != nullptr)
            manager = ship->getCaptureManager();
    }
    if (manager == nullptr || manager->m_activationState == 0)
        return false;
    // Ownership is judged on the object itself. In state 1 a neutral ship passes and the player's
    // own does not; in state 2 both pass.
    return selIsEntEnemy(ent) || SelPred::OwnedByNeutral(ent) || manager->m_activationState == 2;
}

bool selIsEntSalvageable(const Ent* ent)
{
    const ShipStatic* type = ent != nullptr ? SelPred::ShipTypeOf(SelPred::AsShip(ent)) : nullptr;
    return type != nullptr && type->salvageData != nullptr;
}

bool selCanEntScuttle(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    if (SelPred::IsKind(ent, EntType::SubSystem))
        return selIsRetireableSubSystem(ent);
    const Ship* ship = SelPred::AsShip(ent);
    if (ship == nullptr || !ship->isCurrentlyAble(AB_Scuttle))
        return false;
    if (ship->isDead() || ship->isInHyperspace() || ship->isSleeping())
        return false;
    // The ship's own hyperspace test does not cover its squadron, so that is asked as well. A ship
    // without a squadron passes.
    const Squadron* squadron = ship->getSquadron();
    return squadron == nullptr || !squadron->isInHyperspace();
}

bool selIsEntReadyHyperspaceGate(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr || selIsEntEnemy(ship))
        return false;
    // The cast relies on the lookup by COMMAND_FormHyperspaceGate.
    const auto* gate = static_cast<const FormHyperspaceGateCommand*>(ship->tryToGetCommand(COMMAND_FormHyperspaceGate));
    return gate != nullptr && gate->m_State == 2;
}

bool selIsEntType(const Ent* ent, void* type)
{
    return ent != nullptr && type != nullptr && static_cast<int32_t>(ent->getEntType()) == *static_cast<const int32_t*>(type);
}

bool selIsAttackFamily(const Ent* ent, void* family)
{
    const EntStatic* type = ent != nullptr ? ent->getStatic() : nullptr;
    return type != nullptr && family != nullptr && type->GetAttackFamilyIndex() == *static_cast<const int32_t*>(family);
}

bool selIsEntHarvestable(const Ent* ent) { return ent != nullptr && SelPred::IsResourceKind(ent) && ResourceAmountAbove0(ent); }

bool selIsEntAResource(const Ent* ent) { return ent != nullptr && SelPred::IsResourceKind(ent); }

bool selShipIsCurrentlyAble(const Ent* ent, void* ability)
{
    if (ent == nullptr || ability == nullptr || SelPred::Unselectable(ent))
        return false;
    const Ship* ship = SelPred::AsShip(ent);
    if (ship == nullptr)
        return false;
    const int32_t wanted = *static_cast<const int32_t*>(ability);
    // While held, a ship is refused everything but docking before its abilities are asked; docking
    // still has to pass isCurrentlyAble.
    if (SelPred::HeldBySalvageCapture(ship) && wanted != AB_Dock)
        return false;
    return ship->isCurrentlyAble(wanted);
}

bool selShipIsCurrentlyAbleExt(const Ent* ent, void* abilities)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr || abilities == nullptr)
        return false;
    // The pointer must lead to two int32_t values in a row. For a held ship {9, 1} is refused
    // because of the 1, while {9, 9} goes on to the ability test.
    const auto* pair = static_cast<const int32_t*>(abilities);
    if (SelPred::HeldBySalvageCapture(ship) && (pair[0] != AB_Dock || pair[1] != AB_Dock))
        return false;
    return ship->isCurrentlyAble(pair[0]) && ship->isCurrentlyAble(pair[1]);
}

bool selIsEntFocusable(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    // This has to come before the switch, whose default would accept these kinds whenever they are
    // selectable.
    if (SelPred::NeverFocused(ent->getEntType()))
        return false;
    switch (ent->getEntType()) {
    case EntType::Missile:
        return true;
    // A subsystem with no hardpoint, or none with data, counts as indestructible and is refused.
    case EntType::SubSystem:
        return SelPred::DamageableHardPoint(SelPred::AsSubSystem(ent));
    default:
        return !SelPred::Unselectable(ent);
    }
}
