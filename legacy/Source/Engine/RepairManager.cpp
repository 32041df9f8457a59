#include "Source/Engine/RepairManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"

namespace {
// The managed ship alone.
constexpr SaveData kRepairManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(RepairManager, m_managedShip), SDF_Determ),
};
}  // namespace

RepairManager::RepairManager(Ship* ship) : SaveObject(true), m_managedShip(ship != nullptr ? ship->getEntID() : EntID()) {}

RepairManager::RepairManager(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_weapons_prevel
void RepairManager::update(float) {}

bool RepairManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kRepairManagerRows>(data, *this, "RepairManager", this, type);
}

bool RepairManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "RepairManager", this, kRepairManagerRows); }
