// The campaign catalogue: the campaigns the game data offers, by content type (0 the main
// campaign, 1 the tutorial, 2 extra content). Game thread only.
#pragma once

// stand-in: qv_campaign
class CampaignMan {
public:
    static CampaignMan* Instance();
    // The index of the first campaign of that content type; -1 when the catalogue has none (the
    // catalogue is empty until campaigns are read from the data).
    int GetTypedIndex(int contentType) const;
    // Makes the campaign of that name current (its rules and its first mission); false when the
    // catalogue has no such campaign.
    bool SetCampaign(const char* name);
};
