#include "Source/Engine/TacticalOverlay.h"

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"

uint32_t TacticalOverlay::getTacticalIcon(const char* name)
{
    StandIn::record("TacticalOverlay::getTacticalIcon");
    return name != nullptr && name[0] != '\0' ? GFX_identGenStr(name, true) : 0;
}

bool TacticalOverlay::s_showRallyPointsAlways = false;
bool TacticalOverlay::s_showRallyPointsForSelected = true;

void TacticalOverlay::displayRallyPoint(const vector3&, const vector3&) { StandIn::record("TacticalOverlay::displayRallyPoint"); }

TacticalOverlay* TacticalOverlay::i()
{
    static TacticalOverlay overlay;
    return &overlay;
}
