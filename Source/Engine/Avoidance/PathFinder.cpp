#include "Source/Engine/Avoidance/PathFinder.h"

void PathFinder::addObject(const Collision::OBB&, const vector3&, const vector3&, float) { ++m_objectCount; }

bool PathFinder::findPathForShipAvoidance(const vector3&, const vector3& target, vector3& waypoint)
{
    waypoint = target;
    return false;
}
