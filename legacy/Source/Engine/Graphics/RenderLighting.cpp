#include "Source/Engine/Graphics/RenderLighting.h"

// The legacy frame's lighting switches as a game starts: a soft glare each frame, and the plain
// lighting mode (2 adds the per-frame light transform and the lighting modifier around the pass).
float g_grGlareIntensity = 0.35f;
int32_t g_grUseLighting = 1;
