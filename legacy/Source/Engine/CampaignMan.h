// The campaign manager of the legacy edition: it keeps no list of campaigns (the front end names
// the campaign to start) and owns the campaign singleton's life, from the application start-up
// entry "CampaignMan" to its shut-down. Game thread only.
#pragma once

#include <string>

class CampaignMan {
public:
    // Makes the manager and the campaign singleton; true. Shutdown shuts the campaign down and
    // frees the manager; true.
    static bool Initialize();
    static bool Shutdown();
    // The manager, made on first use.
    static CampaignMan* Instance();

    // Closes the running campaign and starts the named one; an empty name only closes. Whether
    // the named campaign is running (an unknown name is traced by the campaign).
    bool SetCampaign(const std::string& name);
};
