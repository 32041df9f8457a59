/*
 * Every read returns the caller's fallback, whatever the identifier.
 */
#include "Source/Render/GL/DisplayParams.h"

float GFX_paramGet(uint32_t, float fallback) { return fallback; }
