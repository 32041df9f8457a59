/*
 * Supplies what a trailing step relies on: building and saving the command, telling whether the
 * target is occupied with our lead ship, and ordering the two kinds of flight. moveTo works out a
 * point once, while moveToAndMaintain hands over the target and the offset so that the goal
 * travels along. Both read m_wsOffsetFromTarget, which must be set beforehand, and both record a
 * last home that matches the flight.
 */
#include "Source/Engine/TrailTargetCommand.h"

#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

const SaveData kTrailTargetCommandRows[4] = {
    SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(TrailTargetCommand, m_movementState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_wsOffsetFromTarget", QV_SAVE_OFFSET(TrailTargetCommand, m_wsOffsetFromTarget), 4, 3, SDF_Determ),
    SaveRow::Plain("m_timeForAvoidanceToWork", QV_SAVE_OFFSET(TrailTargetCommand, m_timeForAvoidanceToWork), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_shipDestination", QV_SAVE_OFFSET(TrailTargetCommand, m_shipDestination), 4, 3, SDF_Determ),
};

// A zero vector has no direction, so it yields +z instead of a division by zero. For example (3,
// 0, 4) has length 5 and gives (0.6, 0, 0.8).
vector3 UnitOr001(const vector3& v)
{
    const float length = v.length();
    return length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace

TrailTargetCommand::TrailTargetCommand(Squadron* squadron, CommandOrigin origin, const vector3& offset)
    : Command(squadron, origin), m_wsOffsetFromTarget(offset)
{
    if (squadron != nullptr)
        m_shipDestination = squadron->getPositionDtrm();
}

TrailTargetCommand::TrailTargetCommand(SaveGameData* data) : Command(data) {}

bool TrailTargetCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "TrailTargetCommand", kTrailTargetCommandRows);
}

bool TrailTargetCommand::restore(SaveGameData* data) { return restoreWith(data, "TrailTargetCommand", kTrailTargetCommandRows); }

// Follows the chain from target to ship, squadron and active command. A break anywhere in it, or
// no lead ship of our own, answers false, and the target is then trailed as usual.
bool TrailTargetCommand::targetMovingRelativeToUs(const Ent* target) const
{
    const Ship* lead = m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr;
    Ship* ship = target != nullptr ? const_cast<Ent*>(target)->getShipPtr() : nullptr;
    const Squadron* theirs = ship != nullptr ? ship->getSquadron() : nullptr;
    const Command* active = theirs != nullptr ? theirs->getActiveCommand() : nullptr;
    if (lead == nullptr || active == nullptr)
        return false;
    // This holds for any type of command, so it is asked before the types are told apart.
    if (active->getEntToNotAvoid() == lead)
        return true;
    switch (active->getCommandType()) {
    case COMMAND_Dock:
        return active->getTargetEnt() == lead;
    case COMMAND_Parade:
    case COMMAND_RallyParade: {
        const auto* parade = dynamic_cast<const ParadeCommand*>(active);
        return parade != nullptr && parade->m_paradeAround.getEntPtr() == lead;
    }
    default:
        return false;
    }
}

const Ship* TrailTargetCommand::trailLead() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

Formation* TrailTargetCommand::trailFormation() const { return m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr; }

// The target and the squadron must not be null; just the formation is tested. Without a formation
// no flight starts, yet the last home is still set.
void TrailTargetCommand::moveTo(const Ent* target)
{
    Squadron* squadron = m_pSquadron;
    const vector3 point = target->getPosition() + m_wsOffsetFromTarget;
    FlyToPoint flight(point);
    flight.setMatchGoalHeading(false);
    flight.setMoveInfinitelyClose(false);
    flight.setDoPathFinding(true);
    if (squadron->m_formation != nullptr)
        squadron->m_formation->Move(flight);
    // The home heading points from the squadron to the goal, or along +z when the squadron is
    // already there.
    squadron->setLastHomeLoc(point, UnitOr001(point - squadron->getPositionDtrm()));
}

void TrailTargetCommand::moveToAndMaintain(const Ent* target)
{
    Squadron* squadron = m_pSquadron;
    FormationTargetInfo flight;
    DynamicPoint point;
    point.UseSpaceObjectAtWorldOffset(target, m_wsOffsetFromTarget);
    flight.setDynamicPoint(point);
    flight.setMatchGoalHeading(true);
    flight.setMoveInfinitelyClose(true);
    flight.setDoPathFinding(true);
    if (squadron->m_formation != nullptr)
        squadron->m_formation->Move(flight);
    // The home is kept as the target's id and an offset, not as a position, so that it refers to
    // the moving object.
    squadron->setLastHomeEnt(target->getEntID(), m_wsOffsetFromTarget);
}
