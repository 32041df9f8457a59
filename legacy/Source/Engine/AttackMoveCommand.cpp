/*
 * An attack move gathers its squadron's retaliation targets on its scan frames and hands them to
 * orderAttack, either its own or, in a strike group, that of each member flying an attack move.
 * orderAttack publishes the combat event, sets this command aside and then orders the attack, in
 * that order. Saving and restoring handle this class's chunk first and the base move's record
 * second.
 */
#include "Source/Engine/AttackMoveCommand.h"

#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace attack_move_cmd {

uint32_t ScanTiming()
{
    const ITweak* tweak = ITweak::i();
    const uint32_t timing = tweak != nullptr ? tweak->TimingInfo.moveScanningForRetaliationTargetsTiming : 1u;
    // The result is a divisor in checkAttack, so a tuned value of 0 becomes 1, which scans on
    // every frame.
    return timing > 0 ? timing : 1u;
}

}  // namespace attack_move_cmd

struct AttackMoveCommandSaveRows {
    static constexpr SaveData rows[] = {SaveRow::End()};
};

bool AttackMoveCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<AttackMoveCommandSaveRows::rows>(data, "AttackMoveCommand", this, type) &&
           MoveCommand::saveOwn(data, type);
}

bool AttackMoveCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("AttackMoveCommand", this, AttackMoveCommandSaveRows::rows) && MoveCommand::restoreOwn(data);
}

void AttackMoveCommand::checkAttack()
{
    Squadron* squadron = getSquadron();
    const Ship* first = squadron != nullptr ? squadron->getFirstShip() : nullptr;
    if (first == nullptr || universe == nullptr)
        return;
    // Adding the ship's ID number spreads the scans of different squadrons over the frames. With a
    // timing of 10 and an ID number of 7, the scan runs on frames 3, 13, 23 and so on.
    if ((universe->m_frameCount + first->getEntID().getNumberPartOfID()) % attack_move_cmd::ScanTiming() != 0)
        return;
    Selection targets;
    squadron->getRetaliationTargets(targets, AGGRESSIVE);
    if (targets.empty())
        return;
    StrikeGroup* group = squadron->getStrikeGroup();
    if (group == nullptr) {
        orderAttack(targets);
        return;
    }
    // A copy: the attacks may change the group's list.
    const std::vector<Squadron*> members(group->getSquadrons().begin(), group->getSquadrons().end());
    for (Squadron* member : members) {
        Command* active = member != nullptr ? member->getActiveCommand() : nullptr;
        // The type comparison is what makes the static_cast below valid; members under another
        // command keep it.
        if (active != nullptr && active->getCommandType() == getCommandType())
            static_cast<AttackMoveCommand*>(active)->orderAttack(targets);
    }
}

void AttackMoveCommand::orderAttack(const Selection& targets)
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return;
    if (GameEventSys::Instance() != nullptr) {
        GameEvent_ShipCombat event(squadron->getPlayerOwner(), 0, squadron);
        event.m_selection = targets;
        GameEventSys::Instance()->PublishEvent(event);
    }
    // A copy: parking the move may change what the caller's selection refers to.
    const Selection copy = targets;
    const int32_t player = getPlayerIndex();
    squadron->makeCurrentCommandInactive();
    m_moveState = 0;
    // A negative player index is passed as player 0, since the parameter is unsigned.
    squadron->orderAttackCommand(copy, player >= 0 ? static_cast<uint32_t>(player) : 0u, CO_Internal, true, false,
                                 vector3(0.0f, 0.0f, 0.0f));
}
