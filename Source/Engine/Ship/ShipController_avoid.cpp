// An object in the ship's way, handed to its path finder as a box grown by the ship's own size.
#include "Source/Engine/Ship/ShipController.h"

#include "Source/Engine/Avoidance/PathFinder.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ship/ControllerTuning.h"

void ShipController::avoid(const Ent* obstacle)
{
    if (obstacle == nullptr)
        return;
    const vector3 extent(dot(m_avoidExtent, side()), dot(m_avoidExtent, up()), dot(m_avoidExtent, forward()));
    m_pathFinder->addObject(obstacle->getOrientedBox(), extent, obstacle->getVelocity(),
                            ControllerTuning::extraShipAvoidanceDistance());
}
