// Stand-in for the Steam client library's calls that the game makes.
#pragma once

// Starts the Steam client library. Without a local broker (configured for multiplayer tests)
// there is no Steam client, and the call fails: single-player runs with Steam off.
bool SteamAPI_Init();
