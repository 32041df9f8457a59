/*
 * Brings a squadron out of a carrier as a state machine: update runs one step after another until
 * a step has to wait. The squadron chooses a path, queues for it and reserves it; its formation is
 * then placed on the path and flies a formation launch command, after which a parade order
 * follows. The carrier is held by handle and the path by index, so both are looked up anew at each
 * use. m_IReservedPath remembers that this command holds the path, which the next squadron in the
 * queue waits for.
 */
#include "Source/Engine/LaunchCommand.h"

#include <cfloat>

#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The carrier's door states: opened by 11 + door index.
constexpr int32_t kMadDoorOpen = 11;
constexpr int32_t kParadeModeNormal = 0;

// The path is saved as an index, from which getDockPath finds it again through the carrier.
// m_IReservedPath is saved with it so that a loaded launch still knows it has a reservation to
// give back.
const SaveData kLaunchCommandRows[10] = {
    SaveRow::Kind("m_launchFrom", QV_SAVE_OFFSET(LaunchCommand, m_launchFrom), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_launchState", QV_SAVE_OFFSET(LaunchCommand, m_launchState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launchPathID", QV_SAVE_OFFSET(LaunchCommand, m_launchPathID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_currentLaunchPointID", QV_SAVE_OFFSET(LaunchCommand, m_currentLaunchPointID), 4, 1, SDF_Determ),
    SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(LaunchCommand, m_movementState), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launchTime", QV_SAVE_OFFSET(LaunchCommand, m_launchTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_launchingMainFormation", QV_SAVE_OFFSET(LaunchCommand, m_launchingMainFormation), 1, 1,
                   SDF_Determ),
    SaveRow::Plain("m_mainFormationLaunchTime", QV_SAVE_OFFSET(LaunchCommand, m_mainFormationLaunchTime), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_IReservedPath", QV_SAVE_OFFSET(LaunchCommand, m_IReservedPath), 1, 1, SDF_Determ),
    SaveRow::Plain("m_launchDelay", QV_SAVE_OFFSET(LaunchCommand, m_launchDelay), 4, 1, SDF_Determ),
};

// getDebugStrings indexes this table with m_launchState, so the names must stay in the order of
// the state values. The extra entry at the end covers LAUNCHSTATE_NumDockStates itself.
const char* const kLaunchCommandStateNames[LAUNCHSTATE_NumDockStates + 1] = {
    "LAUNCHSTATE_OrderGiven",         "LAUNCHSTATE_FindBestLaunchPath",
    "LAUNCHSTATE_RegisterForQueue",   "LAUNCHSTATE_Queue",
    "LAUNCHSTATE_SetupSquadronForLaunch", "LAUNCHSTATE_LaunchFormations",
    "LAUNCHSTATE_ReformFormation",    "LAUNCHSTATE_FlyToMilitaryParadeLocation",
    "LAUNCHSTATE_UnInitialized",      "LAUNCHSTATE_DestroyOnLaunch",
    "LAUNCHSTATE_NumDockStates",
};

// Gives -1 when there is no ship or it has no type.
int32_t DockFamilyOf(const Ship* ship)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->GetDockFamilyIndex() : -1;
}

int32_t PlayerIndexOf(const Ship* ship)
{
    const Player* owner = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    return owner != nullptr ? owner->m_playerIndex : -1;
}

// Tells a ship parked on the carrier's hull from one inside its hold, which decides the kind of
// path getBestLaunchPath may choose.
bool LatchedTo(const Ship* carrier, const Ship* ship)
{
    const LatchManager* latches = carrier != nullptr ? carrier->getLatchManager() : nullptr;
    return latches != nullptr && ship != nullptr && latches->isLatchedToEnt(ship);
}

}  // namespace

// With destroyOnLaunch the command starts in a state of its own and never looks for a path; only
// the launch delay still applies to it.
LaunchCommand::LaunchCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin, bool destroyOnLaunch,
                             float launchDelay)
    : Command(squadron, origin),
      m_launchFrom(carrier),
      m_launchState(destroyOnLaunch ? LAUNCHSTATE_DestroyOnLaunch : LAUNCHSTATE_OrderGiven),
      m_launchDelay(launchDelay)
{
    if (squadron != nullptr && squadron->m_strikeGroupMember != nullptr)
        squadron->m_strikeGroupMember->m_flags |= StrikeGroupMember::InCarrier;
}

Ship* LaunchCommand::leadShip() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

// Null when the carrier is gone, has no hold, or the path index is negative, so callers must test
// it at each use even after a path was chosen.
DockPath* LaunchCommand::getDockPath() const
{
    const Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier == nullptr || carrier->getShipHold() == nullptr || m_launchPathID < 0)
        return nullptr;
    return carrier->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(m_launchPathID));
}

// On failure both results are null, whatever the formation command's lookup left in them, so
// launchFormation only has to test the pointer.
DockPathPoint* LaunchCommand::GetPathPoint(uint32_t path, uint32_t point, const DockPathPointStatic** outStatic,
                                           DockPathPoint** outPoint) const
{
    DockPathPoint* live = nullptr;
    const DockPathPointStatic* info = nullptr;
    if (!FormationLaunchCommand::GetPathPoint(m_launchFrom.getShipPtr(), path, point, &info, &live)) {
        info = nullptr;
        live = nullptr;
    }
    if (outStatic != nullptr)
        *outStatic = info;
    if (outPoint != nullptr)
        *outPoint = live;
    return live;
}

// ---- The tick --------------------------------------------------------------------------------

bool LaunchCommand::update(float dt)
{
    Ship* carrier = m_launchFrom.getShipPtr();
    // The carrier is tested at each update, before the delay, so its loss ends the launch in
    // whatever state it is. The state moves to the last one, in which canBeInterrupted no longer
    // refuses an order for the sake of the launch.
    if (carrier == nullptr || carrier->isDead()) {
        emergencyCleanUp();
        launchAnimation();
        m_launchState = LAUNCHSTATE_FlyToMilitaryParadeLocation;
        m_movementState = 0;
        return false;
    }
    // The update that brings the delay to zero or below still only waits. A delay of 0.25 with
    // steps of 0.1 uses up three updates, and the fourth starts the launch.
    if (m_launchDelay > 0.0f) {
        m_launchDelay -= dt;
        return true;
    }
    // A step that finishes falls through to the next state within the same update; one that must
    // wait leaves with true. With a free path and an empty queue a single update gets from
    // OrderGiven to the first call of LaunchFormations.
    for (;;) {
        switch (m_launchState) {
        case LAUNCHSTATE_OrderGiven:
            m_launchState = LAUNCHSTATE_FindBestLaunchPath;
            m_movementState = 0;
            if (Ship* lead = leadShip())
                SimHooks::visuals().engineTrailState(lead, 2);
            break;
        case LAUNCHSTATE_FindBestLaunchPath:
            if (!FindBestLaunchPath())
                return true;
            break;
        case LAUNCHSTATE_RegisterForQueue:
            RegisterForQueue();
            break;
        case LAUNCHSTATE_Queue:
            if (!Queue())
                return true;
            break;
        case LAUNCHSTATE_SetupSquadronForLaunch:
            SetupSquadronForLaunch();
            break;
        case LAUNCHSTATE_LaunchFormations:
            if (!LaunchFormations())
                return true;
            break;
        case LAUNCHSTATE_ReformFormation:
            launchAnimation();
            m_launchState = LAUNCHSTATE_FlyToMilitaryParadeLocation;
            m_movementState = 0;
            break;
        case LAUNCHSTATE_FlyToMilitaryParadeLocation:
            // The command is finished once the parade order has been given or withheld, hence
            // false.
            FlyToMilitaryParadeLocation();
            return false;
        case LAUNCHSTATE_UnInitialized:
            dbFatalfAux("\nUninitialized Launch State!");
            return false;
        case LAUNCHSTATE_DestroyOnLaunch:
            DestroySquadronOnLaunch();
            return false;
        default:
            dbFatalfAux("\nUnknown DockState!");
            return false;
        }
    }
}

// Shared by the normal end, cleanUpCommand and the loss of the carrier, so the lead ship shows its
// launched state however the command ends.
void LaunchCommand::launchAnimation()
{
    Ship* lead = leadShip();
    if (lead != nullptr && lead->getMadState() != nullptr)
        lead->getMadState()->setState(MADSTATE_Launched);
    if (lead != nullptr)
        SimHooks::visuals().engineTrailState(lead, 3);
}

// ---- The state steps -------------------------------------------------------------------------

bool LaunchCommand::FindBestLaunchPath()
{
    // Without a path the state stays the same, so the search is repeated at the next update.
    if (getBestLaunchPath()) {
        m_launchState = LAUNCHSTATE_RegisterForQueue;
        m_movementState = 0;
        return true;
    }
    const Ship* lead = leadShip();
    const Ship* carrier = m_launchFrom.getShipPtr();
    dbTracefAux("Can't find a launch path!\r\n%s trying to launch from %s\r\n(Are the ship types correct in Maya?)",
                lead != nullptr ? lead->getEntName().c_str() : "", carrier != nullptr ? carrier->getEntName().c_str() : "");
    return false;
}

bool LaunchCommand::getBestLaunchPath()
{
    Ship* carrier = m_launchFrom.getShipPtr();
    Ship* lead = leadShip();
    if (carrier == nullptr || lead == nullptr)
        return false;
    ShipHold* hold = carrier->getShipHold();
    const ShipHoldStatic* holdStatic = holdStaticOf(carrier);
    if (hold == nullptr || holdStatic == nullptr) {
        dbFatalfAux("Cannot launch from ship %s, as it has no shiphold!!", carrier->getEntName().c_str());
        return false;
    }
    if (holdStatic->m_staticDockPaths.empty()) {
        dbFatalfAux("\nShip told to launch from a ship that has no launching paths");
        return false;
    }
    // A launch path linked to the one the ship docked by takes precedence; the search below runs
    // only when there is none.
    int32_t best = getLinkedLaunchPath();
    if (best < 0) {
        const int32_t family = DockFamilyOf(lead);
        // A lead ship latched to the carrier may use only latch paths, and one that is not latched
        // only the others.
        const bool parked = LatchedTo(carrier, lead);
        float nearest = FLT_MAX;
        uint32_t shortest = 0;
        for (uint32_t i = 0; i < holdStatic->getDockPathCount(); ++i) {
            const DockPathStatic* path = holdStatic->getDockPath(i);
            DockPath* live = hold->getDockLaunchPath(i);
            // A path needs at least two points, must be a launch path and must accept the lead
            // ship's dock family.
            if (path == nullptr || live == nullptr || path->getPointCount() < 2 ||
                !path->isAppropriatePath(PathType_Launch, family))
                continue;
            if (parked) {
                if (!path->m_latch)
                    continue;
                // For a parked ship the path that starts nearest to it wins. The start lies in the
                // carrier's body space and is carried into world space before it is compared;
                // squared lengths are enough for that.
                const float distance =
                    (carrier->getPositionOfBSPosition(path->getPoint(0)->m_position) - lead->getPosition()).lengthSquared();
                if (distance < nearest) {
                    nearest = distance;
                    best = static_cast<int32_t>(i);
                }
                continue;
            }
            if (path->m_latch)
                continue;
            // The first unreserved path ends the search at once, even when an earlier reserved one
            // has already been noted as the best so far.
            if (!live->isReserved()) {
                best = static_cast<int32_t>(i);
                break;
            }
            const uint32_t waiting = live->getDockQueue().squadronsInQueue();
            // Here `nearest` only marks whether a candidate exists: FLT_MAX before the first, 0
            // afterwards. If all paths are reserved, with queues of 3, 1 and 1, the second path is
            // taken, since an equal queue does not replace it.
            if (nearest == FLT_MAX || waiting < shortest) {
                nearest = 0.0f;
                shortest = waiting;
                best = static_cast<int32_t>(i);
            }
        }
    }
    if (best < 0)
        return false;
    // Stored only on success; from here on getDockPath can find the path. The launch starts at the
    // path's point 0.
    m_launchPathID = best;
    m_currentLaunchPointID = 0;
    return true;
}

// Returns the index of a launch path linked to the latching dock path that the reference ship used
// last, or -1. It uses m_pSquadron untested, which holds because getBestLaunchPath has already
// found a lead ship through it.
int32_t LaunchCommand::getLinkedLaunchPath()
{
    Ship* carrier = m_launchFrom.getShipPtr();
    Squadron* leader = m_pSquadron->getBatchLeader();
    // The batch leader's lead ship is the reference when there is a batch leader, otherwise the
    // squadron's own.
    const Ship* reference = leader != nullptr ? leader->getLeadShip() : leadShip();
    ShipHold* hold = carrier != nullptr ? carrier->getShipHold() : nullptr;
    const ShipHoldStatic* holdStatic = holdStaticOf(carrier);
    if (reference == nullptr || hold == nullptr || holdStatic == nullptr)
        return -1;
    for (uint32_t i = 0; i < holdStatic->getDockPathCount(); ++i) {
        DockPath* live = hold->getDockLaunchPath(i);
        const DockPathStatic* path = holdStatic->getDockPath(i);
        if (live == nullptr || path == nullptr || live->m_lastUser != reference->getEntID())
            continue;
        // Only a path that docks ships by latching them counts as the way in; other paths the ship
        // used last are passed over.
        if (!(path->m_latch && path->m_type == PathType_Dock))
            continue;
        for (int32_t link : path->m_links) {
            const DockPathStatic* linked = link >= 0 ? holdStatic->getDockPath(static_cast<uint32_t>(link)) : nullptr;
            if (linked != nullptr && linked->isAppropriatePath(PathType_Launch, DockFamilyOf(reference))) {
                // Clears the record that was matched, so the same docking does not steer another
                // launch to this link.
                live->setLastUser(nullptr);
                return link;
            }
        }
        // The first matching dock path decides; without a suitable link on it the remaining paths
        // are not tried.
        return -1;
    }
    return -1;
}

// The squadron joins the queue even when the path is free, since Queue lets a squadron through
// only from the front.
void LaunchCommand::RegisterForQueue()
{
    if (DockPath* path = getDockPath())
        path->getDockQueue().addToQueue(m_pSquadron);
    m_launchState = LAUNCHSTATE_Queue;
    m_movementState = 0;
}

bool LaunchCommand::Queue()
{
    DockPath* path = getDockPath();
    if (path == nullptr)
        return false;
    // Both conditions are needed: being first keeps the order of arrival, and the reservation
    // shows that an earlier squadron has not cleared the path yet.
    if (!path->getDockQueue().atFrontOfQueue(m_pSquadron) || path->isReserved())
        return false;
    // The place in the queue is given up here and the path is reserved in the next state, which
    // runs in the same update.
    path->getDockQueue().removeFromQueue(m_pSquadron);
    m_launchState = LAUNCHSTATE_SetupSquadronForLaunch;
    m_movementState = 0;
    return true;
}

void LaunchCommand::SetupSquadronForLaunch()
{
    Ship* carrier = m_launchFrom.getShipPtr();
    DockPath* path = getDockPath();
    const DockPathStatic* info = path != nullptr ? path->getStaticInfo() : nullptr;
    if (path != nullptr) {
        // From here the path is closed to the squadrons behind, until LaunchFormations or a
        // clean-up releases it.
        path->reserve();
        MadState* mad = carrier->getMadState();
        // The door's state is 11 plus its index, so door 2 uses state 13. It is set only when not
        // already on, and LaunchFormations waits for it before the launch can end.
        if (info != nullptr && info->m_animated && mad != nullptr && !mad->getState(kMadDoorOpen + info->m_doorIndex))
            mad->setState(kMadDoorOpen + info->m_doorIndex);
        // Set only together with the reservation: the later steps clear the path on the strength
        // of this flag and would otherwise free it under another squadron.
        m_IReservedPath = true;
    }
    // The squadron wakes with its formation when the formation is placed on the path (below): a
    // squadron awake round a ship still asleep in the hold does not come back alike from a saved
    // game. The view's interpolation starts afresh from wherever the formation is placed.
    m_launchState = LAUNCHSTATE_LaunchFormations;
    m_movementState = 0;
}

bool LaunchCommand::LaunchFormations()
{
    const Ship* lead = leadShip();
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    const float between = type != nullptr ? type->launchTimeBetweenTwoFormations : 1.0f;
    // The first call only sets the clock and the flags; time starts to count at the next update.
    if (m_movementState == 0) {
        // A batch leaves its carrier together: its members start one period apart rather than each
        // after the type's wait.
        const bool batchLaunching = m_pSquadron->m_strikeGroup != nullptr && StrikeGroup::isBatchLaunching(m_pSquadron);
        // The clock starts low enough for the type's wait to pass before it exceeds `between`.
        // With the fallback values 1 and 2 it starts at -1 and passes 1 after 2 seconds.
        m_launchTime = batchLaunching ? UniverseUpdatePeriod
                                      : between - (type != nullptr ? type->launchTimeBeforeStart : 2.0f);
        m_movementState = 1;
        m_launchingMainFormation = false;
        m_mainFormationLaunchTime = 0.0f;
        return false;
    }
    Formation* formation = m_pSquadron->m_formation;
    if (formation == nullptr)
        return false;
    m_launchTime += universe != nullptr ? universe->getTimeDelta() : UniverseUpdatePeriod;
    // The flag makes this happen once per launch, however long the command stays in this state
    // afterwards.
    if (m_launchTime > between && !m_launchingMainFormation) {
        m_launchTime -= between;
        m_launchingMainFormation = true;
        launchFormation(formation);
    }
    DockPath* path = getDockPath();
    const DockPathStatic* info = path != nullptr ? path->getStaticInfo() : nullptr;
    const FormationCommand* running = formation->getFormationCommand();
    const bool launchRunning = running != nullptr && running->getType() == FormationCommand::Launch;
    // A path without animation is released early, so that the next squadron can start while this
    // one is still flying out. An animated one stays reserved until the command is cleaned up.
    if (m_launchingMainFormation && info != nullptr && !info->m_animated && m_IReservedPath) {
        const auto* launching = launchRunning ? static_cast<const FormationLaunchCommand*>(running) : nullptr;
        // With a release index of 2 the path is freed once the formation's current point is 2 or
        // later. A launch command that is no longer running counts as past it.
        if (launching == nullptr || static_cast<int32_t>(launching->getCurrentPointIndex()) >= info->m_releaseIndex) {
            path->clearReservation(0);
            m_IReservedPath = false;
        }
    }
    const Ship* carrier = m_launchFrom.getShipPtr();
    const MadState* mad = carrier != nullptr ? carrier->getMadState() : nullptr;
    const bool doorOpening = info != nullptr && info->m_animated && mad != nullptr &&
                             !mad->getState(kMadDoorOpen + info->m_doorIndex);
    // The launch is over only when the formation has been sent, its launch command has ended and
    // an animated door has reached its open state.
    if (doorOpening || launchRunning || !m_launchingMainFormation)
        return false;
    m_launchState = LAUNCHSTATE_ReformFormation;
    m_movementState = 0;
    return true;
}

// Places the formation on the path's first point and starts it flying. Nothing is changed when the
// carrier, the path or the point can't be found.
void LaunchCommand::launchFormation(Formation* formation)
{
    Ship* carrier = m_launchFrom.getShipPtr();
    DockPath* path = getDockPath();
    const DockPathStatic* info = path != nullptr ? path->getStaticInfo() : nullptr;
    const DockPathPointStatic* point = nullptr;
    GetPathPoint(static_cast<uint32_t>(m_launchPathID), static_cast<uint32_t>(m_currentLaunchPointID), &point, nullptr);
    if (carrier == nullptr || info == nullptr || point == nullptr)
        return;
    const matrix3 rotation = point->m_useRotation ? point->m_orientation : matrix3::ident;
    // The point's rotation is relative to the carrier, and multiplying by the carrier's axes turns
    // it into world space. Without a rotation of its own the point takes the carrier's
    // orientation.
    const matrix3 orientation = rotation * carrier->getCoordSys();
    formation->setTransform(carrier->getPositionOfBSPosition(point->m_position), orientation);
    // A ship on a latch path starts at rest from the hull, while the others leave at the point's
    // top speed along row 2, the heading.
    if (info->m_latch) {
        formation->setVelocity(vector3::zero);
        formation->setAngularVelocity(vector3::zero);
    } else {
        formation->setVelocity(orientation.GetRow(2) * point->m_maxSpeed);
    }
    // Follows setTransform, because the ships' places depend on where the formation stands.
    formation->setShipsToInitialPositions();
    if (Ship* lead = leadShip()) {
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(GameEvent_ShipLaunched(lead->getPlayerOwner(), lead, carrier));
        // A parked ship must be let go here, or the carrier's LatchManager would go on carrying it
        // to its latch offset. A ship from the hold has no such latch and joins the newborn list
        // instead.
        if (info->m_latch)
            carrier->unLatchObject(lead);
        else if (universe != nullptr)
            universe->addToNewbornList(lead);
    }
    // A formation launched from the hold is always roused; on a latch path only one that is asleep
    // needs it.
    if (!info->m_latch || formation->isSleeping()) {
        m_pSquadron->rouseSquadronOnly();
        m_pSquadron->rouseFormation(formation);
    }
    if (carrier->getShipHold() != nullptr)
        carrier->getShipHold()->removeLaunchingSquadronFromHold(m_pSquadron);
    // Comes last, when the ships are placed, awake and out of the hold. LaunchFormations then
    // watches the formation's launch command to learn when the flight has ended.
    formation->Launch(carrier, static_cast<uint32_t>(m_launchPathID));
}

void LaunchCommand::FlyToMilitaryParadeLocation()
{
    // Orders already waiting on the squadron take precedence, and the parade is ordered only when
    // there are none.
    if (m_pSquadron->m_pInactiveCommand != nullptr || m_pSquadron->m_pFrustratedCommand != nullptr)
        return;
    m_pSquadron->orderParadeCommand(m_launchFrom, PlayerIndexOf(leadShip()), CO_Internal, kParadeModeNormal);
}

void LaunchCommand::DestroySquadronOnLaunch()
{
    Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier == nullptr)
        return;
    // Fetched before the squadron is released, so that the ship retired is the one leading it now,
    // whatever the release does to the squadron.
    Ship* lead = leadShip();
    releaseSquadronFromCarrier(carrier, m_pSquadron);
    if (lead != nullptr)
        lead->retire();
}

// ---- The squadron's questions ----------------------------------------------------------------

bool LaunchCommand::isPlayerInControl() const
{
    // Until the formation has been sent there is nothing to steer, so this is tested before all
    // else.
    if (!m_launchingMainFormation)
        return false;
    if (m_pSquadron == nullptr)
        return true;
    const Ship* lead = leadShip();
    if (m_pSquadron->m_sleeping || lead == nullptr || lead->isDead())
        return false;
    const Formation* formation = m_pSquadron->m_formation;
    const Ship* carrier = m_launchFrom.getShipPtr();
    // With no carrier or no formation left there is no launch to hold the ships back, so control
    // goes to the player.
    if (carrier == nullptr || formation == nullptr)
        return true;
    if (formation->isSleeping())
        return false;
    const FormationCommand* running = formation->getFormationCommand();
    if (running != nullptr && running->getType() == FormationCommand::Launch) {
        const DockPath* path = getDockPath();
        const DockPathStatic* info = path != nullptr ? path->getStaticInfo() : nullptr;
        // Control comes after the path's control point, not at it: with an index of 1 the points 0
        // and 1 are refused and 2 is the first that allows it. A path that can't be found counts
        // as index 0.
        const int32_t control = info != nullptr ? info->m_controlIndex : 0;
        if (static_cast<int32_t>(static_cast<const FormationLaunchCommand*>(running)->getCurrentPointIndex()) <= control)
            return false;
    }
    return true;
}

bool LaunchCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // A second order to launch from the same carrier would only restart what is already under way.
    // The type is tested first because the cast depends on it.
    if (newType == COMMAND_Launch && newCommand != nullptr &&
        static_cast<LaunchCommand*>(newCommand)->m_launchFrom == m_launchFrom)
        return false;
    // Relies on the order of the states: each one up to the set-up is refused, so a squadron can't
    // be pulled away while it waits for its path or has just reserved it. During the flight
    // isPlayerInControl decides.
    if (m_launchState <= LAUNCHSTATE_SetupSquadronForLaunch || m_launchState == LAUNCHSTATE_ReformFormation)
        return false;
    if (m_launchState == LAUNCHSTATE_LaunchFormations)
        return isPlayerInControl();
    return true;
}

void LaunchCommand::cleanUpCommand()
{
    if (m_pSquadron == nullptr)
        return;
    DockPath* path = getDockPath();
    // Only in the Queue state can the squadron still be waiting, as Queue removes it before moving
    // on. Left behind, it would block those after it, since only the front may go.
    if (m_launchState == LAUNCHSTATE_Queue && path != nullptr && path->getDockQueue().isSquadInQueue(m_pSquadron))
        path->getDockQueue().removeFromQueue(m_pSquadron);
    launchAnimation();
    // The reservation is cleared only when it is this command's own; the path may by now be held
    // by another squadron.
    if (m_IReservedPath && path != nullptr)
        path->clearReservation(0);
    m_IReservedPath = false;
    Command::cleanUpCommand();
}

// For a launch cut short, as when the carrier dies. A carrier that can still be reached has its
// path given up first, and the base clean-up runs in either case.
void LaunchCommand::emergencyCleanUp()
{
    Ship* carrier = m_launchFrom.getShipPtr();
    if (carrier != nullptr && m_pSquadron != nullptr)
        abandonCarrierPath(carrier, m_pSquadron, getDockPath(), m_IReservedPath);
    Command::emergencyCleanUp();
}

// During the launch the ships fly close to the carrier or through it and must not steer away from
// it. Once they reform it becomes an obstacle like any other.
Ent* LaunchCommand::getEntToNotAvoid() const
{
    if (m_launchState == LAUNCHSTATE_ReformFormation || m_launchState == LAUNCHSTATE_FlyToMilitaryParadeLocation)
        return nullptr;
    return m_launchFrom.getEntPtr();
}

Ent* LaunchCommand::getEntToNotCollideWith() const { return getEntToNotAvoid(); }

// A following command that does not take care of launch grouping itself has the lead ship do it
// now; one that does is left to it.
void LaunchCommand::itsNotYouItsMe(Command* replacement)
{
    if (replacement != nullptr && !replacement->launchGroupingAware())
        if (Ship* lead = leadShip())
            lead->handleLaunch();
}

void LaunchCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    // The bounds match the table's extra entry, so even LAUNCHSTATE_NumDockStates has a name, and
    // a value outside them adds no line.
    if (m_launchState >= 0 && m_launchState <= LAUNCHSTATE_NumDockStates)
        out.push_back(DebugString{kLaunchCommandStateNames[m_launchState], {0.8f, 0.8f, 1.0f, 1.0f}});
}

bool LaunchCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "LaunchCommand", kLaunchCommandRows); }

bool LaunchCommand::restore(SaveGameData* data) { return restoreWith(data, "LaunchCommand", kLaunchCommandRows); }
