/*
 * Runs a boarding order as a state machine that update() advances by at most a few steps per tick.
 * Each update first checks that the target can still be captured, then acts on m_State: chase,
 * wait for a slot, latch, fire, detach. Movement goes through the squadron's formation, while
 * slots and progress belong to the target's CaptureManager, which this command registers with. The
 * helper methods both give the formation its order and set the matching state, so the two stay in
 * step. Any exit from Latching or Latched has to pass through unLatch(), which undoes the effect,
 * the latch and the formation order.
 */
#include "Source/Engine/CaptureCommand.h"

#include "Source/Collision/Intersect/Intersect.h"
#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandSight.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"

namespace {

// m_State is stored as a plain 4-byte number, so renumbering the State values would change what
// existing saves mean.
const SaveData kCaptureCommandRows[5] = {
    SaveRow::Kind("m_Target", QV_SAVE_OFFSET(CaptureCommand, m_Target), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(CaptureCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_lastKnownPosition", QV_SAVE_OFFSET(CaptureCommand, m_lastKnownPosition), 4, 3, SDF_Determ),
    SaveRow::Plain("m_wasInHyperspace", QV_SAVE_OFFSET(CaptureCommand, m_wasInHyperspace), 1, 1, SDF_Determ),
    SaveRow::Plain("m_restartTime", QV_SAVE_OFFSET(CaptureCommand, m_restartTime), 4, 1, SDF_Determ),
};

// Indexed directly by m_State, so the order and the count must follow the State enum.
const char* const kCaptureCommandStateNames[7] = {
    "CAPTURESTATE_Start",          "CAPTURESTATE_MovingToTarget", "",
    "CAPTURESTATE_WaitingForFreeSlot", "CAPTURESTATE_Latching",   "CAPTURESTATE_Latched",
    "CAPTURESTATE_Detaching",
};

// A target lost at its last known position is given up once the chase is this near (squared).
constexpr float kLastKnownReach = 300.0f * 300.0f;
// Without a free point the craft chases again beyond this (squared).
constexpr float kChaseAgain = 800.0f * 800.0f;
// A target back from a jump is chased no sooner than this.
constexpr float kRestartDelay = 0.5f;

float StartLatchDistance()
{
    return ITweak::i() != nullptr ? ITweak::i()->Capture.startLatchCommandDistance : 600.0f;
}

CaptureManager* CaptureOf(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    return ship != nullptr ? ship->getCaptureManager() : nullptr;
}

// Gives -1 for a null entity, one without a mesh part or one without an owner.
int32_t PlayerIndexOf(const Ent* ent)
{
    const auto* mesh = ent != nullptr ? const_cast<Ent*>(ent)->getEntMeshPtr() : nullptr;
    const Player* owner = mesh != nullptr ? mesh->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

}  // namespace

CaptureCommand::CaptureCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(squadron, origin), m_Target(target)
{
    // Seeds the last known position at once, so a target that was alive when the order was given
    // has one before the first chase tick records it.
    const Ent* live = target.getAliveEntPtr();
    if (live != nullptr)
        m_lastKnownPosition = live->getPosition();
}

CaptureCommand::CaptureCommand(SaveGameData* data) : Command(data) {}

bool CaptureCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "CaptureCommand", kCaptureCommandRows); }

bool CaptureCommand::restore(SaveGameData* data) { return restoreWith(data, "CaptureCommand", kCaptureCommandRows); }

Ship* CaptureCommand::lead() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

bool CaptureCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // The type is tested before the cast, which is valid only for a capture command. Refusing the
    // repeated order keeps a craft that is already latching from starting over.
    return !(newCommand != nullptr && newType == COMMAND_Capture &&
             static_cast<const CaptureCommand*>(newCommand)->m_Target == m_Target);
}

// Only a latched craft ignores its target. During the approach and while still latching it gets
// null, so the target is avoided like any other obstacle. Collision uses the same answer.
Ent* CaptureCommand::getEntToNotAvoid() const { return m_State == Latched ? m_Target.getEntPtr() : nullptr; }

vector3 CaptureCommand::getDestinationDtrm() const
{
    return m_State == MovingToLastKnownPosition ? m_lastKnownPosition
                                                : commandTargetDestination(*this, m_Target.getAliveEntPtr(), false);
}

vector3 CaptureCommand::getDestinationVis() const
{
    return m_State == MovingToLastKnownPosition ? m_lastKnownPosition
                                                : commandTargetDestination(*this, m_Target.getAliveEntPtr(), true);
}

void CaptureCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    // The range check protects the table lookup, since a restored state could hold any number.
    if (m_State >= Start && m_State <= Detaching)
        out.push_back(DebugString{kCaptureCommandStateNames[m_State], {0.8f, 0.8f, 1.0f, 1.0f}});
}

bool CaptureCommand::seen(const Ent* target) const { return commandSeesTarget(*this, target); }

// Uses getEntPtr() and not the alive lookup because update() also calls this when the target is no
// longer alive. Nothing is published without a lead ship, as the event needs its owner.
void CaptureCommand::failed() const
{
    Ship* own = lead();
    if (own != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(
            GameEvent_ShipCaptureFailed(own->getPlayerOwner(), own, m_Target.getEntPtr()));
}

void CaptureCommand::moveToTarget(Ent* target)
{
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (formation != nullptr && target != nullptr) {
        FormationTargetInfo flight;
        // The formation is given the entity itself, so its goal can follow a moving target.
        // moveToLastKnownPosition() gives a fixed point instead.
        flight.getDynamicPoint().UseSpaceObject(target);
        formation->Move(flight);
    }
    m_State = MovingToTarget;
}

void CaptureCommand::moveToLastKnownPosition()
{
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (formation != nullptr) {
        FormationTargetInfo flight;
        flight.getDynamicPoint().UseVector(m_lastKnownPosition);
        formation->Move(flight);
    }
    m_State = MovingToLastKnownPosition;
}

// Ends the boarding from either Latching or Latched, so it checks that the target really holds the
// craft before releasing it. The state becomes Detaching even without a lead ship, and the next
// pass through update() then ends the command.
void CaptureCommand::unLatch()
{
    Ship* own = lead();
    if (own != nullptr) {
        SimHooks::visuals().shipEffect(own, SimHooks::ShipEffect_Boarding, false);
        auto* target = m_Target.getEntPtr() != nullptr ? m_Target.getEntPtr()->getEntMeshPtr() : nullptr;
        if (holdsLatched(target, own))
            target->unLatchObject(own);
        // The squadron needs no check here because lead() returns null without one. A move to the
        // craft's own position followed by a stop replaces the latch order, leaving the craft
        // where it is.
        if (Formation* formation = m_pSquadron->m_formation) {
            FormationTargetInfo flight;
            flight.getDynamicPoint().UseVector(own->getPosition());
            formation->Move(flight);
            formation->stop();
        }
        own->setMadStateOn(MADSTATE_CaptureInActive);
    }
    m_State = Detaching;
}

void CaptureCommand::cleanUpCommand()
{
    if (m_pSquadron != nullptr) {
        if (Ship* own = lead())
            own->setMadStateOn(MADSTATE_CodeGreen);
        // From Latching on, the squadron has already been taken out of its strike group by
        // update(), so only the earlier states hand it back to the group's default.
        if (m_State <= WaitingForFreeSlot && m_pSquadron->m_strikeGroupMember != nullptr)
            StrikeGroup::groupDefault(m_pSquadron);
        // Runs after the CodeGreen change above, so a craft that was boarding ends with
        // CaptureInActive set last.
        if (m_State == Latching || m_State == Latched)
            unLatch();
    }
    Command::cleanUpCommand();
}

void CaptureCommand::resetCommand()
{
    cleanUpCommand();
    // Must follow the clean-up, because unLatch() leaves the state at Detaching.
    m_State = Start;
}

bool CaptureCommand::update(float)
{
    Ent* target = m_Target.getAliveEntPtr();
    Ship* targetShip = target != nullptr ? target->getShipPtr() : nullptr;
    CaptureManager* capture = CaptureOf(targetShip);
    // Covers a dead target, one that is not a ship and one without a capture manager. The latch is
    // released before the failure is published.
    if (targetShip == nullptr || capture == nullptr) {
        if (m_State == Latching || m_State == Latched)
            unLatch();
        failed();
        return false;
    }
    const int32_t player = getPlayerIndex();
    const int32_t theirs = PlayerIndexOf(targetShip);
    // Activation state 2 skips this test, so even an own or allied ship can be boarded. Otherwise
    // a ship that is now ours, allied or disabled ends the order without a failure event. A
    // latched craft becomes Detaching and carries on below, so it normally reaches that case in
    // this same update.
    if (capture->m_activationState != 2 &&
        (theirs == player || capture->m_disabledTime > 0.0f || Alliance::isAllied(theirs, player))) {
        if (m_State == Latching || m_State == Latched)
            unLatch();
        else if (m_State != Detaching)
            return false;
    }
    // Gives way once a salvage operation on the same ship has gone past its own latching stage.
    const SalCapManager* salCap = targetShip->getSalCapManager();
    if ((salCap != nullptr && salCap->getState() > SalCapManager::Latching) || m_State > Detaching)
        return false;
    Ship* own = lead();
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (own == nullptr || formation == nullptr)
        return false;
    const float total = universe != nullptr ? universe->getTotalTime() : 0.0f;
    switch (m_State) {
    case Start:
        // The comparison is strict and m_restartTime starts at 0, so the first chase needs a total
        // time above 0. While waiting, losing sight of the target fails the order.
        if (total > m_restartTime) {
            moveToTarget(targetShip);
        } else if (!seen(targetShip)) {
            failed();
            return false;
        }
        return true;
    case MovingToTarget: {
        // Recorded before the sight test, so the tick that loses the target still stores where it
        // was.
        m_lastKnownPosition = targetShip->getPosition();
        // Measured from the target's centre, hence its radius is added. With radius 200 and a
        // latch distance of 600 the craft stops inside 800, compared as 640000 to avoid a square
        // root.
        const float start = targetShip->getBoundingSphere().Radius + StartLatchDistance();
        if ((targetShip->getPosition() - own->getPosition()).lengthSquared() < start * start) {
            formation->stop();
            m_State = WaitingForFreeSlot;
        } else if (!seen(targetShip) && m_commandOrigin != CO_Script) {
            moveToLastKnownPosition();
            m_wasInHyperspace = targetShip->isInHyperspace();
        }
        return true;
    }
    case MovingToLastKnownPosition:
        if (seen(targetShip)) {
            m_State = Start;
            // Only a target lost in a jump delays the chase: seen again at time 100, it is pursued
            // once the total passes 100.5. One that was merely out of sight is pursued on the next
            // update.
            if (m_wasInHyperspace) {
                m_restartTime = total + kRestartDelay;
                m_wasInHyperspace = false;
            }
        } else if (formation->finishedMovementGoals(false, kLastKnownReach, false)) {
            failed();
            return false;
        }
        return true;
    case WaitingForFreeSlot:
        // On success the slot is reserved and the craft counts as an attacker. On failure the
        // craft stays near and asks again each update, unless the target has moved more than 800
        // away.
        if (capture->registerShip(own, false)) {
            targetShip->addAttacker(own);
            const LatchManager::LatchPoint* point = capture->getPointFor(own);
            const auto* info = static_cast<const CaptureCommandStaticInfo*>(getStaticInfo());
            const float offset = info != nullptr ? info->m_latchOffset : 0.0f;
            // The goal lies off the point along row 1 of its orientation: position (5, 0, 20), row
            // (0, 1, 0) and offset 10 give (5, 10, 20). Without a point the goal is zero with the
            // identity orientation.
            const vector3 goal = point != nullptr ? point->position + point->orientation.GetRow(1) * offset : vector3::zero;
            if (m_pSquadron->m_strikeGroup != nullptr)
                m_pSquadron->removeFromStrikeGroup(false);
            formation->Latch(targetShip->getEntID(), goal, point != nullptr ? point->orientation : matrix3::ident, false);
            m_State = Latching;
        } else if ((targetShip->getPosition() - own->getPosition()).lengthSquared() > kChaseAgain) {
            moveToTarget(targetShip);
        }
        return true;
    case Latching:
        if (own->isLatched()) {
            m_State = Latched;
            SimHooks::visuals().shipEffect(own, SimHooks::ShipEffect_Boarding, true);
        }
        return true;
    case Latched: {
        if (!own->isLatched())
            return true;
        const vector3 from = own->getPosition();
        const vector3 towards = targetShip->getPosition() - from;
        const float whole = towards.length();
        // With both centres at the same place the length is 0, so a fixed direction avoids
        // dividing by it.
        const vector3 unit = whole > 0.0f ? towards * (1.0f / whole) : vector3(0, 0, 1);
        float distance = whole;
        // Tests the line to the target against the craft's own box. If the target is 100 ahead and
        // the hit is at 12, the range target lies 12 ahead; without a hit it lies at the full 100.
        if (!Collision::FindFirstIntersectionDistance(Collision::Segment(from, towards), own->getOrientedBox(), distance))
            distance = whole;
        WeaponTargetInfo info(targetShip, vector3::zero, vector3::zero, vector3::zero);
        info.m_rangeTarget = from + unit * distance;
        const MadState* mad = own->getMadState();
        if (mad != nullptr && mad->getState(MADSTATE_CaptureActive)) {
            // Holds the lead ship alone, so no other member of the squadron fires the boarding
            // weapon.
            Selection alone(SelectionFlagMask(2));
            alone.push_back(own);
            formation->fireAtTarget(info, alone, false);
        }
        // Comes after the firing test, so switching to CaptureActive here lets the weapon fire on
        // a later update at the earliest.
        if (mad != nullptr && mad->getState(MADSTATE_CaptureInActive))
            own->setMadStateOn(MADSTATE_CaptureActive);
        return true;
    }
    case Detaching:
        own->setMadStateOn(MADSTATE_CaptureInActive);
        return false;
    default:
        return false;
    }
}
