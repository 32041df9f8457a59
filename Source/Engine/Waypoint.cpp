#include "Source/Engine/Waypoint.h"

Waypoint::Waypoint(const vector3& position) : EntUnmoveable(EntType::Waypoint, "Waypoint", true)
{
    m_position = position;
}
