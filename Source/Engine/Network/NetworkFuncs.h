// The game's glue to the Steam client library: start and end, whether it runs, and the few
// queries the application makes. Only what the application needs exists so far; the multiplayer
// network issue completes it. Game thread only.
#pragma once

#include <cstdint>

namespace NetworkFuncs {

// Starts the client library; without a Steam client the game runs with Steam off. True.
bool Startup();
bool Shutdown();
bool IsSteamworksInitialized();
// Lets the Steam client's screenshot key reach the game as a screenshot request.
void HookScreenshots(bool hook);
uint64_t GetSteamID();
// Asks for a lobby's data; the answer arrives as a lobby-data callback.
void RequestLobbyData(uint64_t lobby);
// The value of a lobby data key, or null.
const char* GetLobbyData(uint64_t lobby, const char* key);
// The Steam game language as a lower-case English word, or "".
const char* GetCurrentGameLanguage();

}  // namespace NetworkFuncs

// True while the Steam overlay shows (the mouse then stays visible).
extern bool g_steamOverlayActive;
