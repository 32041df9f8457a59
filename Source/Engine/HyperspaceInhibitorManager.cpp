#include "Source/Engine/HyperspaceInhibitorManager.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

constexpr SaveData kInhibitorRows[1] = {
    SaveRow::Kind("m_owner", QV_SAVE_OFFSET(HyperspaceInhibitorManager, m_owner), SDT_EntID, 1, 4, SDF_Determ),
};

}  // namespace

bool HyperspaceInhibitorManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kInhibitorRows>(data, *this, "HyperspaceInhibitorManager", this, type);
}

bool HyperspaceInhibitorManager::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "HyperspaceInhibitorManager", this, kInhibitorRows);
}
