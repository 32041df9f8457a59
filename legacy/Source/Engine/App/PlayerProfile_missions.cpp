// Where completed missions' achievements go (the platform's, which take them only while its
// library is up), and the achievement of a campaign's mission: only "evorant" has them. A
// completed mission keeps no difficulty.
#include "Source/Engine/App/PlayerProfile.h"

#include <cstdio>
#include <cstring>

#include "Source/SteamLobby/SteamFuncs.h"

namespace {

void PlatformAchievement(const char* name)
{
    if (SteamFuncs::IsSteamworksInitialized())
        SteamFuncs::SetAchievement(name);
}

}  // namespace

PlayerProfile::AchievementSink PlayerProfile::s_achievementSink = &PlatformAchievement;

void PlayerProfile::StoreMissionDifficulty(int) {}

bool PlayerProfile::CampaignAchievement(const char* campaign, unsigned int mission, char* name, size_t size)
{
    if (std::strcmp(campaign, "evorant") != 0)
        return false;
    std::snprintf(name, size, "QV2_MISSION%u_COMPLETE", mission);
    return true;
}
