#include "Source/Render/GL/gfxProgram.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_rendercore
dynHandle GFX_progLoad(const char*, bool)
{
    StandIn::record("GFX_progLoad");
    return kInvalidHandle;
}
