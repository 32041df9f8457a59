#include "Source/Engine/Graphics/TeamColour.h"

#include "Source/Engine/Graphics/TeamColour_players.h"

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
    return handle < count() ? m_teamColours[handle] : neutral;
}
