// The dock command. Stand-in of what the order feedback proxy and the drawing ask of it; the ship
// commands issue completes it.
#pragma once

#include <cstdint>

#include "Source/Engine/Command.h"

class DockPath;
class Ent;
class Ship;

enum DockState : int32_t {
    // The final docking stage: the squadron's formations fly the last points into the carrier.
    DOCKSTATE_DockFormations = 12,
};

class DockCommand : public Command {
public:

    DockCommand() : Command(COMMAND_Dock) {}
    // The path in use, or null.
    DockPath* getDockPath() const { return m_dockPath; }

    int32_t m_dockState = 0;
    DockPath* m_dockPath = nullptr;

    // The ship the given ship would dock with (as an object), or null (stand-in: none).
    static Ent* getClosestShipToDockWith(Ship* ship, int32_t option, bool anyPlayer, int32_t player);
};
