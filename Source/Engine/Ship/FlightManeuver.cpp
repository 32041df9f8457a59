#include "Source/Engine/Ship/FlightManeuver.h"

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"

uint32_t FlightManeuverManager::getManeuverID(const std::string& name)
{
    StandIn::record("FlightManeuverManager::getManeuverID");
    return GFX_identGenStr(name.c_str(), true);
}
