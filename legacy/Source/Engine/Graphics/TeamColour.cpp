#include "Source/Engine/Graphics/TeamColour.h"

#include "Source/Engine/PlayerTeamColour.h"

TeamColourRegistry* TeamColourRegistry::s_instance = nullptr;

namespace {

uint32_t AddPlayerColour(int32_t, const PlayerTeamColour::Colours& colours)
{
    TeamColour colour;
    colour.m_baseColour = colours.base;
    colour.m_stripeColour = colours.stripe;
    colour.m_trailColour = colours.trail;
    colour.m_badgeTextureName = colours.badge;
    return TeamColourRegistry::Instance()->AddTeamColour(colour);
}

}  // namespace

bool TeamColourRegistry::Startup()
{
    if (s_instance != nullptr)
        return false;
    s_instance = new TeamColourRegistry;
    PlayerTeamColour::install(&AddPlayerColour);
    return true;
}

bool TeamColourRegistry::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    PlayerTeamColour::uninstall();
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
