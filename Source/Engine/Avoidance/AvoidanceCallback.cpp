/*
 * Drops pairs with a missing or dead member, then asks both sides in turn, so one contact can make
 * two ships turn aside.
 */
#include "Source/Engine/Avoidance/AvoidanceCallback.h"

#include "Source/Engine/Ship.h"

void AvoidanceCallback(Ent* a, Ent* b, const Collision::QV2_Point&)
{
    if (a == nullptr || b == nullptr || a->isDead() || b->isDead())
        return;
    if (Ship* ship = a->getShipPtr(); ship != nullptr && ship->needsToAvoid(b))
        ship->avoid(b);
    if (Ship* ship = b->getShipPtr(); ship != nullptr && ship->needsToAvoid(a))
        ship->avoid(a);
}
