// The game renderer's two lighting switches that level and mission scripts set: the glare
// intensity (0..1) and the lighting mode (0..2). Display only. Game thread only.
#pragma once

#include <cstdint>

extern float g_grGlareIntensity;
extern int32_t g_grUseLighting;
