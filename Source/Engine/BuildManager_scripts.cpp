// Reading a race's build file into the player's build items, and the walk over an item file's
// tables that the research manager shares: a file that does not load is traced with its path.
#include "Source/Engine/BuildManager.h"

#include <string>

#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

void RefreshLoadingScreen()
{
    if (const auto refresh = SimHooks::session().loadingUpdate)
        refresh();
}

}  // namespace

bool LoadItemTables(const char* path, const char* table, Player* player, void (*create)(LuaConfig&, Player*),
                    bool refreshBefore)
{
    LuaConfig config(table);
    if (path == nullptr || !config.LoadFile(path)) {
        dbTracefAux("The %s file (%s) does not load", table, path != nullptr ? path : "");
        return false;
    }
    if (config.GetType(table) != LuaConfig::LT_Table)
        return true;
    config.PushTable(table);
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table) {
            dbTracefAux("Entry %s of the %s file (%s) is not a table, skipped", entry.name.c_str(), table, path);
            continue;
        }
        if (refreshBefore)
            RefreshLoadingScreen();
        config.PushTable(entry.name.c_str());
        create(config, player);
        config.PopTable();
        RefreshLoadingScreen();
    }
    config.PopTable();
    return true;
}

bool BuildManager::LoadScripts(const char* path)
{
    m_path = path != nullptr ? path : "";
    return LoadItemTables(
        path, "build", m_pPlayer, [](LuaConfig& config, Player* player) { BuildData::CreateBuildData(config, player); },
        false);
}
