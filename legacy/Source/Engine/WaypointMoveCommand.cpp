// The legacy waypoint move: the points in turn, every formation flying to the same one; the
// squadron's first formation says when a point is reached.
#include "Source/Engine/WaypointMoveCommand.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MoveCommandFlight.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"

// Flies a squadron's formations through a list of points, up or down the index, by a small state
// machine driven from update. State 0 forms up and orders the flight to m_path[m_current]; state 1
// waits for the first formation to arrive, then steps the index and orders the next leg. An attack
// move may break off state 1, park the command and go back to state 0, so that the same point is
// ordered again later. The table below names the saved fields; saveOwn and restoreOwn share it so
// that the chunk reads back as it was written.
struct WaypointMoveCommandSaveRows {
    static constexpr SaveData rows[8] = {
        SaveRow::Plain("m_moveState", QV_SAVE_OFFSET(WaypointMoveCommand, m_moveState), 4, 1, SDF_Determ),
        SaveRow::Pointer<Command>("m_finalCommand", QV_SAVE_OFFSET(WaypointMoveCommand, m_finalCommand), 1, SDF_Determ),
        SaveRow::Kind("m_path", QV_SAVE_OFFSET(WaypointMoveCommand, m_path), SDT_VectorVector3, 1, 0, SDF_Determ),
        SaveRow::Plain("m_current", QV_SAVE_OFFSET(WaypointMoveCommand, m_current), 4, 1, SDF_Determ),
        SaveRow::Plain("m_forward", QV_SAVE_OFFSET(WaypointMoveCommand, m_forward), 1, 1, SDF_Determ),
        SaveRow::Plain("m_looped", QV_SAVE_OFFSET(WaypointMoveCommand, m_looped), 1, 1, SDF_Determ),
        EntIDSaveRow::Row("m_finalTargetID", QV_SAVE_OFFSET(WaypointMoveCommand, m_finalTargetID), SDF_Determ),
        SaveRow::Plain("m_attackMove", QV_SAVE_OFFSET(WaypointMoveCommand, m_attackMove), 1, 1, SDF_Determ),
    };
};

namespace {

// The legacy order kind of an attack.
constexpr uint8_t kAttackMoveOrder = 2;

// An attack move looks round on the frames where (frame + the first ship's id number) divides by
// the tuning's period, so that squadrons scan on different frames.
uint32_t AttackMoveScanPeriod()
{
    // A tuned period of 0 becomes 1, because attackOnTheWay divides by the result.
    const uint32_t timing = ITweak::i() != nullptr ? ITweak::i()->TimingInfo.moveScanningForRetaliationTargetsTiming : 30u;
    return timing > 0 ? timing : 1u;
}

}  // namespace

WaypointMoveCommand::WaypointMoveCommand(Squadron* squadron, const std::vector<vector3>& path, bool forward,
                                         uint32_t startIndex, bool looped, bool attackMove, const EntID& finalTarget,
                                         CommandOrigin origin)
    : Command(LCOMMAND_WaypointMove, squadron, origin),
      m_path(path),
      m_current(startIndex),
      m_forward(forward),
      m_looped(looped),
      m_finalTargetID(finalTarget),
      m_attackMove(attackMove && squadron != nullptr && squadron->canExecuteOrder(static_cast<OrderType>(kAttackMoveOrder))),
      m_finalCommandWindow(1)
{
    // A start index past the end is pulled back to the last point: index 7 on a path of 3 points
    // becomes 2. An empty path is left alone, since size() - 1 would wrap round.
    if (!m_path.empty() && m_current >= m_path.size())
        m_current = static_cast<uint32_t>(m_path.size() - 1);
}

// The window keeps its default of 0 here, so a restored command does not capture an offered one.
WaypointMoveCommand::WaypointMoveCommand(SaveGameData* data) : Command(LCOMMAND_WaypointMove, data) {}

WaypointMoveCommand::~WaypointMoveCommand() { delete m_finalCommand; }

bool WaypointMoveCommand::canBeInterrupted(CommandType, Command* offered)
{
    if (m_finalCommandWindow == 0 || m_finalCommand != nullptr)
        return true;
    // From here this command owns the offered one: the destructor deletes it unless
    // spawnEndCommand hands it on first. After the answer false the caller must not delete it.
    m_finalCommand = offered;
    m_finalCommandWindow = 0;
    return false;
}

vector3 WaypointMoveCommand::getDestinationDtrm() const
{
    if (m_path.empty()) {
        const Squadron* squadron = getSquadron();
        return squadron != nullptr ? squadron->getPositionDtrm() : vector3::zero;
    }
    return m_path[m_current < m_path.size() ? m_current : m_path.size() - 1];
}

void WaypointMoveCommand::resetCommand()
{
    if (getSquadron() != nullptr)
        getSquadron()->stopFormations();
    // m_current is kept, so the next update forms up again and repeats the leg that was cut short.
    m_moveState = 0;
}

void WaypointMoveCommand::moveToPoint(const vector3& point, bool slowDown)
{
    // Needs a squadron; update has checked for one before it calls this.
    FormationTargetInfo flight = moveflight::ToPoint(point);
    if (!slowDown)
        flight.setSlowDownAtGoal(false);
    for (Formation* formation : getSquadron()->getFormations())
        formation->Move(flight);
}

void WaypointMoveCommand::spawnEndCommand()
{
    if (m_finalCommand == nullptr)
        return;
    Squadron* squadron = getSquadron();
    Command* final = m_finalCommand;
    // The pointer is cleared before the squadron takes the command over, so that this object's
    // destructor cannot delete a command now in use. The caller should touch no member afterwards;
    // update just returns false.
    m_finalCommand = nullptr;
    squadron->makeCurrentCommandInactive(final);
    squadron->removeInactiveCommand();
}

bool WaypointMoveCommand::attackOnTheWay()
{
    Squadron* squadron = getSquadron();
    const std::vector<Ship*> ships = squadron->getShips();
    const Ship* reference = ships.empty() ? nullptr : ships.front();
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0u;
    // With a period of 30 and an id number of 7 the scan runs on frames 23, 53, 83 and so on. A
    // squadron without ships does not scan.
    if (reference == nullptr || (frame + reference->getEntID().getNumberPartOfID()) % AttackMoveScanPeriod() != 0)
        return false;
    Selection targets;
    squadron->getRetaliationTargets(targets, AGGRESSIVE);
    if (targets.empty())
        return false;
    if (GameEventSys::Instance() != nullptr) {
        GameEvent_ShipCombat event(squadron->getPlayerOwner(), 0, squadron);
        event.m_selection = targets;
        GameEventSys::Instance()->PublishEvent(event);
    }
    // Parked, it starts again at the point it was flying to once the attack is over.
    squadron->makeCurrentCommandInactive();
    m_moveState = 0;
    const Player* owner = reference->getPlayerOwner();
    const uint32_t player = owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u;
    squadron->orderAttackCommand(targets, player, CO_Internal, true, false, vector3::zero);
    return true;
}

bool WaypointMoveCommand::update(float)
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || squadron->count() == 0 || m_path.empty())
        return false;
    if (m_moveState == 0) {
        m_finalCommandWindow = 0;
        // Without a held final command the target id is reset, so a later save stores an empty
        // one.
        if (m_finalCommand == nullptr)
            m_finalTargetID = EntID();
        squadron->FormFormations(1);
        moveToPoint(m_path[m_current], false);
        m_moveState = 1;
        return true;
    }
    if (m_moveState != 1)
        return false;
    if (m_attackMove && attackOnTheWay())
        return true;
    // Just the front formation is asked, so the others may still be on their way when the next leg
    // is ordered.
    const Formation* first = squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
    if (first == nullptr || !first->finishedMovementGoals(false, 10000.0f, false))
        return true;
    const uint32_t last = static_cast<uint32_t>(m_path.size() - 1);
    bool slowDown = false;
    if (m_forward) {
        if (m_current == last) {
            if (!m_looped) {
                spawnEndCommand();
                return false;
            }
            m_current = 0;
        } else {
            ++m_current;
            // On a path of 3 points that ends, the step from 1 to 2 slows down; on a looped one it
            // does not, as the flight goes on from 2 to 0.
            slowDown = m_current == last && !m_looped;
        }
    } else {
        if (m_current == 0) {
            if (!m_looped) {
                spawnEndCommand();
                return false;
            }
            m_current = last;
        } else {
            --m_current;
            slowDown = m_current == 0 && !m_looped;
        }
    }
    moveToPoint(m_path[m_current], slowDown);
    return true;
}

bool WaypointMoveCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<WaypointMoveCommandSaveRows::rows>(data, "WaypointMoveCommand", this, type);
}

bool WaypointMoveCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("WaypointMoveCommand", this, WaypointMoveCommandSaveRows::rows);
}
