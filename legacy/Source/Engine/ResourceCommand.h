// A legacy squadron's harvest command: its first ship chooses an asteroid or a piece of salvage,
// flies to it, takes a place on it (latching onto a resourcing point, or flying onto the resource's
// point), collects until the resource or the ship says it is done, climbs away, docks with the
// nearest drop-off ship to unload and starts again; with nothing left it parades round the
// drop-off ship. The choosing of targets and the interrupt rules are both editions'
// (ResourceCommand_choose.cpp). The squadron is held by pointer, everything else by id; the
// command is saved with the game. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/CompareResources.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/EntType.h"
#include "Source/Engine/Selection.h"

class Resource;
class Ship;

class ResourceCommand : public Command {
public:
    // The states, in the order of one round trip; 4 waits for a free place.
    enum ResourcingState : int32_t {
        Initial = 0,
        FlyingToResource = 1,
        FlyingToLatchPoint = 2,
        FlyingToResourcePoint = 3,
        WaitingForFreeSlot = 4,
        Resourcing = 5,
        FlyingUpFromResourcePoint = 6,
        DoneResourcing = 7,
        Docking = 8,
    };

    ResourceCommand(Squadron* squadron, const Selection& targets, CommandOrigin origin);
    explicit ResourceCommand(SaveGameData* data);
    const char* getName() const override { return "COMMAND_Resource"; }
    const char* saveToken() const override { return "ResourceCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_Resource; }

    // One step; false once the harvest is over (nothing left, nobody to dock with, a refused
    // place, or a state out of range).
    bool update(float dt) override;
    // A harvest order naming other resources, and every other order, replaces it; one naming the
    // current target (or none) hands over its resources and first-choice mark.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    // resetCommand(), the target given up, the base's clean-up; then every asteroid and salvage
    // forgets every ship of the squadron, and each latched ship is let go.
    void cleanUpCommand() override;
    // The first ship's collecting animation ends, the target forgets it, state 0.
    void resetCommand() override;
    // The target while collecting or climbing away, and while docking with a piece it hauls.
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;

    // The best resource for the squadron's first ship over the map, or null.
    static Ent* getBestTarget(Squadron* squadron);
    // The best resource for the ship (within "MaxDistancetoNewRU" of it with limitDistance).
    static Resource* getBestTarget(bool limitDistance, Ship* ship, Ship* dockShip);
    // Appends every awake asteroid or salvage of the kind that is not empty (within the radius of
    // the centre with limitDistance); other kinds add nothing.
    static void findInterestingResources(Selection& out, EntType kind, bool limitDistance, Ship* ship,
                                         const vector3& centre, float radius);
    // The kinds this edition harvests.
    static bool isResourceKind(EntType kind);
    // Anything but an asteroid or salvage counts as empty and as unlatchable.
    static bool resourceEmpty(const Ent* ent);
    static bool resourceUnlatchable(const Ent* ent);

    // The resource says it has given what it can (the hold is full or it is empty).
    void resourcingDone();
    // Parks this command and orders the squadron to dock with the closest drop-off ship, latch
    // paths preferred; false when there is none.
    bool dock();
    // Docks at once when the hold is at least half full, the resource far and a drop-off ship
    // near; true when it docked.
    bool earlyDock();
    // A delivered piece of salvage leaves the resources the order named.
    void forgetResource(const Ent* resource);

    Ent* getResourceTarget() const { return m_resourceTarget.getEntPtr(); }
    int32_t getResourcingState() const { return m_resourcingState; }

    // Saved, in this order (the order's resources as a selection).
    EntID m_resourceTarget;
    std::vector<EntID> m_resourceTargetList;
    int32_t m_resourcingState = Initial;
    bool m_resourcingSalvage = false;
    bool m_firstTime = true;
    // Seconds spent waiting for a free place (not saved); starts at minus "speechWaitTime".
    float m_speechTimer = 0.0f;
    // How many times the resources have ended this command's collecting (not saved).
    int32_t m_resourcingDoneCalls = 0;

protected:
    // Chunk "ResourceCommand", before the base's.
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct ResourceCommandSaveRows;
    Ship* leadShip() const;
    void setAnimation(int32_t state) const;
    // "ResourceEnd" in place of "ResourceStart" or "ResourceDo".
    void endAnimation() const;
    void publish(int32_t code) const;
    Resource* getClosestResource(bool firstTime);
    void getAndSetClosestResource(bool firstTime);
    void resetTarget();
    void parade();
    bool choose(Resource* target);
    // Collecting starts: state 5, then the resource is asked to take the ship; false when it
    // refuses.
    bool startCollecting(Resource* target);
    void moveToResource(Resource* resource);
    void moveToLatchPoint(Resource* resource);
    void moveToResourcePoint(Resource* resource);
    void moveUpFromResourcePoint(Resource* resource);
    // The saved list of resources, adopted into the id list once the load has named them.
    void adoptSavedTargets();
    Selection m_savedTargets;
    bool m_savedTargetsPending = false;
};
