#include "Source/Engine/CaptureManager.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"

CaptureManager::CaptureManager(Ship* ship) : LatchPointManager(ship)
{
    StandIn::record("CaptureManager::CaptureManager");
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    if (type != nullptr && type->captureData != nullptr)
        m_capacity = type->captureData->latchPointCount;
}
