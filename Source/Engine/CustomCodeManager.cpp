#include "Source/Engine/CustomCodeManager.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_orders
void CustomCodeManagerStatic::postLevelLoaded() { StandIn::record("CustomCodeManagerStatic::postLevelLoaded"); }
