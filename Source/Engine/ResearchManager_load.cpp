// Reading a race's research file into the player's research items.
#include "Source/Engine/ResearchManager.h"

#include "Source/Engine/BuildManager.h"

bool ResearchManager::LoadScripts(const char* path)
{
    return LoadItemTables(
        path, "research", m_pPlayer,
        [](LuaConfig& config, Player* player) { ResearchData::CreateResearchData(config, player); }, true);
}
