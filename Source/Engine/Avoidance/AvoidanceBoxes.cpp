#include "Source/Engine/Avoidance/AvoidanceBoxes.h"

#include "Source/Engine/StandIn.h"

bool AvoidanceBoxes::startup() { return StandIn::succeeds("AvoidanceBoxes::startup"); }
bool AvoidanceBoxes::shutdown() { return StandIn::succeeds("AvoidanceBoxes::shutdown"); }
