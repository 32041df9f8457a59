// The harvest command: a squadron collects resources and brings them to a carrier. So far its
// targets, its answers to the squadron and its end at its first update; the ship commands issue
// completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"

class Resource;
class Ship;

class ResourceCommand : public Command {
public:
    ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    explicit ResourceCommand(SaveGameData* data);

    bool update(float dt) override;
    // Lets go of the resources: the lead ship leaves the target's interest and every resource's
    // slots and latches. Stand-in: the animation, engine trail and strike-group parts wait for the
    // harvest command.
    // stand-in: qv_orders
    void cleanUpCommand() override;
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
    // The resource ends this ship's harvesting (hold full or resource empty). Stand-in: counted.
    // stand-in: qv_orders
    void resourcingDone();
    int32_t m_resourcingDoneCalls = 0;
    // Parks this command and orders the squadron to dock with the nearest ship that takes
    // resources; false when there is none. Stand-in: the resource dock's latch override and the
    // command's own state wait for the harvest command.
    // stand-in: qv_orders
    bool dock(bool resourceDock);

    std::vector<EntID> m_resourceTargetList;
    EntID m_resourceTarget;
    // The current target is a hauling resource; the next choice is the command's first.
    bool m_resourcingSalvage = false;
    bool m_firstTime = true;
    // Seconds spent waiting for a free latch point since the last waiting event (not saved);
    // starts at minus "speechWaitTime".
    float m_speechTimer = 0.0f;
};

// Whether resource a is a better choice than b for a harvester (and the ship it would dock with,
// may be null): the kind it is already working, no full salvage, distance bands of
// "similarDistance" with crowding, enough RUs to fill the hold, beyond the dock ship, nearer.
class CompareResources : public Selection::MinElementCompare {
public:
    CompareResources(Ship* ship, Ship* dockShip) : m_ship(ship), m_dockShip(dockShip) {}
    bool Compare(const Ent& a, const Ent& b) const override;
    // Distance band plus crowding: distance / "similarDistance" + interested + 1 - spaces, at
    // least 0.
    int32_t score(const Resource& resource) const;
    // 0, 1 or 2: the quarter turns between the dock ship's way from the harvester and the
    // resource's way from the dock ship.
    int32_t directionBand(const Resource& resource) const;

private:
    Ship* m_ship;
    Ship* m_dockShip;
};
