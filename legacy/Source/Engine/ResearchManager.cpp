#include "Source/Engine/ResearchManager.h"

#include <string>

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
