// What both editions' squadrons answer from the ship their type questions go to
// (SquadronTypeShip.h): the owner, the dock family, hyperspace, the maximum health, the orders it
// may take and its speed factor.
#include "Source/Engine/Squadron.h"

#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SquadronTypeShip.h"

Player* Squadron::getPlayerOwner() const
{
    const Ship* ship = SquadronTypeShip(*this);
    return ship != nullptr ? ship->getPlayerOwner() : nullptr;
}

int32_t Squadron::getDockFamilyID() const
{
    const Ship* ship = SquadronTypeShip(*this);
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->GetDockFamilyIndex() : 0;
}

bool Squadron::isInHyperspace() const
{
    const Ship* ship = SquadronTypeShip(*this);
    return ship != nullptr && ship->isInHyperspace();
}

float Squadron::getMaxHealth() const
{
    const Ship* ship = SquadronTypeShip(*this);
    return ship != nullptr ? ship->getMaxHealth() : 0.0f;
}

bool Squadron::canExecuteOrder(OrderType order) const
{
    const Ship* ship = SquadronTypeShip(*this);
    return ship != nullptr && ship->canExecuteOrder(order);
}

float Squadron::getSpeedMultiplier() const
{
    const Ship* ship = SquadronTypeShip(*this);
    return ship != nullptr ? ship->getMultiplier(SPEED) : 1.0f;
}
