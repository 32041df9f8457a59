#include "Compat/Steam/steam_api.h"

#include <cstdlib>

bool SteamAPI_Init()
{
    // The loopback broker arrives with the multiplayer network; until then Steam is never there.
    return false;
}

void SteamAPI_Shutdown() {}

void SteamAPI_RunCallbacks() {}
