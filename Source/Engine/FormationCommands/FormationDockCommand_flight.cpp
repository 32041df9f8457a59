// How the formation's dock and launch commands fly a carrier's path, point by point, riding its door
// animation where the path has one.
#include "Source/Engine/FormationCommands/FormationDockCommand.h"

#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The carrier's door states: opened by 11 + door index, closed by 17 + door index.
constexpr int32_t kMadDoorOpen = 11;
// Door index 2 is open at state 13 and closed at 19. The two bases are six apart, so the ranges
// stay separate for indexes 0 to 5; index 6 would open on door 0's closed state.
constexpr int32_t kMadDoorClosed = 17;
// How far past its last point a launched formation flies clear.
constexpr float kFlyClearDistance = 4000.0f;
// Used when the path's last point has no speed of its own.
constexpr float kFlyClearSpeedFraction = 0.3f;

// Null both when the carrier has no hold data and when the hold has no such path; the update
// methods end the command in either case.
const DockPathStatic* StaticPath(const Ship* carrier, uint32_t path)
{
    const ShipHoldStatic* hold = holdStaticOf(carrier);
    return hold != nullptr ? hold->getDockPath(path) : nullptr;
}

// A null carrier, or one without a MadState, reads as "not reached".
bool DoorStateReached(const Ship* carrier, int32_t state)
{
    const MadState* mad = carrier != nullptr ? carrier->getMadState() : nullptr;
    return mad != nullptr && mad->getState(state);
}

void SetDoorState(Ship* carrier, int32_t state)
{
    if (MadState* mad = carrier != nullptr ? carrier->getMadState() : nullptr)
        mad->setState(state);
}

// While a door animation plays the formation rides the animated joint by its change since the last
// sample.
void RideAnimation(Formation* formation, Ship* carrier, const DockPathStatic* path, vector3& reference)
{
    // Just the change since the last sample is applied, so the formation keeps its own offset from
    // the joint: a joint going from 10 to 12 to 15 moves it by 2, then by 3. The reference must be
    // sampled before the first ride, which both commands do as they enter their riding state.
    const vector3 now = path->getAnimationPosition(carrier);
    formation->moveLatchPoint(carrier, now - reference);
    reference = now;
}

}  // namespace

// ---- Dock ----------------------------------------------------------------------------------

int32_t FormationDockCommand::update(float)
{
    Ship* carrier = m_dockWith.getShipPtr();
    // Returning 1 ends the command and 0 keeps it running, here and in the launch command.
    if (carrier == nullptr || carrier->isDead() || m_pFormation == nullptr)
        return 1;
    m_pFormation->matchAdditionalVelocityWith(carrier, 1.0f, 1.0f);
    const DockPathStatic* path = StaticPath(carrier, m_dockPathID);
    // The index starts at 1, so a path with fewer than two points ends the command here, without
    // putFormationInsideDockShip. The check also keeps getPoint below within the path.
    if (path == nullptr || m_currentDockPointID >= path->getPointCount())
        return 1;
    const DockPathPointStatic& point = *path->getPoint(m_currentDockPointID);
    switch (m_movementState) {
    // ReachPathPoint owns states 0 and 1 and switches between them itself. State 2 is set and
    // handled in this method alone, so the helper is not called with it.
    case 0:
    case 1:
        if (!ReachPathPoint(m_pFormation, carrier, point, m_movementState))
            return 0;
        // With four points the index runs 1, 2, 3; arriving at 3 goes on to the docking steps
        // below.
        if (m_currentDockPointID + 1 < path->getPointCount()) {
            ++m_currentDockPointID;
            return 0;
        }
        if (path->m_animated && !path->m_dockKeepOpen) {
            SetDoorState(carrier, kMadDoorClosed + path->m_doorIndex);
            // The lead ship has to be latched before the ride starts, because RideAnimation moves
            // it through its latch point.
            if (Ship* lead = getLeadShip())
                carrier->latchObject(lead, point.m_position, point.m_orientation, false);
            m_referencePosition = path->getAnimationPosition(carrier);
            m_movementState = 2;
            return 0;
        }
        putFormationInsideDockShip();
        return 1;
    case 2:
        if (!DoorStateReached(carrier, kMadDoorClosed + path->m_doorIndex)) {
            RideAnimation(m_pFormation, carrier, path, m_referencePosition);
            return 0;
        }
        // The ride's latch ends first, since on a latch path the next call latches the lead ship
        // again, at the path's last point.
        m_pFormation->latchShipsTo(carrier, false);
        putFormationInsideDockShip();
        return 1;
    default:
        return 1;
    }
}

void FormationDockCommand::putFormationInsideDockShip()
{
    Ship* carrier = m_dockWith.getShipPtr();
    const DockPathStatic* path = StaticPath(carrier, m_dockPathID);
    if (carrier == nullptr || path == nullptr || m_pFormation == nullptr)
        return;
    Squadron* squadron = getSquadron();
    // Ships on a latch path stay out on the hull, so they are not put to sleep.
    if (!path->m_latch && squadron != nullptr)
        squadron->anesthetizeFormation(m_pFormation);
    Ship* lead = getLeadShip();
    if (lead == nullptr)
        return;
    if (path->m_latch && path->getPointCount() > 0) {
        const DockPathPointStatic& last = *path->getPoint(path->getPointCount() - 1);
        carrier->latchObject(lead, last.m_position, last.m_orientation, false);
        // The path ID is kept in eight bits, so it holds values up to 255.
        lead->setLatchPathID(static_cast<uint8_t>(m_dockPathID));
    } else {
        // Inside: its engines go out, it is no longer drawn and a camera on it turns to the
        // carrier (the view's; nothing here feeds the simulation).
        SimHooks::visuals().engineTrailState(lead, 2);
        SimHooks::camera().dockedInside(lead, carrier);
    }
}

// ---- Launch --------------------------------------------------------------------------------

bool FormationLaunchCommand::GetPathPoint(Ship* carrier, uint32_t path, uint32_t point,
                                          const DockPathPointStatic** outStatic, DockPathPoint** outPoint)
{
    // The point must exist in both the static path and the carrier's live path. The outputs are
    // written only on success, and either may be null: update asks for the static point alone.
    const DockPathStatic* info = StaticPath(carrier, path);
    if (info == nullptr || point >= info->getPointCount() || carrier->getShipHold() == nullptr)
        return false;
    DockPath* live = carrier->getShipHold()->getDockLaunchPath(path);
    if (live == nullptr || point >= live->m_dockPathPoints.size() || live->m_dockPathPoints[point] == nullptr)
        return false;
    if (outStatic != nullptr)
        *outStatic = info->getPoint(point);
    if (outPoint != nullptr)
        *outPoint = live->m_dockPathPoints[point];
    return true;
}

bool FormationLaunchCommand::NeedsToDoPathfinding() const
{
    const Ship* lead = getLeadShip();
    // Without a lead ship there is no family to compare, so path finding stays on.
    if (lead == nullptr || lead->getShipStatic() == nullptr)
        return true;
    if (s_familyDontAvoidOnLaunchPriority == 0) {
        const ITweak* tweak = ITweak::i();
        const char* name = tweak != nullptr ? tweak->Launching.familyDontAvoidOnLaunch : "SmallRock";
        const Family* family = FamilyListMgr::instance()->avoidanceFamily.GetFamily(std::string(name));
        if (family == nullptr)
            dbFatalfAux("Can't find avoidance family %s (in familylist.lua) defined in tuning.lua "
                        "(Launching::familyDontAvoidOnLaunchPriority)",
                        name);
        else
            s_familyDontAvoidOnLaunchPriority = family->numParam;
    }
    const Family* own = lead->getShipStatic()->GetAvoidanceFamily();
    const int32_t priority = own != nullptr ? own->numParam : 0;
    // The comparison is strict: with a cached priority of 5, a lead ship of priority 6 skips path
    // finding, while 5 and 4 use it. A ship without an avoidance family counts as 0.
    return !(priority > s_familyDontAvoidOnLaunchPriority);
}

void FormationLaunchCommand::flyClear(Ship* carrier, const DockPathStatic* path)
{
    const DockPathPointStatic& last = *path->getPoint(path->getPointCount() - 1);
    // Row 2 of the last point's orientation is the way out; the goal lies 4000 along it from that
    // point, relative to the carrier.
    FlyToSpaceObject target(carrier, last.m_position + last.m_orientation.GetRow(2) * kFlyClearDistance);
    float speed = last.m_maxSpeed;
    // A last point meant for stopping has speed zero, so a share of the lead ship's engine speed
    // stands in: a maximum of 200 gives 60.
    if (speed == 0.0f) {
        const Ship* lead = getLeadShip();
        speed = lead != nullptr ? kFlyClearSpeedFraction * lead->getMainEngineMaxSpeed() : 0.0f;
    }
    target.setMaxVelocity(speed);
    target.setDoPathFinding(NeedsToDoPathfinding());
    target.setDisableFlightManeuvers(true);
    target.setSlowDownAtGoal(false);
    // The command ends right after this order, so nothing here watches for the arrival.
    m_pFormation->flyTo(target);
}

int32_t FormationLaunchCommand::update(float)
{
    Ship* carrier = m_launchFrom.getShipPtr();
    const DockPathPointStatic* point = nullptr;
    // The order matters: the carrier is checked before GetPathPoint uses it. Its success also
    // proves that the static path exists, which is why `path` is used below without a null check.
    if (carrier == nullptr || m_pFormation == nullptr ||
        !GetPathPoint(carrier, m_launchPathID, m_currentLaunchPointID, &point, nullptr))
        return 1;
    m_pFormation->matchAdditionalVelocityWith(carrier, 1.0f, 1.0f);
    const DockPathStatic* path = StaticPath(carrier, m_launchPathID);
    const int32_t open = kMadDoorOpen + path->m_doorIndex;
    switch (m_movementState) {
    case 0:
        // The launch does not open the door itself, it waits for the open state. If the door is
        // already open the ride is skipped.
        if (path->m_animated && !DoorStateReached(carrier, open)) {
            m_pFormation->latchShipsTo(carrier, true);
            m_referencePosition = path->getAnimationPosition(carrier);
            m_movementState = 1;
        } else {
            m_movementState = 2;
        }
        return 0;
    case 1:
        if (!DoorStateReached(carrier, open)) {
            RideAnimation(m_pFormation, carrier, path, m_referencePosition);
            return 0;
        }
        m_pFormation->latchShipsTo(carrier, false);
        m_movementState = 2;
        // The first flight order goes out in the same update that finds the door open.
        [[fallthrough]];
    case 2: {
        FormationTargetInfo target = FormationDockCommand::PointTarget(carrier, *point);
        // Angle limits are enforced explicitly just for a last point that asks for a rotation.
        if (point->m_useRotation && m_currentLaunchPointID + 1 == path->getPointCount())
            target.setEnforceMaxAngles(true);
        target.setDoPathFinding(NeedsToDoPathfinding());
        m_pFormation->flyTo(target);
        m_movementState = 3;
        return 0;
    }
    case 3:
        if (!FormationDockCommand::Arrived(m_pFormation, *point))
            return 0;
        if (m_currentLaunchPointID + 1 >= path->getPointCount()) {
            flyClear(carrier, path);
            return 1;
        }
        // Back to 2, not 0, so the door is not waited for again between points.
        ++m_currentLaunchPointID;
        m_movementState = 2;
        return 0;
    default:
        return 1;
    }
}

