// Reading a race's research file into the player's research items: a file that does not load is a
// fatal report naming it.
#include "Source/Engine/ResearchManager.h"

#include <string>

#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

bool ResearchManager::LoadScripts(const char* path)
{
    m_path = path != nullptr ? path : "";
    LuaConfig config("");
    if (path == nullptr || !config.LoadFile(path)) {
        dbFatalfAux("Error: loading research file (%s)", m_path.c_str());
        return false;
    }
    if (config.GetType("research") != LuaConfig::LT_Table)
        return true;
    config.PushTable("research");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        // An entry that is not a table has no keys to read: it makes no item.
        if (entry.type != LuaConfig::LT_Table) {
            dbTracefAux("Entry %s of the research file (%s) is not a table, skipped", entry.name.c_str(), m_path.c_str());
            continue;
        }
        config.PushTable(entry.name.c_str());
        ResearchData::CreateResearchData(config, m_pPlayer);
        config.PopTable();
    }
    config.PopTable();
    return true;
}
