// The resources a destroyed ship leaves behind.
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/ShipStatic.h"

void Ship::spawnDebris()
{
    const ShipStatic* type = getShipStatic();
    if (m_playerOwner == nullptr || !m_playerOwner->m_playerAlive || type == nullptr)
        return;
    // A build cost of 1000 at a fraction of 0.2 gives 200.
    const float amount = static_cast<float>(type->buildCost) * ControllerTuning::salvageSpawnPercentage();
    // Carried resources are passed separately and count in whole units, so a free ship carrying
    // less than one unit leaves nothing.
    if (amount > 0.0f || m_resources.Whole() >= 1)
        spawnResources(amount, static_cast<float>(m_resources.Whole()), 0.0f);
}
