// The flight target the legacy move commands give the formations.
#pragma once

#include "Source/Engine/Ship/FormationTargetInfo.h"

namespace moveflight {

// A flight to a fixed point: path finding and the infinitely close approach on, the goal heading
// not matched.
inline FormationTargetInfo ToPoint(const vector3& point)
{
    FormationTargetInfo flight;
    DynamicPoint target;
    target.UseVector(point);
    flight.setDynamicPoint(target);
    flight.setMatchGoalHeading(false);
    flight.setDoPathFinding(true);
    flight.setMoveInfinitelyClose(true);
    return flight;
}

}  // namespace moveflight
