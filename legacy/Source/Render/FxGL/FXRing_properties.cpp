// This edition's ring type has no beam stretch (beamScale stays 0), and its point distances go
// down to -1 (no points).
#include "Source/Render/FxGL/FXRing.h"

namespace FXRing {

void Type::AddBeamScale() {}

float Type::PointDistanceFloor() { return -1.0f; }

}  // namespace FXRing
