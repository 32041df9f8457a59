/*
 * Steps a squadron along m_path through a small state machine: update issues a flight in state 0
 * or 2, then waits in state 1 until the formation reports arrival and moves m_current on by one.
 * Before each arrival test an attack-move may park the command, and state 0 later restarts the
 * flight at the same index. m_current, m_initial and m_moveState carry the progress; strike-group
 * changes copy them between squadrons' commands. canBeInterrupted and spawnEndCommand are the two
 * ends of one handover: the first takes ownership of a follow-up command, the second gives it to
 * the squadron.
 */
#include "Source/Engine/WaypointMoveCommand.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"

namespace {

// One table drives both save and restore, so a row added here takes effect in both. Each size must
// match its member's type.
const SaveData kWaypointMoveCommandRows[10] = {
    SaveRow::Kind("m_path", QV_SAVE_OFFSET(WaypointMoveCommand, m_path), SDT_VectorVector3, 1, 0, SDF_Determ),
    SaveRow::Plain("m_current", QV_SAVE_OFFSET(WaypointMoveCommand, m_current), 4, 1, SDF_Determ),
    SaveRow::Plain("m_initial", QV_SAVE_OFFSET(WaypointMoveCommand, m_initial), 4, 1, SDF_Determ),
    SaveRow::Plain("m_forward", QV_SAVE_OFFSET(WaypointMoveCommand, m_forward), 1, 1, SDF_Determ),
    SaveRow::Plain("m_moveState", QV_SAVE_OFFSET(WaypointMoveCommand, m_moveState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_expectExtraCommand", QV_SAVE_OFFSET(WaypointMoveCommand, m_expectExtraCommand), 1, 1,
                   SDF_Determ),
    SaveRow::Plain("m_looped", QV_SAVE_OFFSET(WaypointMoveCommand, m_looped), 1, 1, SDF_Determ),
    SaveRow::Pointer<Command>("m_finalCommand", QV_SAVE_OFFSET(WaypointMoveCommand, m_finalCommand), 1, SDF_Determ),
    SaveRow::Kind("m_finalTargetID", QV_SAVE_OFFSET(WaypointMoveCommand, m_finalTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_attackMove", QV_SAVE_OFFSET(WaypointMoveCommand, m_attackMove), 1, 1, SDF_Determ),
};

// Scan frames of the attack-move: every "moveScanningForRetaliationTargetsTiming" frames, every
// frame when the tuning says 0 (no divisor).
uint32_t ScanPeriod()
{
    // Without a tweak object the period is 30, so a squadron scans on one frame in 30.
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.moveScanningForRetaliationTargetsTiming : 30u;
    return timing > 0 ? timing : 1u;
}

}  // namespace

// Attack-move is granted only if the squadron can execute an attack order at this moment.
// m_expectExtraCommand starts true, which lets canBeInterrupted take one follow-up command until
// state 0 runs.
WaypointMoveCommand::WaypointMoveCommand(Squadron* squadron, const std::vector<vector3>& path, bool forward,
                                         uint32_t startIndex, bool looped, bool attackMove, const EntID& finalTarget,
                                         CommandOrigin origin)
    : Command(squadron, origin),
      m_path(path),
      m_current(static_cast<int32_t>(startIndex)),
      m_initial(static_cast<int32_t>(startIndex)),
      m_forward(forward),
      m_expectExtraCommand(true),
      m_looped(looped),
      m_finalTarget(finalTarget),
      m_attackMove(attackMove && squadron != nullptr && squadron->canExecuteOrder(OrderType::Attack))
{
    // Signed 64-bit arithmetic keeps an empty path at -1 instead of wrapping, and that becomes
    // index 0. With four points a startIndex of 9 gives m_current 3.
    const auto last = static_cast<int64_t>(m_path.size()) - 1;
    if (startIndex > static_cast<uint64_t>(last < 0 ? 0 : last))
        m_current = static_cast<int32_t>(last < 0 ? 0 : last);
}

WaypointMoveCommand::WaypointMoveCommand(SaveGameData* data) : Command(data) {}

WaypointMoveCommand::~WaypointMoveCommand() { delete m_finalCommand; }

// Without a squadron or formation nothing is ordered, yet the caller's state still moves on.
void WaypointMoveCommand::moveToPoint(const vector3& position, bool slowDownAtGoal)
{
    FlyToPoint flight(position);
    flight.setMatchGoalHeading(false);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    flight.setSlowDownAtGoal(slowDownAtGoal);
    if (m_pSquadron != nullptr && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->Move(flight);
}

// Dereferences m_pSquadron unchecked; update has already ruled out null.
bool WaypointMoveCommand::breakOffToAttack()
{
    Squadron* squadron = m_pSquadron;
    const Ship* lead = squadron->getLeadShip();
    if (!m_attackMove || lead == nullptr || universe == nullptr || squadron->getTactics() == PASSIVE)
        return false;
    // Adding the lead ship's id spreads the scans of different squadrons over the period. With a
    // period of 30 and an id part of 7, the scan falls on frames 23, 53 and so on.
    if ((universe->m_frameCount + lead->getEntID().getNumberPartOfID()) % ScanPeriod() != 0)
        return false;
    Selection targets(SelectionFlagMask(2));
    squadron->getRetaliationTargets(targets, static_cast<SquadronTactics>(squadron->getTactics()));
    if (targets.empty())
        return false;
    if (GameEventSys* events = GameEventSys::Instance()) {
        GameEvent_ShipCombat combat(squadron->getPlayerOwner(), 0, squadron);
        combat.m_selection = targets;
        events->PublishEvent(combat);
    }
    const int32_t player = lead->getPlayerOwner() != nullptr ? lead->getPlayerOwner()->m_playerIndex : -1;
    // The command is parked before the attack is ordered, and is still written to afterwards, so
    // parking must leave this object alive. State 0 makes the next update fly to the unchanged
    // m_current again.
    squadron->makeCurrentCommandInactive();
    m_moveState = 0;
    squadron->orderAttackCommand(targets, player, CO_Internal, true, false, vector3::zero, false);
    return true;
}

// Returns false without a squadron or points, in an unknown state, and when an unlooped path has
// run out; otherwise true.
bool WaypointMoveCommand::update(float)
{
    Squadron* squadron = m_pSquadron;
    if (squadron == nullptr || m_path.empty())
        return false;
    const auto count = static_cast<int32_t>(m_path.size());
    switch (m_moveState) {
    case 0: {
        // From here on canBeInterrupted no longer keeps a command for later. If none was kept, the
        // final target is cleared as well.
        m_expectExtraCommand = false;
        if (m_finalCommand == nullptr)
            m_finalTarget = EntID();
        moveToPoint(m_path[m_current], false);
        // The home direction points to the next index, and from the last point to the first: with
        // three points, index 2 looks towards index 0. A one-point path gives a zero vector, which
        // cannot be normalised, hence the fixed z axis.
        vector3 direction = m_path[m_current + 1 < count ? m_current + 1 : 0] - m_path[m_current];
        if (direction.lengthSquared() == 0.0f)
            direction = vector3(0.0f, 0.0f, 1.0f);
        else
            direction.normalize();
        squadron->setLastHomeLoc(m_path[m_current], direction);
        m_moveState = 1;
        return true;
    }
    // Resuming flies to the copied index without setting a new home location or touching the final
    // target.
    case 2:
        moveToPoint(m_path[m_current], m_current == 0 && !m_looped);
        m_moveState = 1;
        return true;
    case 1:
        break;
    default:
        return false;
    }

    if (breakOffToAttack())
        return true;
    StrikeGroupMember* own = nullptr;
    // A squadron with a leading member does not advance its own index; strikeGroupLeaderIsChanging
    // hands it the progress if it takes over.
    if (squadron->getLeadingMember(&own) != nullptr)
        return true;
    const Formation* root = squadron->getRootFormation();
    if (root == nullptr)
        return true;
    const Ship* lead = squadron->getLeadShip();
    float toleranceSq = 10000.0f;
    if (lead != nullptr && lead->getShipController() != nullptr) {
        const float speed = lead->getMainEngineMaxSpeed();
        // The tolerance grows with the square of the speed: a speed of 300 gives 0.2 * 90000 =
        // 18000. Without a lead ship or controller it stays 10000.
        toleranceSq = 0.2f * speed * speed;
    }
    if (!root->finishedMovementGoals(false, toleranceSq, false))
        return true;

    // The marker is negative, so it cannot equal a valid index, even when a loop returns to its
    // starting point.
    m_initial = kInitialReached;
    bool wrapped = false;
    if (m_forward) {
        ++m_current;
        if (m_current >= count) {
            if (!m_looped) {
                spawnEndCommand();
                return false;
            }
            m_current = 0;
            wrapped = true;
        }
    } else {
        --m_current;
        if (m_current < 0) {
            if (!m_looped) {
                spawnEndCommand();
                return false;
            }
            m_current = count - 1;
            wrapped = true;
        }
    }
    // Only the last point of an unlooped path is approached slowing down: with four points that is
    // index 3 going forward and index 0 going back.
    const bool atEnd = m_forward ? m_current == count - 1 : m_current == 0;
    moveToPoint(m_path[m_current], !m_looped && !wrapped && atEnd);
    return true;
}

void WaypointMoveCommand::spawnEndCommand()
{
    if (m_finalCommand == nullptr || m_pSquadron == nullptr)
        return;
    Command* final = m_finalCommand;
    // Cleared before the handover, so the destructor cannot delete a command that has been passed
    // to the squadron.
    m_finalCommand = nullptr;
    m_pSquadron->makeCurrentCommandInactive(final);
    m_pSquadron->removeInactiveCommand();
}

// Returning false means newCommand now belongs to this object, so the caller must neither install
// nor delete it. Only one is kept: a second command gets true even before the first update.
bool WaypointMoveCommand::canBeInterrupted(CommandType, Command* newCommand)
{
    if (m_expectExtraCommand && m_finalCommand == nullptr && newCommand != nullptr) {
        m_finalCommand = newCommand;
        m_expectExtraCommand = false;
        return false;
    }
    return true;
}

void WaypointMoveCommand::resetCommand()
{
    if (m_pSquadron != nullptr)
        m_pSquadron->stopFormations();
    // The index is kept, so the next update orders the flight to the same point again.
    m_moveState = 0;
}

vector3 WaypointMoveCommand::getDestinationDtrm() const
{
    return m_path.empty() ? Command::getDestinationDtrm() : m_path[static_cast<size_t>(m_current)];
}

vector3 WaypointMoveCommand::getDestinationVis() const
{
    return m_path.empty() ? Command::getDestinationVis() : m_path[static_cast<size_t>(m_current)];
}

int32_t WaypointMoveCommand::getNextDestinationIndex() const { return m_current == m_initial ? -1 : m_current; }

// Writes into the new leader's own command; this one stays unchanged. Nothing happens if the new
// leader is not running a waypoint move.
void WaypointMoveCommand::strikeGroupLeaderIsChanging(Squadron* newLeader, bool)
{
    auto* theirs = newLeader != nullptr ? dynamic_cast<WaypointMoveCommand*>(newLeader->getActiveCommand()) : nullptr;
    if (theirs == nullptr)
        return;
    theirs->m_current = m_current;
    theirs->m_initial = m_initial;
    // The two paths may differ in length: index 5 on a path of four points becomes 3.
    if (!theirs->m_path.empty() && theirs->m_current >= static_cast<int32_t>(theirs->m_path.size()))
        theirs->m_current = static_cast<int32_t>(theirs->m_path.size()) - 1;
    theirs->m_moveState = 2;
}

// A waypoint move already active on the other squadron is rewritten in place and restarted through
// state 0. Otherwise a new order is given that starts at m_current, so the other squadron joins at
// the present point and not at the beginning.
bool WaypointMoveCommand::propegateCommandTo(Squadron* other)
{
    if (other == nullptr)
        return false;
    if (auto* theirs = dynamic_cast<WaypointMoveCommand*>(other->getActiveCommand())) {
        if (theirs != this)
            theirs->m_path = m_path;
        theirs->m_forward = m_forward;
        theirs->m_current = m_current;
        theirs->m_looped = m_looped;
        theirs->m_attackMove = m_attackMove;
        theirs->m_finalTarget = m_finalTarget;
        theirs->m_moveState = 0;
        return true;
    }
    if (!other->canExecuteOrder(OrderType::WaypointMove))
        return false;
    other->orderWaypointMoveCommand(getPlayerIndex(), m_path, m_forward, static_cast<uint32_t>(m_current), m_looped,
                                    m_attackMove, m_finalTarget, CO_Internal);
    return true;
}

bool WaypointMoveCommand::save(SaveGameData* data, SaveType type)
{
    return saveWith(data, type, "WaypointMoveCommand", kWaypointMoveCommandRows);
}

bool WaypointMoveCommand::restore(SaveGameData* data)
{
    if (!restoreWith(data, "WaypointMoveCommand", kWaypointMoveCommandRows))
        return false;
    // A saved index outside the saved path would be flown to: keep it on the path.
    const auto count = static_cast<int32_t>(m_path.size());
    // With three saved points an index of 7 becomes 2 and -1 becomes 0. An empty path gives 0,
    // which is not used as an index because the readers test for an empty path first.
    if (m_current >= count)
        m_current = count > 0 ? count - 1 : 0;
    if (m_current < 0)
        m_current = 0;
    return true;
}
