// The campaign manager as far as the application's start-up list reaches it: this edition lists no
// campaigns yet (they come with the legacy campaign), so its entry starts and ends nothing.
#include "Source/Engine/CampaignMan.h"

#include "Source/Engine/Campaign.h"

// stand-in: qv_campaign_prevel
bool CampaignMan::Initialize() { return true; }

// stand-in: qv_campaign_prevel
bool CampaignMan::Shutdown() { return true; }

CampaignMan* CampaignMan::Instance()
{
    static CampaignMan manager;
    return &manager;
}

// stand-in: qv_campaign_prevel
bool CampaignMan::SetCampaign(const std::string& name)
{
    // The catalogue of campaigns comes with the legacy campaign: the named one is started at once;
    // an empty name only closes the running one.
    if (name.empty())
        Campaign::Instance()->CloseCampaign();
    else
        Campaign::Instance()->StartCampaign(name);
    return true;
}
