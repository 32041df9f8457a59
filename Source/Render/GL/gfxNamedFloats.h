// A named value of floats that points at its owner's storage: what a set of shader values the
// game keeps itself (frame values, tints, the saved ambient) is made of.
#pragma once

#include <cstdint>

#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxTypes.h"

// `value` names `bytes` bytes of floats at `data` (the case-sensitive identifier of `name`).
inline void GFX_namedDataPointFloats(namedData& value, const char* name, float* data, int32_t bytes = 16)
{
    value.identifier = GFX_identGenStr(name, false);
    value.size = bytes;
    value.type = DT_Float;
    value.data = data;
}
