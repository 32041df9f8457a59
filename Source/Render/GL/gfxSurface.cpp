#include "Source/Render/GL/gfxSurface.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_rendercore
dynHandle GFX_surfLoad(const char*, bool)
{
    StandIn::record("GFX_surfLoad");
    return kInvalidHandle;
}
