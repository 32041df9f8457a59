// A mission's completion in the profile, and the achievement it earns: every tutorial mission
// done, or one mission of a campaign.
#include "Source/Engine/App/PlayerProfile.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/Network/NetworkFuncs.h"

namespace {

void SteamAchievement(const char* name)
{
    if (NetworkFuncs::IsSteamworksInitialized())
        NetworkFuncs::SetAchievement(name);
}

}  // namespace

PlayerProfile::AchievementSink PlayerProfile::s_achievementSink = &SteamAchievement;

void PlayerProfile::SetMissionComplete(const char* campaign, unsigned int mission, bool complete, int difficulty)
{
    if (campaign == nullptr)
        return;
    const bool tutorial = std::strcmp(campaign, "tutorial") == 0;
    char missionKey[16];
    std::snprintf(missionKey, sizeof(missionKey), "M%u", mission);
    m_fields.PushTableEx(campaign);
    m_fields.PushTableEx(missionKey);
    m_fields.SetNumber("complete", complete ? 1 : 0);
    m_fields.SetNumber("difficulty", complete && !tutorial ? difficulty : 0);
    m_fields.PopTable();
    m_fields.PopTable();
    if (!complete || s_achievementSink == nullptr)
        return;

    char name[32];
    if (tutorial) {
        if (GetMissionComplete("tutorial", 1) && GetMissionComplete("tutorial", 2) &&
            GetMissionComplete("tutorial", 3))
            s_achievementSink("QV2_TUTORIAL_COMPLETE");
        return;
    }
    if (std::strcmp(campaign, "evorant") == 0) {
        std::snprintf(name, sizeof(name), "QV2_MISSION%u_COMPLETE", mission);
    } else if (std::strcmp(campaign, "quorvaneprevel") == 0) {
        std::snprintf(name, sizeof(name), "QV1_MISSION%u_COMPLETE", mission);
    } else {
        std::string upper = campaign;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::snprintf(name, sizeof(name), "%s_MISSION%u_COMPLETE", upper.c_str(), mission);
    }
    s_achievementSink(name);
}
