// The colours a persistent fleet brings: base, stripe and trail colours and the badge per entry.
#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include <string>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

void TeamColourRegistry::LoadPersistentData(LuaConfig& config)
{
    if (config.GetType("TeamColours") != LuaConfig::LT_Table)
        return;
    // Taken before the first colour is appended, since AdjustPersistentHandle adds it: with 3
    // colours held, saved handle 0 becomes 3 and handle 2 becomes 5.
    m_loadedCount = count();
    config.PushTable("TeamColours");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        // White stays for a colour the entry lacks or that isn't three numbers.
        vector4 base(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 stripe(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 trail(1.0f, 1.0f, 1.0f, 1.0f);
        TeamColour::readScriptColour(config, "baseColour", base);
        TeamColour::readScriptColour(config, "stripeColour", stripe);
        TeamColour::readScriptColour(config, "trailColour", trail);
        std::string badge;
        config.GetString("badgeTexName", badge);
        config.PopTable();
        // Index -1 takes no default livery, so the defaults file isn't read here.
        TeamColour colour(-1);
        colour.setTeamColours(base, stripe);
        colour.setTrailColour(trail);
        colour.setBadgeTexture(badge.c_str());
        AddTeamColour(colour);
    }
    // Balances the push above, leaving the config at the caller's table.
    config.PopTable();
}
