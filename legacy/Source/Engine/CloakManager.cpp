#include "Source/Engine/CloakManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"

namespace {
// The managed ship alone.
constexpr SaveData kCloakManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(CloakManager, m_managedShip), SDF_Determ),
};
}  // namespace

CloakManager::CloakManager(const EntID& ship) : SaveObject(true), m_managedShip(ship) {}

CloakManager::CloakManager(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_weapons_prevel
void CloakManager::update(float) {}

bool CloakManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kCloakManagerRows>(data, *this, "CloakManager", this, type);
}

bool CloakManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "CloakManager", this, kCloakManagerRows); }
