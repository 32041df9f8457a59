/*
 * Carries out a salvage as a state machine: repeated update() calls move m_State from Start
 * through Approaching and LatchingOn to Towing. The squadron's first ship is the salvager and its
 * first formation does the flying. A salvage point is taken in the target's registry before
 * latching, and takeInTow() then turns the latch round so that the target hangs from the salvager.
 * Giving up before the tow goes through resetCommand(), which gives back both the point and the
 * latch. A save keeps only m_State and m_target.
 */
#include "Source/Engine/SalvageCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

namespace {

// The alive test comes first, so a target that still resolves but is no longer alive yields no
// manager, and update() gives the salvage up.
SalvageManager* SalvageOf(const EntID& id)
{
    Ship* ship = id.getAliveEntPtr() != nullptr ? id.getShipPtr() : nullptr;
    return ship != nullptr ? ship->getSalvageManager() : nullptr;
}

// A missing ship, a missing owner and a negative index all become 0. Without the sign test an
// index of -1 would turn into 4294967295 in the cast.
uint32_t OwnerIndexOf(const Ship* ship)
{
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return owner != nullptr && owner->getPlayerIndex() >= 0 ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u;
}

// The salvager's gather animation ends when it shows it.
void EndGathering(Ship* ship)
{
    MadState* shown = ship != nullptr ? ship->getMadState() : nullptr;
    if (shown != nullptr && (shown->getState() == MADSTATE_ResourceDo || shown->getState() == MADSTATE_ResourceStart))
        shown->setState(MADSTATE_ResourceEnd);
}

// A vector of 1e-6 or shorter gives the z axis, so two ships at the same position still get a
// usable direction and nothing is divided by zero.
vector3 Direction(const vector3& v)
{
    const float length = v.length();
    return length > 1e-6f ? v * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace

SalvageCommand::SalvageCommand(Squadron* squadron, const EntID& target, CommandOrigin origin)
    : Command(LCOMMAND_Salvage, squadron, origin), m_target(target)
{
}

Ship* SalvageCommand::firstShip() const
{
    const Squadron* squadron = getSquadron();
    return squadron != nullptr && !squadron->getShips().empty() ? squadron->getShips().front() : nullptr;
}

Formation* SalvageCommand::firstFormation() const
{
    const Squadron* squadron = getSquadron();
    return squadron == nullptr || squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

float SalvageCommand::approachDistance() const
{
    // The cast yields null both for a type without a record and for a record of another kind;
    // either way the default applies.
    const auto* info = dynamic_cast<const SalvageCommandStaticInfo*>(getStaticInfo());
    return info != nullptr ? info->m_approachDistance : kDefaultApproachDistance;
}

bool SalvageCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // The type is tested before the static_cast, which is valid only for a salvage command. A null
    // newCommand never counts as a repeat, so it may interrupt.
    return !(newCommand != nullptr && newType == LCOMMAND_Salvage &&
             static_cast<const SalvageCommand*>(newCommand)->m_target == m_target);
}

Ent* SalvageCommand::getEntToNotAvoid() const
{
    return m_State == LatchingOn || m_State == Towing ? m_target.getEntPtr() : nullptr;
}

vector3 SalvageCommand::getDestinationDtrm() const
{
    const Ent* target = m_target.getEntPtr();
    return target != nullptr ? target->getPosition() : Command::getDestinationDtrm();
}

vector3 SalvageCommand::getDestinationVis() const
{
    const Ent* target = m_target.getEntPtr();
    return target != nullptr ? target->getPosition() : Command::getDestinationVis();
}

void SalvageCommand::resetCommand()
{
    Ship* own = firstShip();
    if (own != nullptr) {
        EndGathering(own);
        // Looked up without an alive test, unlike in update(), so a target that has just died but
        // still resolves also gets its point and latch back.
        Ship* target = m_target.getShipPtr();
        if (SalvageManager* salvage = target != nullptr ? target->getSalvageManager() : nullptr) {
            // The point is given back even when no latch was made yet, as when the command is
            // reset while Approaching. The latch is undone only if it is to this target.
            salvage->latchPoints().unRegisterShip(own);
            if (own->getWhatWeAreLatchedTo() == target)
                target->unLatchObject(own);
        }
    }
    m_State = Start;
}

void SalvageCommand::cleanUpCommand()
{
    // Towing goes on inside the dock command; only a salvage not yet towing lets go.
    if (m_State != Towing)
        resetCommand();
    Command::cleanUpCommand();
}

// Expects what update() has already checked: a first ship, and a target with a salvage manager. On
// failure it returns false with m_State still LatchingOn, and update() then resets the command.
bool SalvageCommand::takeInTow(Ship* target)
{
    Ship* own = firstShip();
    if (own->getWhatWeAreLatchedTo() != target || target->isLatched())
        return false;
    // The old link and the point go before the new latch is made; otherwise salvager and target
    // would each hang from the other.
    target->unLatchObject(own);
    target->getSalvageManager()->latchPoints().unRegisterShip(own);
    own->latchObject(target, false);
    // Nothing to dock with means no tow: the new latch is undone again, so the target is not left
    // hanging from the salvager.
    Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DockCommand::DQO_Any);
    if (dockShip == nullptr) {
        own->unLatchObject(target);
        return false;
    }
    // Set before the hand-over to the dock command: a clean-up in any other state would run
    // resetCommand() and end the tow.
    m_State = Towing;
    getSquadron()->makeCurrentCommandInactive();
    getSquadron()->orderDockCommand(dockShip->getEntID(), OwnerIndexOf(own), CO_Internal, false);
    return true;
}

// Returns true while the salvage goes on and false once it is over or given up. Nothing depends on
// the elapsed time; progress comes from the formation and the latches.
bool SalvageCommand::update(float)
{
    Ship* target = m_target.getAliveEntPtr() != nullptr ? m_target.getShipPtr() : nullptr;
    SalvageManager* salvage = SalvageOf(m_target);
    Ship* own = firstShip();
    Formation* formation = firstFormation();
    if (own == nullptr || formation == nullptr || m_State > Towing)
        return false;
    // From Start to LatchingOn the cases below use target and salvage without testing them again,
    // so this check has to stay ahead of the switch. Towing is let through because its case needs
    // only the salvager.
    if (m_State != Towing && (target == nullptr || salvage == nullptr || target == own)) {
        resetCommand();
        return false;
    }
    switch (m_State) {
    case Start: {
        EndGathering(own);
        const vector3 away = Direction(own->getPosition() - target->getPosition());
        FormationTargetInfo flight;
        DynamicPoint point;
        // The goal lies on the line from the target to the salvager, at 0.7 of the approach
        // distance: 140 for the default 200. That is inside the reach tested while Approaching, so
        // the flight can end before the exact point is met.
        point.UseSpaceObjectAtWorldOffset(target, away * (0.7f * approachDistance()));
        flight.setDynamicPoint(point);
        flight.setDoPathFinding(true);
        formation->Move(flight);
        m_State = Approaching;
        return true;
    }
    case Approaching: {
        // With the default 200 and a target of radius 50 the reach is 250; it is handed over
        // squared, as 62500.
        const float reach = approachDistance() + target->getBoundingSphere().Radius;
        // A point is asked for only once the flight has finished. If none is granted the state
        // stays as it is, and the next update asks again.
        if (!formation->finishedMovementGoals(false, reach * reach) || !salvage->latchPoints().registerShip(own))
            return true;
        if (MadState* shown = own->getMadState())
            shown->setState(MADSTATE_ResourceStart);
        const LatchManager::LatchPoint* point = salvage->latchPoints().getPointFor(own);
        formation->Latch(target->getEntID(), point != nullptr ? point->position : vector3(0.0f, 0.0f, 0.0f),
                         point != nullptr ? point->orientation : matrix3::ident, true);
        m_State = LatchingOn;
        return true;
    }
    case LatchingOn: {
        // Waits only while the formation's current command is a latch that has not closed. With
        // any other command, or none, takeInTow() decides by looking at the actual latch.
        const FormationCommand* flying = formation->getFormationCommand();
        if (flying != nullptr && flying->getType() == FormationCommand::Latch &&
            !static_cast<const FormationLatchCommand*>(flying)->isLatched())
            return true;
        if (!takeInTow(target)) {
            resetCommand();
            return false;
        }
        return true;
    }
    case Towing: {
        // Current again once the dock command is over: parade round the ship it docked with.
        EndGathering(own);
        if (Ship* dockShip = DockCommand::getClosestShipToDockWith(own, DockCommand::DQO_Any))
            getSquadron()->orderParadeCommand(dockShip->getEntID(), OwnerIndexOf(own), CO_Internal, 0);
        return false;
    }
    default:
        return false;
    }
}

// The row names are the keys written to the save and matched on reading. After a rename, older
// saves no longer fill that member, which then keeps its constructed value.
struct SalvageCommandSaveRows {
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(SalvageCommand, m_State), 4, 1, SDF_Determ),
        EntIDSaveRow::Row("m_target", QV_SAVE_OFFSET(SalvageCommand, m_target), SDF_Determ),
    };
};

bool SalvageCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<SalvageCommandSaveRows::rows>(data, "SalvageCommand", this, type);
}

bool SalvageCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("SalvageCommand", this, SalvageCommandSaveRows::rows);
}
