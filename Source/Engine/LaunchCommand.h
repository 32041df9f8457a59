// The launch command. Stand-in of what the drawing asks of it (the path the squadron leaves the
// carrier by); the ship commands issue completes it.
#pragma once

#include "Source/Engine/Command.h"

class DockPath;

class LaunchCommand : public Command {
public:
    LaunchCommand() : Command(COMMAND_Launch) {}
    // The path in use, or null.
    DockPath* getDockPath() const { return m_dockPath; }

    DockPath* m_dockPath = nullptr;
};
