// The local player's waypoint editing state. Stand-in; the orders issue completes it.
#pragma once

#include "Source/Engine/SaveableStandIn.h"

class WaypointManager : public SaveableStandIn {
public:
    WaypointManager() : SaveableStandIn("WaypointManager", false) {}
};
