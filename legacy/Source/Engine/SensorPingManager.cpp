/*
 * Runs a ship's sensor ping as two countdowns and a growing radius. onPing loads both timers from
 * the ship type's ping data and zeroes the radius; update then runs them down and works out the
 * radius while the expansion lasts. The ship is held by ID and looked up at each use, so no
 * pointer to it is kept between calls.
 */
#include "Source/Engine/SensorPingManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

// In this order: the ship, then the three floats.
constexpr SaveData SensorPingManager::s_rows[4] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(SensorPingManager, m_managedShip), SDF_Determ),
    SaveRow::Plain("m_remainingPingTime", QV_SAVE_OFFSET(SensorPingManager, m_remainingPingTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_remainingExpandTime", QV_SAVE_OFFSET(SensorPingManager, m_remainingExpandTime), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_pingRadius", QV_SAVE_OFFSET(SensorPingManager, m_pingRadius), 4, 1, SDF_Determ),
};

SensorPingManager::SensorPingManager(EntID ship) : SaveObject(true), m_managedShip(ship) {}

SensorPingManager::SensorPingManager(SaveGameData*) : SaveObject(true) {}

bool SensorPingManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<SensorPingManager::s_rows>(data, *this, "SensorPingManager", this, type);
}

bool SensorPingManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "SensorPingManager", this, s_rows); }

// Gives null if the ID finds no object, if the object is not a ship, or if its type has no ping
// data; callers must test for it.
const SensorPingStatic* SensorPingManager::getStatic() const
{
    Ent* object = m_managedShip.getEntPtr();
    const Ship* ship = object != nullptr && object->getEntType() == EntType::Ship ? static_cast<const Ship*>(object) : nullptr;
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr ? type->sensorPingData.get() : nullptr;
}

float SensorPingManager::getDuration() const
{
    const SensorPingStatic* data = getStatic();
    return data != nullptr ? data->m_duration : 0.0f;
}

void SensorPingManager::update(float dt)
{
    if (m_remainingPingTime <= 0.0f)
        return;
    // Clamped at zero: 0.3 left and a step of 0.5 give 0, not -0.2.
    m_remainingPingTime = m_remainingPingTime - dt > 0.0f ? m_remainingPingTime - dt : 0.0f;
    if (m_remainingExpandTime <= 0.0f)
        return;
    m_remainingExpandTime = m_remainingExpandTime - dt > 0.0f ? m_remainingExpandTime - dt : 0.0f;
    // The sphere grows by the sensor range a second, then keeps its size until the ping ends.
    const SensorPingStatic* data = getStatic();
    Ent* object = m_managedShip.getEntPtr();
    const Ship* ship = object != nullptr && object->getEntType() == EntType::Ship ? static_cast<const Ship*>(object) : nullptr;
    // The timers have already moved on by this point; without a ship or data only the radius stays
    // as it was.
    if (data == nullptr || ship == nullptr)
        return;
    const float range = data->m_global ? 100000.0f : ship->getSecondarySensorsRange();
    // Computed from the time elapsed, not added up: an expand time of 2 with 0.5 left and a range
    // of 3000 gives 4500. The step that brings the timer to zero still gets here, so the last
    // radius is the full expand time times the range.
    m_pingRadius = (data->m_expandTime - m_remainingExpandTime) * range;
}

void SensorPingManager::onPing()
{
    const SensorPingStatic* data = getStatic();
    if (data == nullptr) {
        dbFatalfAux("Oops! Missing SensorPing static in pinging ship.");
        return;
    }
    // A ping during a running one starts it over, radius included.
    m_remainingPingTime = data->m_duration;
    m_remainingExpandTime = data->m_expandTime;
    m_pingRadius = 0.0f;
}
