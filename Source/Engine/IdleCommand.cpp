/*
 * Runs a squadron's idle behaviour as a small state machine driven by update, which counts two
 * timers down and lets one state lead into the next within a call. The first pass aims the
 * formation at whatever the squadron follows, or idles it; later passes may begin the flight home
 * and call seekAndDestroy, which looks for targets on staggered frames. An attack ordered there
 * replaces the command, so update touches no member after that call. A change of strike group
 * leader rewinds m_State to Start, so that the formation is aimed again.
 */
#include "Source/Engine/IdleCommand.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"

namespace {

const SaveData kIdleCommandRows[2] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(IdleCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(IdleCommand, m_Time), 4, 1, SDF_Determ),
};

// The animation state of a ship out of its carrier.
constexpr int32_t kMadStateLaunched = 23;

float InactiveIdleTime() { return ITweak::i() != nullptr ? ITweak::i()->TimingInfo.inactiveIdleTime : 10.0f; }

uint32_t ScanTiming()
{
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.idleScanningForRetaliationTargetsTiming : 30u;
    // The result is a divisor in seekAndDestroy, so a tuned value of 0 becomes 1, which scans on
    // every frame instead of dividing by zero.
    return timing > 0 ? timing : 1u;
}

}  // namespace

IdleCommand::IdleCommand(Squadron* squadron, CommandOrigin origin) : Command(squadron, origin)
{
    // For other origins m_Time stays 0, so the first update already gets as far as Watching.
    if (origin == CO_Order) {
        m_Time = InactiveIdleTime();
        m_homingDisabled = true;
        if (squadron != nullptr)
            squadron->setLastHomeLoc(squadron->getPositionDtrm(), squadron->getOrientationDtrm().GetRow(2));
    }
    m_homingCountdown = squadron != nullptr ? squadron->getHomingDelay() : -1.0f;
    // The sign of the delay is read only here; afterwards a negative countdown means that the wait
    // is over, so a squadron that never homes needs the flag to tell the two apart.
    if (m_homingCountdown < 0.0f)
        m_homingDisabled = true;
}

IdleCommand::IdleCommand(SaveGameData* data) : Command(data) {}

bool IdleCommand::update(float dt)
{
    m_Time -= dt;
    // Both timers run in every state and go on below zero. Homing starts its wait at construction,
    // not when watching begins.
    m_homingCountdown -= dt;
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr)
        return true;
    Formation* formation = squadron->m_formation;
    if (m_State == Start) {
        StrikeGroupMember* own = nullptr;
        squadron->getLeadingMember(&own);
        Ent* followed = squadron->m_strikeGroupFollow.getAliveEntPtr();
        // Following needs a leading member, a followed entity that is still alive and a group that
        // is not agile; otherwise the formation just idles in place.
        if (own != nullptr && squadron->m_strikeGroupFollow.getID() != 0 && !squadron->m_strikeGroupAgile &&
            followed != nullptr) {
            if (formation != nullptr) {
                Ship* ship = squadron->m_strikeGroupFollow.getShipPtr();
                // A ship that belongs to a squadron is followed through that squadron; anything
                // else is followed as a single object. Both keep the strike group offset.
                if (ship != nullptr && ship->getSquadron() != nullptr) {
                    FlyToSquadron target(ship->getSquadron(), squadron->m_strikeGroupOffset);
                    target.setDoPathFinding(true);
                    target.setMoveInfinitelyClose(true);
                    formation->flyTo(target);
                } else {
                    FlyToSpaceObject target(followed, squadron->m_strikeGroupOffset, true);
                    target.setDoPathFinding(true);
                    formation->flyTo(target);
                }
            }
        } else if (formation != nullptr) {
            formation->Idle();
        }
        Ship* lead = squadron->getLeadShip();
        if (lead != nullptr && lead->getMadState() != nullptr && !lead->getMadState()->getState(kMadStateLaunched))
            lead->getMadState()->setState(kMadStateLaunched);
        m_State = Waiting;
    }
    if (m_State == Waiting && m_Time <= 0.0f)
        m_State = Watching;
    if (m_State == Watching) {
        if (m_homingCountdown < 0.0f && !m_homingDisabled) {
            // A refusal here turns homing off for good, while a failed doMoveToHome changes
            // nothing and is tried again on the next update.
            if (!squadron->shouldMoveToHome())
                m_homingDisabled = true;
            else if (squadron->doMoveToHome())
                m_State = ReturningHome;
        }
        // Nothing of this object may be used after this call, since an attack ordered inside it
        // replaces the command.
        seekAndDestroy();
    } else if (m_State == ReturningHome) {
        // Arrival is first tested on the update after the flight began, because this branch is the
        // else of Watching. Setting the flag on arrival keeps the squadron from starting for home
        // again.
        if (formation != nullptr && formation->finishedMovementGoals(false, 0.0f, false)) {
            m_State = Watching;
            m_homingDisabled = true;
        }
        seekAndDestroy();
    }
    return true;
}

void IdleCommand::seekAndDestroy()
{
    Squadron* squadron = m_pSquadron;
    Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (lead == nullptr || universe == nullptr)
        return;
    // Adding the ship's number spreads the scans over the frames. With a timing of 30, ship number
    // 7 scans on frames 23, 53 and 83, and ship number 8 one frame earlier.
    if ((universe->m_frameCount + lead->getEntID().getNumberPartOfID()) % ScanTiming() != 0)
        return;
    if (squadron->canExecuteOrder(OrderType::Attack) && squadron->getTactics() != PASSIVE) {
        Selection targets(SelectionFlagMask(2));
        squadron->getRetaliationTargets(targets);
        if (!targets.empty()) {
            const Player* owner = squadron->getPlayerOwner();
            if (GameEventSys* events = GameEventSys::Instance()) {
                GameEvent_ShipCombat combat(squadron->getPlayerOwner(), 0, squadron);
                combat.m_selection = targets;
                events->PublishEvent(combat);
            }
            // The attack replaces this command: nothing of it is touched afterwards.
            squadron->orderAttackCommand(targets, owner != nullptr ? owner->m_playerIndex : -1, CO_Internal, true, false,
                                         vector3::zero, false);
            return;
        }
    }
    // Reached when the squadron cannot attack, is passive or found no targets; it then only
    // publishes the event with the attackers and gives no order.
    if (lead->isBeingAttacked()) {
        if (GameEventSys* events = GameEventSys::Instance()) {
            GameEvent_ShipCombat combat(squadron->getPlayerOwner(), 1, squadron);
            combat.m_selection = lead->getShipsAttacking();
            events->PublishEvent(combat);
        }
    }
}

void IdleCommand::strikeGroupLeaderIsChanging(Squadron* newLeader, bool)
{
    if (newLeader == nullptr || newLeader->m_formation == nullptr)
        return;
    auto* idle = static_cast<IdleCommand*>(newLeader->tryToGetCommand(COMMAND_Idle));
    if (idle == nullptr)
        return;
    // This acts on the new leader's command, not on this one. Stopping clears the way for the next
    // update, which aims the formation afresh from Start.
    newLeader->m_formation->stop();
    idle->m_State = Start;
}

void IdleCommand::evadeExplosion(const vector3& point)
{
    if (m_pSquadron == nullptr || m_pSquadron->m_formation == nullptr)
        return;
    FlyToPoint target(point);
    target.setMatchGoalHeading(false);
    target.setMoveInfinitelyClose(true);
    target.setDoPathFinding(true);
    m_pSquadron->m_formation->Move(target);
}

bool IdleCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "IdleCommand", kIdleCommandRows); }

bool IdleCommand::restore(SaveGameData* data)
{
    // A countdown of 0 drops below zero on the first update with a positive step, so a restored
    // squadron does not wait its homing delay again. The flag cleared here is settled by
    // postRestore, which therefore has to run later.
    m_homingCountdown = 0.0f;
    m_homingDisabled = false;
    return restoreWith(data, "IdleCommand", kIdleCommandRows);
}

void IdleCommand::postRestore(SaveGameData* data)
{
    Command::postRestore(data);
    if (m_commandOrigin == CO_Order || m_pSquadron == nullptr || m_pSquadron->getHomingDelay() < 0.0f)
        m_homingDisabled = true;
}
