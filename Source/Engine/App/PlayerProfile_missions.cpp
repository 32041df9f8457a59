// Where completed missions' achievements go, the difficulty a completed mission keeps, and the
// achievement of a campaign's mission.
#include "Source/Engine/App/PlayerProfile.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/Network/NetworkFuncs.h"

namespace {

// Without an initialized Steamworks the name is simply dropped; nothing here queues it for a later
// start.
void SteamAchievement(const char* name)
{
    if (NetworkFuncs::IsSteamworksInitialized())
        NetworkFuncs::SetAchievement(name);
}

}  // namespace

// The default sink. The pointer is static, so replacing it redirects the achievements of all
// profiles at once.
PlayerProfile::AchievementSink PlayerProfile::s_achievementSink = &SteamAchievement;

void PlayerProfile::StoreMissionDifficulty(int difficulty) { m_fields.SetNumber("difficulty", difficulty); }

// The campaign name is compared with regard to case and must not be null. A result longer than the
// buffer is cut to size - 1 characters.
bool PlayerProfile::CampaignAchievement(const char* campaign, unsigned int mission, char* name, size_t size)
{
    if (std::strcmp(campaign, "evorant") == 0) {
        std::snprintf(name, size, "QV2_MISSION%u_COMPLETE", mission);
    } else if (std::strcmp(campaign, "quorvaneprevel") == 0) {
        std::snprintf(name, size, "QV1_MISSION%u_COMPLETE", mission);
    } else {
        // Other campaigns use their own name in capitals: "abc" with mission 3 gives
        // "ABC_MISSION3_COMPLETE".
        std::string upper = campaign;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::snprintf(name, size, "%s_MISSION%u_COMPLETE", upper.c_str(), mission);
    }
    return true;
}
