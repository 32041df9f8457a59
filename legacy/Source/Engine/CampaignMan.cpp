/*
 * Creates and frees the manager object together with the campaign singleton, and turns a change of
 * campaign into a close followed by a start.
 */
#include "Source/Engine/CampaignMan.h"

#include <memory>

#include "Source/Engine/Campaign.h"

static std::unique_ptr<CampaignMan> gManager;

bool CampaignMan::Initialize()
{
    gManager = std::make_unique<CampaignMan>();
    return Campaign::Initialize();
}

bool CampaignMan::Shutdown()
{
    Campaign::Shutdown();
    gManager.reset();
    return true;
}

CampaignMan* CampaignMan::Instance()
{
    if (gManager == nullptr)
        gManager = std::make_unique<CampaignMan>();
    return gManager.get();
}

bool CampaignMan::SetCampaign(const std::string& name)
{
    Campaign* campaign = Campaign::Instance();
    // The result is ignored because having no campaign to close is no failure here.
    campaign->CloseCampaign();
    // An empty name only closes the running campaign.
    return name.empty() || campaign->StartCampaign(name);
}
