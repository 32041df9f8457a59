// Stand-in for the Steam client library's calls that the game makes.
#pragma once

// Starts the Steam client library. Without a local broker (configured for multiplayer tests)
// there is no Steam client, and the call fails: single-player runs with Steam off.
bool SteamAPI_Init();
// Ends the client library's session; nothing without one.
void SteamAPI_Shutdown();
// Delivers the callbacks the client has queued (none without a client).
void SteamAPI_RunCallbacks();
