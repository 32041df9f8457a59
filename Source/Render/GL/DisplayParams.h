// Renderer parameters by identifier. Stand-in: no parameter is set, so every read gives its
// default; the rendering core issue completes it.
#pragma once

#include <cstdint>

float GFX_paramGet(uint32_t id, float fallback);
