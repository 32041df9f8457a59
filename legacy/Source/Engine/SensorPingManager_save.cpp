// The sensor ping's save rows in this edition's container: the ship, then the three floats.
#include "Source/Engine/SensorPingManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"

// Both save and restore walk this one table, so a field without a row is neither written nor read
// back. It is constexpr because save passes it as a template argument, and its length has to match
// the 4 in the class.
constexpr SaveData SensorPingManager::s_rows[4] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(SensorPingManager, m_managedShip), SDF_Determ),
    SaveRow::Plain("m_remainingPingTime", QV_SAVE_OFFSET(SensorPingManager, m_remainingPingTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_remainingExpandTime", QV_SAVE_OFFSET(SensorPingManager, m_remainingExpandTime), 4, 1,
                   SDF_Determ),
    SaveRow::Plain("m_pingRadius", QV_SAVE_OFFSET(SensorPingManager, m_pingRadius), 4, 1, SDF_Determ),
};

bool SensorPingManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<SensorPingManager::s_rows>(data, *this, "SensorPingManager", this, type);
}

// Reads under the same name that save writes.
bool SensorPingManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "SensorPingManager", this, s_rows); }
