// The predicates over strike groups and their launch batches, salvage-capture craft and gate
// pairs.
#include "Source/Engine/SelectionPredicates.h"

#include "Source/Engine/Command.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SelectionPredicates_helpers.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

// The ship must not be null. A group in the result proves that the ship has a squadron, which the
// callers use before they hand that squadron to the batch tests.
const StrikeGroup* StrikeGroupOf(const Ship* ship)
{
    const Squadron* squadron = ship->getSquadron();
    return squadron != nullptr ? squadron->m_strikeGroup : nullptr;
}

}  // namespace

bool selCanJoinStrikeGroup(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Ship* ship = SelPred::AsShip(ent);
    // Objects that are not ships answer true, so they do not fail a test over all members of a
    // mixed selection; only null is refused.
    if (ship == nullptr)
        return true;
    if (!ship->canJoinStrikeGroup())
        return false;
    // A ship in no group may join at once. One already in a group depends on its whole batch.
    return StrikeGroupOf(ship) == nullptr || StrikeGroup::canBatchJoinStrikeGroup(ship->getSquadron());
}

bool selCanLeaveStrikeGroup(const Ent* ent)
{
    if (ent == nullptr)
        return false;
    const Ship* ship = SelPred::AsShip(ent);
    if (ship == nullptr)
        return true;
    return ship->canJoinStrikeGroup() && StrikeGroupOf(ship) != nullptr &&
           StrikeGroup::canBatchLeaveStrikeGroup(ship->getSquadron());
}

bool selIsInStrikeGroup(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    const StrikeGroup* group = ship != nullptr ? StrikeGroupOf(ship) : nullptr;
    // Membership alone is not enough: a ship whose group cannot split answers false.
    return group != nullptr && group->canSplit();
}

bool selIsSingleBatch(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    const StrikeGroup* group = ship != nullptr ? StrikeGroupOf(ship) : nullptr;
    return group != nullptr && group->isBatch() != 0;
}

bool selIsEntSalvageCapturable(const Ent* ent)
{
    if (ent == nullptr || SelPred::Unselectable(ent))
        return false;
    // Salvage passes here, before any owner or manager is asked for.
    if (SelPred::IsKind(ent, EntType::Salvage))
        return true;
    const Ship* ship = SelPred::AsShip(ent);
    const ShipStatic* type = SelPred::ShipTypeOf(ship);
    // A type also proves that the ship is not null, which the manager lookup below needs.
    if (type == nullptr || type->salCapData == nullptr)
        return false;
    const SalCapManager* manager = ship->getSalCapManager();
    if (manager == nullptr || manager->m_activationState == 0)
        return false;
    // State 0 has already been refused, so alwaysCapturable cannot open an inactive manager. In
    // state 1 it lets the player's own ship through.
    return selIsEntEnemy(ent) || SelPred::OwnedByNeutral(ent) || manager->m_activationState == 2 || manager->alwaysCapturable();
}

bool selIsEntSingleHyperspaceGate(const Ent* ent)
{
    const Ship* ship = ent != nullptr ? SelPred::AsShip(ent) : nullptr;
    if (ship == nullptr || selIsEntEnemy(ship) || ship->getCommandDataStatic(COMMAND_FormHyperspaceGate) == nullptr)
        return false;
    const auto* gate = static_cast<const FormHyperspaceGateCommand*>(ship->tryToGetCommand(COMMAND_FormHyperspaceGate));
    // Three cases count as single: no gate command running, a command in state 1, or one without a
    // partner. State 2 with a partner answers false.
    return gate == nullptr || gate->m_State == 1 || gate->getPartner() == nullptr;
}
