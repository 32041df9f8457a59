#include "Source/Engine/BuildManager.h"

#include "Source/Engine/ResearchManager.h"

// stand-in: qv_players_prevel
bool BuildManager::LoadScripts(const char* path)
{
    const int32_t count = ResearchManager::CountScriptEntries(path, "build");
    m_path = path != nullptr ? path : "";
    m_items = count > 0 ? static_cast<uint32_t>(count) : 0;
    return count >= 0;
}
