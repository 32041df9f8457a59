#include "Source/Engine/Waypoint.h"

#include "Source/Engine/StandIn.h"

Waypoint::Waypoint(const vector3& position) : EntUnmoveable(EntType::Waypoint, "Waypoint", true)
{
    m_position = position;
}

// stand-in: qv_orders
void wayRegisterTweaks() { StandIn::record("wayRegisterTweaks"); }
