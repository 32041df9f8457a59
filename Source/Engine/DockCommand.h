// The dock command: brings a squadron into a carrier and keeps it there, docked, until a launch
// replaces it. It chooses the carrier (unless one is given), approaches it, chooses one of the
// carrier's dock paths, waits in the path's queue, books the path, flies to its start, opens the
// door, hands the formation to the formation dock command and finally puts the squadron into the
// carrier's hold. Each state that completes falls through to the next in the same update. Game
// thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"
#include "Source/Mathlib/vector3.h"

class DockPath;
class DockPathStatic;
class Ent;
class Formation;
class Ship;
class ShipHoldStatic;
class Squadron;

enum DockState : int32_t {
    DOCKSTATE_OrderGiven = 0,
    DOCKSTATE_FindBestDockShip = 1,
    DOCKSTATE_FlyToDockShip = 2,
    DOCKSTATE_FindBestPathOnShip = 3,
    DOCKSTATE_RegisterForQueue = 4,
    DOCKSTATE_FlyToBehindQueue = 5,
    DOCKSTATE_WaitForLeaderInQueue = 6,
    DOCKSTATE_Queue = 7,
    DOCKSTATE_BookPath = 8,
    DOCKSTATE_FlyToDockPathStartPoint = 9,
    DOCKSTATE_OpenDoor = 10,
    DOCKSTATE_SplitSquadronIntoFormations = 11,
    DOCKSTATE_DockFormations = 12,
    DOCKSTATE_PutSquadronInShip = 13,
    DOCKSTATE_PutInHold = DOCKSTATE_PutSquadronInShip,
    DOCKSTATE_Docked = 14,
    DOCKSTATE_UnInitialized = 15,
    DOCKSTATE_NumDockStates = 16,
};

// Which carriers a search accepts, by the kinds of dock path they offer the docking ship (inside:
// a dock path that is not a latch path).
enum DockQueryOption : int32_t {
    DQO_Any = 0,
    DQO_Inside = 1,
    DQO_InsideOnly = 2,
    DQO_LatchOnly = 3,
    DQO_Latch = 4,
    DQO_InsideOnlyAnyPlayer = 5,
};

class DockCommand : public Command {
public:
    // The flags are stored; the carrier is set with setDockWithShip. The squadron's strike-group
    // member loses its in-carrier mark.
    DockCommand(Squadron* squadron, const EntID& dockWith, bool stayDocked, CommandOrigin origin, bool stopAtShip,
                bool ignoreAllegiance, bool orderedToSpecificShip, int32_t dockPathFailCount);
    explicit DockCommand(SaveGameData* data);

    bool update(float dt) override;
    // A new dock at the same carrier is merged into this one; a launch replaces it only once
    // docked; anything else only before the final approach (states 0 to 10). While a batch mate is
    // in the final approach (states 7 to 13) nothing replaces it.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    void cleanUpCommand() override;
    void emergencyCleanUp() override;
    void resetCommand() override;
    bool allowPassiveActions() const override { return m_dockState <= DOCKSTATE_Queue; }
    CommandType getCommandType() const override { return COMMAND_Dock; }
    const char* getName() const override { return "COMMAND_Dock"; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    Ent* getEntToNotAvoid() const override;
    Ent* getEntToNotCollideWith() const override;
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    bool canJoinStrikeGroup() const override;
    bool canLeaveStrikeGroup() const override;
    void getDebugStrings(std::vector<DebugString>& out) const override;
    void strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch) override;
    bool propegateCommandTo(Squadron* other) override;
    Ent* getTargetEnt() const override { return m_dockWith.getEntPtr(); }

    // Stores the carrier and, when it resolves to a ship with a hold, tells the hold that the
    // squadron heads for it.
    void setDockWithShip(const EntID& carrier);
    // Only before the command has started: docked at once (state 14), or handed to the hold by
    // the next update (state 13).
    void setAsDocked(bool putInHold);
    // The strike group puts a batch member on a path (states 0 to 4); false later.
    bool forceOntoDockPath(int32_t path, bool queue);
    bool bookPathForBatchMember(int32_t);
    // The place to wait in the path's queue, in the carrier's body space, with the queue's heading
    // and up.
    void getQueuePosition(vector3& position, vector3& heading, vector3& up);
    Ship* getDockWithShip() const;
    // The carrier hold's path m_dockPathID, or null.
    DockPath* getDockPath() const;
    bool isDocked() const { return m_dockState == DOCKSTATE_Docked; }

    // Chooses the path (when none is chosen yet) for the squadron and its batch mates: among the
    // carrier's dock paths suiting the docking family, preferred paths first, then the lowest cost
    // (queue length, distance to the first point, reservation), the earlier on ties. Reserving
    // comes later.
    bool GetAndReserveBestDockingPath();
    // The carrier the ship would dock with under the option, or null: awake ships with a player
    // that accept docking, allied (or, with salvageCapture, only the searching player's unless
    // option 5), best first by crowding and distance band. Player -1: the ship's own.
    static Ship* getClosestShipToDockWith(Ship* ship, int32_t option, bool salvageCapture, int32_t playerIndex);
    // The carrier for a ship that is being salvage-captured: its first capturer's choice among its
    // own player's carriers that take salvage-captured ships inside; null without a capturer.
    static Ship* salvageCaptureCarrier(const Ship* captured);
    static bool canReceiveShip(const Ship* carrier, const Ent* docker, int32_t option, bool salvageCapture);
    // Where `docker` meets `carrier` flying towards it.
    static vector3 predictIntersectionPointWithTarget(const Ent* docker, const Ent* carrier);
#include "Source/Engine/DockCommand_paths.inl"

    // "DockCommand": every member at its full width; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "DockCommand"; }

    EntID m_dockWith;
    int32_t m_dockState = DOCKSTATE_OrderGiven;
    int32_t m_dockPathID = -1;
    bool m_dockingMainFormation = false;
    float m_dockTime = 0.0f;
    int32_t m_movementState = 0;
    bool m_IReservedPath = false;
    vector3 m_queuePosition;
    bool m_orderedToDockWithSpecificShip = false;
    float m_approachDistance = 0.0f;
    // Seconds before the squadron may launch by itself (the hold sets it on entry).
    float m_launchTime = 0.0f;
    bool m_stayDocked = false;
    int32_t m_dockLatchOverride = 0;
    int32_t m_dockWithLastID = 0;
    bool m_stopAtShip = false;
    bool m_ignoreAllegiance = false;
    int32_t m_dockPathFailCount = -1;
    bool m_instaDock = false;
    float m_nextBatchlingDockTime = -1.0f;
    float m_lastDistanceToDock = 0.0f;
    // Seconds before the approach checks again for a stalled squadron. Saved too: a game restored
    // mid-approach must take the same decisions as one that ran on.
    float m_reissueTimer = -1.0f;
    // The group's dock: this command's carrier is the one its strike group docks with (the first
    // command of the group, in joining order, that names a live carrier; StrikeGroup::getDockingShip
    // marks it and unmarks the group's other dock commands, so a group has at most one). Not saved:
    // the group marks it again whenever it asks for its carrier, which is before any member reads it.
    bool m_groupsDock = false;

private:
    // The states' steps: true when the step completed (the next state runs in the same update).
    bool OrderGiven();
    bool FindBestDockShip();
    bool FlyToDockShip();
    bool FindBestPathOnShip();
    bool RegisterForQueue();
    bool FlyToBehindQueue();
    bool WaitForLeaderInQueue();
    bool Queue(float dt);
    bool BookPath();
    bool FlyToDockPathStartPoint();
    bool OpenDoor();
    bool SplitSquadronIntoFormations();
    bool DockFormations();
    bool PutSquadronInShip();
    void Docked();

    void RegisterForQueueInternal(bool queue);
    float calculateApproachDistance() const;
    bool preferPath(const DockPathStatic* path, const ShipHoldStatic* hold) const;
    void flyFormationToStartOfPath(Formation* formation);
    void flyToQueuePlace(bool behind);
    int32_t dockingFamily() const;
    const DockPathStatic* getStaticPath() const;
    // The squadron's own lead ship (null without).
    Ship* leadShip() const;
};
