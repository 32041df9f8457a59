// The waypoint move command: a squadron flies a path of points, forward or back, once or looped,
// and then runs the command it was given with the path. So far its members, the keeping of that
// final command, its answers to the squadron and its end at its first update; the ship commands
// issue completes it in place.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntID.h"

class WaypointMoveCommand : public Command {
public:
    WaypointMoveCommand(Squadron* squadron, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                        bool looped, bool attackMove, const EntID& finalTarget, CommandOrigin origin);
    explicit WaypointMoveCommand(SaveGameData* data);
    // The final command still held goes with the path.
    ~WaypointMoveCommand() override;

    bool update(float dt) override;
    // Until its first update the first other command given becomes the final command (kept, not
    // installed); after that anything replaces the path.
    bool canBeInterrupted(CommandType newType, Command* newCommand) override;
    CommandType getCommandType() const override { return COMMAND_WaypointMove; }
    bool strikeGroupLeaveInterrupts() const override { return false; }
    const char* getName() const override { return "COMMAND_WaypointMove"; }
    // The command that runs when the path ends (owned), or null.
    Command* getFinalCommand() const { return m_finalCommand; }

    // "WaypointMoveCommand": the path, the indices, the flags, the final target and the final
    // command by reference; then the base's chunk.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "WaypointMoveCommand"; }

    std::vector<vector3> m_path;
    bool m_forward = true;
    uint32_t m_initial = 0;
    uint32_t m_current = 0;
    bool m_looped = false;
    bool m_attackMove = false;
    EntID m_finalTarget;
    bool m_expectExtraCommand = false;
    Command* m_finalCommand = nullptr;
};
