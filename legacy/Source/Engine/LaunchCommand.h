// A legacy squadron's launch command: it takes the squadron out of a carrier's hold. It picks a
// launch path (a latched fighter the nearest latch path, any other the first plain path), waits
// in that path's queue, books the path and opens the door, places small formations at the path's
// first point one after another and lets them fly the path, re-forms the squadron outside and
// hands it a parade round the carrier, unless it was given another order meanwhile.
//
// States: 0 start, 1 find a path, 2 join its queue, 3 wait in the queue, 4 set up, 5 launch
// formations, 6 re-form, 7 parade. Saved with the game. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

class DockPath;
class Formation;
class Ship;

class LaunchCommand : public Command {
public:
    enum LaunchState : int32_t {
        kStart = 0,
        kFindPath = 1,
        kJoinQueue = 2,
        kWaitInQueue = 3,
        kSetUp = 4,
        kLaunchFormations = 5,
        kReform = 6,
        kParade = 7,
        kUninitialized = 8,
    };

    LaunchCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin);
    explicit LaunchCommand(SaveGameData* data) : Command(LCOMMAND_Launch, data) {}
    const char* getName() const override { return "COMMAND_Launch"; }
    const char* saveToken() const override { return "LaunchCommand"; }
    CommandType getCommandType() const override { return LCOMMAND_Launch; }

    // The path in use, as the ships' launching answers read it, from the booked path again.
    void postRestore() override;
    bool update(float dt) override;
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    void cleanUpCommand() override;
    void emergencyCleanUp() override;
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;

    const EntID& getCarrier() const { return m_launchFrom; }
    int32_t getState() const { return m_launchState; }
    DockPath* getLaunchPath() const;

    // Saved, in this order.
    EntID m_launchFrom;
    int32_t m_launchState = kStart;
    int32_t m_launchPathID = -1;
    uint32_t m_currentLaunchPointID = 0;
    int32_t m_movementState = 0;
    bool m_launchingMainFormation = false;
    float m_launchTime = 0.0f;
    float m_mainFormationLaunchTime = 0.0f;
    bool m_IReservedPath = false;

protected:
    // Chunk "LaunchCommand" (the members above), before the base's.
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    Ship* carrier() const;
    void advance(int32_t state);
    // The launch path for the squadron's first ship; false (after the report) when there is none.
    bool getBestLaunchPath();
    void setUp();
    bool launchFormations(float dt);
    void launchFormation(Formation* formation);
    void reform();
    void doLaunchAnimation();
    // Set when the step cannot go on (no hold, no paths): the command ends.
    bool m_failed = false;
};
