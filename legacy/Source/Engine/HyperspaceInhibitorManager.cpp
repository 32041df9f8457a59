#include "Source/Engine/HyperspaceInhibitorManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"

namespace {
// The managed ship alone.
constexpr SaveData kHyperspaceInhibitorManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(HyperspaceInhibitorManager, m_managedShip), SDF_Determ),
};
}  // namespace

HyperspaceInhibitorManager::HyperspaceInhibitorManager(const EntID& ship) : SaveObject(true), m_managedShip(ship) {}

HyperspaceInhibitorManager::HyperspaceInhibitorManager(SaveGameData*) : SaveObject(true) {}

// stand-in: qv_weapons_prevel
void HyperspaceInhibitorManager::update(float) {}

bool HyperspaceInhibitorManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kHyperspaceInhibitorManagerRows>(data, *this, "HyperspaceInhibitorManager", this, type);
}

bool HyperspaceInhibitorManager::restore(SaveGameData* data) { return data->readChunksOf(*this, "HyperspaceInhibitorManager", this, kHyperspaceInhibitorManagerRows); }
