#include "Source/Engine/ATI.h"

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/TacticalOverlay.h"

ATITemplateEnts* ATIFriendly = nullptr;
ATITemplateEnts* ATIAllied = nullptr;
ATITemplateEnts* ATIEnemy = nullptr;
ATITemplate* ATIRallyPoint = nullptr;

// The rally-point marker: the template in 3D at unit scale with the overlay's switches, area 0.
void ATIDisplayRallyPoint(const vector3& position, const vector3& scale, uint32_t flags)
{
    if (ATIRallyPoint != nullptr)
        ATIRallyPoint->display3D(&position, &scale, 0.0f, nullptr, 0, flags, 0.0f);
}

// The templates are not loaded yet; the rally-point drawer is installed already.
// stand-in: qv_ati
bool ATIStartup()
{
    TacticalOverlay::s_rallyPointDrawer = &ATIDisplayRallyPoint;
    return StandIn::succeeds("ATIStartup");
}

// stand-in: qv_ati
bool ATIShutdown()
{
    TacticalOverlay::s_rallyPointDrawer = nullptr;
    return StandIn::succeeds("ATIShutdown");
}

// stand-in: qv_ati
void ATISkins::gatherSkins() { StandIn::record("ATISkins::gatherSkins"); }
