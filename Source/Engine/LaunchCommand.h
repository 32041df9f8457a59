// The launch command: takes a docked squadron out of its carrier. It picks a launch path, waits
// its turn in the path's queue, reserves the path and opens its door, places the formation at the
// path's first point, hands it to the formation launch command and ends by sending the squadron to
// the carrier's parade; one made to destroy the squadron retires its lead ship instead. Each state
// that completes falls through to the next in the same update. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class DockPath;
class DockPathPoint;
class DockPathPointStatic;
class Formation;
class Ship;
class Squadron;

enum LaunchState : int32_t {
    LAUNCHSTATE_OrderGiven = 0,
    LAUNCHSTATE_FindBestLaunchPath = 1,
    LAUNCHSTATE_RegisterForQueue = 2,
    LAUNCHSTATE_Queue = 3,
    LAUNCHSTATE_SetupSquadronForLaunch = 4,
    LAUNCHSTATE_LaunchFormations = 5,
    LAUNCHSTATE_ReformFormation = 6,
    LAUNCHSTATE_FlyToMilitaryParadeLocation = 7,
    LAUNCHSTATE_UnInitialized = 8,
    LAUNCHSTATE_DestroyOnLaunch = 9,
    LAUNCHSTATE_NumDockStates = 10,
};

class LaunchCommand : public Command {
public:
    // State 9 with destroyOnLaunch, else 0; no path. The squadron's strike-group member is marked
    // out of the hold.
    LaunchCommand(Squadron* squadron, const EntID& carrier, CommandOrigin origin, bool destroyOnLaunch,
                  float launchDelay);
    explicit LaunchCommand(SaveGameData* data) : Command(data) {}

    Ent* getTargetEnt() const override { return m_launchFrom.getEntPtr(); }
    bool update(float dt) override;
    // Never for a new launch from the same carrier; otherwise not before the formation is out
    // (states 0 to 4 and 6), in state 5 once the player has the controls, always from state 7.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    void cleanUpCommand() override;
    void emergencyCleanUp() override;
    bool allowPassiveActions() const override
    {
        return m_launchState >= LAUNCHSTATE_ReformFormation && m_launchState <= LAUNCHSTATE_UnInitialized;
    }
    CommandType getCommandType() const override { return COMMAND_Launch; }
    const char* getName() const override { return "COMMAND_Launch"; }
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;
    bool canJoinStrikeGroup() const override { return false; }
    bool canLeaveStrikeGroup() const override { return false; }
    void itsNotYouItsMe(Command* replacement) override;
    void getDebugStrings(std::vector<DebugString>& out) const override;
    // The carrier hold's path m_launchPathID, or null.
    DockPath* getDockPath() const;
    // The carrier type's static point and the hold's live point (null when either is missing).
    DockPathPoint* GetPathPoint(uint32_t path, uint32_t point, const DockPathPointStatic** outStatic,
                                DockPathPoint** outPoint) const;
    bool isPlayerInControl() const;
    bool isLaunched() const { return m_launchState >= LAUNCHSTATE_ReformFormation; }

    // "LaunchCommand": every member in order; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "LaunchCommand"; }

    EntID m_launchFrom;
    int32_t m_launchState = LAUNCHSTATE_OrderGiven;
    int32_t m_launchPathID = -1;
    int32_t m_currentLaunchPointID = 0;
    int32_t m_movementState = 0;
    float m_launchTime = 0.0f;
    bool m_launchingMainFormation = false;
    float m_mainFormationLaunchTime = 0.0f;
    bool m_IReservedPath = false;
    // Seconds the launch waits before anything happens.
    float m_launchDelay = 0.0f;

private:
    bool FindBestLaunchPath();
    bool getBestLaunchPath();
    int32_t getLinkedLaunchPath();
    void RegisterForQueue();
    bool Queue();
    void SetupSquadronForLaunch();
    bool LaunchFormations();
    void launchFormation(Formation* formation);
    void launchAnimation();
    void FlyToMilitaryParadeLocation();
    void DestroySquadronOnLaunch();
    Ship* leadShip() const;
};
