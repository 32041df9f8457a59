#include "Source/Engine/Interpolation.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_renderanim_prevel
void Interpolator::nextSimulateFrame(float) { StandIn::record("Interpolator::nextSimulateFrame"); }
