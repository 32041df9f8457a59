/*
 * Holds the single registry of team colours, each colour a separately allocated object found by
 * its index. Startup and Shutdown bracket its life, and both call TeamColourPlayers::take while
 * the instance exists. LoadPersistentData turns the tables of a fleet file into colours, with
 * white for what they lack.
 */
#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include "Source/Engine/Graphics/TeamColour_players.h"

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// An entry's colour (r, g, b) when it has three numbers under the key; else the colour stays.
void EntryColour(LuaConfig& fleet, const char* key, vector4& colour)
{
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    // Written only once three numbers came back, so a missing or short entry keeps the loader's
    // white.
    if (fleet.GetType(key) == LuaConfig::LT_Table && fleet.GetFloatArray(key, rgb, 3) == 3)
        colour = vector4(rgb[0], rgb[1], rgb[2], 1.0f);
}

}  // namespace

TeamColourRegistry* TeamColourRegistry::s_instance = nullptr;

bool TeamColourRegistry::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new TeamColourRegistry;
    TeamColourPlayers::take(true);
    return true;
}

bool TeamColourRegistry::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    TeamColourPlayers::take(false);
    delete s_instance;
    s_instance = nullptr;
    return true;
}

uint32_t TeamColourRegistry::AddTeamColour(const TeamColour& colour)
{
    // The vector holds pointers, so a reference from GetTeamColour stays valid when it grows.
    m_teamColours.push_back(std::make_unique<TeamColour>(colour));
    return count() - 1;
}

const TeamColour& TeamColourRegistry::GetTeamColour(uint32_t handle) const
{
    return handle < count() ? *m_teamColours[handle] : neutral();
}

const TeamColour& TeamColourRegistry::neutral()
{
    static TeamColour white;
    // A static's initialiser runs once, so the shared fallback is unlinked and made unsaveable on
    // the first call only.
    static const bool unlisted = (white.Unlink(), white.setSaveable(false), true);
    (void)unlisted;
    return white;
}

void TeamColourRegistry::LoadPersistentData(LuaConfig& fleet)
{
    if (fleet.GetType("TeamColours") != LuaConfig::LT_Table)
        return;
    // Handle 0 of the fleet's saved colours is the first one appended now.
    m_persistentHandleBase = count();
    fleet.PushTable("TeamColours");
    for (LuaConfig::Iterator entry; fleet.NextEntry(entry);) {
        // A skipped entry uses up no handle: if the second of three entries is no table, the third
        // gets saved handle 1.
        if (entry.type != LuaConfig::LT_Table)
            continue;
        vector4 base(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 stripe(1.0f, 1.0f, 1.0f, 1.0f);
        fleet.PushTable(entry.name.c_str());
        EntryColour(fleet, "baseColour", base);
        EntryColour(fleet, "stripeColour", stripe);
        fleet.PopTable();
        TeamColour appended;
        appended.setTeamColours(base, stripe);
        AddTeamColour(appended);
    }
    fleet.PopTable();
}
