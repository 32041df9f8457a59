/*
 * Makes the route afresh as two points, start then end, ignoring size, family and formation.
 */
#include "Source/Engine/Ship/FormationPathFinder.h"

// stand-in: qv_formations_prevel
void FormationPathFinder::findPath(float, float, int, const vector3& start, const vector3& end, std::list<vector3>& route,
                                   Formation*)
{
    route.clear();
    route.push_back(start);
    route.push_back(end);
}
