// The legacy harvest command's states, trips to dock, moves, clean-ups and record. The choosing of
// targets and the interrupt rules are both editions' (ResourceCommand_choose.cpp).
#include "Source/Engine/ResourceCommand.h"

#include <algorithm>

#include "Source/Engine/Directions.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/ResourceCommand_tuning.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"

namespace {

// Resource-collection news: one load collected, nothing left, off to unload with another resource
// waiting, off to unload with nothing left, waited long for a place.
constexpr int32_t kCodeLoadCollected = 0;
constexpr int32_t kCodeNothingLeft = 2;
constexpr int32_t kCodeUnloadMore = 3;
constexpr int32_t kCodeUnloadLast = 4;
constexpr int32_t kCodeWaiting = 5;
// The dock preference a harvester asks for: latch paths first.
constexpr int32_t kPreferLatchPaths = 2;
// The order a harvester must be able to carry out to unload.
constexpr int32_t kDockOrder = 4;
// The drop-off ship a harvester unloads at: any path.
constexpr int32_t kAnyPath = 0;
// The parade round the drop-off ship an idle harvester flies.
constexpr int32_t kParadeNormal = 0;
// The waiting harvester looks again on one frame in this many.
constexpr uint32_t kWaitRecheckFrames = 10;

// "flyingToLatchPointTolerance" of the "LatchInfo" tuning (squared), 10 before it is read.
float HarvestLatchTolerance()
{
    // The fallback is written as a product because the value goes to finishedMovementGoals() as a
    // squared distance, like reach * reach in update(): 10 units become 100.
    return ITweak::i() != nullptr ? ITweak::i()->LatchInfo.flyingToLatchPointTolerance : 10.0f * 10.0f;
}

Resource* HarvestResource(Ent* ent)
{
    // The cast is reached only after the kind test, so a null, a ship or any other kind all come
    // back as null and callers need one check.
    return ent != nullptr && ResourceCommand::isResourceKind(ent->getEntType()) ? static_cast<Resource*>(ent) : nullptr;
}

Formation* HarvestFormation(const Squadron* squadron)
{
    // Flights are ordered through the squadron's first formation only. A null answer makes the
    // move methods skip the flight and makes update() end the harvest.
    if (squadron == nullptr || squadron->getFormations().empty())
        return nullptr;
    return squadron->getFormations().front();
}

bool HarvestShowsCollecting(const Ship* ship)
{
    const MadState* mad = ship != nullptr ? ship->getMadState() : nullptr;
    // The ending animation does not count as collecting, so a repeated endAnimation() does not
    // start it again.
    return mad != nullptr && (mad->getState() == MADSTATE_ResourceStart || mad->getState() == MADSTATE_ResourceDo);
}

// The ship's load in whole resource units.
int32_t HarvestLoad(const Ship* ship) { return ship != nullptr ? (ship->getResources().Raw() >> 10) : 0; }

}  // namespace

// The command names this struct as a friend because the rows take offsets of private members. The
// row called "m_resourceTargetList" really stores m_savedTargets, which saveOwn() fills from the
// id list just before writing; the id vector itself is not in the table.
struct ResourceCommandSaveRows {
    static constexpr SaveData rows[] = {
        EntIDSaveRow::Row("m_resourceTarget", QV_SAVE_OFFSET(ResourceCommand, m_resourceTarget), SDF_Determ),
        SaveRow::Embedded<Selection>("m_resourceTargetList", QV_SAVE_OFFSET(ResourceCommand, m_savedTargets), 1,
                                     SDF_Determ),
        SaveRow::Plain("m_resourcingState", QV_SAVE_OFFSET(ResourceCommand, m_resourcingState), 4, 1, SDF_Determ),
        SaveRow::Plain("m_resourcingSalvage", QV_SAVE_OFFSET(ResourceCommand, m_resourcingSalvage), 1, 1, SDF_Determ),
        SaveRow::Plain("m_firstTime", QV_SAVE_OFFSET(ResourceCommand, m_firstTime), 1, 1, SDF_Determ),
    };
};

ResourceCommand::ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin)
    : Command(LCOMMAND_Resource, squadron, origin), m_speechTimer(-ResourceCommandTuning().speechWaitTime)
{
    for (Ent* target : targets) {
        if (target == nullptr)
            continue;
        const EntID id = target->getEntID();
        // Keeps the first mention of each resource and the order's sequence: A, B, A is stored as
        // A, B.
        if (std::find(m_resourceTargetList.begin(), m_resourceTargetList.end(), id) == m_resourceTargetList.end())
            m_resourceTargetList.push_back(id);
    }
}

// The target list is still empty here. restoreOwn() reads the saved selection and
// adoptSavedTargets() turns it into ids later.
ResourceCommand::ResourceCommand(SaveGameData* data)
    : Command(LCOMMAND_Resource, data), m_speechTimer(-ResourceCommandTuning().speechWaitTime)
{
}

Ship* ResourceCommand::leadShip() const { return getSquadron() != nullptr ? getSquadron()->getFirstShip() : nullptr; }

void ResourceCommand::setAnimation(int32_t state) const
{
    Ship* ship = leadShip();
    if (ship != nullptr && ship->getMadState() != nullptr)
        ship->getMadState()->setState(static_cast<MADSTATE>(state));
}

void ResourceCommand::endAnimation() const
{
    Ship* ship = leadShip();
    // A true answer already proves that both the ship and its MadState exist, so neither is tested
    // again.
    if (HarvestShowsCollecting(ship))
        ship->getMadState()->setState(MADSTATE_ResourceEnd);
}

void ResourceCommand::publish(int32_t code) const
{
    Ship* ship = leadShip();
    if (ship != nullptr && GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(GameEvent_ShipResourceCollection(ship->getPlayerOwner(), code, ship));
}

// ---- Clean-ups ---------------------------------------------------------------------------------

void ResourceCommand::resetCommand()
{
    if (Ship* ship = leadShip()) {
        endAnimation();
        // The target is only told to forget the ship; m_resourceTarget keeps its id. An update()
        // after a reset therefore starts from Initial with the same resource if that still holds
        // something.
        if (Resource* target = HarvestResource(m_resourceTarget.getEntPtr()))
            target->unRegisterShip(ship);
    }
    m_resourcingState = Initial;
}

void ResourceCommand::cleanUpCommand()
{
    Squadron* squadron = getSquadron();
    if (squadron == nullptr)
        return;
    // This must come before resetTarget(), since resetCommand() finds the resource to unregister
    // from through m_resourceTarget.
    resetCommand();
    resetTarget();
    Command::cleanUpCommand();
    if (universe == nullptr)
        return;
    // resetCommand() dealt with the first ship and the current target only. This sweep covers the
    // squadron's other ships and every other awake resource, so none keeps a place or an interest
    // for a squadron that has stopped harvesting.
    for (Ship* ship : squadron->getShips()) {
        for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
            for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
                auto* resource = static_cast<Resource*>(ent);
                resource->unRegisterInterest(ship);
                resource->unRegisterShip(ship);
            }
        }
        // The cast gives null both for a ship latched to nothing and for a holder without a mesh,
        // and either is passed over.
        if (auto* holder = dynamic_cast<EntWithMesh*>(ship->getWhatWeAreLatchedTo()))
            holder->unLatchObject(ship);
    }
}

Ent* ResourceCommand::getEntToNotAvoid() const
{
    Ent* target = m_resourceTarget.getEntPtr();
    // In these two states the ship has to be at the resource or leave from right beside it, so
    // steering round the resource would work against the move.
    if (m_resourcingState == Resourcing || m_resourcingState == FlyingUpFromResourcePoint)
        return target;
    const Resource* resource = HarvestResource(target);
    if (m_resourcingState == Docking && resource != nullptr && resource->isHaulingResource())
        return target;
    return nullptr;
}

Ent* ResourceCommand::getEntToNotCollideWith() const { return getEntToNotAvoid(); }




void ResourceCommand::forgetResource(const Ent* resource)
{
    if (resource == nullptr)
        return;
    const EntID id = resource->getEntID();
    // Only the list of ordered resources shrinks. A current target with this id stays in
    // m_resourceTarget until update() finds it dead or empty, or something else resets it.
    m_resourceTargetList.erase(std::remove(m_resourceTargetList.begin(), m_resourceTargetList.end(), id),
                               m_resourceTargetList.end());
}

// ---- Docking and parading -------------------------------------------------------------------------

bool ResourceCommand::dock()
{
    Squadron* squadron = getSquadron();
    Ship* ship = leadShip();
    // A harvester that cannot dock has nowhere to unload.
    if (squadron == nullptr || ship == nullptr || !ship->canExecuteOrder(static_cast<OrderType>(kDockOrder)))
        return false;
    Ship* dropOff = DockCommand::getClosestShipToDockWith(ship, kAnyPath);
    if (dropOff == nullptr)
        return false;
    const int32_t player = getPlayerIndex();
    // Parking comes before the dock order, so that this command waits behind the new one and can
    // take up the round trip again after unloading.
    squadron->makeCurrentCommandInactive();
    squadron->orderDockCommand(dropOff->getEntID(), static_cast<uint32_t>(player), CO_Internal, false);
    // The active command is looked up afresh because the order call hands nothing back here. If
    // something other than a dock command is active, the preference is simply not set.
    if (auto* docking = dynamic_cast<DockCommand*>(squadron->getActiveCommand()))
        docking->m_dockLatchOverride = kPreferLatchPaths;
    // This writes to the parked command, so the command has to outlive the order above. The
    // Docking state is what update() finds when the squadron returns to harvesting.
    m_resourcingState = Docking;
    return true;
}

bool ResourceCommand::earlyDock()
{
    Ship* ship = leadShip();
    const Ent* target = m_resourceTarget.getEntPtr();
    if (ship == nullptr || target == nullptr)
        return false;
    const ITweak::ResourceTweaks& tuning = ResourceCommandTuning();
    // The share is taken of the full capacity: with a capacity of 200 and a minimum of 0.5, a load
    // of 99 flies on and a load of 100 goes on to the distance tests.
    if (static_cast<float>(HarvestLoad(ship)) <
        static_cast<float>(ship->getResourceCapacity()) * tuning.earlyDockingMinCapacity)
        return false;
    const Ship* dropOff = DockCommand::getClosestShipToDockWith(ship, kAnyPath);
    if (dropOff == nullptr)
        return false;
    const float toResource = (target->getPosition() - ship->getPosition()).length();
    const float toDropOff = (dropOff->getPosition() - ship->getPosition()).length();
    // Both distances must favour unloading. With a minimum distance of 1000 and a factor of 0.5,
    // the resource must be more than 1000 away and the drop-off ship less than 500; exactly 1000
    // or exactly 500 means no early trip.
    if (toResource <= tuning.earlyDockingMinDistance ||
        toDropOff >= tuning.earlyDockingMinDistance * tuning.earlyDockingFactor)
        return false;
    return dock();
}

void ResourceCommand::parade()
{
    Squadron* squadron = getSquadron();
    Ship* ship = leadShip();
    if (squadron == nullptr || ship == nullptr)
        return;
    const Ship* dropOff = DockCommand::getClosestShipToDockWith(ship, kAnyPath);
    // Without a drop-off ship no order is given and the squadron stays where it is; choose() ends
    // the harvest either way.
    if (dropOff != nullptr)
        squadron->orderParadeCommand(dropOff->getEntID(), static_cast<uint32_t>(getPlayerIndex()), CO_Internal,
                                     kParadeNormal);
}

// ---- Moves -----------------------------------------------------------------------------------------

void ResourceCommand::moveToResource(Resource* resource)
{
    Ship* ship = leadShip();
    Formation* formation = HarvestFormation(getSquadron());
    if (ship != nullptr && formation != nullptr) {
        // The direction runs from the resource to the ship, so the goal lies on the side the ship
        // comes from. At 0.7 of the positioning distance it is well inside the reach update()
        // accepts: for a distance of 1000 and a radius of 200, the goal is 700 from the centre and
        // the reach 1200.
        const vector3 away = directionOrForward(ship->getPosition() - resource->getPosition());
        DynamicPoint point;
        point.UseSpaceObjectAtWorldOffset(
            resource, away * (0.7f * ResourceCommandTuning().startGettingInPositionDistanceFromResource));
        FormationTargetInfo flight;
        flight.setDynamicPoint(point);
        flight.setDoPathFinding(true);
        formation->flyTo(flight);
    }
    // The state moves on even if no flight was ordered. That does no harm for a missing ship or
    // formation, because update() returns false for those before it looks at the state.
    m_resourcingState = FlyingToResource;
}

void ResourceCommand::moveToLatchPoint(Resource* resource)
{
    Ship* ship = leadShip();
    Formation* formation = HarvestFormation(getSquadron());
    // update() calls this only after registerShip() has accepted the ship, and the place asked for
    // here is the one belonging to that ship.
    const LatchManager::LatchPoint* place = ship != nullptr ? resource->getResourcingSpaceFor(ship) : nullptr;
    if (place != nullptr && formation != nullptr)
        formation->Latch(resource->getEntID(), place->position, place->orientation, resource->isHaulingResource());
    m_resourcingState = FlyingToLatchPoint;
}

void ResourceCommand::moveToResourcePoint(Resource* resource)
{
    if (Formation* formation = HarvestFormation(getSquadron())) {
        DynamicPoint point;
        point.UseSpaceObject(resource);
        FormationTargetInfo flight;
        // Unlike the approach flight, this one aims at the resource itself, so it has to brake and
        // close in fully; update() then waits for the small latch tolerance instead of the wide
        // reach.
        flight.setDynamicPoint(point);
        flight.setSlowDownAtGoal(true);
        flight.setMoveInfinitelyClose(true);
        formation->flyTo(flight);
    }
    m_resourcingState = FlyingToResourcePoint;
}

void ResourceCommand::moveUpFromResourcePoint(Resource* resource)
{
    Ship* ship = leadShip();
    Formation* formation = HarvestFormation(getSquadron());
    if (ship != nullptr && formation != nullptr) {
        // "Up" is the line from the resource's centre through the ship, not a fixed world axis, so
        // a ship below the resource leaves downwards.
        const vector3 up = directionOrForward(ship->getPosition() - resource->getPosition());
        // Adding both radii leaves the tuned distance between the two bounding spheres: 300 for
        // the resource, 50 for the ship and 100 of distance put the goal 450 from the centre.
        const float clearance = resource->getBoundingSphere().Radius + ship->getBoundingSphere().Radius +
                                ResourceCommandTuning().pointAboveResourceDistance;
        DynamicPoint point;
        point.UseVector(resource->getPosition() + up * clearance);
        // It rises without turning.
        point.m_orientation = ship->getCoordSys();
        FormationTargetInfo flight;
        flight.setDynamicPoint(point);
        // Straight up and away: nothing to find a path round.
        flight.setDoPathFinding(false);
        flight.setEnforceMaxAngles(false);
        // Works with the orientation stored in the point above: the goal's heading is the ship's
        // present one, so matching it means holding it.
        flight.setMatchGoalHeading(true);
        flight.setMoveInfinitelyClose(true);
        flight.setForceBehaviour(FormationTargetInfo::FB_Close);
        flight.setSlowDownAtGoal(false);
        formation->flyTo(flight);
    }
    m_resourcingState = FlyingUpFromResourcePoint;
    endAnimation();
}

// ---- The states ----------------------------------------------------------------------------------

bool ResourceCommand::choose(Resource* target)
{
    endAnimation();
    Ship* ship = leadShip();
    // The load is the raw amount shifted down by ten bits, so 1023 raw counts as 0 and the ship
    // parades, while 1024 counts as 1 and is worth a trip to dock.
    const int32_t load = HarvestLoad(ship);
    if (target == nullptr) {
        // The new order takes this command's place inside parade() or parks it inside dock():
        // nothing of it is read after the call.
        if (load < 1)
            parade();
        else
            dock();
        // The event is built from the ship fetched at the top; publish() would go through this
        // command's squadron again.
        if (ship != nullptr && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->PublishEvent(
                GameEvent_ShipResourceCollection(ship->getPlayerOwner(), kCodeNothingLeft, ship));
        // The harvest is over even when dock() succeeded: the last load is the dock command's
        // business now.
        return false;
    }
    // A type without harvest data holds nothing (the record's default capacity, 0): it would dock
    // with nothing and come back for ever, so its harvest ends here.
    if (ship == nullptr || ship->getResourceCapacity() <= 0)
        return false;
    // A full hold goes to unload whatever the target still offers. With no drop-off ship dock()
    // returns false, and so the harvest ends.
    if (load >= ship->getResourceCapacity())
        return dock();
    // The flight is ordered only if no early trip began, since moveToResource() would overwrite
    // the Docking state that dock() has just set.
    if (!earlyDock())
        moveToResource(target);
    return true;
}

bool ResourceCommand::startCollecting(Resource* target)
{
    // The state is set first so that a change made while latchShip() runs, such as by
    // resourcingDone(), is not overwritten afterwards.
    m_resourcingState = Resourcing;
    Ship* ship = leadShip();
    return ship != nullptr && target->latchShip(ship);
}

void ResourceCommand::adoptSavedTargets()
{
    if (!m_savedTargetsPending)
        return;
    m_savedTargetsPending = false;
    // The loaded selection replaces the id list instead of adding to it, and entries that resolve
    // to no object are dropped.
    m_resourceTargetList.clear();
    for (Ent* ent : m_savedTargets) {
        if (ent != nullptr)
            m_resourceTargetList.push_back(ent->getEntID());
    }
    m_savedTargets.clear();
}

bool ResourceCommand::update(float dt)
{
    // Has to precede any choice of target, or the first step after a load would search without the
    // resources the order named.
    adoptSavedTargets();
    Ship* ship = leadShip();
    Formation* formation = HarvestFormation(getSquadron());
    if (ship == nullptr || formation == nullptr)
        return false;
    Resource* target = HarvestResource(m_resourceTarget.getEntPtr());
    // This test comes before the switch and applies in every state, so a target used up by others
    // during the flight, the wait or the docking trip is replaced at once and the trip restarts
    // from Initial.
    if (target == nullptr || target->isDead() || target->isEmpty()) {
        getAndSetClosestResource(m_firstTime);
        m_firstTime = false;
        m_resourcingState = Initial;
        return choose(HarvestResource(m_resourceTarget.getEntPtr()));
    }
    const ITweak::ResourceTweaks& tuning = ResourceCommandTuning();
    switch (m_resourcingState) {
    case Initial:
        return choose(target);
    case FlyingToResource: {
        // The reach counts from the resource's surface by adding its radius, and is passed
        // squared: 200 plus 1000 gives 1200, handed over as 1440000.
        const float reach = target->getBoundingSphere().Radius + tuning.startGettingInPositionDistanceFromResource;
        if (!formation->finishedMovementGoals(false, reach * reach, false))
            return true;
        // Registering claims a place. Only a refusal leads to the waiting state, where the ship
        // stops and asks again later.
        if (target->registerShip(ship)) {
            if (target->isLatchingResource())
                moveToLatchPoint(target);
            else
                moveToResourcePoint(target);
            setAnimation(MADSTATE_ResourceStart);
            m_speechTimer = 0.0f;
        } else {
            formation->stop();
            m_resourcingState = WaitingForFreeSlot;
        }
        return true;
    }
    case FlyingToLatchPoint: {
        const FormationCommand* latching = formation->getFormationCommand();
        // The wait lasts only while a latch flight is in progress. A formation whose command is
        // gone or of another type goes straight on to collecting; the type test also makes the
        // cast valid.
        if (latching != nullptr && latching->getType() == FormationCommand::Latch &&
            !static_cast<const FormationLatchCommand*>(latching)->isLatched())
            return true;
        // The hold gained by the latch flight is released first, and startCollecting() then has
        // the resource take the ship through latchShip().
        target->unLatchObject(ship);
        return startCollecting(target);
    }
    case FlyingToResourcePoint:
        if (!formation->finishedMovementGoals(false, HarvestLatchTolerance(), true))
            return true;
        return startCollecting(target);
    case WaitingForFreeSlot: {
        m_speechTimer += dt;
        // Adding the id's number spreads the searches of many waiting ships over different frames:
        // a ship numbered 7 looks on frames 3, 13, 23 and so on.
        if (universe == nullptr || (universe->m_frameCount + ship->getEntID().getNumberPartOfID()) % kWaitRecheckFrames != 0)
            return true;
        Resource* closest = getClosestResource(false);
        if (closest == nullptr) {
            m_resourcingState = Initial;
            m_speechTimer = 0.0f;
            return true;
        }
        if (closest != target) {
            // The rock found is taken as it is: asking again once this ship has left the crowded
            // rock's interest could find that rock again.
            resetTarget();
            closest->registerInterest(ship);
            m_resourceTarget = closest->getEntID();
            m_resourcingSalvage = closest->isHaulingResource();
            moveToResource(closest);
        }
        // Back to asking for a place (at the same resource, the next step asks again).
        m_resourcingState = FlyingToResource;
        // The timer starts at minus the wait time, so with 30 seconds the first news needs about
        // 60 seconds of waiting. After a successful registration or an earlier notice it starts
        // from 0 and needs about 30.
        if (m_speechTimer > tuning.speechWaitTime) {
            publish(kCodeWaiting);
            m_speechTimer = 0.0f;
        }
        return true;
    }
    case Resourcing:
        // This state only keeps the animation going. It is left through resourcingDone(), or
        // through the test at the top once the target is spent.
        if (ship->getMadState() != nullptr && ship->getMadState()->getState() != MADSTATE_ResourceDo)
            setAnimation(MADSTATE_ResourceDo);
        return true;
    case FlyingUpFromResourcePoint:
        if (formation->finishedMovementGoals(false, tuning.flyingUpFromResourceGoalTolerance, false))
            m_resourcingState = DoneResourcing;
        return true;
    case DoneResourcing:
        if (target->isEmpty())
            resetTarget();
        return dock();
    case Docking:
        // Reached when the parked command runs again after the dock trip. The old place is given
        // up and the next step chooses afresh, normally with the same target.
        target->unRegisterShip(ship);
        m_resourcingState = Initial;
        return true;
    default:
        return false;
    }
}

void ResourceCommand::resourcingDone()
{
    ++m_resourcingDoneCalls;
    endAnimation();
    if (Formation* formation = HarvestFormation(getSquadron()))
        formation->Idle();
    Resource* target = HarvestResource(m_resourceTarget.getEntPtr());
    Ship* ship = leadShip();
    // The resource still holds something, so the ship is the one that is finished. It frees its
    // place for others at once and docks later, when update() reaches DoneResourcing.
    if (target != nullptr && !target->isDead() && !target->isEmpty()) {
        if (ship != nullptr)
            target->unRegisterShip(ship);
        if (target->isLatchingResource())
            moveUpFromResourcePoint(target);
        else
            m_resourcingState = DoneResourcing;
        publish(kCodeLoadCollected);
        return;
    }
    // The resource is spent or gone, so the ship docks without climbing first. The next target is
    // sought only after the trip is certain, and it decides which news is sent.
    if (dock()) {
        getAndSetClosestResource(false);
        if (m_resourceTarget.getEntPtr() != nullptr) {
            publish(kCodeUnloadMore);
            return;
        }
        // Nothing left: this parked command goes; the dock command carries on.
        Squadron* squadron = getSquadron();
        publish(kCodeUnloadLast);
        // This command is the one being removed, so the squadron was copied to a local, the news
        // went out first, and no member may be touched afterwards.
        squadron->removeInactiveCommand();
        return;
    }
    // No drop-off ship was found. The ship still climbs clear of an emptied resource it was
    // latched to, and a later step tries again.
    if (target != nullptr && !target->isDead() && target->isLatchingResource())
        moveUpFromResourcePoint(target);
    else
        m_resourcingState = DoneResourcing;
}

// ---- Record ----------------------------------------------------------------------------------------

bool ResourceCommand::saveOwn(SaveGameData* data, SaveType type)
{
    // A game saved again before the first update() would otherwise write an empty list over the
    // resources just loaded.
    adoptSavedTargets();
    m_savedTargets.clear();
    for (const EntID& id : m_resourceTargetList) {
        // Ids whose object no longer exists are left out, so three ids with one gone are saved as
        // two.
        if (Ent* ent = id.getEntPtr())
            m_savedTargets.push_back(ent);
    }
    const bool saved = SaveTable::save<ResourceCommandSaveRows::rows>(data, "ResourceCommand", this, type);
    m_savedTargets.clear();
    return saved;
}

bool ResourceCommand::restoreOwn(SaveGameData* data)
{
    // The ids cannot be taken here; the flag leaves that to the first update() or saveOwn(),
    // whichever comes first.
    m_savedTargetsPending = true;
    return data->readChunks("ResourceCommand", this, ResourceCommandSaveRows::rows);
}
