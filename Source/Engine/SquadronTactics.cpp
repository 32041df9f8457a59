/*
 * Holds a retaliation level, a name and an icon for each of three tactics, in arrays indexed by
 * the tactics value. Levels start at built-in defaults, and tacticsInit overwrites them from a Lua
 * script. Icons are made by tacticsIconsStartup and released by tacticsIconsShutdown.
 */
#include "Source/Engine/SquadronTactics.h"

#include <strings.h>

#include "Source/Engine/SimHooks/Interface.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr int32_t kDefaultLevels[3] = {0, 1, 3};
int32_t g_levels[3] = {kDefaultLevels[0], kDefaultLevels[1], kDefaultLevels[2]};

const char* const kNames[3] = {"AGGRESSIVE", "DEFENSIVE", "PASSIVE"};
UIGraphicTexture2D* g_icons[3] = {nullptr, nullptr, nullptr};

// Guards direct array indexing, so AGGRESSIVE to PASSIVE must stay 0 to 2, in the order of the
// entries above.
bool InTable(int32_t tactics) { return tactics >= AGGRESSIVE && tactics <= PASSIVE; }

}  // namespace

// A value outside the table gets 3, the same as the third entry's default.
int32_t getRetaliationLevelFor(SquadronTactics tactics) { return InTable(tactics) ? g_levels[tactics] : 3; }

void setRetaliationLevelFor(SquadronTactics tactics, int32_t level)
{
    if (InTable(tactics))
        g_levels[tactics] = level;
}

void resetRetaliationLevels()
{
    for (int32_t i = 0; i < 3; ++i)
        g_levels[i] = kDefaultLevels[i];
}

bool tacticsInit()
{
    LuaConfig config("tactics");
    if (!config.LoadFile("data:scripts\\tactics.lua")) {
        dbTracefAux("Warning: tactics.lua did not load correctly!");
        return false;
    }
    const char* const keys[3] = {"AgressiveRetaliation", "DefensiveRetaliation", "PassiveRetaliation"};
    for (int32_t i = 0; i < 3; ++i) {
        // Starts from the current level, so a key that is missing or not a number leaves it
        // unchanged.
        int level = g_levels[i];
        if (config.GetType(keys[i]) == LuaConfig::LT_Number && config.GetInt(keys[i], level))
            g_levels[i] = level;
    }
    return true;
}

const char* tacticsName(int32_t tactics) { return InTable(tactics) ? kNames[tactics] : nullptr; }

bool tacticsIconsStartup()
{
    LuaConfig config("");
    if (!config.LoadFile(TacticsIcons::kFile)) {
        dbTracefAux("Tactics icons: could not load %s; the tactics have no icons", TacticsIcons::kFile);
        return false;
    }
    // A file without this table is no error; the icons just stay null.
    if (config.GetType("icons") != LuaConfig::LT_Table)
        return true;
    config.PushTable("icons");
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        for (int32_t i = 0; i < 3; ++i) {
            if (strcasecmp(entry.name.c_str(), kNames[i]) != 0)
                continue;
            // The first entry for a name wins; a repeated one, or a second startup without a
            // shutdown, keeps the existing icon.
            if (g_icons[i] == nullptr) {
                config.PushTable(entry.name.c_str());
                g_icons[i] = SimHooks::interface().makeIcon(config);
                config.PopTable();
            }
            break;
        }
    }
    config.PopTable();
    return true;
}

bool tacticsIconsShutdown()
{
    for (UIGraphicTexture2D*& icon : g_icons) {
        if (icon != nullptr)
            SimHooks::interface().deleteIcon(icon);
        // Cleared so that lookups do not return a deleted icon and a later startup makes new ones.
        icon = nullptr;
    }
    return true;
}

UIGraphicTexture2D* tacticsIconGet(int32_t tactics) { return InTable(tactics) ? g_icons[tactics] : nullptr; }
