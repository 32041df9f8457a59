// The waypoint paths' tuning values, which the script layer's start-up asks to join the generic
// script state; the legacy waypoint paths are not built yet, so they register none.
#include "Source/Engine/Waypoint.h"

// stand-in: qv_orders_prevel
void wayRegisterTweaks() {}
