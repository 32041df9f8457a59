#include "Source/Engine/CampaignMan.h"

#include <memory>

#include "Source/Engine/Campaign.h"

namespace {

std::unique_ptr<CampaignMan>& Manager()
{
    static std::unique_ptr<CampaignMan> manager;
    return manager;
}

}  // namespace

bool CampaignMan::Initialize()
{
    Manager() = std::make_unique<CampaignMan>();
    return Campaign::Initialize();
}

bool CampaignMan::Shutdown()
{
    Campaign::Shutdown();
    Manager().reset();
    return true;
}

CampaignMan* CampaignMan::Instance()
{
    std::unique_ptr<CampaignMan>& manager = Manager();
    if (manager == nullptr)
        manager = std::make_unique<CampaignMan>();
    return manager.get();
}

bool CampaignMan::SetCampaign(const std::string& name)
{
    Campaign* campaign = Campaign::Instance();
    campaign->CloseCampaign();
    if (name.empty())
        return true;
    return campaign->StartCampaign(name);
}
