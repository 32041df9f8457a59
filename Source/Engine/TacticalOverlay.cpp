// The tactical overlay's rally-point marker.
#include "Source/Engine/TacticalOverlay.h"

#include <cstdio>
#include <cstring>

#include "Source/Engine/StandIn.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/Debug/Debug.h"

void (*TacticalOverlay::s_rallyPointDrawer)(const vector3& position, const vector3& scale, uint32_t flags) = nullptr;

// Reports its calls so that the holds' choice of when to show the marker can be followed.
// stand-in: none
void TacticalOverlay::displayRallyPoint(const vector3& position, const vector3& scale)
{
    StandIn::record("TacticalOverlay::displayRallyPoint");
    if (s_rallyPointDrawer != nullptr)
        s_rallyPointDrawer(position, scale, i()->getCurrentSwitches());
}
