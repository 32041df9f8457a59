// The jump's price in fixed-point resource units, which both editions take alike.
#include <cstdint>

#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"

int32_t HyperSpaceCommand::fixedCost(float cost)
{
    const float raw = cost * 1024.0f;
    // Converting a value outside the integers' range is undefined (on x86 every one gave the
    // lowest integer, a jump that paid the player): a cost too large for them, or one that is not
    // a number, cannot be paid; one too far below them saturates.
    if (!(raw < 2147483647.0f))
        return INT32_MAX;
    if (raw <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(raw);
}

int32_t HyperSpaceCommand::jumpCost(const Squadron& squadron, const vector3& destination)
{
    const Ship* ship = squadron.getLeadShip();
    if (ship == nullptr)
        return 0;
    return fixedCost(ship->getHyperspaceCost((destination - ship->getPosition()).length()));
}
