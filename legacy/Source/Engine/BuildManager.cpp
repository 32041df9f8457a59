#include "Source/Engine/BuildManager.h"

#include <string>

#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

// stand-in: qv_players_prevel
bool BuildManager::LoadScripts(const char* path)
{
    const int32_t count = ResearchManager::CountScriptEntries(path, "build");
    m_path = path != nullptr ? path : "";
    m_items = count > 0 ? static_cast<uint32_t>(count) : 0;
    return count >= 0;
}

const SaveData BuildManager::s_rows[2] = {
    SaveRow::Kind("m_path", QV_SAVE_OFFSET(BuildManager, m_path), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_items", QV_SAVE_OFFSET(BuildManager, m_items), 4, 1, SDF_Determ),
};

bool BuildManager::save(SaveGameData* data, SaveType type) { return SaveTable::save<s_rows>(data, "BuildManager", this, type); }

bool BuildManager::restore(SaveGameData* data) { return data->readChunks("BuildManager", this, s_rows); }
