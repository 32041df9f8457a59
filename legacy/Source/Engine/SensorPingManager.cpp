#include "Source/Engine/SensorPingManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"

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

// stand-in: qv_ships_prevel
void SensorPingManager::update(float dt)
{
    m_remainingPingTime = m_remainingPingTime - dt > 0.0f ? m_remainingPingTime - dt : 0.0f;
    m_remainingExpandTime = m_remainingExpandTime - dt > 0.0f ? m_remainingExpandTime - dt : 0.0f;
}

// stand-in: qv_ships_prevel
void SensorPingManager::onPing()
{
    m_remainingPingTime = 1.0f;
    m_remainingExpandTime = 1.0f;
}
