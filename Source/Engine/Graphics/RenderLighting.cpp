#include "Source/Engine/Graphics/RenderLighting.h"

// Kept for the glare pass and the lighting mode, which do not read them yet.
// stand-in: qv_gamerender
float g_grGlareIntensity = 1.0f;
// stand-in: qv_gamerender
int32_t g_grUseLighting = 1;
