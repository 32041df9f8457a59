/*
 * Steps a squadron's idle order through start, waiting and scanning, one update per simulation
 * step. The first step hands the formations their hold or idle instruction and marks the ships
 * launched; later steps run the wait down and then look for enemies. Timings come from the shared
 * tuning record, with built-in values while that record does not exist. A scan that finds targets
 * announces combat and gives the squadron an attack order, which can delete this command, so the
 * scan has to be the last thing a step does.
 */
#include "Source/Engine/IdleCommand.h"

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace {

// The order kind whose permission lets an idle squadron retaliate.
constexpr OrderType kOrderAttack = static_cast<OrderType>(2);

float InactiveIdleTime() { return ITweak::i() != nullptr ? ITweak::i()->TimingInfo.inactiveIdleTime : 10.0f; }

uint32_t ScanTiming()
{
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.idleScanningForRetaliationTargetsTiming : 30u;
    // A zero in the tuning would divide by zero: every frame scans.
    return timing != 0 ? timing : 1u;
}

// The targets of one scan; every idle command empties it first.
Selection& ScanTargets()
{
    // One list serves every idle command, so its contents hold only until the next scan clears it.
    static Selection targets;
    return targets;
}

// The flag is 0 when the squadron has found targets to retaliate against and 1 when the selection
// holds the ships attacking it.
void PublishCombat(Squadron* squadron, const Selection& selection, int32_t flag)
{
    if (GameEventSys::Instance() == nullptr)
        return;
    GameEvent_ShipCombat event(squadron->getPlayerOwner(), flag, squadron);
    event.m_selection = selection;
    GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

IdleCommand::IdleCommand(Squadron* squadron, CommandOrigin origin)
    : Command(squadron, origin), m_Time(origin == CO_Order ? InactiveIdleTime() : 0.0f)
{
}

IdleCommand::IdleCommand(SaveGameData* data) : Command(data) {}

// Both rows are 4 bytes wide, matching the int32_t state and the float time; a change of either
// member's type has to be made here too.
struct IdleCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(IdleCommand, m_State), 4, 1, SDF_Determ),
        SaveRow::Plain("m_Time", QV_SAVE_OFFSET(IdleCommand, m_Time), 4, 1, SDF_Determ),
    };
};

bool IdleCommand::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "IdleCommand", this, IdleCommandSaveRows::rows, type) && saveBase(data, type);
}

bool IdleCommand::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "IdleCommand", this, IdleCommandSaveRows::rows) && restoreBase(data);
}

bool IdleCommand::update(float dt)
{
    // The starting step counts towards the wait: with 10 seconds and steps of 0.5, the twentieth
    // step reaches 0 and scans. A reset leaves the time alone, so a wait already over is not
    // served again.
    m_Time -= dt;
    if (m_State == State_Start) {
        if (!start())
            return false;
        m_State = State_Waiting;
        return true;
    }
    // The wait's end and the first scan fall in one step: a command of the simulation's scans from
    // its second step.
    if (m_State == State_Waiting && m_Time <= 0.0f)
        m_State = State_Scanning;
    if (m_State == State_Scanning)
        scan();
    // No member may be touched once scan() has returned, as its attack order may have deleted this
    // command.
    return true;
}

bool IdleCommand::start()
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return true;
    const StrikeGroup* group = squadron->getStrikeGroup();
    // The centre squadron falls to the other branch and idles like one without a group.
    if (group != nullptr && group->getCentreSquadron() != squadron) {
        // A member holds its place in the group at its lead ship.
        Ship* lead = squadron->getLeadShip();
        if (lead == nullptr)
            return false;
        DynamicPoint here;
        here.UseVector(lead->getPosition());
        FormationTargetInfo target;
        target.setDynamicPoint(here);
        target.setMatchGoalHeading(false);
        target.setDoPathFinding(true);
        target.setMoveInfinitelyClose(true);
        for (Formation* formation : squadron->getFormations())
            formation->Move(target);
    } else {
        for (Formation* formation : squadron->getFormations())
            formation->Idle();
    }
    for (Ship* ship : squadron->getShips()) {
        MadState* state = ship->getMadState();
        if (state != nullptr && state->getState() != MADSTATE_Launched)
            state->setState(MADSTATE_Launched);
    }
    return true;
}

void IdleCommand::scan()
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || squadron->getShips().empty())
        return;
    Ship* reference = squadron->getShips().front();
    // With a timing of 30, a first ship numbered 7 scans on frames 23, 53 and 83. Losing that ship
    // can shift the squadron's frames.
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
    // Squadrons of different ids scan on different frames.
    if ((frame + reference->getEntID().getNumberPartOfID()) % ScanTiming() != 0)
        return;
    if (squadron->canExecuteOrder(kOrderAttack)) {
        Selection& targets = ScanTargets();
        targets.clear();
        squadron->getRetaliationTargets(targets, static_cast<SquadronTactics>(squadron->getTactics()));
        if (targets.count() == 0)
            return;
        PublishCombat(squadron, targets, 0);
        const Player* owner = reference->getPlayerOwner();
        const uint32_t player = owner != nullptr ? owner->getPlayerIndex() : 0u;
        // The attack command takes its own copy; this one may be deleted by the order.
        squadron->orderAttackCommand(targets, player, CO_Internal, true, false, vector3(0.0f, 0.0f, 0.0f));
    } else if (reference->getShipsAttacking().count() != 0) {
        PublishCombat(squadron, reference->getShipsAttacking(), 1);
    }
}
