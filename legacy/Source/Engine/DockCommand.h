// A legacy squadron's dock command: it picks a carrier (any ship with a hold), flies there, picks
// one of the carrier's dock paths, waits in that path's queue, books the path, flies to its first
// point, opens the door of an animated path and then peels the squadron off in small formations
// that fly the path one after another until every ship is in the hold, where the command stays
// (state 13) until a launch replaces it.
//
// States: 0 start, 1 find the carrier, 2 fly to it, 3 choose a path, 4 join its queue, 5 fly
// behind the queue, 6 wait in the queue, 7 book the path, 8 fly to its first point, 9 open the
// door, 10 dock animation, 11 peel off down the path, 12 into the hold, 13 docked. The carrier is
// held by id, the squadron by pointer; the command is saved with the game. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Mathlib/vector3.h"

class DockPath;
class DockPathStatic;
class Ent;
class Ship;
class ShipHoldStatic;

class DockCommand : public Command {
public:
    enum DockState : int32_t {
        kStart = 0,
        kFindCarrier = 1,
        kFlyToCarrier = 2,
        kChoosePath = 3,
        kJoinQueue = 4,
        kFlyBehindQueue = 5,
        kWaitInQueue = 6,
        kBookPath = 7,
        kFlyToPathStart = 8,
        kOpenDoor = 9,
        kDockAnimation = 10,
        kPeelOff = 11,
        kIntoHold = 12,
        kDocked = 13,
        kUninitialized = 14,
        // The old name of the first state.
        kApproaching = kStart,
    };
    // Which of a carrier's paths a chooser asks for: 0 any, 1 one without the latch flag, 2 only
    // such paths, 3 only latch paths, 4 one latch path.
    enum DockQueryOption : int32_t {
        DQO_Any = 0,
        DQO_HasPlain = 1,
        DQO_OnlyPlain = 2,
        DQO_OnlyLatch = 3,
        DQO_HasLatch = 4,
    };

    DockCommand(Squadron* squadron, const EntID& carrier, bool stayDocked, CommandOrigin origin);
    explicit DockCommand(SaveGameData* data);
    const char* getName() const override { return "COMMAND_Dock"; }
    const char* saveToken() const override { return "DockCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_Dock; }
    // The path in use, as the ships' docking answers read it, from the booked path again.
    void postRestore() override;
    bool update(float dt) override;
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    void cleanUpCommand() override;
    void resetCommand() override;
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;

    // Docked at once (a squadron made inside its carrier, or put there by a script): only a
    // command that has not started yet; every ship shows "Docked".
    void setAsDocked();
    // The carrier, registering the squadron with its hold's docking list.
    void setDockWithShip(const EntID& carrier);

    // The best carrier for `ship` among the awake, owned, allied ships able to accept it, or null.
    static Ship* getClosestShipToDockWith(Ship* ship, int32_t option);
    // The order feedback's form: the same pick (the capture flag and player are not used here).
    static Ship* getClosestShipToDockWith(Ship* ship, int32_t option, bool salvageCapture, int32_t playerIndex);
    // Whether the carrier has a hold and paths for the docker as the option asks.
    static bool canReceiveShip(const Ship* carrier, const Ent* docker, int32_t option);
    // Where the docker would meet the carrier flying at its best speed (capped at 100000 out).
    static vector3 predictIntersectionPointWithTarget(const Ent* docker, const Ent* carrier);
    // The docker's dock family: its own, or that of its first latched object when not lower.
    static int32_t dockingFamilyOf(const Ship* ship);
    // The first object latched to the ship (a harvester's salvage), or null.
    static const Ent* firstLatchedObject(const Ship* ship);
    // The cost of docking `ship` on path `index` of the carrier (queue, distance, booking).
    static float pathCost(const Ship* carrier, uint32_t index, const Ship* ship);
#include "Source/Engine/DockCommand_paths.inl"

    int32_t getState() const { return m_dockState; }
    bool isDocked() const { return m_dockState == kDocked; }
    Ent* getDockWithEnt() const { return m_dockWith.getEntPtr(); }
    const EntID& getDockWithID() const { return m_dockWith; }
    bool staysDocked() const { return m_stayDocked; }
    // The carrier's live path chosen, or null.
    DockPath* getDockPath() const;

    // Saved, in this order.
    bool m_dockingMainFormation = false;
    float m_dockTime = 0.0f;
    EntID m_dockWith;
    uint32_t m_dockWithLastID = 0;
    int32_t m_dockState = kStart;
    int32_t m_dockPathID = -1;
    bool m_IReservedPath = false;
    int32_t m_movementState = 0;
    bool m_orderedToDockWithSpecificShip = false;
    vector3 m_queuePosition;
    float m_approachDistance = 0.0f;
    float m_launchTime = 0.0f;
    bool m_stayDocked = false;
    int32_t m_dockLatchOverride = 0;

protected:
    // Chunk "DockCommand" (the members above), before the base's.
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    // Set on a step that cannot go on (a carrier without dock paths): the command ends.
    bool m_failed = false;
    Ship* carrier() const;
    Ship* firstShip() const;
    void advance(int32_t state);
    bool stepFindCarrier();
    bool stepFlyToCarrier();
    bool stepChoosePath();
    void stepJoinQueue();
    bool stepFlyBehindQueue();
    bool stepWaitInQueue();
    void stepBookPath();
    bool stepFlyToPathStart();
    bool stepOpenDoor();
    void stepDockAnimation();
    bool stepPeelOff(float dt);
    void stepIntoHold();
    void computeApproachDistance();
    // To the queue place: behind it (by "FlyBehindQueueDistance", path finding on) on the way in,
    // or at it, moving infinitely close, while waiting.
    void flyToQueuePlace(bool behind);
    // Whether path `index` suits this command's latch preference.
    bool preferPath(const Ship* carrier, uint32_t index, int32_t family) const;
};
