// The campaign manager as far as the application's start-up list reaches it: this edition lists no
// campaigns yet (they come with the legacy campaign), so its entry starts and ends nothing.
#include "Source/Engine/CampaignMan.h"

#include "Source/Engine/Campaign.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_campaign_prevel
bool CampaignMan::Initialize() { return true; }

// stand-in: qv_campaign_prevel
bool CampaignMan::Shutdown() { return true; }

// stand-in: qv_campaign_prevel
CampaignMan* CampaignMan::Instance()
{
    static CampaignMan manager;
    return &manager;
}

// The named campaign becomes the current one, from its first mission; no campaign's missions are
// listed yet.
// stand-in: qv_campaign_prevel
bool CampaignMan::SetCampaign(const std::string& name)
{
    StandIn::record("CampaignMan::SetCampaign");
    Campaign* campaign = Campaign::Instance();
    campaign->m_campaignName = name;
    campaign->m_currentMission = 1;
    return !name.empty();
}
