/*
 * Runs the two countdowns of a ship's sensor ping and derives the sphere's radius from the time
 * spent growing. onPing loads both timers from the ship type's record and update drains them, so
 * the radius grows and then holds until the ping ends. The ship is kept as an ID and looked up at
 * each use, not held as a pointer.
 */
#include "Source/Engine/SensorPingManager.h"

#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

SensorPingManager::SensorPingManager(Ship* ship)
    : SaveObject(ship == nullptr || ship->isSaveable()), m_managedShip(ship != nullptr ? ship->getEntID() : EntID())
{
}

SensorPingManager::SensorPingManager(SaveGameData*) : SaveObject(true) {}

const SensorPingStatic* SensorPingManager::getStatic() const
{
    const Ship* ship = m_managedShip.getShipPtr();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->sensorPingData.get() : nullptr;
}

float SensorPingManager::getDuration() const
{
    const SensorPingStatic* data = getStatic();
    return data != nullptr ? data->m_duration : 0.0f;
}

void SensorPingManager::onPing()
{
    const SensorPingStatic* data = getStatic();
    if (data == nullptr) {
        dbFatalfAux("Oops! Missing SensorPing static in pinging ship.");
        return;
    }
    m_remainingPingTime = data->m_duration;
    m_remainingExpandTime = data->m_expandTime;
    m_pingRadius = 0.0f;
}

void SensorPingManager::update(float dt)
{
    // The radius keeps its last value after the ping ends and is zeroed only by the next onPing,
    // so read it together with isPinging.
    if (!(m_remainingPingTime > 0.0f))
        return;
    m_remainingPingTime -= dt;
    if (m_remainingPingTime < 0.0f)
        m_remainingPingTime = 0.0f;
    if (!(m_remainingExpandTime > 0.0f))
        return;
    m_remainingExpandTime -= dt;
    if (m_remainingExpandTime < 0.0f)
        m_remainingExpandTime = 0.0f;
    // The ship or its record may be gone mid-ping (a restored game before its types): the
    // sphere then stays as it was.
    const SensorPingStatic* data = getStatic();
    const Ship* ship = m_managedShip.getShipPtr();
    if (data == nullptr || ship == nullptr)
        return;
    const float range = data->m_global ? kGlobalPingRange : ship->getSecondarySensorsRange();
    // The range acts as growth per second, not as the final radius: with an expand time of 4 and a
    // range of 5000, the radius is 5000 when 3 seconds are left and 20000 at the end.
    m_pingRadius = (data->m_expandTime - m_remainingExpandTime) * range;
}
