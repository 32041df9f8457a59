// The legacy ship saves its inhibitor with itself (a saved object of its own, by reference), the
// owning ship's handle in the legacy row form.
#include "Source/Engine/HyperspaceInhibitorManager.h"

#include "Source/Engine/EntIDSaveRow.h"
#include "Source/Engine/SaveTable.h"

namespace {
constexpr SaveData kHyperspaceInhibitorManagerRows[1] = {
    EntIDSaveRow::Row("m_managedShip", QV_SAVE_OFFSET(HyperspaceInhibitorManager, m_owner), SDF_Determ),
};
}  // namespace

HyperspaceInhibitorManager::HyperspaceInhibitorManager(const EntID& ship) : SaveObject(true), m_owner(ship) {}

HyperspaceInhibitorManager::HyperspaceInhibitorManager(SaveGameData*) : SaveObject(true) {}

bool HyperspaceInhibitorManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kHyperspaceInhibitorManagerRows>(data, *this, "HyperspaceInhibitorManager", this, type);
}

bool HyperspaceInhibitorManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "HyperspaceInhibitorManager", this, kHyperspaceInhibitorManagerRows);
}
