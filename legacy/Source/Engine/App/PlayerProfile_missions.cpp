// A mission's completion in the profile, and the achievement it earns: the three tutorial
// missions done, or one mission of "evorant". Other campaigns earn none.
#include "Source/Engine/App/PlayerProfile.h"

#include <cstdio>
#include <cstring>

#include "Source/SteamLobby/SteamFuncs.h"

namespace {

void SteamAchievement(const char* name)
{
    if (SteamFuncs::IsSteamworksInitialized())
        SteamFuncs::SetAchievement(name);
}

}  // namespace

PlayerProfile::AchievementSink PlayerProfile::s_achievementSink = &SteamAchievement;

void PlayerProfile::SetMissionComplete(const char* campaign, unsigned int mission, bool complete, int /*difficulty*/)
{
    if (campaign == nullptr)
        return;
    char missionKey[16];
    std::snprintf(missionKey, sizeof(missionKey), "M%u", mission);
    m_fields.PushTableEx(campaign);
    m_fields.PushTableEx(missionKey);
    m_fields.SetNumber("complete", complete ? 1 : 0);
    m_fields.PopTable();
    m_fields.PopTable();
    // The sink is the platform's achievements, which take them only while its library is up.
    if (!complete || s_achievementSink == nullptr)
        return;

    if (std::strcmp(campaign, "tutorial") == 0) {
        if (GetMissionComplete("tutorial", 1) && GetMissionComplete("tutorial", 2) &&
            GetMissionComplete("tutorial", 3))
            s_achievementSink("QV2_TUTORIAL_COMPLETE");
    } else if (std::strcmp(campaign, "evorant") == 0) {
        char name[32];
        std::snprintf(name, sizeof(name), "QV2_MISSION%u_COMPLETE", mission);
        s_achievementSink(name);
    }
}
