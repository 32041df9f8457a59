/*
 * Runs a squadron's harvesting as a state machine: find a resource, fly near it, claim a slot,
 * latch on, mine, rise clear, dock and begin again. update() drives the steps, except that mining
 * ends through resourcingDone() or when the target is gone or empty. The target is held as a
 * handle and looked up again at each use, since it may vanish between ticks. dock() parks this
 * command behind a dock order and leaves it in Docking, so a later update() can tell whether to
 * unload again or harvest on. Slots claimed on a resource must be given back on each way out.
 */
#include "Source/Engine/ResourceCommand.h"

#include <algorithm>
#include <cmath>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Directions.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand_tuning.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"

namespace {

// The lead ship's animation states of mining.
constexpr int32_t kResourceStart = 5;
constexpr int32_t kResourceDo = 6;
constexpr int32_t kResourceEnd = 7;
// Resource-collection news: hold full, nothing to harvest, moving on, all exhausted, waiting.
constexpr int32_t kEventHoldFull = 0;
constexpr int32_t kEventNothingToHarvest = 2;
constexpr int32_t kEventMovingOn = 3;
constexpr int32_t kEventAllExhausted = 4;
constexpr int32_t kEventWaiting = 5;
// A dock that ends latched to the dock ship.
constexpr int32_t kDockLatch = 2;

// The waiting timer has no row here, so it is not part of these saved values.
const SaveData kResourceCommandRows[6] = {
    SaveRow::Kind("m_resourceTarget", QV_SAVE_OFFSET(ResourceCommand, m_resourceTarget), SDT_EntID, 1, 4, SDF_Determ),
    SaveRow::Plain("m_resourcingState", QV_SAVE_OFFSET(ResourceCommand, m_resourcingState), 1, 4, SDF_Determ),
    SaveRow::Plain("m_resourcingSalvage", QV_SAVE_OFFSET(ResourceCommand, m_resourcingSalvage), 1, 1, SDF_Determ),
    SaveRow::Custom("m_resourceTargetList", QV_SAVE_OFFSET(ResourceCommand, m_resourceTargetList), &commandSaveIdList, &commandRestoreIdList,
                    SDF_Determ),
    SaveRow::Plain("m_firstTime", QV_SAVE_OFFSET(ResourceCommand, m_firstTime), 1, 1, SDF_Determ),
    SaveRow::Plain("m_rejectStrikeGroup", QV_SAVE_OFFSET(ResourceCommand, m_rejectStrikeGroup), 1, 1, SDF_Determ),
};

// What the debug view shows for each state; the unused state shows nothing.
const char* const kResourceCommandStateNames[9] = {
    "RESOURCESTATE_INITIAL",
    "RESOURCESTATE_FLYING_TO_RESOURCE",
    "RESOURCESTATE_FLYING_TO_LATCH_POINT",
    "",
    "RESOURCESTATE_WAITING_FOR_FREE_SLOT",
    "RESOURCESTATE_RESOURCING",
    "RESOURCESTATE_FLYING_UP_FROM_RESOURCE_POINT",
    "RESOURCESTATE_DONE_RESOURCING",
    "RESOURCESTATE_DOCKING",
};

// Accepts null, and a true answer is what allows the callers' static_cast to Resource.
bool IsResource(const Ent* ent) { return ent != nullptr && ResourceCommand::isResourceKind(ent->getEntType()); }

}  // namespace

// The timer starts one wait time below zero, so the first waiting notice takes longer than the
// later ones: with a wait time of 10 it needs more than 20 of waiting, and afterwards more than
// 10, because the timer is then reset to zero.
ResourceCommand::ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(squadron, origin), m_speechTimer(-ResourceCommandTuning().speechWaitTime)
{
    commandTargetIds(targets, m_resourceTargetList);
}

void ResourceCommand::cleanUpCommand()
{
    if (m_pSquadron == nullptr)
        return;
    // Ship and target are taken before the resets below, which may clear what they are looked up
    // from.
    Ship* ship = leadShip();
    Ent* target = m_resourceTarget.getEntPtr();
    resetCommand();
    resetTarget();
    Command::cleanUpCommand();
    if ((m_resourcingState == Initial || m_resourcingState == FlyingToResource) && m_pSquadron->m_strikeGroup != nullptr)
        StrikeGroup::groupDefault(m_pSquadron);
    if (ship == nullptr || universe == nullptr)
        return;
    // Goes through the awake resources of each gathered kind, not just the target, because the
    // ship may have left its interest or a slot with another one. The cast relies on
    // kResourceGatherOrder listing kinds that are Resource objects.
    for (EntType kind : kResourceGatherOrder) {
        for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
            auto* resource = static_cast<Resource*>(ent);
            resource->unRegisterInterest(ship);
            resource->unRegisterShip(ship);
        }
    }
    if (auto* holder = dynamic_cast<EntWithMesh*>(ship->getWhatWeAreLatchedTo()))
        holder->unLatchObject(ship);
    if (auto* resource = dynamic_cast<EntWithMesh*>(target); resource != nullptr && ship->getWhatWeAreLatchedTo() == resource)
        resource->unLatchObject(ship);
}

// Gives back the slot through the current target, so cleanUpCommand() must call this before
// resetTarget(). The state returns to Initial even when there is no lead ship.
void ResourceCommand::resetCommand()
{
    if (Ship* ship = leadShip()) {
        endAnimation();
        if (auto* target = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr()))
            target->unRegisterShip(ship);
    }
    m_resourcingState = Initial;
}

void ResourceCommand::getDebugStrings(std::vector<DebugString>& out) const
{
    Command::getDebugStrings(out);
    // The range test protects the name table, whose order must follow the state values.
    if (m_resourcingState >= Initial && m_resourcingState <= Docking)
        out.push_back(DebugString{kResourceCommandStateNames[m_resourcingState], {0.8f, 0.8f, 1.0f, 1.0f}});
}

// A refusal is permanent: once mining has begun the flag stays set, so a later return to Initial
// does not let the squadron join again. update() sets the same flag on arrival at a resource.
bool ResourceCommand::canJoinStrikeGroup() const
{
    if (m_rejectStrikeGroup)
        return false;
    if (m_resourcingState == Initial || m_resourcingState == FlyingToResource)
        return true;
    m_rejectStrikeGroup = true;
    return false;
}

// Names the one object steering may approach; nullptr means no exception. While docking, the
// resource is exempt just when it is being hauled, as it then travels with the ship.
Ent* ResourceCommand::getEntToNotAvoid() const
{
    Ent* target = m_resourceTarget.getEntPtr();
    if (m_resourcingState == Resourcing || m_resourcingState == FlyingUpFromResourcePoint)
        return target;
    if (m_resourcingState == Docking && IsResource(target) && static_cast<Resource*>(target)->isHaulingResource())
        return target;
    return nullptr;
}

// Wider than getEntToNotAvoid(): while docking, any resource target is exempt from collision,
// hauled or not, since the ship may still be close to it.
Ent* ResourceCommand::getEntToNotCollideWith() const
{
    Ent* target = m_resourceTarget.getEntPtr();
    if (m_resourcingState == Resourcing || m_resourcingState == FlyingUpFromResourcePoint)
        return target;
    if (m_resourcingState == Docking && IsResource(target))
        return target;
    return nullptr;
}

// Uses the target's position, where getDestinationVis() uses its interpolated centre; the two can
// differ, so they are not interchangeable. Without a target the base class answers.
vector3 ResourceCommand::getDestinationDtrm() const
{
    const Ent* target = m_resourceTarget.getEntPtr();
    return target != nullptr ? target->getPosition() : Command::getDestinationDtrm();
}

vector3 ResourceCommand::getDestinationVis() const
{
    const Ent* target = m_resourceTarget.getEntPtr();
    return target != nullptr ? target->getInterpolatedGeometricCenter() : Command::getDestinationVis();
}

ResourceCommand::ResourceCommand(SaveGameData* data) : Command(data) {}

// Returns null without a squadron, so callers test the ship before using it.
Ship* ResourceCommand::leadShip() const { return m_pSquadron != nullptr ? m_pSquadron->getLeadShip() : nullptr; }

void ResourceCommand::setAnimation(int32_t state) const
{
    Ship* ship = leadShip();
    if (ship != nullptr && ship->getMadState() != nullptr)
        ship->getMadState()->setState(state);
}

// Acts just when the start or mining animation is on, so it can be called from any state without
// disturbing a ship that was not mining.
void ResourceCommand::endAnimation() const
{
    Ship* ship = leadShip();
    MadState* mad = ship != nullptr ? ship->getMadState() : nullptr;
    if (mad != nullptr && (mad->getState(kResourceDo) || mad->getState(kResourceStart)))
        mad->setState(kResourceEnd);
}

// Takes the ship instead of reading it from the command, so it still works after the command has
// been destroyed, as initialState() needs.
static void PublishResourceEvent(Ship* ship, int32_t kind)
{
    if (ship != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_ShipResourceCollection(ship->getPlayerOwner(), kind, ship));
}

void ResourceCommand::publish(int32_t kind) const { PublishResourceEvent(leadShip(), kind); }

void ResourceCommand::moveToResource(Resource* resource)
{
    Ship* ship = leadShip();
    if (ship != nullptr && m_pSquadron->m_formation != nullptr) {
        const vector3 away = directionOrForward(ship->getPosition() - resource->getPosition());
        FormationTargetInfo target;
        // Aims short of the resource, on the side the ship comes from: with a tuning distance of
        // 100 the point lies 70 from the resource's position. The goal is tied to the resource
        // object rather than to a fixed place.
        target.getDynamicPoint().UseSpaceObjectAtWorldOffset(
            resource, away * (0.7f * ResourceCommandTuning().startGettingInPositionDistanceFromResource));
        target.setDoPathFinding(true);
        m_pSquadron->m_formation->flyTo(target);
    }
    m_resourcingState = FlyingToResource;
}

// Called after registerShip() has succeeded, so that there is a place to ask for. With no point no
// latch order is given, but the state still advances, and update() then goes on to
// latchWithResource() without waiting for such an order.
void ResourceCommand::moveToLatchPoint(Resource* resource)
{
    Ship* ship = leadShip();
    const LatchManager::LatchPoint* point = ship != nullptr ? resource->getResourcingSpaceFor(ship) : nullptr;
    if (point != nullptr && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->Latch(resource->getEntID(), point->position, point->orientation,
                                        resource->isHaulingResource());
    m_resourcingState = FlyingToLatchPoint;
}

// The state changes before the latch is tried; a refusal comes back as false, which update()
// returns in turn.
bool ResourceCommand::latchWithResource(Resource* resource)
{
    m_resourcingState = Resourcing;
    Ship* ship = leadShip();
    return ship != nullptr && resource->latchShip(ship);
}

void ResourceCommand::moveUpFromResourcePoint(Resource* resource)
{
    Ship* ship = leadShip();
    if (ship != nullptr && m_pSquadron->m_formation != nullptr) {
        const vector3 up = directionOrForward(ship->getPosition() - resource->getPosition());
        // Both radii plus a margin keep the hulls apart: a resource of radius 50, a ship of radius
        // 10 and a margin of 20 put the goal 80 from the resource's position.
        const float clearance = resource->getBoundingSphere().Radius + ship->getBoundingSphere().Radius + ResourceCommandTuning().pointAboveResourceDistance;
        const matrix3 orientation = ship->getCoordSys();
        FormationTargetInfo target = FlyToPoint(resource->getPosition() + up * clearance);
        // Heading and up of the ship as it is: it rises without turning.
        target.getDynamicPoint().m_orientation = orientation;
        // Unlike the approach, this is a short straight move directly away from the resource, so
        // no path is searched for.
        target.setDoPathFinding(false);
        target.setEnforceMaxAngles(false);
        target.setMatchGoalHeading(true);
        target.setMoveInfinitelyClose(true);
        target.setForceBehaviour(FormationTargetInfo::FB_Close);
        target.setSlowDownAtGoal(false);
        m_pSquadron->m_formation->flyTo(target);
    }
    m_resourcingState = FlyingUpFromResourcePoint;
    endAnimation();
}

// Sends the squadron to parade at the closest dock ship, or does nothing when there is none. The
// order replaces this command, so no member may be touched after it.
void ResourceCommand::parade()
{
    Ship* ship = leadShip();
    if (ship == nullptr)
        return;
    Ent* dockShip = DockCommand::getClosestShipToDockWith(ship, 0, false, -1);
    if (dockShip == nullptr)
        return;
    const int32_t player = ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->m_playerIndex : -1;
    m_pSquadron->orderParadeCommand(dockShip->getEntID(), player, CO_Internal, 0);
}

bool ResourceCommand::earlyDock()
{
    Ship* ship = leadShip();
    const Ent* target = m_resourceTarget.getEntPtr();
    if (ship == nullptr || target == nullptr)
        return false;
    // Raw amounts count in 1/1024 units, so the shift gives whole units, rounding down: 5120
    // becomes 5 and 1023 becomes 0.
    const float whole = static_cast<float>(ship->getResources().Raw() >> 10);
    if (whole < static_cast<float>(ship->getResourceCapacity()) * ResourceCommandTuning().earlyDockingMinCapacity)
        return false;
    const Ent* dockShip = DockCommand::getClosestShipToDockWith(ship, 0, false, -1);
    if (dockShip == nullptr)
        return false;
    const float toResource = (target->getPosition() - ship->getPosition()).length();
    const float toDock = (dockShip->getPosition() - ship->getPosition()).length();
    // Both tests must hold: the resource is far away and the dock is much nearer. With a minimum
    // distance of 500 and a factor of 0.5, a ship 1000 from its resource docks early if the dock
    // is closer than 500.
    if (toResource > ResourceCommandTuning().earlyDockingMinDistance && toDock < toResource * ResourceCommandTuning().earlyDockingFactor)
        return dock(true);
    return false;
}

// Decides what a ship does before flying out. Without a target it unloads if it carries at least
// one whole unit, else parades, and returns false either way. With a target, a full hold goes to
// the dock first, and the result then depends on finding a dock ship.
bool ResourceCommand::initialState(Resource* target)
{
    endAnimation();
    Ship* ship = leadShip();
    const int32_t whole = ship != nullptr ? (ship->getResources().Raw() >> 10) : 0;
    if (target == nullptr) {
        if (whole < 1)
            parade();
        else
            dock(true);
        // The parade's order replaces this command, which is gone when parade() returns: only
        // the ship taken before is used from here.
        PublishResourceEvent(ship, kEventNothingToHarvest);
        return false;
    }
    if (ship != nullptr && whole >= ship->getResourceCapacity())
        return dock(true);
    // When earlyDock() succeeds it has already given the dock order and set Docking, so ordering a
    // flight as well would overwrite both.
    if (!earlyDock())
        moveToResource(target);
    return true;
}

bool ResourceCommand::update(float dt)
{
    Ship* ship = leadShip();
    Formation* formation = m_pSquadron != nullptr ? m_pSquadron->m_formation : nullptr;
    if (ship == nullptr || formation == nullptr)
        return false;
    auto* target = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr());
    // An emptied resource counts as lost, in whatever state the command is. Restarting from
    // Initial lets initialState() send a loaded ship to the dock when nothing else is found.
    // m_firstTime applies to the first such search alone.
    if (target == nullptr || target->isEmpty()) {
        getAndSetClosestResource(m_firstTime);
        m_firstTime = false;
        target = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr());
        m_resourcingState = Initial;
        return initialState(target);
    }
    switch (m_resourcingState) {
    case Initial:
        return initialState(target);
    case FlyingToResource: {
        const float reach = target->getBoundingSphere().Radius + ResourceCommandTuning().startGettingInPositionDistanceFromResource;
        // The tolerance is passed squared: a radius of 50 and a distance of 100 give a reach of
        // 150, passed as 22500.
        if (formation->finishedMovementGoals(false, reach * reach, false)) {
            if (target->registerShip(ship)) {
                moveToLatchPoint(target);
                setAnimation(kResourceStart);
                m_speechTimer = 0.0f;
            } else {
                formation->stop();
                m_resourcingState = WaitingForFreeSlot;
            }
            // Whether a slot was free or not, the squadron leaves its strike group on arrival, and
            // the flag keeps canJoinStrikeGroup() from letting it back in.
            if (m_pSquadron->m_strikeGroup != nullptr)
                m_pSquadron->removeFromStrikeGroup(false);
            m_rejectStrikeGroup = true;
        }
        return true;
    }
    case FlyingToLatchPoint: {
        const FormationCommand* latching = formation->getFormationCommand();
        // Two waits in turn: first for the formation's latch order to finish, then for the
        // resource's latch manager to finish moving the ship into place. Going on earlier would
        // start mining before the ship has settled.
        if (latching != nullptr && latching->getType() == FormationCommand::Latch &&
            !static_cast<const FormationLatchCommand*>(latching)->isLatched())
            return true;
        if (target->getLatchManager() != nullptr && !target->getLatchManager()->hasObjectFinishedInterpolation(ship->getEntID()))
            return true;
        // The latch used for the approach is released before latchShip() makes the one used for
        // mining.
        target->unLatchObject(ship);
        return latchWithResource(target);
    }
    case WaitingForFreeSlot: {
        m_speechTimer += dt;
        // Searches on one frame in ten, offset by the ship's id so that waiting ships do not all
        // search at once: ship 3 looks on frames 7, 17, 27. The timer above still advances on each
        // tick.
        if (universe == nullptr || (ship->getID() + universe->m_frameCount) % 10 != 0)
            return true;
        // This call looks without committing; the target changes below just when a different
        // resource turns out better.
        Resource* better = getClosestResource(false);
        if (better == nullptr) {
            m_resourcingState = Initial;
            m_speechTimer = 0.0f;
            return true;
        }
        if (better != target) {
            getAndSetClosestResource(false);
            if (auto* chosen = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr()))
                moveToResource(chosen);
        }
        // Taken even when the target is unchanged, because the flying state is where
        // registerShip() is tried again.
        m_resourcingState = FlyingToResource;
        if (m_speechTimer > ResourceCommandTuning().speechWaitTime) {
            publish(kEventWaiting);
            m_speechTimer = 0.0f;
        }
        return true;
    }
    case Resourcing:
        // Set just when not already on, so the mining animation is not restarted on each tick.
        // This state has no exit of its own: resourcingDone() or the loss of the target ends it.
        if (ship->getMadState() != nullptr && !ship->getMadState()->getState(kResourceDo))
            setAnimation(kResourceDo);
        return true;
    case FlyingUpFromResourcePoint:
        if (formation->finishedMovementGoals(false, ResourceCommandTuning().flyingUpFromResourceGoalTolerance, false))
            m_resourcingState = DoneResourcing;
        return true;
    case DoneResourcing:
        return dock(true);
    case Docking:
        // Reached when the command is updated again after a dock order. Any whole unit left means
        // another docking, this time without the latch override; if no dock ship is found, the
        // next update tries again. An empty hold frees the slot and starts a new trip.
        if ((ship->getResources().Raw() >> 10) > 0) {
            dock(false);
        } else {
            target->unRegisterShip(ship);
            m_resourcingState = Initial;
        }
        return true;
    default:
        return false;
    }
}

bool ResourceCommand::save(SaveGameData* data, SaveType type) { return saveWith(data, type, "ResourceCommand", kResourceCommandRows); }

bool ResourceCommand::restore(SaveGameData* data) { return restoreWith(data, "ResourceCommand", kResourceCommandRows); }

void ResourceCommand::getExtraResources(Selection& resources, Ship* ship)
{
    if (ship == nullptr || resources.empty())
        return;
    vector3 centre;
    // The centre is taken from the resources first given, and finds are collected apart and
    // appended last, so that they do not shift the search. An empty selection has no centre, hence
    // the early return.
    resources.getAveragePosition(&centre);
    Selection found(1u << SF_Unwatched);
    for (EntType kind : kResourceGatherOrder)
        findInterestingResources(found, kind, true, ship, centre, ResourceCommandTuning().initialExtraResourcesDistance);
    for (Ent* ent : found)
        resources.push_back(ent);
}

// Ends mining, with the outcome depending on the target. If it still holds something, the ship is
// full and rises to go and dock; if it is exhausted, the ship moves on to another resource, or
// docks when there is none.
void ResourceCommand::resourcingDone()
{
    ++m_resourcingDoneCalls;
    endAnimation();
    if (m_pSquadron != nullptr && m_pSquadron->m_formation != nullptr)
        m_pSquadron->m_formation->Idle();
    auto* target = dynamic_cast<Resource*>(m_resourceTarget.getEntPtr());
    Ship* ship = leadShip();
    if (target != nullptr && !target->isEmpty()) {
        // The slot is freed before the ship rises, so another waiting ship can claim it without
        // waiting for the docking.
        if (ship != nullptr)
            target->unRegisterShip(ship);
        moveUpFromResourcePoint(target);
        publish(kEventHoldFull);
        return;
    }
    getAndSetClosestResource(false);
    if (m_resourceTarget.getEntPtr() != nullptr) {
        resetTarget();
        // Initial sends the next update through initialState(), which weighs a full hold or an
        // early docking before flying on.
        m_resourcingState = Initial;
        m_speechTimer = 0.0f;
        publish(kEventMovingOn);
        return;
    }
    if (!dock(true)) {
        m_resourcingState = DoneResourcing;
        return;
    }
    getAndSetClosestResource(false);
    if (m_resourceTarget.getEntPtr() != nullptr) {
        publish(kEventMovingOn);
        return;
    }
    // Nothing left to harvest: this parked command goes; the dock command carries on.
    Squadron* squadron = m_pSquadron;
    // Published before the removal, because publish() reads the lead ship through this command.
    // The squadron pointer is a local copy, and no member may be used once the command is removed.
    publish(kEventAllExhausted);
    squadron->removeInactiveCommand();
}

// Looks for the dock ship before changing anything, so a false return leaves the command active
// and its state as it was.
bool ResourceCommand::dock(bool resourceDock)
{
    Squadron* squadron = getSquadron();
    Ship* ship = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    if (ship == nullptr)
        return false;
    Ent* dockShip = DockCommand::getClosestShipToDockWith(ship, 0, false, -1);
    if (dockShip == nullptr)
        return false;
    const int32_t player = ship->getPlayerOwner() != nullptr ? ship->getPlayerOwner()->m_playerIndex : -1;
    // Parking comes before the order so that this command is kept behind the dock command instead
    // of being replaced, as happens in parade(). That is also why the state can still be written
    // afterwards.
    squadron->makeCurrentCommandInactive();
    squadron->orderDockCommand(dockShip->getEntID(), player, CO_Internal, false, false, false, false, -1);
    if (resourceDock) {
        // The override belongs to the dock command just created, so it can be set after the order
        // and not before.
        if (auto* docking = dynamic_cast<DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock)))
            docking->m_dockLatchOverride = kDockLatch;
    }
    m_resourcingState = Docking;
    return true;
}
