// The local player's waypoint editing state. Stand-in; the orders issue completes it.
#pragma once

#include "Source/Engine/SaveableStandIn.h"
#include "Source/Engine/Selection.h"

// stand-in: qv_orders
class WaypointManager : public SaveableStandIn {
public:
    WaypointManager() : SaveableStandIn("WaypointManager", false) {}

    // The waypoint objects (none until waypoints are placed).
    const Selection& getEnts() const { return m_ents; }
    Selection& getEnts() { return m_ents; }

private:
    Selection m_ents;
};
