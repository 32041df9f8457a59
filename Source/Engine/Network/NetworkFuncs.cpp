#include "Source/Engine/Network/NetworkFuncs.h"

#include "Compat/Steam/steam_api.h"

bool g_steamOverlayActive = false;

namespace {

bool sSteamInitialized = false;

}  // namespace

bool NetworkFuncs::Startup()
{
    sSteamInitialized = SteamAPI_Init();
    return true;
}

bool NetworkFuncs::Shutdown()
{
    if (sSteamInitialized)
        SteamAPI_Shutdown();
    sSteamInitialized = false;
    return true;
}

bool NetworkFuncs::IsSteamworksInitialized() { return sSteamInitialized; }

// The client library offers no screenshots, lobbies or languages without a Steam client; these
// answer as Steam does when it is off.
void NetworkFuncs::HookScreenshots(bool) {}

uint64_t NetworkFuncs::GetSteamID() { return 0; }

void NetworkFuncs::RequestLobbyData(uint64_t) {}

const char* NetworkFuncs::GetLobbyData(uint64_t, const char*) { return nullptr; }

const char* NetworkFuncs::GetCurrentGameLanguage() { return ""; }
