#include "Source/Engine/ReactiveFleet.h"

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/StandIn.h"

bool ReactiveFleet::initialise() { return StandIn::succeeds("ReactiveFleet::initialise"); }
bool ReactiveFleet::shutdown() { return StandIn::succeeds("ReactiveFleet::shutdown"); }
// The resource group registry: nothing fills it, so starting it is all there is to do.
// stand-in: none
bool rgmStartup()
{
    StandIn::record("rgmStartup");
    return true;
}
// stand-in: none
bool rgmShutdown()
{
    StandIn::record("rgmShutdown");
    ResourceGroupManager::release();
    return true;
}

void ReactiveFleet::addReactiveFleetSlot(const char*, int32_t first, bool, const vector3&, float, float, float,
                                         const char*)
{
    StandIn::record("ReactiveFleet::addReactiveFleetSlot", static_cast<uint32_t>(first));
}

void ReactiveFleet::addReactiveFleetResourceSlot(EntType type, const char*, const char*, const vector3&, float, float,
                                                 float, uint32_t attributes, uint32_t, int32_t)
{
    StandIn::record("ReactiveFleet::addReactiveFleetResourceSlot", (static_cast<uint32_t>(toIndex(type)) << 16) | attributes);
}
