#include "Source/Engine/Graphics/TeamColour_trail.h"

// stand-in: qv_gamerender_prevel
const Texture* trailColourTexture(const TeamColour*) { return nullptr; }
