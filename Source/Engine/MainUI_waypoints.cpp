// Whether the world frame draws the waypoints: while the interface is in waypoint mode, unless the
// tactical overlay is switched off altogether.
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/TacticalOverlay.h"

bool MainUI::isWaypointVisible() const
{
    const TacticalOverlay* overlay = TacticalOverlay::i();
    return m_impl->m_waypointMode && (overlay->getCurrentSwitches() & TacticalOverlay::TO_NoATIAtAll) == 0;
}
