#include "Source/Engine/Graphics/RenderLighting.h"

// What the mission scripts last set (clamped by the scene library). The current game frame draws
// no glare pass and one lighting mode, so only the legacy frame reads them; they are kept so that
// a script that sets them reads them back and a later frame can honour them.
float g_grGlareIntensity = 1.0f;
int32_t g_grUseLighting = 1;
