// The legacy launch command's states, interruptions, clean-ups and record.
#include "Source/Engine/LaunchCommand.h"

#include <cfloat>

#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The same index picks the static layout here and the hold's live path in getLaunchPath, so both
// describe one path. The sign is tested before the cast because -1, no path chosen yet, would turn
// into a huge unsigned index.
const DockPathStatic* LaunchStaticPath(const Ship* carrier, int32_t index)
{
    const ShipStatic* type = carrier != nullptr ? carrier->getShipStatic() : nullptr;
    const ShipHoldStatic* hold = type != nullptr ? type->getShipHoldStatic() : nullptr;
    return hold != nullptr && index >= 0 ? hold->getDockPath(static_cast<uint32_t>(index)) : nullptr;
}

int32_t LaunchFamilyOf(const Ent* ent)
{
    return ent != nullptr && ent->getStatic() != nullptr ? ent->getStatic()->GetDockFamilyIndex() : -1;
}

const char* LaunchNameOf(const Ship* ship)
{
    return ship != nullptr && ship->getShipStatic() != nullptr ? ship->getShipStatic()->getName().c_str() : "";
}

// False as well when the ship has no MadState, so callers that wait for a state or set one test
// getMadState() separately.
bool LaunchShows(const Ship* ship, MADSTATE state)
{
    return ship != nullptr && ship->getMadState() != nullptr && ship->getMadState()->getState() == state;
}

bool LaunchAnyAsleep(const Formation* formation)
{
    for (const Ent* ent : formation->getShips()) {
        if ((ent->getDeterministicFlags() & Ent::DF_Sleeping) != 0)
            return true;
    }
    return false;
}

// Reads the formation's current command: once that is no longer a Launch, the formation counts as
// done with the path.
bool LaunchesAlongPath(const Formation* formation)
{
    return formation->getFormationCommandType() == FormationCommand::Launch;
}

}  // namespace

LaunchCommand::LaunchCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin)
    : Command(LCOMMAND_Launch, squadron, origin), m_launchFrom(carrier)
{
}

// A carrier that is dead but still resolvable is treated like one that is gone. Code that must
// still reach a dead carrier's hold, as emergencyCleanUp does, goes through m_launchFrom directly.
Ship* LaunchCommand::carrier() const
{
    Ship* ship = Squadron::asShip(m_launchFrom.getEntPtr());
    return ship != nullptr && !ship->isDead() ? ship : nullptr;
}

// Looked up afresh on each call, so no pointer outlives the carrier. Null while no path is chosen,
// and also once the carrier is dead or has no hold; callers have to check.
DockPath* LaunchCommand::getLaunchPath() const
{
    const Ship* ship = carrier();
    const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
    return hold != nullptr && m_launchPathID >= 0 ? hold->getDockLaunchPath(static_cast<uint32_t>(m_launchPathID))
                                                   : nullptr;
}

// Repeats the setDockPath call of setUp, which a game loaded in kLaunchFormations or later does
// not run again. In an earlier state setUp is still to come and makes the call itself.
void LaunchCommand::postRestore()
{
    const DockPathStatic* info = LaunchStaticPath(carrier(), m_launchPathID);
    if (m_launchState >= kLaunchFormations && info != nullptr)
        setDockPath(true, info->m_latch);
}

// Clearing m_movementState with each change of state is what makes launchFormations begin with its
// timer set-up pass.
void LaunchCommand::advance(int32_t state)
{
    m_launchState = state;
    m_movementState = 0;
}

// ---- Interruptions and clean-ups -------------------------------------------------------------

bool LaunchCommand::canBeInterrupted(CommandType newType, Command* newCommand)
{
    // A second order to launch from the same carrier is refused in every state, so repeating the
    // order cannot restart a launch under way.
    if (newType == LCOMMAND_Launch && newCommand != nullptr &&
        static_cast<LaunchCommand*>(newCommand)->m_launchFrom == m_launchFrom)
        return false;
    if (m_launchState >= kReform)
        return true;
    // Until the main formation has been sent, part of the squadron may still be waiting to be
    // placed on the path, so no other order gets in.
    if (m_launchState != kLaunchFormations || !m_launchingMainFormation)
        return false;
    // Only once the player has the ships again: all awake, every formation past the hand-over.
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || squadron->isAsleep())
        return false;
    const DockPathStatic* info = LaunchStaticPath(carrier(), m_launchPathID);
    const int32_t handOver = info != nullptr ? info->m_controlIndex : 0;
    for (Ship* ship : squadron->getShips()) {
        if ((ship->getDeterministicFlags() & Ent::DF_Sleeping) != 0)
            return false;
    }
    for (const Formation* formation : squadron->getFormations()) {
        if (formation->isSleeping())
            return false;
        const auto* launching = dynamic_cast<const FormationLaunchCommand*>(formation->getFormationCommand());
        // With a hand-over index of 3, a formation heading for point 2 still blocks the new order
        // and one at point 3 does not. Formations without a launch command have left the path and
        // do not count.
        if (launching != nullptr && static_cast<int32_t>(launching->getCurrentPointIndex()) < handOver)
            return false;
    }
    return true;
}

Ent* LaunchCommand::getEntToNotAvoid() const
{
    // The carrier is exempt from avoidance while ships are inside or on the path, where they have
    // to pass close to its hull. From kReform on it is an obstacle like others.
    return m_launchState == kReform || m_launchState == kParade ? nullptr : m_launchFrom.getEntPtr();
}

Ent* LaunchCommand::getEntToNotCollideWith() const { return getEntToNotAvoid(); }

void LaunchCommand::reform()
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return;
    const std::vector<Formation*>& formations = squadron->getFormations();
    // With two or more formations the second one's lead ship is used, with a single one its own; a
    // squadron without formations is left as it is.
    const Formation* around = formations.size() > 1 ? formations[1] : formations.empty() ? nullptr : formations[0];
    if (around != nullptr && around->getLeadShip() != nullptr)
        squadron->ReformFormation(around->getLeadShip());
}

// Runs in kReform and again from cleanUpCommand, so the ships of a command that is cut short are
// also put into the launched state.
void LaunchCommand::doLaunchAnimation()
{
    if (Squadron* squadron = getSquadron()) {
        for (Ship* ship : squadron->getShips()) {
            if (ship->getMadState() != nullptr)
                ship->getMadState()->setState(MADSTATE_Launched);
        }
    }
}

void LaunchCommand::cleanUpCommand()
{
    Squadron* squadron = getSquadron();
    DockPath* path = getLaunchPath();
    if (squadron != nullptr && m_launchState <= kParade) {
        // Only kWaitInQueue can hold a queue place here: kJoinQueue moves on within the same step,
        // and the place is given up before kSetUp.
        if (m_launchState == kWaitInQueue && path != nullptr && path->getDockQueue().isSquadInQueue(squadron))
            path->getDockQueue().removeFromQueue(squadron);
        // In kParade the kReform step has already gathered the squadron; in an earlier state that
        // is still to be done.
        if (m_launchState < kParade)
            reform();
    }
    doLaunchAnimation();
    // Only the command that booked the path may release it, otherwise it would free a path another
    // squadron is using. Clearing the flag below keeps a later clean-up from releasing it a second
    // time.
    if (m_IReservedPath && path != nullptr)
        path->clearReservation();
    m_IReservedPath = false;
    Command::cleanUpCommand();
}

void LaunchCommand::emergencyCleanUp()
{
    // Resolved without the isDead test of carrier(), so the queue place, the booking and the hold
    // entry are still given back when the carrier is dead but present.
    Ship* ship = Squadron::asShip(m_launchFrom.getEntPtr());
    Squadron* squadron = getSquadron();
    if (ship != nullptr && squadron != nullptr) {
        DockPath* path = ship->getShipHold() != nullptr && m_launchPathID >= 0
                             ? ship->getShipHold()->getDockLaunchPath(static_cast<uint32_t>(m_launchPathID))
                             : nullptr;
        if (path != nullptr && path->getDockQueue().isSquadInQueue(squadron))
            path->getDockQueue().removeFromQueue(squadron);
        if (m_IReservedPath && path != nullptr)
            path->clearReservation();
        if (ship->getShipHold() != nullptr)
            ship->getShipHold()->removeLaunchingSquadronFromHold(squadron);
    }
    m_IReservedPath = false;
    if (squadron != nullptr) {
        // Whether or not the carrier can still be reached, no ship stays on its hull or asleep
        // inside it: the squadron would never wake again.
        for (Ship* member : squadron->getShips()) {
            if (member->isLatched()) {
                // A holder with a mesh is asked to let go, so that both sides are updated. If the
                // holder is gone or of another kind, the cast gives null and the ship clears its
                // own latch.
                if (auto* holder = dynamic_cast<EntWithMesh*>(member->getWhatWeAreLatchedTo()))
                    holder->unLatchObject(member);
                else
                    member->unSetLatched();
            }
        }
        for (Formation* formation : squadron->getFormations()) {
            if (formation->isSleeping())
                squadron->rouseFormation(formation);
        }
        // Tested after the formations were roused, since the squadron keeps a sleep state of its
        // own.
        if (squadron->isAsleep())
            squadron->rouseSquadronOnly();
    }
    Command::emergencyCleanUp();
}

// ---- The step --------------------------------------------------------------------------------

bool LaunchCommand::update(float dt)
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr || squadron->getFirstShip() == nullptr)
        return false;
    // Checked on every step, whatever the state: the squadron is freed from the hull, gathered and
    // shown as launched, and the command ends.
    if (carrier() == nullptr) {
        emergencyCleanUp();
        reform();
        doLaunchAnimation();
        return false;
    }
    // A state that finishes goes straight on to the next within the same step; the loop is left
    // only to wait (true) or to end (false). A squadron that finds its path free can therefore
    // pass from kStart to the first call of launchFormations in one update.
    for (;;) {
        switch (m_launchState) {
        case kStart:
            squadron->FormFormations(1);
            advance(kFindPath);
            continue;
        case kFindPath:
            // Without a suitable path the command stays in this state and searches again on the
            // next step; it ends only if m_failed was set.
            if (!getBestLaunchPath())
                return !m_failed;
            advance(kJoinQueue);
            continue;
        case kJoinQueue:
            if (DockPath* path = getLaunchPath())
                path->getDockQueue().addToQueue(squadron);
            advance(kWaitInQueue);
            continue;
        case kWaitInQueue: {
            DockPath* path = getLaunchPath();
            if (path == nullptr)
                return false;
            // Being first is not enough: the squadron ahead leaves the queue before it launches,
            // and its booking is what holds the next one back. Removal and booking happen in the
            // same step, with no return between them.
            if (!path->getDockQueue().atFrontOfQueue(squadron) || path->isReserved())
                return true;
            path->getDockQueue().removeFromQueue(squadron);
            advance(kSetUp);
            continue;
        }
        case kSetUp:
            setUp();
            advance(kLaunchFormations);
            continue;
        case kLaunchFormations:
            if (!launchFormations(dt))
                return true;
            advance(kReform);
            continue;
        case kReform:
            reform();
            doLaunchAnimation();
            advance(kParade);
            continue;
        case kParade:
            // An order that is already waiting takes precedence; the command then simply ends
            // without a parade.
            if (squadron->getInactiveCommand() == nullptr && squadron->getFrustratedCommand() == nullptr) {
                const Player* owner = squadron->getFirstShip()->getPlayerOwner();
                const uint32_t player = owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0;
                // The parade replaces this command: nothing of this one is used after the call.
                squadron->orderParadeCommand(m_launchFrom, player, CO_Internal, 0);
            }
            return false;
        case kUninitialized:
            // Ending beats reporting every step: the squadron falls back to its other command.
            dbFatalfAux("\nUninitialized Launch State!");
            return false;
        default:
            dbFatalfAux("\nUnknown DockState!");
            return false;
        }
    }
}

// A latched first ship considers latch paths only and takes the one starting nearest to it; an
// unlatched one takes the first plain path. Both must suit the ship's dock family. Only a missing
// hold or an empty path list sets m_failed.
bool LaunchCommand::getBestLaunchPath()
{
    Ship* ship = carrier();
    Ship* first = getSquadron()->getFirstShip();
    const ShipStatic* type = ship->getShipStatic();
    const ShipHoldStatic* hold = type != nullptr ? type->getShipHoldStatic() : nullptr;
    if (ship->getShipHold() == nullptr || hold == nullptr) {
        dbFatalfAux("Cannot launch from ship %s, as it has no shiphold!!", LaunchNameOf(ship));
        m_failed = true;
        return false;
    }
    if (hold->getDockPathCount() == 0) {
        dbFatalfAux("\nShip told to launch from a ship that has no launching paths");
        m_failed = true;
        return false;
    }
    const int32_t family = LaunchFamilyOf(first);
    const bool latched = first->isLatched() && first->getWhatWeAreLatchedTo() == ship;
    int32_t chosen = -1;
    float nearest = FLT_MAX;
    for (uint32_t j = 0; j < hold->getDockPathCount(); ++j) {
        const DockPathStatic* info = hold->getDockPath(j);
        if (info == nullptr || !info->isAppropriatePath(PathType_Launch, family))
            continue;
        if (latched) {
            if (!info->m_latch || info->getPointCount() == 0)
                continue;
            // The path's points are in the carrier's own space, so they are turned by its axes and
            // then shifted by its position before distances are compared.
            const vector3 start = info->getPoint(0)->m_position * ship->getCoordSys() + ship->getPosition();
            const float distance = (first->getPosition() - start).length();
            // The strict comparison keeps the lower index on a tie: starts 80, 30 and 30 away
            // choose index 1.
            if (distance < nearest) {
                nearest = distance;
                chosen = static_cast<int32_t>(j);
            }
        } else if (!info->m_latch) {
            chosen = static_cast<int32_t>(j);
            break;
        }
    }
    // m_failed stays false here, so update keeps the command alive and tries again.
    if (chosen < 0) {
        dbTracefAux("Can't find a launch path!\r\n%s trying to launch from %s\r\n(Are the ship types correct in Maya?)",
                    LaunchNameOf(first), LaunchNameOf(ship));
        return false;
    }
    m_launchPathID = chosen;
    m_currentLaunchPointID = 0;
    return true;
}

// Runs once, right after the squadron leaves the queue. The booking comes first, so other
// squadrons see the path as taken while the door opens and the formations leave.
void LaunchCommand::setUp()
{
    Ship* ship = carrier();
    DockPath* path = getLaunchPath();
    const DockPathStatic* info = LaunchStaticPath(ship, m_launchPathID);
    if (path != nullptr)
        path->reserve();
    // The state is set only if it is not already showing, so a door that stands open is not told
    // to open again.
    if (info != nullptr && info->m_animated && ship->getMadState() != nullptr && !LaunchShows(ship, MADSTATE_DockPathOpen))
        ship->getMadState()->setState(MADSTATE_DockPathOpen);
    m_IReservedPath = path != nullptr;
    setDockPath(true, info != nullptr && info->m_latch);
    // A squadron asleep inside wakes whatever path it leaves by: one that rode a door in latched
    // would otherwise never wake.
    if ((info != nullptr && !info->m_latch) || getSquadron()->isAsleep())
        getSquadron()->rouseSquadronOnly();
}

// True once the whole squadron has left the path; false means call again next step. The first call
// only sets the timer, and later ones peel off small formations until the main one itself is sent.
bool LaunchCommand::launchFormations(float dt)
{
    Squadron* squadron = getSquadron();
    Ship* ship = carrier();
    const DockPathStatic* info = LaunchStaticPath(ship, m_launchPathID);
    const ShipStatic* type = squadron->getFirstShip()->getShipStatic();
    if (info == nullptr || type == nullptr)
        return false;
    if (m_movementState == 0) {
        // Starts the timer short of a full interval so the first formation leaves after
        // launchTimeBeforeStart. With 2.0 between formations and 0.5 before the start it begins at
        // 1.5 and passes 2.0 after a little more than 0.5 of steps.
        m_launchTime = type->launchTimeBetweenTwoFormations - type->launchTimeBeforeStart;
        m_launchingMainFormation = false;
        m_mainFormationLaunchTime = 0.0f;
        m_movementState = 1;
        return false;
    }
    if (squadron->getFormations().empty())
        return false;
    m_launchTime += dt;
    if (m_launchTime > type->launchTimeBetweenTwoFormations && !m_launchingMainFormation) {
        // Subtracting the interval instead of zeroing the timer carries the overshoot over, so
        // long steps do not stretch the average spacing.
        m_launchTime -= type->launchTimeBetweenTwoFormations;
        Formation* main = squadron->getFormations().front();
        Formation* sent = squadron->PeelOffShips(main, type->launchNrOfShipsInDockFormation, PeelOff_FromLast);
        // When nothing can be split off, the remaining main formation goes itself. The flag then
        // stops further launches and opens the way to releasing the path and finishing.
        if (sent == nullptr) {
            sent = main;
            m_launchingMainFormation = true;
        }
        if (!type->launchFormation.empty())
            sent->setPattern(type->launchFormation, true);
        launchFormation(sent);
    }
    // A path without a door is released early, once no formation is still short of the release
    // index, so the next squadron can start while this one flies out. An animated path stays
    // booked until the clean-up.
    if (m_launchingMainFormation && !info->m_animated && m_IReservedPath) {
        bool before = false;
        for (const Formation* formation : squadron->getFormations()) {
            const auto* launching = dynamic_cast<const FormationLaunchCommand*>(formation->getFormationCommand());
            if (launching != nullptr && static_cast<int32_t>(launching->getCurrentPointIndex()) < info->m_releaseIndex)
                before = true;
        }
        if (!before) {
            if (DockPath* path = getLaunchPath())
                path->clearReservation();
            m_IReservedPath = false;
        }
    }
    // For an animated path the command does not finish until the carrier shows the open state; a
    // carrier without a MadState is not waited for.
    if (info->m_animated && !LaunchShows(ship, MADSTATE_DockPathOpen) && ship->getMadState() != nullptr)
        return false;
    if (LaunchesAlongPath(squadron->getFormations().front()) || !m_launchingMainFormation)
        return false;
    return true;
}

// Places the formation at the path's first point, reports each ship's launch, detaches and wakes
// the ships as needed, then starts the flight. The transform has to be set before
// setShipsToInitialPositions, which places the ships by it.
void LaunchCommand::launchFormation(Formation* formation)
{
    Squadron* squadron = getSquadron();
    Ship* ship = carrier();
    const DockPathStatic* info = LaunchStaticPath(ship, m_launchPathID);
    if (info == nullptr || m_currentLaunchPointID >= info->getPointCount())
        return;
    const DockPathPointStatic& point = *info->getPoint(m_currentLaunchPointID);
    // The point's rotation is applied first and the carrier's axes after it, so a turned carrier
    // turns the launch direction too. Without a rotation of its own the point takes the carrier's
    // heading.
    const matrix3 orientation = (point.m_useRotation ? point.m_orientation : matrix3::ident) * ship->getCoordSys();
    formation->setTransform(point.m_position * ship->getCoordSys() + ship->getPosition(), orientation);
    // Ships on a latch path start at rest; on a plain path they already move along the third axis
    // of the orientation at the point's top speed.
    if (info->m_latch) {
        formation->setVelocity(vector3::zero);
        formation->setAngularVelocity(vector3::zero);
    } else {
        formation->setVelocity(orientation.GetRow(2) * point.m_maxSpeed);
    }
    formation->setShipsToInitialPositions();
    // Walks a copy, so event handlers and unlatching cannot change the list during the loop.
    const Selection ships = formation->getShipSelection();
    for (Ent* ent : ships) {
        Ship* member = Squadron::asShip(ent);
        if (member == nullptr)
            continue;
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(GameEvent_ShipLaunched(member->getPlayerOwner(), member, ship));
        if (info->m_latch)
            ship->unLatchObject(member);
    }
    // Waking puts the ships back into the simulation; a latch path's ships only when they slept.
    if (!info->m_latch || formation->isSleeping() || LaunchAnyAsleep(formation))
        squadron->rouseFormation(formation);
    // Called for each formation sent, with the whole squadron, so after the first one it is
    // repeated for the same squadron.
    if (ship->getShipHold() != nullptr)
        ship->getShipHold()->removeLaunchingSquadronFromHold(squadron);
    // Comes last, when the ships are placed, detached and awake. It gives the formation the launch
    // command whose point index the hand-over and release tests read.
    formation->Launch(ship, static_cast<uint32_t>(m_launchPathID));
}

// ---- Record ----------------------------------------------------------------------------------

struct LaunchCommandSaveRows {
    // Each row's size must match its member: 4 for the integers and floats, 1 for the flags.
    // m_failed has no row and is false after loading, which is harmless because the step that sets
    // it also ends the command.
    static constexpr SaveData rows[] = {
        EntIDSaveRow::Row("m_launchFrom", QV_SAVE_OFFSET(LaunchCommand, m_launchFrom), SDF_Determ),
        SaveRow::Plain("m_launchState", QV_SAVE_OFFSET(LaunchCommand, m_launchState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_launchPathID", QV_SAVE_OFFSET(LaunchCommand, m_launchPathID), 4, 1, SDF_Determ),
        SaveRow::Plain("m_currentLaunchPointID", QV_SAVE_OFFSET(LaunchCommand, m_currentLaunchPointID), 4, 1, SDF_Determ),
        SaveRow::Plain("m_movementState", QV_SAVE_OFFSET(LaunchCommand, m_movementState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_launchingMainFormation", QV_SAVE_OFFSET(LaunchCommand, m_launchingMainFormation), 1, 1,
                       SDF_Determ),
        SaveRow::Plain("m_launchTime", QV_SAVE_OFFSET(LaunchCommand, m_launchTime), 4, 1, SDF_Determ),
        SaveRow::Plain("m_mainFormationLaunchTime", QV_SAVE_OFFSET(LaunchCommand, m_mainFormationLaunchTime), 4, 1,
                       SDF_Determ),
        SaveRow::Plain("m_IReservedPath", QV_SAVE_OFFSET(LaunchCommand, m_IReservedPath), 1, 1, SDF_Determ),
    };
};

bool LaunchCommand::saveOwn(SaveGameData* data, SaveType type)
{
    return SaveTable::save<LaunchCommandSaveRows::rows>(data, "LaunchCommand", this, type);
}

// Reads with the same chunk name and rows that saveOwn writes, so the two have to change together.
bool LaunchCommand::restoreOwn(SaveGameData* data)
{
    return data->readChunks("LaunchCommand", this, LaunchCommandSaveRows::rows);
}
