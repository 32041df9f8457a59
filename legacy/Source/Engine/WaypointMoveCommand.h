// A legacy squadron's flight along a list of points, forward or backward, once or in a loop: every
// formation flies through each point at speed and slows only at the last one of a path that ends.
// An attack move parks itself to fight what it meets and resumes at the point it was flying to. A
// command offered while the window opened at creation is still open (in the step that made this
// one) is kept and installed when the path ends; any later one replaces the path at once.
//
// The path is never empty: the squadron's order function refuses an empty one. Game thread only.
#pragma once

#include <vector>

#include "Source/Engine/Command.h"

class WaypointMoveCommand : public Command {
public:
    WaypointMoveCommand(Squadron* squadron, const std::vector<vector3>& path, bool forward, uint32_t startIndex,
                        bool looped, bool attackMove, const EntID& finalTarget, CommandOrigin origin);
    explicit WaypointMoveCommand(SaveGameData* data);
    // Deletes a final command still held.
    ~WaypointMoveCommand() override;
    const char* getName() const override { return "COMMAND_WaypointMove"; }
    const char* saveToken() const override { return "WaypointMoveCommand"; }

    bool update(float dt) override;
    // True once the window is closed or a final command is held; otherwise the offered command
    // becomes the final command, the window closes and the answer is false.
    bool canBeInterrupted(CommandType, Command* offered) override;
    // Stops every formation; the flight starts again at the current point.
    void resetCommand() override;
    // The point flown to (the squadron's position for an empty path).
    vector3 getDestinationDtrm() const override;
    vector3 getDestinationVis() const override { return getDestinationDtrm(); }

    // Every formation flies to the point; without slowDown it passes it at speed.
    void moveToPoint(const vector3& point, bool slowDown);
    // The path has ended: a held final command becomes the active command and this one goes.
    void spawnEndCommand();

    Command* getFinalCommand() const { return m_finalCommand; }

    // 0 start (or start again) at the current point, 1 flying.
    int32_t m_moveState = 0;
    std::vector<vector3> m_path;
    uint32_t m_current = 0;
    bool m_forward = true;
    bool m_looped = false;
    EntID m_finalTargetID;
    bool m_attackMove = false;

protected:
    bool saveOwn(SaveGameData* data, SaveType type) override;
    bool restoreOwn(SaveGameData* data) override;

private:
    friend struct WaypointMoveCommandSaveRows;
    // Whether the retaliation scan of an attack move found something and the attack took over.
    bool attackOnTheWay();

    // Open from creation to the first step (not saved: a saved command is past its first step).
    int32_t m_finalCommandWindow = 0;
    Command* m_finalCommand = nullptr;
};
