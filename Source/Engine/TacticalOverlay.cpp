#include "Source/Engine/TacticalOverlay.h"

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxIdent.h"

uint32_t TacticalOverlay::getTacticalIcon(const char* name)
{
    StandIn::record("TacticalOverlay::getTacticalIcon");
    return name != nullptr && name[0] != '\0' ? GFX_identGenStr(name, true) : 0;
}
