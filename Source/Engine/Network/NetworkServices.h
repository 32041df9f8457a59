// The network's per-game services that the game start-up list and the game-session task drive:
// pings (PingManager.h), balance statistics and the telemetry of matches (NetworkEvents.h; sync checking:
// SyncChecking.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Network/NetworkEvents.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Task.h"
#include "Source/SteamLobby/SteamPeer.h"


// The play-balance statistics file the designers balance the game with: with the option
// "dumpPlayBalanceStats", the end of every game writes "univstats-(<campaign>).csv" ("UNK" outside
// campaigns) to the log folder: how long the fighting lasted, the squadrons alive with their
// health, the ship types each player lost with their cost per ship, and the research each player
// completed. CR LF lines; numbers with "%f" have six decimals.
class PlayBalanceStats {
public:
    // The shut-down of the game start-up row "PlayBalanceStats", while the universe, statistics
    // and campaign still hold the game. True without the option; false when the file cannot be
    // made (nothing is written; the shut-down goes on).
    static bool Dump();
};
