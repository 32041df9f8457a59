// Stopping a ship's flight: normal flight again and the body at rest.
#include "Source/Engine/Ship/ShipController.h"

#include "Source/Engine/Physics/RigidBody.h"

void ShipController::stop()
{
    m_movementState = 0;
    if (m_rigidBody != nullptr)
        m_rigidBody->stop();
}
