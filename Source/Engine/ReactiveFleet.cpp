#include "Source/Engine/ReactiveFleet.h"

#include "Source/Engine/StandIn.h"

bool ReactiveFleet::initialise() { return StandIn::succeeds("ReactiveFleet::initialise"); }
bool ReactiveFleet::shutdown() { return StandIn::succeeds("ReactiveFleet::shutdown"); }
bool rgmStartup() { return StandIn::succeeds("rgmStartup"); }
bool rgmShutdown() { return StandIn::succeeds("rgmShutdown"); }
