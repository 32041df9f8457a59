#include "Source/Engine/DefenseFieldManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"

namespace {
// The managed ship alone.
constexpr SaveData kDefenseFieldManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(DefenseFieldManager, m_managedShip), SDF_Determ),
};
}  // namespace

DefenseFieldManager::DefenseFieldManager(const EntID& ship) : SaveObject(true), m_managedShip(ship) {}

DefenseFieldManager::DefenseFieldManager(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_weapons_prevel
void DefenseFieldManager::update(float) {}

bool DefenseFieldManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kDefenseFieldManagerRows>(data, *this, "DefenseFieldManager", this, type);
}

bool DefenseFieldManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "DefenseFieldManager", this, kDefenseFieldManagerRows); }
