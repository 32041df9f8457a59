#include "Source/Render/GL/gfxSurface.h"

#include "Source/Engine/StandIn.h"

dynHandle GFX_surfLoad(const char*, bool)
{
    StandIn::record("GFX_surfLoad");
    return kInvalidHandle;
}
