#include "Source/Engine/SimVis/VisModules.h"

#include "Source/Engine/StandIn.h"

bool SimVis::startup() { return StandIn::succeeds("SimVis::startup"); }
bool SimVis::shutdown() { return StandIn::succeeds("SimVis::shutdown"); }
