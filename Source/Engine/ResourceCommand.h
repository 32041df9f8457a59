// The harvest command: a squadron's lead ship chooses a resource, flies to it, latches onto one of
// its slots while the resource fills the hold, flies up and away, docks with the nearest ship that
// takes resources and starts again once the drop-off is over.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/CompareResources.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"

class Resource;
class Ship;

class ResourceCommand : public Command {
public:
    ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    explicit ResourceCommand(SaveGameData* data);

    // The states, in the order of one round trip.
    enum ResourcingState : int32_t {
        Initial = 0,
        FlyingToResource = 1,
        FlyingToLatchPoint = 2,
        Unused = 3,
        WaitingForFreeSlot = 4,
        Resourcing = 5,
        FlyingUpFromResourcePoint = 6,
        DoneResourcing = 7,
        Docking = 8,
    };

    // One tick of the state machine; false once the harvest is over (no resource left, nobody to
    // dock with, a refused latch, or a state out of range).
    bool update(float dt) override;
    // Lets go of the resources: the lead ship's animation ends, it leaves the target's interest,
    // every resource's interest and slots, and whatever it is latched to.
    void cleanUpCommand() override;
    void resetCommand() override;
    // Ships join strike groups only before they reach a resource; once refused, always refused.
    bool canJoinStrikeGroup() const override;
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    bool isDeterministic() const override { return true; }
    // The name, then the state's text.
    void getDebugStrings(std::vector<DebugString>& out) const override;
    // Anything but a harvest order replaces it, and so does a harvest order naming resources
    // other than the current target; otherwise this command takes the new order's resources
    // (and its first-choice mark) and stays.
    bool canBeInterrupted(CommandType type, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_Resource; }
    const char* getName() const override { return "COMMAND_Resource"; }
    // The best resource for the squadron's lead ship over the whole map, or null.
    static Ent* getBestTarget(Squadron* squadron);
    // The best resource for the ship (within "MaxDistancetoNewRU" of it with limitDistance)
    // under CompareResources, the kinds gathered asteroids, dust clouds, nebulae, salvage.
    static Resource* getBestTarget(bool limitDistance, Ship* ship, Ship* dockShip);
    // Appends every awake object of the kind that holds RUs and has a resourcing space (within
    // maxDistance of the centre with limitDistance).
    static void findInterestingResources(Selection& out, EntType kind, bool limitDistance, Ship* ship,
                                         const vector3& centre, float maxDistance);
    // With a ship and resources, adds every resource within "initialExtraResourcesDistance" of
    // the resources' average position (a click on one rock covers its cluster).
    static void getExtraResources(Selection& resources, Ship* ship);
    // The kinds this edition harvests.
    static bool isResourceKind(EntType kind);
    // Any object that is not a resource counts as empty, and as unlatchable; a resource is
    // unlatchable without a resourcing space.
    static bool resourceEmpty(const Ent* ent);
    static bool resourceUnlatchable(const Ent* ent);

    // "ResourceCommand": the targets by id; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "ResourceCommand"; }

    // The resource being worked (null: none or gone).
    Ent* getResourceTarget() const { return m_resourceTarget.getEntPtr(); }
    void setResourceTarget(const Ent* target) { m_resourceTarget = target != nullptr ? target->getEntID() : EntID(); }
    // The resource ends this ship's harvesting: with the hold full the ship flies up and away;
    // with the resource exhausted it chooses again, or docks, or waits to dock.
    void resourcingDone();
    // How many times the resources have ended this command's harvesting (not saved).
    int32_t m_resourcingDoneCalls = 0;
    // Parks this command and orders the squadron to dock with the nearest ship that takes
    // resources (a resource dock latches on); false when there is none.
    bool dock(bool resourceDock);
    // The nearest dock ship is nearer than a fraction of the way to the resource, and the hold
    // is full enough: docks and answers true.
    bool earlyDock();
    int32_t getResourcingState() const { return m_resourcingState; }

    std::vector<EntID> m_resourceTargetList;
    EntID m_resourceTarget;
    // The current target is a hauling resource; the next choice is the command's first.
    bool m_resourcingSalvage = false;
    bool m_firstTime = true;
    int32_t m_resourcingState = Initial;
    mutable bool m_rejectStrikeGroup = false;
    // Seconds spent waiting for a free latch point since the last waiting event (not saved);
    // starts at minus "speechWaitTime".
    float m_speechTimer = 0.0f;

private:
    Ship* leadShip() const;
    void setAnimation(int32_t state) const;
    // "_ResourceEnd" when mining's start or loop is running.
    void endAnimation() const;
    void publish(int32_t kind) const;
    Resource* getClosestResource(bool firstTime);
    void getAndSetClosestResource(bool firstTime);
    void resetTarget();
    void moveToResource(Resource* resource);
    void moveToLatchPoint(Resource* resource);
    bool latchWithResource(Resource* resource);
    void moveUpFromResourcePoint(Resource* resource);
    void parade();
    bool initialState(Resource* target);
};
