// The interface's part of a drawn frame as far as the world frame calls it: the per-frame update
// reports itself, and waypoints are shown when a test or the interface says so.
#include "Source/Engine/MainUI.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_commandui_prevel
void MainUI::renderTimeUpdate(float) { StandIn::record("MainUI::renderTimeUpdate"); }

// stand-in: qv_commandui_prevel
bool MainUI::isWaypointVisible() const { return StandIn::answer("MainUI::isWaypointVisible", false); }
