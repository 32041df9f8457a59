/*
 * Runs a salvage as a state machine that update moves on by at most one state a call: fly to the
 * target, register with its SalvageManager and latch on, turn the latch round so that the target
 * hangs on the salvaging ship, then dock. The squadron's formation does the flying, while docking
 * and the parade are further commands ordered on the same squadron. Ships and managers are looked
 * up anew on each call from the squadron and the target's id, so a target that is gone ends the
 * command.
 */
#include "Source/Engine/SalvageCommand.h"

#include "Source/Engine/CommandSight.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Directions.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

namespace {

// The names are the keys readChunks matches, and a key it does not know stops the load, so
// renaming a row breaks existing saves. m_State goes out as its number, which fixes the values of
// State as well.
const SaveData kSalvageCommandRows[2] = {
    SaveRow::Plain("m_State", QV_SAVE_OFFSET(SalvageCommand, m_State), 4, 1, SDF_Determ),
    SaveRow::Kind("m_target", QV_SAVE_OFFSET(SalvageCommand, m_target), SDT_EntID, 1, 4, SDF_Determ),
};

SalvageManager* SalvageOf(Ent* ent)
{
    Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
    return ship != nullptr ? ship->getSalvageManager() : nullptr;
}

int32_t OwnerIndexOf(const Ship* ship)
{
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

}  // namespace

SalvageCommand::SalvageCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(squadron, origin), m_target(target)
{
}

SalvageCommand::SalvageCommand(SaveGameData* data) : Command(data) {}

bool SalvageCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "SalvageCommand", kSalvageCommandRows); }

bool SalvageCommand::restore(SaveGameData* data) { return restoreWith(data, "SalvageCommand", kSalvageCommandRows); }

Ship* SalvageCommand::lead() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

float SalvageCommand::approachDistance() const
{
    const auto* info = static_cast<const SalvageCommandStaticInfo*>(getStaticInfo());
    // Without static info the distance is 0: update then flies to the target's own position, and
    // its reach is the target's bounding radius alone.
    return info != nullptr ? info->m_approachDistance : 0.0f;
}

bool SalvageCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // The type is tested before the cast, which holds only for a COMMAND_Salvage. A null
    // newCommand may interrupt.
    return !(newCommand != nullptr && newType == COMMAND_Salvage &&
             static_cast<const SalvageCommand*>(newCommand)->m_target == m_target);
}

Ent* SalvageCommand::getEntToNotAvoid() const
{
    if (m_State == Docking)
        return m_target.getEntPtr();
    return m_State == Latching ? latchingEntToNotAvoid(*this, m_target.getEntPtr()) : nullptr;
}

vector3 SalvageCommand::getDestinationDtrm() const { return commandTargetDestination(*this, m_target.getEntPtr(), false); }

vector3 SalvageCommand::getDestinationVis() const { return commandTargetDestination(*this, m_target.getEntPtr(), true); }

void SalvageCommand::endAnimation() const
{
    Ship* own = lead();
    const MadState* mad = own != nullptr ? own->getMadState() : nullptr;
    if (mad != nullptr && (mad->getState(MADSTATE_ResourceDo) || mad->getState(MADSTATE_ResourceStart)))
        own->setMadStateOn(MADSTATE_ResourceEnd);
}

void SalvageCommand::resetCommand()
{
    Ship* own = lead();
    if (own != nullptr) {
        endAnimation();
        Ship* target = m_target.getShipPtr();
        if (SalvageManager* salvage = SalvageOf(target)) {
            salvage->unRegisterShip(own);
            // Only the turned latch, with this ship holding the target, is let go here.
            if (holdsLatched(own, target))
                own->unLatchObject(target);
        }
    }
    m_State = Start;
}

void SalvageCommand::cleanUpCommand()
{
    if (m_pSquadron != nullptr)
        resetCommand();
    Command::cleanUpCommand();
}

// Turns the latch round: the target held this ship, and afterwards this ship holds the target and
// can tow it. The squadron and its lead ship are used untested, as update has checked them.
bool SalvageCommand::latchWithTarget(Ship* target)
{
    Ship* own = lead();
    if (!holdsLatched(target, own) || target->isLatched())
        return false;
    // The old latch goes first, so that the two ships never hold each other.
    target->unLatchObject(own);
    own->latchObject(target, false);
    Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DQO_Any, false, -1);
    if (dockShip == nullptr) {
        // With nowhere to dock the new latch is undone too, and update ends the command.
        own->unLatchObject(target);
        return false;
    }
    m_pSquadron->makeCurrentCommandInactive();
    m_pSquadron->orderDockCommand(dockShip->getEntID(), OwnerIndexOf(own), CO_Internal, false, false, false, false, -1);
    m_State = Docking;
    return true;
}

bool SalvageCommand::update(float)
{
    Ship* target = m_target.getShipPtr();
    SalvageManager* salvage = SalvageOf(target);
    Ship* own = lead();
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    // A restored m_State is whatever number the save held: one above Docking ends the command
    // here, a negative one in the default case.
    if (target == nullptr || salvage == nullptr || m_State > Docking || own == nullptr || formation == nullptr)
        return false;
    switch (m_State) {
    case Start: {
        endAnimation();
        // The flight ends on the side the ship comes from. With the target at x = 0, this ship at
        // x = 1000 and an approach distance of 400, the point is x = 280.
        const vector3 away = directionOrForward(own->getPosition() - target->getPosition());
        FormationTargetInfo flight;
        flight.getDynamicPoint().UseSpaceObjectAtWorldOffset(target, away * (0.7f * approachDistance()));
        flight.setDoPathFinding(true);
        formation->Move(flight);
        m_State = MovingToTarget;
        return true;
    }
    case MovingToTarget: {
        // Passed on squared: a distance of 400 and a radius of 50 give 450, so 202500.
        const float reach = approachDistance() + target->getBoundingSphere().Radius;
        // Registering is tried only once the flight is done; a refusal keeps the state, so the
        // next update tries again.
        if (!formation->finishedMovementGoals(false, reach * reach, false) || !salvage->registerShip(own, false))
            return true;
        own->setMadStateOn(MADSTATE_ResourceStart);
        // Without a point no latch is flown, yet the state moves on; latchWithTarget then returns
        // false unless the target holds this ship.
        if (const LatchManager::LatchPoint* point = salvage->getPointFor(own))
            formation->Latch(target->getEntID(), point->position, point->orientation, true);
        m_State = Latching;
        return true;
    }
    case Latching: {
        const FormationCommand* flying = formation->getFormationCommand();
        if (flying != nullptr && flying->getType() == FormationCommand::Latch &&
            !static_cast<const FormationLatchCommand*>(flying)->isLatched())
            return true;
        const LatchManager* latches = target->getLatchManager();
        if (latches != nullptr && !latches->hasObjectFinishedInterpolation(own->getEntID()))
            return true;
        return latchWithTarget(target);
    }
    case Docking: {
        endAnimation();
        // The dock ship is searched for again, since the command does not remember the one it
        // ordered.
        Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DQO_Any, false, -1);
        if (dockShip != nullptr)
            m_pSquadron->orderParadeCommand(dockShip->getEntID(), OwnerIndexOf(own), CO_Internal, 0);
        return false;
    }
    default:
        return false;
    }
}
