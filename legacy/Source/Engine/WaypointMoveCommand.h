// A legacy squadron's waypoint move as far as its squadron's command slots reach it: the command
// given while the path is flown, which waits for the end of the path. The path's flight comes with
// the legacy move commands. Game thread only.
#pragma once

#include "Source/Engine/Command.h"

// stand-in: qv_orders_prevel
class WaypointMoveCommand : public Command {
public:
    WaypointMoveCommand(Squadron* squadron, CommandOrigin origin) : Command(squadron, origin) {}
    explicit WaypointMoveCommand(SaveGameData* data) : Command(data) {}
    CommandType getCommandType() const override { return LCOMMAND_WaypointMove; }
    const char* getName() const override { return "COMMAND_WaypointMove"; }
    const char* saveToken() const override { return "WaypointMoveCommand"; }
    bool canBeInterrupted(CommandType, Command* newCommand) override { return newCommand != m_finalCommand; }

    // The command that follows the path's end; the squadron's install of it leaves the path running.
    Command* getFinalCommand() const { return m_finalCommand; }
    void setFinalCommand(Command* command) { m_finalCommand = command; }

private:
    Command* m_finalCommand = nullptr;
};
