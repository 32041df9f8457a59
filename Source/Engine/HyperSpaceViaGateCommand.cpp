/*
 * Takes a squadron through a pair of linked gate ships as a state machine that update steps once a
 * tick. Each step looks up the gate ship and its gate command, then does the state's work or ends
 * the jump in gateLost. After the fade the hyperspace manager holds the squadron, and the state
 * moves on when it calls exitHyperspace or dropOutOfHyperspace; update then plays the arrival and
 * waits out the recovery. The gate handle names the entry gate until entry and the partner gate
 * from then on.
 */
#include "Source/Engine/HyperSpaceViaGateCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

const SaveData kHyperSpaceViaGateCommandRows[4] = {
    SaveRow::Kind("m_gateTarget", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_gateTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Plain("m_Time", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_Time), 4, 1, SDF_Determ),
    SaveRow::Plain("m_offestFromEndGate", QV_SAVE_OFFSET(HyperSpaceViaGateCommand, m_offestFromEndGate), 4, 3, SDF_Determ),
};

void PublishStatus(Squadron* squadron, int32_t status)
{
    if (GameEventSys* events = GameEventSys::Instance())
        events->PublishEvent(GameEvent_HyperspaceStatus(squadron->getPlayerOwner(), status, squadron));
}

}  // namespace

HyperSpaceViaGateCommand::HyperSpaceViaGateCommand(Squadron* squadron, const EntID& gate, CommandOrigin origin)
    : HyperSpaceBaseCommand(squadron, origin), m_gateTarget(gate)
{
}

HyperSpaceViaGateCommand::HyperSpaceViaGateCommand(SaveGameData* data) : HyperSpaceBaseCommand(data) {}

bool HyperSpaceViaGateCommand::update(float dt)
{
    // The timer runs down in every state, but the state machine tests it only in Recovering, which
    // gets a fresh value on entry.
    m_Time -= dt;
    if (m_pSquadron == nullptr)
        return false;
    // A gate ship killed this tick is gone already.
    Ship* gate = m_gateTarget.getShipPtr();
    Squadron* gateSquadron = gate != nullptr && !gate->isDead() ? gate->getSquadron() : nullptr;
    auto* gateCommand = gateSquadron != nullptr
                            ? static_cast<FormHyperspaceGateCommand*>(gateSquadron->tryToGetCommand(COMMAND_FormHyperspaceGate))
                            : nullptr;
    // A gate without a partner counts as lost too. After entry the lookup starts from the exit
    // gate, whose own command must then have a partner.
    if (gateCommand == nullptr || gateCommand->getPartner() == nullptr)
        return gateLost();
    return updateWithGate(dt, gate, gateCommand);
}

bool HyperSpaceViaGateCommand::updateWithGate(float dt, Ship* gate, FormHyperspaceGateCommand* gateCommand)
{
    Squadron* squadron = m_pSquadron;
    // Alliance matters only during the approach: a gate that is no longer allied ends the command
    // there, while a squadron already fading or in transit carries on.
    if (m_State <= FlyingIntoGate && !gate->isAlliedWith(squadron->getPlayerOwner()))
        return false;
    switch (m_State) {
    case Start: {
        if (squadron->m_formation != nullptr) {
            FormationTargetInfo flight;
            DynamicPoint point;
            point.UseSpaceObject(gate);
            flight.setDynamicPoint(point);
            flight.setMatchGoalHeading(false);
            squadron->m_formation->Move(flight);
        }
        if (MoveCommandStaticInfo::exclusive(squadron->getLeadShip() != nullptr
                                                 ? squadron->getLeadShip()->getCommandDataStatic(COMMAND_Move)
                                                 : nullptr))
            squadron->disableCommands();
        m_State = FlyingTowardsGate;
        return true;
    }
    case FlyingTowardsGate: {
        const Ship* lead = squadron->getLeadShip();
        const float reach = 2.0f * FormHyperspaceGateCommand::approachDistance(gate);
        // Both sides are squared, which spares a square root. With an approach distance of 100 the
        // final run starts inside 200 units; without a lead ship the state simply holds.
        if (lead != nullptr && (lead->getPosition() - gate->getPosition()).lengthSquared() < reach * reach) {
            if (squadron->m_formation != nullptr)
                squadron->m_formation->flyTo(FlyToSpaceObject(gate));
            m_State = FlyingIntoGate;
        }
        return true;
    }
    case FlyingIntoGate: {
        Formation* root = squadron->getRootFormation();
        const float approach = FormHyperspaceGateCommand::approachDistance(gate);
        if (root == nullptr || !root->reachedGoal(false, approach * approach))
            return true;
        // The gate must accept the squadron before the target and offset change; a refusal ends
        // the command with both untouched.
        if (!gateCommand->registerWithGate(squadron))
            return false;
        // The unit vector from squadron to gate is the line of approach. A squadron at z = -100, a
        // gate at z = 0 and an exit distance of 300 give the offset (0, 0, 300). A squadron
        // exactly on the gate keeps a zero offset, as a zero vector has no direction to normalize.
        vector3 offset = gate->getPosition() - squadron->getPositionDtrm();
        if (offset.lengthSquared() > 0.0f)
            offset.normalize();
        m_offestFromEndGate = offset * FormHyperspaceGateCommand::exitDistance(gate);
        const Squadron* partner = gateCommand->getPartner();
        // From here the handle names the exit gate: update looks up that gate's command from the
        // next tick, and exitHyperspace places the squadron by it.
        m_gateTarget = partner != nullptr && partner->getLeadShip() != nullptr ? partner->getLeadShip()->getEntID() : EntID();
        if (universe == nullptr || !universe->getHyperspaceManager().canHyperspace(*squadron))
            return false;
        PublishStatus(squadron, 1);
        HyperspaceManager::playHyperspaceEffectsFor(squadron, true);
        m_State = EnteringHyperspace;
        root->stop();
        return true;
    }
    case EnteringHyperspace:
        if (ableToEnterHyperspace()) {
            squadron->updateHyperspace(dt);
            if (squadron->m_hyperspaceProgress >= 1.0f)
                enterManager();
        }
        return true;
    case InHyperspace:
        return true;
    case Arrived:
        HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
        m_State = Exiting;
        return true;
    case Exiting:
        squadron->updateHyperspace(dt);
        if (squadron->m_hyperspaceProgress >= 1.0f) {
            squadron->setHyperspaceTransitionState(false);
            const Ship* lead = squadron->getLeadShip();
            // A recovery time of 2 with ticks of 0.5 counts 1.5, 1.0, 0.5, 0, so the fourth update
            // from here ends the command; without a lead ship the next one does.
            m_Time = lead != nullptr ? lead->getHyperspaceRecoveryTime() : 0.0f;
            m_State = Recovering;
        }
        return true;
    case Recovering:
        return m_Time > 0.0f;
    default:
        return false;
    }
}

// The gate ship is gone or the gate dissolved: a squadron in transit drops out where it is (with
// the gate-abort damage), and one fading in or out is shown leaving.
bool HyperSpaceViaGateCommand::gateLost()
{
    Squadron* squadron = m_pSquadron;
    // The drop-out below can change the state through this command's dropOutOfHyperspace, so the
    // effect test needs the earlier value.
    const int32_t before = m_State;
    // The manager's drop-out announces status 3 itself; the squadron hears it once.
    const bool dropped = m_State == InHyperspace && universe != nullptr;
    if (dropped)
        universe->getHyperspaceManager().dropOutOfHyperspace(*squadron);
    // Arrived is 6, above Exiting's 5, although it comes first in the jump; this range covers 3 to
    // 5 and leaves Arrived out.
    if (before >= EnteringHyperspace && before <= Exiting)
        HyperspaceManager::playHyperspaceEffectsFor(squadron, false);
    if (m_State != InHyperspace && !dropped)
        PublishStatus(squadron, 3);
    return false;
}

void HyperSpaceViaGateCommand::enterManager()
{
    // Set before the hand-over, so that an Arrived set by a call back from the manager would not
    // be overwritten.
    m_State = InHyperspace;
    if (universe != nullptr && m_pSquadron != nullptr)
        universe->getHyperspaceManager().hyperspaceSquadron(*m_pSquadron);
}

float HyperSpaceViaGateCommand::getTransitTime() const
{
    const Ship* ship = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    return ship != nullptr ? ship->getGateTransitTime() : 0.0f;
}

void HyperSpaceViaGateCommand::exitHyperspace()
{
    if (const Ship* exitGate = m_gateTarget.getShipPtr()) {
        placeSquadron(freeSpaceNear(exitGate->getPosition() + m_offestFromEndGate), false, vector3::zero, vector3::zero);
        HyperspaceManager::playHyperspaceEffectsFor(m_pSquadron, false);
    }
    m_State = Arrived;
}

void HyperSpaceViaGateCommand::dropOutOfHyperspace()
{
    m_State = Arrived;
    if (m_pSquadron != nullptr)
        placeSquadron(freeSpaceNear(m_pSquadron->getPositionDtrm()), false, vector3::zero, vector3::zero);
}

void HyperSpaceViaGateCommand::jumpEffectToEnd()
{
    if (m_pSquadron != nullptr && m_State == Exiting) {
        // A step of 10000 in place of a tick's length runs the fade to its end; timer and next
        // state then follow as in update.
        m_pSquadron->updateHyperspace(10000.0f);
        const Ship* lead = m_pSquadron->getLeadShip();
        m_Time = lead != nullptr ? lead->getHyperspaceRecoveryTime() : 0.0f;
        m_State = Recovering;
    } else if (m_pSquadron != nullptr && m_State == EnteringHyperspace) {
        m_pSquadron->updateHyperspace(10000.0f);
        enterManager();
    }
    HyperSpaceBaseCommand::jumpEffectToEnd();
}

bool HyperSpaceViaGateCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    if (m_State > FlyingIntoGate)
        return false;
    if (newCommand == nullptr || newType != COMMAND_HyperspaceViaGate)
        return true;
    return static_cast<const HyperSpaceViaGateCommand*>(newCommand)->m_gateTarget != m_gateTarget;
}

void HyperSpaceViaGateCommand::resetCommand()
{
    // Null skips the target comparison, so the state alone decides: the approach starts over,
    // later states keep their place in the jump.
    if (canBeInterrupted(COMMAND_HyperspaceViaGate, nullptr))
        m_State = Start;
}

void HyperSpaceViaGateCommand::cleanUpCommand()
{
    if (m_pSquadron != nullptr)
        HyperSpaceBaseCommand::cleanUpCommand();
}

vector3 HyperSpaceViaGateCommand::getDestinationDtrm() const
{
    // The entry gate before entry, the exit gate afterwards; a gate that is gone gives the zero
    // vector.
    const Ship* gate = m_gateTarget.getShipPtr();
    return gate != nullptr ? gate->getPosition() : vector3::zero;
}

vector3 HyperSpaceViaGateCommand::getDestinationVis() const { return getDestinationDtrm(); }

bool HyperSpaceViaGateCommand::save(SaveGameData* data, SaveType type)
{
    return saveHyperspaceWith(data, type, "HyperSpaceViaGateCommand", kHyperSpaceViaGateCommandRows);
}

bool HyperSpaceViaGateCommand::restore(SaveGameData* data)
{
    return restoreHyperspaceWith(data, "HyperSpaceViaGateCommand", kHyperSpaceViaGateCommandRows);
}
