#include "Source/Engine/UnitCaps/UnitCaps.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_players_prevel
bool UnitCaps::LoadUnitCap(const char* fileName)
{
    m_lastLoaded = fileName != nullptr ? fileName : "";
    // The call is reported with the file's name, so that a test can fail one script and not another.
    const std::string call = "UnitCaps::LoadUnitCap " + m_lastLoaded;
    return StandIn::succeeds(call.c_str());
}
