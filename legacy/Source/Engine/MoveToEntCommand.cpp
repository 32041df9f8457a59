// The legacy move to an object: only the squadron's first formation is steered; the others follow
// it by their own formation commands.
#include "Source/Engine/MoveToEntCommand.h"

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/MoveCommandFlight.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/PhysCoordSys.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

// The target is saved through its own row kind as an EntID, not as plain bytes like the other
// fields.
struct MoveToEntCommandSaveRows {
    static constexpr SaveData rows[5] = {
        SaveRow::Plain("m_State", QV_SAVE_OFFSET(MoveToEntCommand, m_State), 4, 1, SDF_Determ),
        EntIDSaveRow::Row("m_target", QV_SAVE_OFFSET(MoveToEntCommand, m_target), SDF_Determ),
        SaveRow::Plain("m_offsetInWorldSpace", QV_SAVE_OFFSET(MoveToEntCommand, m_offsetInWorldSpace), 4, 3, SDF_Determ),
        SaveRow::Plain("m_subDestination", QV_SAVE_OFFSET(MoveToEntCommand, m_subDestination), 4, 3, SDF_Determ),
        SaveRow::Plain("m_useSubDestination", QV_SAVE_OFFSET(MoveToEntCommand, m_useSubDestination), 1, 1, SDF_Determ),
    };
};

namespace {

// The squadron faces a target's travel once it goes faster than 20 units a second.
constexpr float kFacingSpeedSquared = 400.0f;
// Station is re-given on one step in eight, spread over the squadrons by their ids.
constexpr uint32_t kRestationMask = 7;

bool OfSquadron(const Ent* object, const Squadron* squadron)
{
    const Ship* ship = Squadron::asShip(const_cast<Ent*>(object));
    return ship != nullptr && ship->getSquadron() == squadron;
}

// Null when the squadron has no formations, so callers test the result before steering.
Formation* FirstFormation(const Squadron* squadron)
{
    return squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
}

}  // namespace

MoveToEntCommand::MoveToEntCommand(Squadron* squadron, const EntID& target, const vector3& offset, CommandOrigin origin)
    : Command(LCOMMAND_MoveToEnt, squadron, origin), m_target(target), m_offsetInWorldSpace(offset)
{
}

MoveToEntCommand::MoveToEntCommand(SaveGameData* data) : Command(LCOMMAND_MoveToEnt, data) {}

bool MoveToEntCommand::restricted() const
{
    return MoveCommandStaticInfo::exclusive(getStaticInfo());
}

// The point is dropped without notice when there is no static info or the move is restricted, so
// state 0 then aims at the target itself.
void MoveToEntCommand::useSubDestination(const vector3& point)
{
    const BaseCommandStaticInfo* info = getStaticInfo();
    if (info == nullptr || MoveCommandStaticInfo::exclusive(info))
        return;
    m_subDestination = point;
    m_useSubDestination = true;
}

// A restricted move answers with the point fixed at its start. Otherwise the answer follows the
// target on each call and is also stored in m_destination. With the target gone it is the
// squadron's own position, so nothing is left to travel, or zero without a squadron.
vector3 MoveToEntCommand::getDestinationDtrm() const
{
    if (restricted())
        return m_destination;
    const Ent* target = m_target.getEntPtr();
    if (target == nullptr) {
        const Squadron* squadron = getSquadron();
        return squadron != nullptr ? squadron->getPositionDtrm() : vector3::zero;
    }
    m_destination = target->getPosition() + m_offsetInWorldSpace;
    return m_destination;
}

// The legacy objects keep one position; the display answer is the simulation's.
vector3 MoveToEntCommand::getDestinationVis() const { return getDestinationDtrm(); }

// True when the target ship's active command names one of our ships as the object not to avoid, or
// is a parade around one of our ships. A target that is no ship, or has no active command, gives
// false.
bool MoveToEntCommand::targetTurnedToUs() const
{
    const Ship* ship = Squadron::asShip(m_target.getEntPtr());
    const Command* theirs = ship != nullptr ? ship->getActiveCommand() : nullptr;
    if (theirs == nullptr)
        return false;
    const Squadron* us = getSquadron();
    if (OfSquadron(theirs->getEntToNotAvoid(), us))
        return true;
    const auto* parade = theirs->getCommandType() == LCOMMAND_Parade ? dynamic_cast<const ParadeCommand*>(theirs) : nullptr;
    return parade != nullptr && OfSquadron(parade->m_paradeAround.getEntPtr(), us);
}

// State 0 sends the first formation off and state 1 follows the target, renewing the flight now
// and then until the target turns to this squadron or the first formation is no longer moving. A
// target that no longer exists ends the command at once, in either state.
bool MoveToEntCommand::update(float)
{
    Squadron* squadron = getSquadron();
    Ent* target = m_target.getEntPtr();
    if (squadron == nullptr || squadron->count() == 0 || target == nullptr)
        return false;
    const BaseCommandStaticInfo* info = getStaticInfo();
    const bool restrictedMove = MoveCommandStaticInfo::exclusive(info);
    if (m_State == 0) {
        squadron->FormFormations(1);
        FormationTargetInfo flight;
        flight.setMatchGoalHeading(false);
        flight.setDoPathFinding(true);
        flight.setMoveInfinitelyClose(true);
        DynamicPoint point;
        // A restricted move takes the target's position once. It is not corrected if the target
        // moves later, because the renewal in state 1 is skipped for it as well.
        if (restrictedMove) {
            squadron->disableCommands();
            m_destination = target->getPosition() + m_offsetInWorldSpace;
            point.UseVector(m_destination);
        } else if (m_useSubDestination) {
            point.UseVector(m_subDestination);
        } else {
            // The point is tied to the object, with the offset in world axes, so it moves along
            // with the target but does not swing round when the target turns.
            point.UseSpaceObjectAtWorldOffset(target, m_offsetInWorldSpace);
        }
        flight.setDynamicPoint(point);
        if (Formation* first = FirstFormation(squadron))
            first->Move(flight);
        m_State = 1;
        return true;
    }
    if (m_State != 1)
        return false;
    if (info != nullptr && !restrictedMove) {
        if (m_useSubDestination) {
            const Formation* first = FirstFormation(squadron);
            // Passing the first point only resets the state. The next step runs state 0 again with
            // the flag cleared and aims at the target.
            if (first != nullptr && first->finishedPathAsFarAsItGoes(10000.0f)) {
                m_useSubDestination = false;
                m_State = 0;
            }
            return true;
        }
        const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
        Formation* first = FirstFormation(squadron);
        // With id 5 this holds at frames 3, 11 and 19, and a squadron with id 6 takes its turn one
        // frame earlier. On the other steps the flight given last stays in force.
        if (((squadron->getID() + frame) & kRestationMask) == 0 && first != nullptr) {
            vector3 travel = target->getVelocity();
            // Only level travel counts, for the direction and for the speed limit. A target
            // climbing at 50 while drifting sideways at 10 gives 100, which is below 400, so it is
            // not faced.
            travel.y = 0.0f;
            matrix3 goal = matrix3::ident;
            // The comparison is strict: a level velocity of 12 and 16 gives 144 + 256 = 400,
            // exactly 20 units a second, and the goal stays the identity.
            if (travel.lengthSquared() > kFacingSpeedSquared) {
                physCreateCoordSysFromHeading(goal, travel);
                matrix3 body = target->getCoordSys();
                // Transposing a pure rotation inverts it, so the product is the travel heading
                // relative to the target's own axes. A target already facing along its travel
                // gives the identity, the same value a slow target keeps.
                body.Transpose();
                goal = goal * body;
            }
            DynamicPoint point;
            point.UseSpaceObjectAtWorldOffset(target, m_offsetInWorldSpace);
            point.m_orientation = goal;
            point.m_velocity = target->getVelocity();
            point.invalidate();
            FormationTargetInfo flight;
            flight.setDynamicPoint(point);
            // Heading matching is on here, unlike in the flight from state 0, because this point
            // carries an orientation to match.
            flight.setMatchGoalHeading(true);
            flight.setDoPathFinding(true);
            flight.setMoveInfinitelyClose(true);
            first->Move(flight);
        }
    }
    Formation* first = FirstFormation(squadron);
    // This test comes before the movement check, so the command ends even while the first
    // formation is still flying. Otherwise the squadron would go on following a target that may
    // itself be parading around one of its ships.
    if (targetTurnedToUs()) {
        if (first != nullptr)
            first->stop();
        return false;
    }
    // Only a Move on the first formation keeps the command alive. If it has any other command
    // type, it is stopped and the command ends.
    if (first != nullptr && first->getFormationCommandType() == FormationCommand::Move)
        return true;
    if (first != nullptr)
        first->stop();
    return false;
}

// Stops all formations, not just the steered one. The target, the offset and a first point not yet
// passed are kept, so the next update starts the same move again from where the squadron is.
void MoveToEntCommand::resetCommand()
{
    if (getSquadron() != nullptr)
        getSquadron()->stopFormations();
    m_State = 0;
}

bool MoveToEntCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MoveToEntCommandSaveRows::rows>(data, "MoveToEntCommand", this, type);
}

bool MoveToEntCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("MoveToEntCommand", this, MoveToEntCommandSaveRows::rows);
}
