#include "Source/Engine/ResearchManager.h"

#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// stand-in: qv_players_prevel
int32_t ResearchManager::CountScriptEntries(const char* path, const char* table)
{
    LuaConfig config("ProductionScript");
    if (path == nullptr || !config.LoadFile(path))
        return -1;
    if (config.GetType(table) != LuaConfig::LT_Table)
        return 0;
    config.PushTable(table);
    int32_t count = 0;
    while (config.GetType(std::to_string(count + 1).c_str()) != LuaConfig::LT_Nil)
        ++count;
    config.PopTable();
    return count;
}

// stand-in: qv_players_prevel
bool ResearchManager::LoadScripts(const char* path)
{
    const int32_t count = CountScriptEntries(path, "research");
    m_path = path != nullptr ? path : "";
    m_items = count > 0 ? static_cast<uint32_t>(count) : 0;
    return count >= 0;
}

// stand-in: qv_players_prevel
void ResearchManager::update(float) { StandIn::record("ResearchManager::update"); }

// stand-in: qv_players_prevel
void ResearchManager::CancelAllResearch() { StandIn::record("ResearchManager::CancelAllResearch"); }

// stand-in: qv_players_prevel
void ResearchManager::CheckResearchTree() { StandIn::record("ResearchManager::CheckResearchTree"); }

// stand-in: qv_players_prevel
void ResearchManager::CheckLockedResearch() { StandIn::record("ResearchManager::CheckLockedResearch"); }

// stand-in: qv_players_prevel
void ResearchManager::CheckPendingResearch() { StandIn::record("ResearchManager::CheckPendingResearch"); }

// The script read, its entries and the ships given their upgrades: what a loaded game goes on from.
const SaveData ResearchManager::s_rows[3] = {
    SaveRow::Kind("m_path", QV_SAVE_OFFSET(ResearchManager, m_path), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_items", QV_SAVE_OFFSET(ResearchManager, m_items), 4, 1, SDF_Determ),
    SaveRow::Plain("m_shipsUpgraded", QV_SAVE_OFFSET(ResearchManager, m_shipsUpgraded), 4, 1, SDF_Determ),
};

bool ResearchManager::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<s_rows>(data, "ResearchManager", this, type);
}

bool ResearchManager::restore(SaveGameData* data) { return data->readChunks("ResearchManager", this, s_rows); }

// stand-in: qv_players_prevel
void ResearchManager::StartResearch(uint32_t item, float, bool preview)
{
    StandIn::record(preview ? "ResearchManager::StartResearch preview" : "ResearchManager::StartResearch", item);
}

// stand-in: qv_players_prevel
void ResearchManager::CancelResearch(uint32_t item, bool preview)
{
    StandIn::record(preview ? "ResearchManager::CancelResearch preview" : "ResearchManager::CancelResearch", item);
}

// stand-in: qv_players_prevel
void ResearchManager::MoveResearchToTop(uint32_t item, bool preview)
{
    StandIn::record(preview ? "ResearchManager::MoveResearchToTop preview" : "ResearchManager::MoveResearchToTop", item);
}
