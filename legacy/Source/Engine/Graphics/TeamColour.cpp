/*
 * Keeps the game's team colours in one growing list and hands them out by index. Startup has to
 * come first, as Instance() is null until then. LoadPersistentData appends a fleet's colours
 * through AddTeamColour and notes where they begin, the amount AdjustPersistentHandle adds to a
 * saved handle.
 */
#include "Source/Engine/Graphics/TeamColour.h"

#include "Source/Engine/Graphics/TeamColour_players.h"

#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

void ReadColour(LuaConfig& config, const char* item, vector4& out)
{
    // Anything but exactly three numbers leaves out untouched, so the colour keeps its default
    // white.
    std::vector<float> rgb;
    if (config.GetFloatArray(item, rgb) && rgb.size() == 3)
        out = vector4(rgb[0], rgb[1], rgb[2], 1.0f);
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
    m_teamColours.push_back(colour);
    return count() - 1;
}

const TeamColour& TeamColourRegistry::GetTeamColour(uint32_t handle) const
{
    static const TeamColour neutral;
    // A reference into the vector holds only until the next AddTeamColour, which may move the
    // storage.
    return handle < count() ? m_teamColours[handle] : neutral;
}

void TeamColourRegistry::LoadPersistentData(LuaConfig& config)
{
    if (config.GetType("TeamColours") != LuaConfig::LT_Table)
        return;
    // Taken before the first append: with 3 colours already held, saved handle 1 becomes 4.
    m_persistentHandleBase = count();
    config.PushTable("TeamColours");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        TeamColour colour;
        ReadColour(config, "baseColour", colour.m_baseColour);
        ReadColour(config, "stripeColour", colour.m_stripeColour);
        config.PopTable();
        AddTeamColour(colour);
    }
    config.PopTable();
}
