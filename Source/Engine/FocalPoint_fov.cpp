// The framing field of view in this edition: the renderer parameter that holds the smallest field
// of view of the drawn views, 1.22 while no view set it.
#include "Source/Engine/FocalPoint_fov.h"

#include <cstdint>

#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"

const uint32_t gCRC_MinFOV = GFX_identGenStr("Param_MinFOV", true);

float FocalPointMinFov() { return GFX_paramGet(gCRC_MinFOV, 1.22f); }
