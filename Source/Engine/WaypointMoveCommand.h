// The waypoint move command: a squadron flies a list of points one after the other, forward or
// back, once or in a loop. With attack-move it breaks off to fight what it meets and resumes at the
// point it was flying to. A command given to the squadron in the same frame, before the first
// update, is kept as the final command and runs when an unlooped path ends.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class WaypointMoveCommand : public Command {
public:
    // m_initial once the first point has been reached.
    static constexpr int32_t kInitialReached = -10;

    WaypointMoveCommand(Squadron* squadron, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                        bool looped, bool attackMove, const EntID& finalTarget, CommandOrigin origin);
    explicit WaypointMoveCommand(SaveGameData* data);
    // The final command still held goes with the path.
    ~WaypointMoveCommand() override;

    bool update(float dt) override;
    // Until its first update the first other command given becomes the final command (kept, not
    // installed); after that anything replaces the path.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    void resetCommand() override;
    CommandType getCommandType() const override { return COMMAND_WaypointMove; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    const char* getName() const override { return "COMMAND_WaypointMove"; }
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override;
    // The new leader's path takes over where this one is.
    void strikeGroupLeaderIsChanging(Squadron* newLeader, bool sameBatch) override;
    bool propegateCommandTo(Squadron* other) override;

    // -1 while the first point is not reached yet, else the index flown to (scripts read it).
    int32_t getNextDestinationIndex() const;
    // The command that runs when the path ends (owned), or null.
    Command* getFinalCommand() const { return m_finalCommand; }

    // "WaypointMoveCommand": the path, the indices, the flags, the final command by reference and
    // the final target; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "WaypointMoveCommand"; }

    std::vector<vector3> m_path;
    int32_t m_current = 0;
    int32_t m_initial = 0;
    bool m_forward = true;
    // 0 start moving, 1 moving, 2 resume after a change of strike-group leader.
    int32_t m_moveState = 0;
    bool m_expectExtraCommand = false;
    bool m_looped = false;
    Command* m_finalCommand = nullptr;
    EntID m_finalTarget;
    bool m_attackMove = false;

private:
    void moveToPoint(const vector3& position, bool slowDownAtGoal);
    void spawnEndCommand();
    // Attack-move: on a scan frame with retaliation targets, parks this command and attacks; true
    // when it did.
    bool breakOffToAttack();
};
