// The legacy ship's drawing members, until the legacy ShipRender.cpp replaces them: nothing is
// drawn and no shader variable is set.
#include "Source/Engine/Ship.h"

// stand-in: qv_simview_prevel
void Ship::render(const Camera*) {}

// stand-in: qv_simview_prevel
void Ship::resetShaderVars(const vector4&) {}
