// What the legacy move commands share: the ship type's command data they read (the squadron's
// first ship's) and the flight target they give the formations.
#pragma once

#include <cstdint>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/Squadron.h"

namespace moveflight {

// The squadron's first ship's data for the command type; null without a squadron or ships.
inline const BaseCommandStaticInfo* FirstShipData(const Squadron* squadron, int32_t commandType)
{
    if (squadron == nullptr || squadron->count() == 0)
        return nullptr;
    const Ship* first = squadron->getShips().front();
    return first != nullptr ? first->getCommandDataStatic(commandType) : nullptr;
}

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
