#include "Source/Engine/CampaignMan.h"

#include "Source/Engine/StandIn.h"

CampaignMan* CampaignMan::Instance()
{
    static CampaignMan instance;
    return &instance;
}

int CampaignMan::GetTypedIndex(int) const { return -1; }

bool CampaignMan::SetCampaign(const char*)
{
    StandIn::record("CampaignMan::SetCampaign");
    return false;
}
