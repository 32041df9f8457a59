// Unloading a docked ship, the same in both editions: the carrier's drop-off rate times the tick,
// truncated in fixed point and at most what the ship carries, goes to the ship's owner as income
// of kind 2; a ship emptied by it is news.
#include "Source/Engine/ShipHold.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Mathlib/QV2_Fixed.h"

namespace {
// The kind of resource income that units unloaded in a carrier count as.
constexpr int32_t kResourceKindDropOff = 2;
}  // namespace

void ShipHold::unloadResources(Ship* ship, float dt)
{
    const float units = dt * m_myShip->getResourceDropOffRate();
    // Truncated towards zero in fixed point.
    QV2_Fixed<10> amount = QV2_Fixed<10>::FromRaw(static_cast<int32_t>(units * 1024.0f));
    if (amount.Raw() > ship->getResources().Raw())
        amount = ship->getResources();
    ship->decreaseResources(amount);
    Player* owner = ship->getPlayerOwner();
    if (owner != nullptr)
        owner->increaseResourceUnits(amount, kResourceKindDropOff);
    if (amount.Raw() > 0 && ship->getResources().Raw() == 0 && GameEventSys::Instance() != nullptr) {
        GameEvent_ShipResourceCollection event(owner, 1, ship);
        GameEventSys::Instance()->PublishEvent(event);
    }
}
