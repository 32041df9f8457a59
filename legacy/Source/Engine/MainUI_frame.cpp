// The interface's part of a drawn frame as far as the world frame calls it: once the viewer has
// chosen what is drawn, the selection targets and the mouse-over follow the cursor and a dragged
// band box picks what it holds. Waypoints are shown when a test or the interface says so.
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/StandIn.h"

void MainUI::renderTimeUpdate(float dt)
{
    m_impl->updateSelTargs();
    m_impl->doBandbox(dt);
}

// stand-in: qv_commandui_prevel
bool MainUI::isWaypointVisible() const { return StandIn::answer("MainUI::isWaypointVisible", false); }
