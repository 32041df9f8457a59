// A hardpoint's ship, its place in the world and the subsystem made for it taken on, which both
// editions' hardpoints share; how a subsystem is made, updated and taken off is each edition's
// (HardPoint.cpp over HardPointFitting.h).
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"

Ship* HardPoint::getShip() const { return m_manager != nullptr ? m_manager->getShip() : nullptr; }

void HardPoint::getWorldCoords(vector3& position, matrix3& orientation) const
{
    const vector3 local = m_static != nullptr ? m_static->m_position : vector3::zero;
    const matrix3 localOrientation = m_static != nullptr ? m_static->m_orientation : matrix3::ident;
    const Ship* ship = getShip();
    if (ship == nullptr) {
        position = local;
        orientation = localOrientation;
        return;
    }
    const matrix3 shipOrientation = ship->getCoordSys();
    position = local * shipOrientation + ship->getPosition();
    orientation = localOrientation * shipOrientation;
}

SubSystem* HardPoint::takeOn(SubSystem* subSystem)
{
    if (subSystem == nullptr)
        return nullptr;
    m_deployedSubSystem = subSystem->getEntID();
    subSystem->setHardPoint(this);
    return subSystem;
}
