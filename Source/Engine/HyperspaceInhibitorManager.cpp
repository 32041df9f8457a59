/*
 * Ties an inhibitor to its owning ship by handle and writes and reads that handle through one
 * shared row table, so the saved and restored layouts stay in step.
 */
#include "Source/Engine/HyperspaceInhibitorManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

constexpr SaveData kInhibitorRows[1] = {
    SaveRow::Kind("m_owner", QV_SAVE_OFFSET(HyperspaceInhibitorManager, m_owner), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

// Not in the saved-object list: the ship makes its inhibitor again when it is restored.
HyperspaceInhibitorManager::HyperspaceInhibitorManager(const EntID& ship) : SaveObject(false), m_owner(ship) {}

// The owner stays at its default until restore reads it, so getOwner has no saved ship to give
// before that.
HyperspaceInhibitorManager::HyperspaceInhibitorManager(SaveGameData*) : SaveObject(false) {}

bool HyperspaceInhibitorManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kInhibitorRows>(data, *this, "HyperspaceInhibitorManager", this, type);
}

bool HyperspaceInhibitorManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "HyperspaceInhibitorManager", this, kInhibitorRows);
}
