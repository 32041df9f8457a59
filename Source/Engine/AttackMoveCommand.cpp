/*
 * Turns a moving squadron to the fight and leaves its move ready to resume. checkAttack gathers
 * targets on the squadron's scan frames and passes them to orderAttack, either its own or that of
 * each strike-group member found attack-moving. orderAttack publishes the combat event, parks the
 * move and only then issues the attack. Saving and restoring handle this class's chunk before the
 * move's, in the same order.
 */
#include "Source/Engine/AttackMoveCommand.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace {

constexpr SaveData kAttackMoveCommandRows[1] = {SaveRow::End()};

uint32_t MoveScanTiming()
{
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.moveScanningForRetaliationTargetsTiming : 30u;
    // The result is used as a divisor, so a tuned 0 becomes 1, which scans on every frame.
    return timing > 0 ? timing : 1u;
}

}  // namespace

bool AttackMoveCommand::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kAttackMoveCommandRows>(data, *this, "AttackMoveCommand", this, type) && MoveCommand::save(data, type);
}

bool AttackMoveCommand::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "AttackMoveCommand", this, kAttackMoveCommandRows) && MoveCommand::restore(data);
}

void AttackMoveCommand::checkAttack()
{
    Squadron* squadron = m_pSquadron;
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr || universe == nullptr)
        return;
    // The entity number staggers the scans: with a timing of 30 and number 7, this squadron scans
    // on frames 23, 53 and 83.
    if ((universe->m_frameCount + lead->getEntID().getNumberPartOfID()) % MoveScanTiming() != 0)
        return;
    if (!squadron->canExecuteOrder(OrderType::Attack))
        return;
    Selection targets(SelectionFlagMask(2));
    squadron->getRetaliationTargets(targets, AGGRESSIVE);
    if (targets.empty())
        return;
    StrikeGroup* group = squadron->m_strikeGroup;
    if (group == nullptr) {
        orderAttack(targets);
        return;
    }
    // A copy: ordering attacks may change the group's list.
    const std::vector<Squadron*> members(group->getSquadrons().begin(), group->getSquadrons().end());
    for (Squadron* member : members) {
        Command* active = member != nullptr ? member->getActiveCommand() : nullptr;
        // The type check is what makes the cast valid, and it leaves members busy with another
        // command alone.
        if (active != nullptr && active->getCommandType() == COMMAND_AttackMove)
            static_cast<AttackMoveCommand*>(active)->orderAttack(targets);
    }
}

void AttackMoveCommand::orderAttack(const Selection& targets)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr)
        return;
    if (GameEventSys* events = GameEventSys::Instance()) {
        GameEvent_ShipCombat combat(squadron->getPlayerOwner(), 0, squadron);
        combat.m_selection = targets;
        events->PublishEvent(combat);
    }
    // This object must survive being made inactive, because its state and player index are still
    // used below.
    squadron->makeCurrentCommandInactive();
    m_moveState = 0;
    squadron->orderAttackCommand(targets, getPlayerIndex(), CO_Internal, true, false, vector3::zero, false);
}
