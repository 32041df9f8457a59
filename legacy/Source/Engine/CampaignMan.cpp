// The campaign manager as far as the application's start-up list reaches it: this edition lists no
// campaigns yet (they come with the legacy campaign), so its entry starts and ends nothing.
#include "Source/Engine/CampaignMan.h"

// stand-in: qv_campaign_prevel
bool CampaignMan::Initialize() { return true; }

// stand-in: qv_campaign_prevel
bool CampaignMan::Shutdown() { return true; }
