// What one ship of a type costs in a fleet's score: its whole build cost (no batches here).
#include "Source/Engine/ReactiveFleetScore.h"

#include "Source/Engine/ShipStatic.h"

float ReactiveFleetScore::costOf(const ShipStatic* type) { return static_cast<float>(type->buildCost); }
