// The legacy dock command's states, interruptions, clean-up and record. Choosing the carrier and
// the path is in DockCommand_choose.cpp; the carrier setter, the live-path lookup and the path
// rules (reach, preference, replacement, queue place) are both editions' (DockCommand_carrier.cpp,
// DockCommand_paths.cpp).
#include "Source/Engine/DockCommand.h"

#include <cfloat>

#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Every link of the chain may be absent, so a null carrier or a ship without static data gives
// null. DockStaticPath and computeApproachDistance pass on a carrier that may have vanished and
// rely on this.
const ShipHoldStatic* DockHoldData(const Ship* carrier)
{
    const ShipStatic* type = carrier != nullptr ? carrier->getShipStatic() : nullptr;
    return type != nullptr ? type->getShipHoldStatic() : nullptr;
}

// The index is tested while still signed: m_dockPathID is -1 until a path is chosen, and the cast
// would turn that into 4294967295.
const DockPathStatic* DockStaticPath(const Ship* carrier, int32_t index)
{
    const ShipHoldStatic* hold = DockHoldData(carrier);
    return hold != nullptr && index >= 0 ? hold->getDockPath(static_cast<uint32_t>(index)) : nullptr;
}

void DockShowState(Ship* ship, MADSTATE state)
{
    if (ship != nullptr && ship->getMadState() != nullptr)
        ship->getMadState()->setState(state);
}

bool DockShows(const Ship* ship, MADSTATE state)
{
    return ship != nullptr && ship->getMadState() != nullptr && ship->getMadState()->getState() == state;
}

// The front formation is treated as the squadron's main one: it flies the approach and the queue,
// and stepPeelOff splits the small formations off it.
Formation* DockFirstFormation(const Squadron* squadron)
{
    return squadron != nullptr && !squadron->getFormations().empty() ? squadron->getFormations().front() : nullptr;
}

const ShipStatic* DockTypeOf(const Ship* ship) { return ship != nullptr ? ship->getShipStatic() : nullptr; }

// The world position of a path point of the carrier.
vector3 DockPointInWorld(const Ship* carrier, const DockPathPointStatic& point)
{
    // The point is stored in the carrier's own axes: the matrix turns it into world axes, then the
    // carrier's position moves it. The result holds only for this moment, as the carrier may be
    // moving. The carrier must not be null.
    return point.m_position * carrier->getCoordSys() + carrier->getPosition();
}

float DockRadiusOf(const Ent* ent) { return ent->getStatic() != nullptr ? ent->getStatic()->boundingSphere.Radius : 0.0f; }

// A formation still flying down the path holds a formation command, so stepPeelOff takes "none
// left" as the sign that all have arrived.
bool DockAnyFormationCommandLeft(const Squadron* squadron)
{
    for (const Formation* formation : squadron->getFormations()) {
        if (formation->getFormationCommand() != nullptr)
            return true;
    }
    return false;
}

}  // namespace

DockCommand::DockCommand(Squadron* squadron, const EntID& carrier, bool stayDocked, CommandOrigin origin)
    : Command(LCOMMAND_Dock, squadron, origin), m_stayDocked(stayDocked)
{
    setDockWithShip(carrier);
    // Only an order from outside that names a carrier counts as specific. An internal order, or
    // one with id 0, leaves the flag false, which lets stepFlyToCarrier switch to a better carrier
    // on the way.
    m_orderedToDockWithSpecificShip = origin != CO_Internal && carrier.getID() != 0;
}

DockCommand::DockCommand(SaveGameData* data) : Command(LCOMMAND_Dock, data) {}

Ship* DockCommand::carrier() const { return Squadron::asShip(m_dockWith.getEntPtr()); }

Ship* DockCommand::firstShip() const { return getSquadron() != nullptr ? getSquadron()->getFirstShip() : nullptr; }

// setDockPath is called by stepBookPath, which a command loaded in a later state won't run again,
// so the call is repeated here. A squadron docked through setAsDocked has path -1, finds no static
// path and is skipped.
void DockCommand::postRestore()
{
    const DockPathStatic* info = DockStaticPath(carrier(), m_dockPathID);
    if (m_dockState >= kBookPath && info != nullptr)
        setDockPath(true, info->m_latch);
}

// Movement state 0 means "just entered" to the step methods: they give their flight order or set
// their timer on seeing it, then set it to 1. A state change that leaves the old 1 in place would
// suppress that first order.
void DockCommand::advance(int32_t state)
{
    m_dockState = state;
    m_movementState = 0;
}

// ---- Interruptions and clean-up --------------------------------------------------------------

bool DockCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // A second order to the same carrier is merged: its two flags are taken over and the new
    // command is refused, so the squadron keeps its progress, queue place or booking. An order to
    // another carrier falls through to the general rule below.
    if (newType == LCOMMAND_Dock && newCommand != nullptr) {
        auto* other = static_cast<DockCommand*>(newCommand);
        if (other->m_dockWith == m_dockWith) {
            m_orderedToDockWithSpecificShip = other->m_orderedToDockWithSpecificShip;
            m_stayDocked = other->m_stayDocked;
            return false;
        }
    }
    // A launch makes sense only from the hold, so it is refused in every state but 13, even while
    // the squadron is still flying up.
    if (newType == LCOMMAND_Launch)
        return m_dockState == kDocked;
    // From state 10 on the ships show "Docked" and enter the path, so nothing but a launch after
    // docking can replace the command. update() also uses this test, with LCOMMAND_Idle and no
    // command, to ask whether a reset is still possible.
    return m_dockState < kDockAnimation;
}

void DockCommand::cleanUpCommand()
{
    Squadron* squadron = getSquadron();
    DockPath* path = getDockPath();
    if (squadron != nullptr) {
        // Only states 5 and 6 have a queue entry to remove: stepJoinQueue adds it on entering 5,
        // and stepWaitInQueue removes it on leaving 6. An entry left behind would hold up the
        // squadrons after it.
        if ((m_dockState == kFlyBehindQueue || m_dockState == kWaitInQueue) && path != nullptr &&
            path->getDockQueue().isSquadInQueue(squadron))
            path->getDockQueue().removeFromQueue(squadron);
        if (m_dockState <= kDocked && squadron->getLeadShip() != nullptr)
            squadron->ReformFormation(squadron->getLeadShip());
    }
    // The path may be reserved by another squadron, for example while this one waits in the queue,
    // so the reservation is cleared only when this command made it.
    if (m_IReservedPath && path != nullptr)
        path->clearReservation();
    m_IReservedPath = false;
    Command::cleanUpCommand();
}

// Starts the search over, but only up to state 9. The clean-up has to come first: it finds the
// live path through the carrier and path index, which are wiped right after it.
void DockCommand::resetCommand()
{
    if (m_dockState <= kOpenDoor) {
        cleanUpCommand();
        m_dockWith = EntID();
        m_dockPathID = -1;
        advance(kStart);
    }
}

// Jumps from 0 straight to 13, with no path chosen, nothing reserved and no call to the hold from
// here. In any other state it does nothing, so a running approach can't be cut short with its
// queue entry or booking left over.
void DockCommand::setAsDocked()
{
    if (m_dockState != kStart)
        return;
    if (Squadron* squadron = getSquadron()) {
        for (Ship* ship : squadron->getShips())
            DockShowState(ship, MADSTATE_Docked);
    }
    m_dockState = kDocked;
}

// From state 8 on the squadron has to fly right up to the carrier and into it, which avoidance
// would prevent. Before that it returns null and the carrier is avoided like any other object.
Ent* DockCommand::getEntToNotAvoid() const { return m_dockState >= kFlyToPathStart ? m_dockWith.getEntPtr() : nullptr; }

Ent* DockCommand::getEntToNotCollideWith() const
{
    return m_dockState >= kFlyToPathStart ? m_dockWith.getEntPtr() : nullptr;
}

// ---- The step ------------------------------------------------------------------------------

bool DockCommand::update(float dt)
{
    Squadron* squadron = getSquadron();
    // Returning false ends the command; true keeps it for the next step. The step methods use
    // getSquadron() without a null test, which this check makes possible.
    if (squadron == nullptr || squadron->getFirstShip() == nullptr)
        return false;
    m_launchTime -= dt;
    // The countdown stops at zero only while docked: with 0.05 left and a dt of 0.1 it would reach
    // -0.05 and is set back to 0.
    if (m_launchTime < 0.0f && m_dockState == kDocked)
        m_launchTime = 0.0f;

    Ship* ship = carrier();
    const Player* ours = squadron->getPlayerOwner();
    const Player* theirs = ship != nullptr ? ship->getPlayerOwner() : nullptr;
    const bool carrierKnown = !(m_dockWith == EntID());
    // Checked anew on every step, since the carrier can die or an alliance can break at any point
    // of the approach. A carrier or squadron without an owner counts as not allied.
    const bool allied = ship != nullptr && !ship->isDead() && ours != nullptr && theirs != nullptr &&
                        (ours == theirs || ours->isAlliedWith(theirs));
    if (allied) {
        // A hold that takes no new requests sends the squadron back to state 0 to look again, but
        // only before state 10; squadrons already entering carry on.
        if (ship->getShipHold() != nullptr && !ship->getShipHold()->shipHoldCanAcceptNewDockLaunchRequests() &&
            canBeInterrupted(LCOMMAND_Idle, nullptr))
            resetCommand();
    } else if (carrierKnown || m_dockState > kFindCarrier) {
        // Reached with a carrier that is lost, dead or no longer allied. A fresh command that
        // names no carrier skips this and goes on to search for one.
        if (canBeInterrupted(LCOMMAND_Idle, nullptr)) {
            resetCommand();
        } else {
            // Already entering: come out again rather than sit in a carrier that is gone.
            const EntID lost = m_dockWith;
            squadron->orderLaunchCommand(lost, static_cast<uint32_t>(getPlayerIndex()), CO_Internal);
            return false;
        }
    }

    // States follow one another within a single update: "continue" runs the next state at once,
    // and a return waits for the next step. A squadron ordered to dock when already close passes
    // from 0 to 3 in one call.
    for (;;) {
        switch (m_dockState) {
        case kStart:
            m_movementState = 0;
            squadron->FormFormations(1);
            advance(kFindCarrier);
            continue;
        case kFindCarrier:
            if (!stepFindCarrier())
                return false;
            continue;
        case kFlyToCarrier:
            if (!stepFlyToCarrier())
                return true;
            continue;
        case kChoosePath:
            if (!stepChoosePath())
                return !m_failed;
            continue;
        case kJoinQueue:
            stepJoinQueue();
            continue;
        case kFlyBehindQueue:
            if (!stepFlyBehindQueue())
                return true;
            continue;
        case kWaitInQueue:
            if (!stepWaitInQueue())
                return true;
            continue;
        case kBookPath:
            stepBookPath();
            continue;
        case kFlyToPathStart:
            if (!stepFlyToPathStart())
                return true;
            continue;
        case kOpenDoor:
            if (!stepOpenDoor())
                return true;
            continue;
        case kDockAnimation:
            stepDockAnimation();
            continue;
        case kPeelOff:
            if (!stepPeelOff(dt))
                return true;
            continue;
        case kIntoHold:
            stepIntoHold();
            continue;
        case kDocked:
            return true;
        case kUninitialized:
            // A command that never started cannot go on: the squadron falls back to its other
            // command rather than report this every step.
            dbFatalfAux("\nUninitialized DockState!");
            return false;
        default:
            dbFatalfAux("\nUnknown DockState!");
            return false;
        }
    }
}

bool DockCommand::stepFindCarrier()
{
    Ship* ship = carrier();
    // A named carrier that is alive is kept; the search runs only without one. Finding none ends
    // the command.
    if (ship == nullptr || ship->isDead()) {
        Ship* found = getClosestShipToDockWith(firstShip(), DQO_Any);
        if (found == nullptr) {
            m_dockWith = EntID();
            return false;
        }
        setDockWithShip(found->getEntID());
        ship = found;
    }
    computeApproachDistance();
    // The order is announced only for a carrier other than the last one. For the same carrier
    // movement state 1 makes stepFlyToCarrier take the flight order as already given.
    if (ship->getEntID().getID() != m_dockWithLastID) {
        Selection targets;
        targets.push_back(ship);
        Squadron* squadron = getSquadron();
        // The event carries the address of the local target list, which is gone when this block
        // ends, so a listener must copy what it wants to keep.
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(
                GameEvent_CommandGiven(squadron->getPlayerOwner(), LCOMMAND_Dock, squadron, &targets));
        m_dockState = kFlyToCarrier;
        m_movementState = 0;
    } else {
        m_dockState = kFlyToCarrier;
        m_movementState = 1;
    }
    return true;
}

// Sets how near the squadron must come before it picks a path. With a reach of 800 and a
// multiplier of 1.5 the distance is 1200. With a reach of 200 it would be 300, but radii of 500
// and 50 raise it to 550, as the centres can't come closer than that without the two spheres
// overlapping. If either ship is missing, the old value stays.
void DockCommand::computeApproachDistance()
{
    const Ship* ship = carrier();
    const Ship* docker = firstShip();
    if (ship == nullptr || docker == nullptr)
        return;
    const float furthest = furthestPathReach(DockHoldData(ship), dockingFamilyOf(docker));
    const ITweak* tweak = ITweak::i();
    const float multiplier = tweak != nullptr ? tweak->Docking.approachDistanceMultiplier : 1.0f;
    const float radii = DockRadiusOf(ship) + DockRadiusOf(docker);
    m_approachDistance = furthest * multiplier;
    if (m_approachDistance < radii)
        m_approachDistance = radii;
}

bool DockCommand::stepFlyToCarrier()
{
    Ship* ship = carrier();
    Ship* docker = firstShip();
    Formation* formation = DockFirstFormation(getSquadron());
    if (ship == nullptr || docker == nullptr || formation == nullptr)
        return false;
    if ((docker->getPosition() - ship->getPosition()).length() < m_approachDistance) {
        advance(kChoosePath);
        return true;
    }
    if (m_movementState == 0) {
        FlyToSpaceObject target(ship);
        target.setDoPathFinding(true);
        formation->flyTo(target);
        m_movementState = 1;
        return false;
    }
    // A carrier the player picked is kept, even if a better one turns up.
    if (m_orderedToDockWithSpecificShip)
        return false;
    const ITweak* tweak = ITweak::i();
    const int32_t frames = tweak != nullptr ? tweak->Docking.reChoosingDockShipTenths : 0;
    const uint32_t frame = universe != nullptr ? universe->m_frameCount : 0;
    // Adding the entity number spreads the costly search over different frames: with an interval
    // of 10, number 23 searches on frames 7, 17 and 27. An interval of zero or less turns the
    // search off and keeps the modulo from dividing by zero.
    if (frames <= 0 || (frame + docker->getEntID().getNumberPartOfID()) % static_cast<uint32_t>(frames) != 0)
        return false;
    const int32_t option = m_dockLatchOverride == 2 ? DQO_HasLatch : m_dockLatchOverride == 1 ? DQO_HasPlain : DQO_Any;
    Ship* better = getClosestShipToDockWith(docker, option);
    // Movement state 0 makes the next step order a flight to the new carrier, and the approach
    // distance is recomputed because it depends on that carrier's paths and size.
    if (better != nullptr && better != ship) {
        setDockWithShip(better->getEntID());
        m_movementState = 0;
        computeApproachDistance();
    }
    return false;
}

void DockCommand::stepJoinQueue()
{
    DockPath* path = getDockPath();
    // A queue with squadrons in it counts even when the path is free at this moment; otherwise a
    // newcomer could book ahead of those waiting.
    if (path != nullptr && (!path->getDockQueue().isQueueEmpty() || path->isReserved())) {
        path->getDockQueue().addToQueue(getSquadron());
        // No real place equals this value, so the first comparison in stepFlyBehindQueue is sure
        // to see a change.
        m_queuePosition = vector3(FLT_MAX, FLT_MAX, FLT_MAX);
        advance(kFlyBehindQueue);
        return;
    }
    advance(kBookPath);
}

void DockCommand::flyToQueuePlace(bool behind)
{
    Ship* ship = carrier();
    Formation* formation = DockFirstFormation(getSquadron());
    const DockPathStatic* info = DockStaticPath(ship, m_dockPathID);
    if (ship == nullptr || formation == nullptr || info == nullptr)
        return;
    vector3 place;
    vector3 forward;
    vector3 up;
    queuePlace(*info, m_queuePosition, place, forward, up);
    if (behind) {
        const ITweak* tweak = ITweak::i();
        // The shift is taken off the place's own z, whatever forward direction queuePlace gave:
        // with a distance of 300, a z of -800 becomes -1100.
        place += vector3(0.0f, 0.0f, -(tweak != nullptr ? tweak->Docking.FlyBehindQueueDistance : 0.0f));
    }
    FlyToSpaceObject target(ship, place, forward, up);
    target.setDoPathFinding(behind);
    target.setMoveInfinitelyClose(!behind);
    formation->flyTo(target);
}

bool DockCommand::stepFlyBehindQueue()
{
    DockPath* path = getDockPath();
    Squadron* squadron = getSquadron();
    if (path == nullptr)
        return false;
    vector3 now;
    path->getDockQueue().getQueuePosition(squadron, now);
    // The place moves up as squadrons ahead leave the queue, so the order is given again whenever
    // it differs from the last one, and arrival is judged only on a step without a change.
    if (m_movementState == 0 || !(now == m_queuePosition)) {
        m_queuePosition = now;
        flyToQueuePlace(true);
        m_movementState = 1;
        return false;
    }
    if (!squadron->FormationsFinishedMovementGoals(false, 10000.0f))
        return false;
    if (Formation* formation = DockFirstFormation(squadron))
        formation->setPattern(DockTypeOf(firstShip())->queueFormation, true);
    advance(kWaitInQueue);
    return true;
}

bool DockCommand::stepWaitInQueue()
{
    DockPath* path = getDockPath();
    Squadron* squadron = getSquadron();
    if (path == nullptr)
        return false;
    // Being first is not enough: the squadron ahead has left the queue but may still hold the
    // reservation. Once both tests pass, update() runs stepBookPath in the same call, so leaving
    // the queue and reserving the path are not split over two steps.
    if (path->getDockQueue().atFrontOfQueue(squadron) && !path->isReserved()) {
        path->getDockQueue().removeFromQueue(squadron);
        advance(kBookPath);
        return true;
    }
    vector3 now;
    path->getDockQueue().getQueuePosition(squadron, now);
    if (!(now == m_queuePosition)) {
        m_queuePosition = now;
        flyToQueuePlace(false);
    }
    return false;
}

void DockCommand::stepBookPath()
{
    DockPath* path = getDockPath();
    Ship* ship = carrier();
    if (path != nullptr) {
        path->reserve();
        path->setLastUser(firstShip() != nullptr ? firstShip()->getEntID() : EntID());
        // Set together with reserve(), since this flag is what lets cleanUpCommand, stepPeelOff
        // and stepIntoHold give the path back.
        m_IReservedPath = true;
        setDockPath(true, DockStaticPath(ship, m_dockPathID) != nullptr && DockStaticPath(ship, m_dockPathID)->m_latch);
    }
    if (ship != nullptr && ship->getShipHold() != nullptr)
        ship->getShipHold()->registerDockingSquadron(getSquadron());
    advance(kFlyToPathStart);
}

bool DockCommand::stepFlyToPathStart()
{
    Ship* ship = carrier();
    Formation* formation = DockFirstFormation(getSquadron());
    const DockPathStatic* info = DockStaticPath(ship, m_dockPathID);
    const Ship* lead = getSquadron()->getLeadShip();
    // The point count is checked because the first point is dereferenced just below.
    if (ship == nullptr || formation == nullptr || info == nullptr || info->getPointCount() == 0 || lead == nullptr)
        return false;
    const DockPathPointStatic& first = *info->getPoint(0);
    if (m_movementState == 0) {
        formation->flyTo(FormationDockCommand::PointTarget(ship, first));
        formation->setPattern(DockTypeOf(firstShip())->queueFormation, true);
        m_movementState = 1;
    }
    const float squared = (lead->getPosition() - DockPointInWorld(ship, first)).lengthSquared();
    // Squared distance, so 40000 means within 200 units: from there the formation takes on the
    // carrier's velocity, to close in on a point that moves with it.
    if (squared < 40000.0f)
        formation->matchAdditionalVelocityWith(ship);
    // Either test is enough. The tolerance is squared too: with 2500, a lead ship 40 units away
    // (1600) has arrived, even if the formation hasn't finished its move.
    if (getSquadron()->FormationsFinishedMovementGoals(false, 0.0f) || first.m_toleranceSquared >= squared) {
        advance(kOpenDoor);
        return true;
    }
    return false;
}

bool DockCommand::stepOpenDoor()
{
    Ship* ship = carrier();
    const DockPathStatic* info = DockStaticPath(ship, m_dockPathID);
    if (info != nullptr && info->m_animated && ship->getMadState() != nullptr) {
        // The state is read back after it is set, because the carrier may not take it at once. In
        // that case the step waits and asks again next time. Paths without animation, and carriers
        // without a MadState, go straight on.
        if (!DockShows(ship, MADSTATE_DockPathOpen)) {
            ship->getMadState()->setState(MADSTATE_DockPathOpen);
            if (!DockShows(ship, MADSTATE_DockPathOpen))
                return false;
        }
    }
    advance(kDockAnimation);
    return true;
}

// Doesn't wait for any animation. Its lasting effect is on the rules: from here the command can't
// be reset, and losing the carrier leads to a launch order instead.
void DockCommand::stepDockAnimation()
{
    for (Ship* ship : getSquadron()->getShips())
        DockShowState(ship, MADSTATE_Docked);
    advance(kPeelOff);
}

bool DockCommand::stepPeelOff(float dt)
{
    Squadron* squadron = getSquadron();
    Ship* ship = carrier();
    const DockPathStatic* info = DockStaticPath(ship, m_dockPathID);
    const ShipStatic* type = DockTypeOf(firstShip());
    if (ship == nullptr || info == nullptr || type == nullptr)
        return false;
    if (m_movementState == 0) {
        m_dockingMainFormation = false;
        // The timer starts part-way so that the first formation leaves after dockTimeBeforeStart.
        // With 5 between formations and 2 before the start it begins at 3 and passes 5 after 2
        // more; later ones follow at intervals of 5.
        m_dockTime = type->dockTimeBetweenTwoFormations - type->dockTimeBeforeStart;
        m_movementState = 1;
        return false;
    }
    Formation* main = DockFirstFormation(squadron);
    // Until its own turn comes the main formation is held at the first path point and moves along
    // with the carrier.
    if (!m_dockingMainFormation && main != nullptr && info->getPointCount() > 0) {
        if (main->getFormationCommand() == nullptr)
            main->flyTo(FormationDockCommand::PointTarget(ship, *info->getPoint(0)));
        main->matchAdditionalVelocityWith(ship);
    }
    m_dockTime += dt;
    if (m_dockTime > type->dockTimeBetweenTwoFormations && !m_dockingMainFormation && main != nullptr) {
        // Subtracting rather than zeroing carries the surplus over, so the average interval stays
        // right whatever the step length. At most one formation is sent per update.
        m_dockTime -= type->dockTimeBetweenTwoFormations;
        Formation* sent = squadron->PeelOffShips(main, type->dockNrOfShipsInDockFormation, PeelOff_FromFirst);
        // Null means nothing more was split off, so the main formation itself goes down the path
        // as the last one. The flag then stops both the timer branch and the holding order above.
        if (sent == nullptr) {
            sent = main;
            m_dockingMainFormation = true;
            main->reposition(false);
        }
        sent->setPattern(type->dockFormation, true);
        sent->Dock(ship, static_cast<uint32_t>(m_dockPathID));
    }
    // Lets the next squadron in before this one has finished. With a release index of 3 and
    // formations at points 4 and 2 the path stays reserved; when the second reaches 3 it is freed.
    // This waits for the main formation to be sent, as others would still have to enter before
    // that. Latch and animated paths are left out.
    if (m_dockingMainFormation && !info->m_latch && !info->m_animated && m_IReservedPath) {
        bool before = false;
        for (const Formation* formation : squadron->getFormations()) {
            const auto* docking = dynamic_cast<const FormationDockCommand*>(formation->getFormationCommand());
            if (docking != nullptr && static_cast<int32_t>(docking->getCurrentPointIndex()) < info->m_releaseIndex)
                before = true;
        }
        if (!before) {
            if (DockPath* path = getDockPath())
                path->clearReservation();
            m_IReservedPath = false;
        }
    }
    if (m_dockingMainFormation && !DockAnyFormationCommandLeft(squadron)) {
        advance(kIntoHold);
        return true;
    }
    return false;
}

void DockCommand::stepIntoHold()
{
    Squadron* squadron = getSquadron();
    Ship* ship = carrier();
    const DockPathStatic* info = DockStaticPath(ship, m_dockPathID);
    // A plain path was already released by stepPeelOff, and an animated one is released here,
    // after the last ship is through. On a latch path the squadron isn't anesthetized and the
    // reservation stays until cleanUpCommand clears it.
    if (info != nullptr && !info->m_latch) {
        if (info->m_animated && m_IReservedPath) {
            if (DockPath* path = getDockPath())
                path->clearReservation();
            m_IReservedPath = false;
        }
        squadron->anesthetizeSquadronOnly();
    }
    // Set before addToHold, so anything that asks for this command's state during that call
    // already finds it docked.
    m_dockState = kDocked;
    m_movementState = 0;
    if (ship != nullptr && ship->getShipHold() != nullptr)
        ship->getShipHold()->addToHold(squadron);
}

// ---- Record ----------------------------------------------------------------------------------

struct DockCommandSaveRows {
    // The number after each offset is the member's size in bytes, such as 12 for the three floats
    // of m_queuePosition, and must change with the member's type. saveOwn and restoreOwn share
    // this table, so a member added here is both written and read. m_failed has no row and starts
    // false after loading.
    static constexpr SaveData rows[] = {
        SaveRow::Plain("m_dockingMainFormation", QV_SAVE_OFFSET(DockCommand, m_dockingMainFormation), 1, 1, SDF_Determ),
        SaveRow::Plain("m_dockTime", QV_SAVE_OFFSET(DockCommand, m_dockTime), 4, 1, SDF_Determ),
        EntIDSaveRow::Row("m_dockWith", QV_SAVE_OFFSET(DockCommand, m_dockWith), SDF_Determ),
        SaveRow::Plain("m_dockWithLastID", QV_SAVE_OFFSET(DockCommand, m_dockWithLastID), 4, 1, SDF_Determ),
        SaveRow::Plain("m_dockState", QV_SAVE_OFFSET(DockCommand, m_dockState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_dockPathID", QV_SAVE_OFFSET(DockCommand, m_dockPathID), 4, 1, SDF_Determ),
        SaveRow::Plain("m_IReservedPath", QV_SAVE_OFFSET(DockCommand, m_IReservedPath), 1, 1, SDF_Determ),
        SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(DockCommand, m_movementState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_orderedToDockWithSpecificShip", QV_SAVE_OFFSET(DockCommand, m_orderedToDockWithSpecificShip),
                       1, 1, SDF_Determ),
        SaveRow::Plain("m_queuePosition", QV_SAVE_OFFSET(DockCommand, m_queuePosition), 12, 1, SDF_Determ),
        SaveRow::Plain("m_approachDistance", QV_SAVE_OFFSET(DockCommand, m_approachDistance), 4, 1, SDF_Determ),
        SaveRow::Plain("m_launchTime", QV_SAVE_OFFSET(DockCommand, m_launchTime), 4, 1, SDF_Determ),
        SaveRow::Plain("m_stayDocked", QV_SAVE_OFFSET(DockCommand, m_stayDocked), 1, 1, SDF_Determ),
        SaveRow::Plain("m_dockLatchOverride", QV_SAVE_OFFSET(DockCommand, m_dockLatchOverride), 4, 1, SDF_Determ),
    };
};

bool DockCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<DockCommandSaveRows::rows>(data, "DockCommand", this, type);
}

bool DockCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("DockCommand", this, DockCommandSaveRows::rows);
}
