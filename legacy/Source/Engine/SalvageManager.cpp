#include "Source/Engine/SalvageManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {
// The managed ship alone.
constexpr SaveData kSalvageManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(SalvageManager, m_managedShip), SDF_Determ),
};
}  // namespace

SalvageManager::SalvageManager(Ship* ship) : SaveObject(true), m_managedShip(ship != nullptr ? ship->getEntID() : EntID()) {}

SalvageManager::SalvageManager(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_weapons_prevel
void SalvageManager::update(float) {}

bool SalvageManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kSalvageManagerRows>(data, *this, "SalvageManager", this, type);
}

bool SalvageManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "SalvageManager", this, kSalvageManagerRows); }
